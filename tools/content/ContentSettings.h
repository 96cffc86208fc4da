#pragma once

namespace content
{

class ContentOutput;

// The game's start-up files: "Game.ini" with the window size and every input action bound,
// the "configure/" files, and the console's backdrop and the loading picture.
class ContentSettings
{
public:
    static void write(ContentOutput& out);

    // The text of "Game.ini".
    static const char* gameIni();
    // The text of "configure/consolecommands.txt".
    static const char* consoleCommands();
};

} // namespace content
