/*
 * Builds prelit render brushes by appending quads to one shader section. Every shape goes through
 * addQuad, which also widens the section's range, so a brush must come from emptyBrush, or already
 * have a section, before anything is added.
 */
#include "tools/content/ContentVenueShapes.h"

namespace content
{

tools::RenderBrush ContentVenueShapes::emptyBrush(const std::string& shader)
{
    tools::RenderBrush brush;
    brush.sections.push_back({shader, 0, 0, 0, 0});
    return brush;
}

void ContentVenueShapes::addQuad(tools::RenderBrush& brush, const std::array<Point, 4>& corners,
                                 const Point& normal, uint32_t top, uint32_t bottom)
{
    // Taken before the corners are pushed, so the triangles index this quad's own vertices: a
    // second quad gets first = 4 and triangles (4, 5, 6) and (4, 6, 7). Indices are 16-bit, so one
    // brush can address at most 65536 vertices.
    const auto first = static_cast<uint16_t>(brush.vertices.size());
    const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        tools::RenderBrushVertex v;
        v.position = corners[static_cast<std::size_t>(i)];
        v.normal = normal;
        v.colour = i < 2 ? top : bottom;
        v.u = uv[i][0];
        v.v = uv[i][1];
        brush.vertices.push_back(v);
    }
    brush.triangles.push_back(
        {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)});
    brush.triangles.push_back(
        {first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    // Both ends are inclusive and cover the whole brush: after two quads they are 7 and 3.
    brush.sections.at(0).lastVertex = static_cast<uint16_t>(brush.vertices.size() - 1);
    brush.sections.at(0).lastElement = static_cast<uint16_t>(brush.triangles.size() - 1);
}

// Needs low below high on each axis, or the fixed normals point inwards. Each side lists its
// corners in the same winding, the cross product of its first two edges opposing its normal. Adds
// 20 vertices and 10 triangles.
void ContentVenueShapes::addBox(tools::RenderBrush& brush, const Point& low, const Point& high,
                                uint32_t colour)
{
    const float x0 = low[0], y0 = low[1], z0 = low[2], x1 = high[0], y1 = high[1], z1 = high[2];
    addQuad(brush, {{{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}}, {0, 1, 0}, colour,
            colour);
    addQuad(brush, {{{x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}, {x0, y0, z1}}}, {0, 0, 1}, colour,
            colour);
    addQuad(brush, {{{x1, y1, z0}, {x0, y1, z0}, {x0, y0, z0}, {x1, y0, z0}}}, {0, 0, -1}, colour,
            colour);
    addQuad(brush, {{{x0, y1, z0}, {x0, y1, z1}, {x0, y0, z1}, {x0, y0, z0}}}, {-1, 0, 0}, colour,
            colour);
    addQuad(brush, {{{x1, y1, z1}, {x1, y1, z0}, {x1, y0, z0}, {x1, y0, z1}}}, {1, 0, 0}, colour,
            colour);
}

tools::RenderBrush ContentVenueShapes::box(const Point& low, const Point& high, uint32_t colour)
{
    tools::RenderBrush brush = emptyBrush("plaster");
    addBox(brush, low, high, colour);
    return brush;
}

} // namespace content
