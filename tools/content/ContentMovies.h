#pragma once

#include "tools/content/ContentMovie.h"

#include <vector>

namespace content
{

class ContentLettering;
class ContentOutput;

// The panel movies of the front end: the top state's 28 panels and 13 flash menus, the front
// end's logo and keyboard highlight, each with the labels its screens play (option sections
// with their loops, "close", "box", "option_yes", "ind_N", "map_out" ...). Closings and
// one-shot panels end in End; openings are short. Also the textures they show.
class ContentMovies
{
public:
    // False when a movie is not a valid cache or the lettering font is missing.
    static bool write(ContentOutput& out, const std::string& fontFolder);
    // The movies as written (textures aside), for tests.
    static std::vector<ContentMovie> movies();
};

} // namespace content
