/*
 * Transforms a vertex, shifts it by an offset read from the vertex itself, and passes colour and
 * texture coordinates on.
 */
#include "sys/gpu/VsLensFlare.h"

namespace sys
{

VsLensFlare::VsLensFlare(GpuDevice* device) : GpuEffect(device, "VsLensFlare")
{
    m_localToScreen = declare("g_m4LocalToScreen", 16);
}

void VsLensFlare::run(const uint8_t* vertex, const VertexLayout& layout, GpuVertexOut* out) const
{
    float p[3], offset[2];
    VertexReader::position(vertex, layout, p);
    transformPoint(p, m_localToScreen, out->position);
    VertexReader::texCoord(vertex, layout, 1, offset);
    // With w = 2 an offset of 0.1 adds 0.2, which the divide by w brings back to 0.1.
    out->position[0] += offset[0] * out->position[3];
    out->position[1] += offset[1] * out->position[3];
    VertexReader::colour(vertex, layout, out->colour);
    VertexReader::texCoord(vertex, layout, 0, out->texCoord[0]);
    out->texCoord[1][0] = out->texCoord[0][0];
    out->texCoord[1][1] = out->texCoord[0][1];
    out->fog = 1.0f;
}

} // namespace sys
