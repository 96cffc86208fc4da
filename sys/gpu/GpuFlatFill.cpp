#include "sys/gpu/GpuFlatFill.h"

#include "sys/gpu/GpuClipPlanes.h"
#include "sys/gpu/GpuEdgeFunctions.h"
#include "sys/gpu/GpuSubPixel.h"

#include <algorithm>
#include <cstring>

namespace sys
{

// The general rasteriser's numbers (snapping to 1/256 pixel, the guard band in w and the least
// w) and its top-left rule, so that the same triangles count as inside and meet the same pixels.
using raster::kGuardBand;
using raster::kMinW;
using raster::kSub;
using raster::kSubBits;
using raster::snap;
using raster::topLeftBias;

bool GpuFlatFill::suits(const PixelConfig& c)
{
    if (c.fog || c.blend || c.alphaTest)
        return false;
    // A stage without a texture bound samples one value everywhere.
    for (int i = 0; !c.stage0Disabled && i < c.stageCount; ++i)
        if (c.stages[i].readsTexture && c.samplers[i].present)
            return false;
    // A depth test that always passes and writes nothing leaves the pixels to the colour.
    return !c.depthTest || (c.depthFunc == Compare::always && !c.depthWrite);
}

// Inside every clip plane by the general path's sums: depth 0 to w, x and y within the guard
// band, w above the least (NaN is outside).
static bool insideClipVolume(const float p[4])
{
    const float band = kGuardBand * p[3];
    return p[2] >= 0.0f && p[3] - p[2] >= 0.0f && p[0] + band >= 0.0f && band - p[0] >= 0.0f &&
           p[1] + band >= 0.0f && band - p[1] >= 0.0f && p[3] - kMinW >= 0.0f;
}

bool GpuFlatFill::prepare(const Viewport& viewport, const Rect& scissor, Cull cull,
                          const PixelConfig& config, const GpuVertexOut* vertices, uint32_t count)
{
    if (count == 0 || !suits(config))
        return false;
    for (uint32_t i = 1; i < count; ++i)
        if (std::memcmp(vertices[i].colour, vertices[0].colour, sizeof(vertices[0].colour)) != 0)
            return false;
    m_config = config;
    m_config.depthTest = false; // it always passes and writes nothing
    m_triangle = selectPixelFunctions(m_config, true).triangle;
    if (!m_triangle)
        return false;
    m_scissor = scissor;
    m_cull = cull;
    m_leftOver.clear();
    m_setup = SpanSetup{};
    m_setup.flatColour = true;
    m_setup.colour = packColour(vertices[0].colour);

    // Clip space to pixels as the general path does it: offset + (position x 1/w) x scale.
    const float scaleX = static_cast<float>(viewport.width) * 0.5f;
    const float scaleY = static_cast<float>(viewport.height) * 0.5f;
    const float offsetX = static_cast<float>(viewport.x) + scaleX;
    const float offsetY = static_cast<float>(viewport.y) + scaleY;
    if (m_corners.size() < count)
        m_corners.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float* p = vertices[i].position;
        Corner& corner = m_corners[i];
        corner.inside = insideClipVolume(p);
        if (!corner.inside)
            continue;
        const float q = 1.0f / p[3];
        corner.x = snap(offsetX + p[0] * q * scaleX);
        corner.y = snap(offsetY + p[1] * q * -scaleY);
    }
    return true;
}

bool GpuFlatFill::leaveOver(uint32_t a, uint32_t b, uint32_t c)
{
    m_leftOver.insert(m_leftOver.end(), {a, b, c});
    return false;
}

bool GpuFlatFill::drawTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    const Corner* v[3] = {&m_corners[a], &m_corners[b], &m_corners[c]};
    if (!v[0]->inside || !v[1]->inside || !v[2]->inside)
        return leaveOver(a, b, c);
    const int64_t area =
        (v[1]->x - v[0]->x) * (v[2]->y - v[0]->y) - (v[2]->x - v[0]->x) * (v[1]->y - v[0]->y);
    if (area == 0)
        return true;
    // Positive area is clockwise on screen (y grows downwards).
    if ((m_cull == Cull::clockwise && area > 0) || (m_cull == Cull::counterClockwise && area < 0))
        return true;
    if (area < 0)
        std::swap(v[1], v[2]);
    const int64_t minY = std::min({v[0]->y, v[1]->y, v[2]->y});
    const int64_t maxY = std::max({v[0]->y, v[1]->y, v[2]->y});
    const int64_t minX = std::min({v[0]->x, v[1]->x, v[2]->x});
    const int64_t maxX = std::max({v[0]->x, v[1]->x, v[2]->x});
    constexpr int64_t kSpan = kEdgeFunctionSpan * kSub;
    if (maxX - minX > kSpan || maxY - minY > kSpan)
        return leaveOver(a, b, c);
    // Whole pixels: rows and columns whose centres may be covered.
    const int64_t top = std::max<int64_t>(-((-minY) >> kSubBits), m_scissor.top);
    const int64_t bottom = std::min<int64_t>(maxY >> kSubBits, m_scissor.bottom - 1);
    const int64_t left = std::max<int64_t>(-((-minX) >> kSubBits), m_scissor.left);
    const int64_t right = std::min<int64_t>(maxX >> kSubBits, m_scissor.right - 1);
    if (top > bottom || left > right)
        return true;
    EdgeFunctions edges;
    edges.originX = static_cast<int32_t>(left);
    edges.originY = static_cast<int32_t>(top);
    for (int e = 0; e < 3; ++e)
    {
        const Corner& from = *v[e];
        const Corner& to = *v[(e + 1) % 3];
        const int64_t dx = to.x - from.x, dy = to.y - from.y;
        const int64_t k = dx * (top * kSub - from.y) - dy * (left * kSub - from.x);
        edges.value[e] = static_cast<int32_t>(k + topLeftBias(dx, dy) - 1);
        edges.stepX[e] = static_cast<int32_t>(-dy * kSub);
        edges.stepY[e] = static_cast<int32_t>(dx * kSub);
    }
    m_fragmentsWritten += m_triangle(m_setup, m_config, edges,
                                     {static_cast<int32_t>(left), static_cast<int32_t>(top),
                                      static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
    return true;
}

} // namespace sys
