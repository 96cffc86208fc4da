/*
 * Corners are copied in, cut plane by plane between two buffers, projected by toScreen and passed
 * to drawScreenTriangle, which records triangles in the part for later drawing. Fewer than three
 * corners left ends the work.
 */
#include "sys/gpu/GpuRasteriser.h"

#include "sys/gpu/GpuClipPlanes.h"

#include <utility>

// Triangles that cross a clip plane: clipped to each plane in turn (Sutherland-Hodgman), the
// polygon left drawn as a fan of triangles.
namespace sys
{

void GpuRasteriser::clipAndDraw(const GpuVertexOut* const* input, int count, Part& part) const
{
    GpuVertexOut storage[2][raster::kMaxPolygon];
    GpuVertexOut* current = storage[0];
    GpuVertexOut* next = storage[1];
    for (int i = 0; i < count; ++i)
        current[i] = *input[i];
    for (int plane = 0; plane < raster::kPlaneCount && count >= 3; ++plane)
    {
        int out = 0;
        for (int i = 0; i < count; ++i)
        {
            const GpuVertexOut& p = current[i];
            const GpuVertexOut& q = current[(i + 1) % count];
            const float dp = raster::planeDistance(p, plane), dq = raster::planeDistance(q, plane);
            if (dp >= 0.0f)
                next[out++] = p;
            // The edge crosses the plane: distances 3 and -1 give 3 / 4, a new corner three
            // quarters of the way from p to q.
            if ((dp >= 0.0f) != (dq >= 0.0f) && out < raster::kMaxPolygon)
                raster::lerpVertex(p, q, dp / (dp - dq), &next[out++]);
        }
        std::swap(current, next);
        count = out;
    }
    if (count < 3)
        return;
    ScreenVertex screen[raster::kMaxPolygon];
    // Each ScreenVertex points back at its clipped vertex, so current must stay unchanged until
    // the fan is set up.
    for (int i = 0; i < count; ++i)
        toScreen(current[i], &screen[i]);
    for (int i = 1; i + 1 < count; ++i)
        drawScreenTriangle(screen[0], screen[i], screen[i + 1], part);
}

} // namespace sys
