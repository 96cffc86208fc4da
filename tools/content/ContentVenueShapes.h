#pragma once

#include "tools/GeometryWriter.h"

#include <array>
#include <cstdint>
#include <string>

namespace content
{

// Render-brush shapes of the venues: quads and boxes in one section of one shader, their
// vertices carrying the colours that light them (the brushes are prelit).
class ContentVenueShapes
{
public:
    using Point = std::array<float, 3>;

    // A brush of one empty section of `shader`.
    static tools::RenderBrush emptyBrush(const std::string& shader);
    // Appends a quad (corners in order round it, `top` colours for the first two corners and
    // `bottom` for the others; texture corners (0, 0), (1, 0), (1, 1), (0, 1)) to the brush's
    // one section.
    static void addQuad(tools::RenderBrush& brush, const std::array<Point, 4>& corners,
                        const Point& normal, uint32_t top, uint32_t bottom);
    // Appends a box between two corners: its five visible sides (no bottom) in one colour.
    static void addBox(tools::RenderBrush& brush, const Point& low, const Point& high,
                       uint32_t colour);
    // A box of the "plaster" shader.
    static tools::RenderBrush box(const Point& low, const Point& high, uint32_t colour);
};

} // namespace content
