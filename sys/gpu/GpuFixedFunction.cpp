/*
 * Computes position, colour, texture coordinates and fog for vertices drawn without an effect. The
 * matrices are only stored when set; prepareDraw multiplies them into the products that run and
 * runMany read, so it must be called after a matrix changes and before vertices are run. Fog
 * settings apply at once. runMany repeats run's work in a single loop for the plain case and
 * leaves the rest to the base class.
 */
#include "sys/gpu/GpuFixedFunction.h"

#include <algorithm>

namespace sys
{

static const Matrix4 kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

// Computes a x b with rows stored one after another. out must not overlap a or b, because their
// elements are still read while it is being written.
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
    // Gives both products defined values even before the first matrix is set.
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
    // A type other than world or view yields the projection, whereas setTransform ignores types it
    // does not know.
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
    // World x view is kept as a result of its own because fog needs the depth in view space; the
    // second product builds on it, so the order matters.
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
    if (fogged())
    {
        float eye[4];
        transformPoint(p, m_worldView, eye);
        // With fog from 10 to 50, a view depth of 20 gives (50 - 20) / 40 = 0.75; the factor falls
        // to 0 at the fog end.
        out->fog = saturate((m_fogEnd - eye[2]) / (m_fogEnd - m_fogStart));
    }
}

bool GpuFixedFunction::fogged() const
{
    // Equal start and end would divide by zero in run, so such a range counts as no fog.
    return m_linearFog && m_fogEnd != m_fogStart;
}

namespace
{
// Reads one element of a run of vertices: its bytes at a fixed offset, or a default when the
// layout has none.
template <int kFloats> struct ElementReader
{
    int offset;
    float fallback[kFloats];

    void read(const uint8_t* vertex, float* out) const
    {
        // A negative offset marks an element the layout lacks. Copying bytes avoids any demand on
        // the vertex data's alignment.
        if (offset >= 0)
            std::memcpy(out, vertex + offset, sizeof(float) * kFloats);
        else
            std::copy_n(fallback, kFloats, out);
    }
};
} // namespace

void GpuFixedFunction::runMany(const uint8_t* first, uint32_t stride, uint32_t count,
                               const VertexLayout& layout, GpuVertexOut* out) const
{
    // The loop below has neither the view-space transform for fog nor a fallback for a missing
    // position.
    if (fogged() || layout.position < 0)
    {
        GpuVertexProgram::runMany(first, stride, count, layout, out);
        return;
    }
    const ElementReader<2> texCoord[2] = {{layout.texCoord[0], {0.0f, 0.0f}},
                                          {layout.texCoord[1], {0.0f, 0.0f}}};
    float white[4];
    unpackColour(0xFFFFFFFFu, white);
    for (uint32_t i = 0; i < count; ++i)
    {
        // Widened before multiplying, so that where size_t has 64 bits a large run does not wrap:
        // vertex 70000 at stride 65536 lies beyond 32 bits.
        const uint8_t* vertex = first + static_cast<size_t>(i) * stride;
        GpuVertexOut& o = out[i];
        float p[3];
        std::memcpy(p, vertex + layout.position, sizeof(p));
        transformPoint(p, m_worldViewProjection, o.position);
        if (layout.colour >= 0)
        {
            uint32_t argb;
            std::memcpy(&argb, vertex + layout.colour, 4);
            unpackColour(argb, o.colour);
        }
        else
            std::copy_n(white, 4, o.colour);
        texCoord[0].read(vertex, o.texCoord[0]);
        texCoord[1].read(vertex, o.texCoord[1]);
        o.fog = 1.0f;
    }
}

} // namespace sys
