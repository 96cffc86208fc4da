/*
 * Draws a line at once, where triangles are gathered first. The clip planes narrow a range of t
 * along the line, the two cut ends are projected, and each step along the major axis gives one
 * pixel, which goes to shadeSpanGeneral as a span of its own if the scissor rectangle holds it.
 */
#include "sys/gpu/GpuRasteriser.h"

#include "sys/gpu/GpuClipPlanes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// Lines: clipped to the clip planes, then stepped pixel by pixel along their major axis, each
// pixel shaded at once with its attributes interpolated perspective-correctly.
namespace sys
{

// Attribute k (GpuAttribute) of a vertex as the program wrote it: the attributes follow the
// position in the order of GpuAttribute.
static float vertexAttribute(const GpuVertexOut& v, int k)
{
    static_assert(offsetof(GpuVertexOut, colour) == 4 * sizeof(float) &&
                      offsetof(GpuVertexOut, texCoord) == (4 + kAttrU0) * sizeof(float) &&
                      offsetof(GpuVertexOut, fog) == (4 + kAttrFog) * sizeof(float),
                  "vertex attributes in GpuAttribute order");
    // k runs on past colour into texCoord and fog, so this depends on the offsets asserted above.
    return (&v.colour[0])[k];
}

void GpuRasteriser::drawLine(const GpuVertexOut& a, const GpuVertexOut& b, bool lastPixel)
{
    // Waiting triangles were submitted earlier, so their pixels must land before the line's.
    if (m_waiting)
        drawWaiting();
    float t0 = 0.0f, t1 = 1.0f;
    for (int plane = 0; plane < raster::kPlaneCount; ++plane)
    {
        const float da = raster::planeDistance(a, plane), db = raster::planeDistance(b, plane);
        if (da < 0.0f && db < 0.0f)
            return;
        // The inside part runs from t0 to t1: distances -1 and 3 raise t0 to 0.25, 3 and -1 lower
        // t1 to 0.75.
        if (da < 0.0f)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0.0f)
            t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1)
        return;
    GpuVertexOut ca, cb;
    raster::lerpVertex(a, b, t0, &ca);
    raster::lerpVertex(a, b, t1, &cb);
    ScreenVertex sa, sb;
    toScreen(ca, &sa);
    toScreen(cb, &sb);

    const float dx = sb.x - sa.x, dy = sb.y - sa.y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float start = xMajor ? sa.x : sa.y, end = xMajor ? sb.x : sb.y;
    const float length = end - start;
    if (length == 0.0f && !lastPixel)
        return;
    const int64_t first = static_cast<int64_t>(std::floor(start + 0.5f));
    int64_t last = static_cast<int64_t>(std::floor(end + 0.5f));
    const int64_t direction = length >= 0.0f ? 1 : -1;
    // Without its last pixel, a line from 2 to 5 draws 2, 3 and 4, and one whose ends round to the
    // same pixel draws nothing.
    if (!lastPixel)
        last -= direction;
    SpanSetup setup = {};
    float attributes[kAttrCount];
    setup.lineAttributes = attributes;
    for (int64_t i = first; (last - i) * direction >= 0; i += direction)
    {
        // Rounding can put the first pixel before start (2.3 gives 2), so t is held between the
        // ends.
        const float t = length != 0.0f
                            ? std::clamp((static_cast<float>(i) - start) / length, 0.0f, 1.0f)
                            : 0.0f;
        const float minor = xMajor ? sa.y + dy * t : sa.x + dx * t;
        const int64_t m = static_cast<int64_t>(std::floor(minor + 0.5f));
        const int64_t px = xMajor ? i : m, py = xMajor ? m : i;
        if (px < m_scissor.left || px >= m_scissor.right || py < m_scissor.top ||
            py >= m_scissor.bottom)
            continue;
        const float q = sa.q + (sb.q - sa.q) * t;
        for (int k = 0; k < kAttrCount; ++k)
        {
            const float ak = vertexAttribute(ca, k) * sa.q, bk = vertexAttribute(cb, k) * sb.q;
            // Attribute times q is linear on screen, the attribute is not: 0 and 1 with q of 1 and
            // 0.5 give 0.25 / 0.75, a third, at the middle.
            attributes[k] = (ak + (bk - ak) * t) / q;
        }
        setup.z = sa.z + (sb.z - sa.z) * t;
        setup.x0 = static_cast<float>(px);
        setup.y0 = static_cast<float>(py);
        const Span span = {static_cast<int32_t>(py), static_cast<int32_t>(px),
                           static_cast<int32_t>(px + 1)};
        m_fragmentsWritten.fetch_add(shadeSpanGeneral(setup, *m_config, &span, 1),
                                     std::memory_order_relaxed);
    }
}

} // namespace sys
