/*
 * Places shadow geometry: each vertex is skinned by up to four weighted bones, taken to screen
 * space and given one flat colour. run reads the declared constants directly, vertex by vertex.
 * runMany reads the bones and the clamped colour from what prepareDraw captured, so prepareDraw
 * has to run after those constants change and before the next runMany.
 */
#include "sys/gpu/VsShadow.h"

namespace sys
{

constexpr uint32_t kPaletteBones = 12;

VsShadow::VsShadow(GpuDevice* device) : GpuEffect(device, "VsShadow")
{
    m_localToScreen = declare("g_m4LocalToScreen", 16);
    declare("g_fNumbers", 4);
    m_globalDiffuse = declare("g_v4GlobalDiffuse", 4);
    m_skinning = declare("g_m4Skinning", kPaletteBones * 12);
}

void VsShadow::run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const
{
    float p[3], w[4], skinned[3];
    uint8_t indices[4];
    VertexReader::position(vertex, layout, p);
    VertexReader::weights(vertex, layout, w);
    VertexReader::indices(vertex, layout, indices);
    blendPoint(m_skinning, kPaletteBones, indices, w, p, false, skinned);
    transformPoint(skinned, m_localToScreen, out->position);
    for (int c = 0; c < 4; ++c)
        out->colour[c] = saturate(m_globalDiffuse[c]);
    out->texCoord[0][0] = out->texCoord[0][1] = 0.0f;
    out->texCoord[1][0] = out->texCoord[1][1] = 0.0f;
    out->fog = 1.0f;
}

void VsShadow::prepareDraw()
{
    m_palette.prepare(m_skinning, kPaletteBones);
    for (int c = 0; c < 4; ++c)
        m_colour[c] = saturate(m_globalDiffuse[c]);
}

void VsShadow::runMany(const uint8_t* first, uint32_t stride, uint32_t count,
                       const VertexLayout& layout, GpuVertexOut* out) const
{
    const __m128 colour = _mm_loadu_ps(m_colour);
    for (uint32_t i = 0; i < count; ++i)
    {
        // The index is widened before the multiply, so a large i times stride does not wrap at 32
        // bits.
        const uint8_t* vertex = first + static_cast<size_t>(i) * stride;
        float p[3], w[4];
        uint8_t indices[4];
        VertexReader::position(vertex, layout, p);
        VertexReader::weights(vertex, layout, w);
        VertexReader::indices(vertex, layout, indices);
        // _mm_store_ps writes four floats to a 16-byte boundary, hence the alignment and the
        // fourth element; transformPoint needs just the first three, as run shows.
        alignas(16) float skinned[4];
        _mm_store_ps(skinned, m_palette.blendPoint(indices, w, p));
        GpuVertexOut& o = out[i];
        transformPoint(skinned, m_localToScreen, o.position);
        _mm_storeu_ps(o.colour, colour);
        // One store of four floats clears both coordinate pairs, as the rows of texCoord lie next
        // to each other.
        _mm_storeu_ps(&o.texCoord[0][0], _mm_setzero_ps());
        o.fog = 1.0f;
    }
}

} // namespace sys
