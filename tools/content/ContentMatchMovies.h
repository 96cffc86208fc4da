#pragma once

#include "tools/FlashWriter.h"

#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// The panel movies of a match: the HUD's score panels ("setlegs_red_2" without a sets
// column, "setlegs_red_3" with one), its checkout and statistics panels and the turn arrow,
// and the result screen's statistics backdrop "stats". Each panel opens quickly, holds on
// its loop and closes ending in End when the match turns it off.
class ContentMatchMovies
{
public:
    struct Movie
    {
        std::string name;
        tools::FlashMovieText text;
    };
    static std::vector<Movie> movies();
    static void write(ContentOutput& out);
};

} // namespace content
