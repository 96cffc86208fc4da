#pragma once

#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// The pictures the front end and the match load by shader name: trophies (won, locked,
// unlocked), the black and white fills, the crosshairs and power meter, the replay mark, the
// language flags, a portrait per roster name and the party-game logos lettered in each of the
// six languages.
class ContentPictures
{
public:
    // False when the lettering font cannot be opened.
    static bool write(ContentOutput& out, const std::string& fontFolder);

    // A text lettered into a picture, with the shader that shows the picture.
    struct Lettering
    {
        std::string shader;
        std::string text;
    };
    // Every text the pictures carry (the professionals' names on their portraits, the party
    // games' names on their logos, the trophies' numbers, won or locked), for whoever reads the
    // words a screen shows.
    static std::vector<Lettering> letterings();
};

} // namespace content
