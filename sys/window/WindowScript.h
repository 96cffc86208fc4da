#pragma once

#include "sys/window/WindowMessage.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sys
{

// One scripted happening of a headless window, due at a frame (the first pump is frame 1).
struct ScriptedWindowEvent
{
    enum class Kind
    {
        message,     // `message` as the system would report it
        mouseMotion, // relative motion dx, dy
        screenSaver, // a screen-saver request (swallowed by the window)
        windowLost,  // the system takes the window away (another program destroys it)
        capture,     // the frame presented at this frame goes to the file `path` as a BMP
    };

    uint64_t frame = 0;
    Kind kind = Kind::message;
    WindowMessage message;
    int dx = 0;
    int dy = 0;
    std::string path;
};

// The text form of a headless window's script, one entry a line (or ';'-separated),
// '#' comments:
//   <frame> keydown|keyup <virtual key 1-255>
//   <frame> mousedown|mouseup <0|1|2|left|right|middle> [shift]
//   <frame> mousemove <dx> <dy>
//   <frame> close|quit|activate|deactivate|screensaver
//   <frame> lost             (the window is taken away, as another program destroying it)
//   <frame> capture <file>   (a file name without blanks)
// e.g. "10 keydown 65; 12 keyup 65; 30 capture shot.bmp; 40 close".
class WindowScript
{
public:
    // Appends the entries of `text`. Bad entries are logged with `sourceName` and their
    // line, and skipped. Returns the number of bad entries.
    static int parse(std::string_view text, const char* sourceName,
                     std::vector<ScriptedWindowEvent>& events);
};

} // namespace sys
