#include "sys/gpu/GpuFixedFunction.h"

namespace sys
{

static const Matrix4 kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

static void multiply(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = a[r * 4] * b[c] + a[r * 4 + 1] * b[4 + c] + a[r * 4 + 2] * b[8 + c] +
                             a[r * 4 + 3] * b[12 + c];
}

GpuFixedFunction::GpuFixedFunction() : world_(kIdentity), view_(kIdentity), projection_(kIdentity)
{
    prepareDraw();
}

void GpuFixedFunction::setTransform(TransformType type, const Matrix4& matrix)
{
    if (type == TransformType::world)
        world_ = matrix;
    else if (type == TransformType::view)
        view_ = matrix;
    else if (type == TransformType::projection)
        projection_ = matrix;
}

const Matrix4& GpuFixedFunction::transform(TransformType type) const
{
    return type == TransformType::world ? world_
                                        : (type == TransformType::view ? view_ : projection_);
}

void GpuFixedFunction::setFog(bool linear, float start, float end)
{
    linearFog_ = linear;
    fogStart_ = start;
    fogEnd_ = end;
}

void GpuFixedFunction::prepareDraw()
{
    multiply(&world_.m[0][0], &view_.m[0][0], worldView_);
    multiply(worldView_, &projection_.m[0][0], worldViewProjection_);
}

void GpuFixedFunction::run(const uint8_t* vertex, const VertexLayout& layout,
                           GpuVertexOut* out) const
{
    float p[3];
    VertexReader::position(vertex, layout, p);
    transformPoint(p, worldViewProjection_, out->position);
    VertexReader::colour(vertex, layout, out->colour);
    VertexReader::texCoord(vertex, layout, 0, out->texCoord[0]);
    VertexReader::texCoord(vertex, layout, 1, out->texCoord[1]);
    out->fog = 1.0f;
    if (linearFog_ && fogEnd_ != fogStart_)
    {
        float eye[4];
        transformPoint(p, worldView_, eye);
        out->fog = saturate((fogEnd_ - eye[2]) / (fogEnd_ - fogStart_));
    }
}

} // namespace sys
