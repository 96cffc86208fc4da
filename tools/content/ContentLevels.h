#pragma once

namespace content
{

class ContentOutput;

// The two levels besides the venues: "FrontEnd", the menus' 3-D backdrop, whose static camera
// starts at its first point and holds "PlayerEditMain@z1" for the player editor, and "Party",
// one zone and a camera point behind the party boards.
class ContentLevels
{
public:
    // False (named on stderr) when a level could not be written.
    static bool write(ContentOutput& out);
};

} // namespace content
