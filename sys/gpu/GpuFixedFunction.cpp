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

GpuFixedFunction::GpuFixedFunction()
    : m_world(kIdentity), m_view(kIdentity), m_projection(kIdentity)
{
    prepareDraw();
}

void GpuFixedFunction::setTransform(TransformType type, const Matrix4& matrix)
{
    if (type == TransformType::world)
        m_world = matrix;
    else if (type == TransformType::view)
        m_view = matrix;
    else if (type == TransformType::projection)
        m_projection = matrix;
}

const Matrix4& GpuFixedFunction::transform(TransformType type) const
{
    return type == TransformType::world ? m_world
                                        : (type == TransformType::view ? m_view : m_projection);
}

void GpuFixedFunction::setFog(bool linear, float start, float end)
{
    m_linearFog = linear;
    m_fogStart = start;
    m_fogEnd = end;
}

void GpuFixedFunction::prepareDraw()
{
    multiply(&m_world.m[0][0], &m_view.m[0][0], m_worldView);
    multiply(m_worldView, &m_projection.m[0][0], m_worldViewProjection);
}

void GpuFixedFunction::run(const uint8_t* vertex, const VertexLayout& layout,
                           GpuVertexOut* out) const
{
    float p[3];
    VertexReader::position(vertex, layout, p);
    transformPoint(p, m_worldViewProjection, out->position);
    VertexReader::colour(vertex, layout, out->colour);
    VertexReader::texCoord(vertex, layout, 0, out->texCoord[0]);
    VertexReader::texCoord(vertex, layout, 1, out->texCoord[1]);
    out->fog = 1.0f;
    if (m_linearFog && m_fogEnd != m_fogStart)
    {
        float eye[4];
        transformPoint(p, m_worldView, eye);
        out->fog = saturate((m_fogEnd - eye[2]) / (m_fogEnd - m_fogStart));
    }
}

} // namespace sys
