#pragma once

#include "render/RcRenderer.h"
#include "render/RcShader.h"

namespace content
{

// Sort orders of everything the game draws in screen space: the panel movies, the fonts, the
// HUD's and menus' pictures, the party screens' sprites, the loading picture. The renderer
// tests the lens flares against the depth of what sorts before them and draws them just before
// the first shader of sort order kBase or more: the screen's shaders sort from kBase on, so that
// no flare lies over a panel or a text, and the 3-D scene's (venue, models, particles, the
// flares' own) below it, so that what stands in front of a flare hides it.
class ContentScreenLayer
{
public:
    static constexpr int kBase = static_cast<int>(RcRenderer::kLensFlareSortOrder);

    // The screen layer's sort order `offset` above its base. The screen's shaders keep the
    // distances between their orders, on which their drawing over one another relies.
    static constexpr int order(int offset) { return kBase + offset; }

    // Panels and pictures without an order of their own: the shaders' default order, in the
    // screen layer.
    static constexpr int kPanels = kBase + RcShader::kDefaultSortOrder;
};

} // namespace content
