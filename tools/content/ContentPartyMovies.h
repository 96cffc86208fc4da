#pragma once

#include "tools/content/ContentMovie.h"

#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// The party games' movies: the players' and the sides' items, the popups (localised copies
// lettered in their language), the mode logos held at "stop", the mode indicators that
// "blip", the used-dart and life icons and the four dart throws that land at "end". Popups
// end in End, but for the winner banners ("wins", "win"), which hold their last frame until
// the game stops them, and the sides' banners, which the game may hold at "stop". Also the
// lettered textures they show.
class ContentPartyMovies
{
public:
    // False when a movie is not a valid cache or the lettering font is missing.
    static bool write(ContentOutput& out, const std::string& fontFolder);
    // The movies as written (textures aside), for tests.
    static std::vector<ContentMovie> movies();
};

} // namespace content
