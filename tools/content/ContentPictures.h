#pragma once

#include <string>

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
};

} // namespace content
