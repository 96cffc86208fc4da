#pragma once

#include "tools/content/ContentMovie.h"
#include "tools/content/ContentScreenLayer.h"

#include <vector>

namespace content
{

// The panel movies the top state and the front end load besides their flash menus:
// backgrounds ("bg_loop", "base_stop"), information panels ("stop", "stop_loop", "close"),
// value indicators ("ind_N"), the question and save boxes ("box", "option_yes", "option_no",
// "close"), the language map, the trophy screen's movies, the front end's logo and the name
// entry's key highlight.
class ContentPanels
{
public:
    // The trophy screen's trophy and badge, the panel's own textures and the pictures the
    // screen swaps in alike: over the screen's panel and its lights (17 and 18 above the
    // screen layer's base).
    static constexpr int kTrophySortOrder = ContentScreenLayer::order(19);

    static std::vector<ContentMovie> movies();
};

} // namespace content
