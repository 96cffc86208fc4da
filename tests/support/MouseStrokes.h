#pragma once

#include <string>

// Window script lines of a human who throws by mouse: from frame `first`, every `every`
// frames before `limit`, the left button goes down, the mouse is pushed 100 pixels in each of
// three frames, and the button comes up at the eighth, which lets the dart go (or skips a
// screen that waits for a click).
inline std::string mouseStrokes(int first, int every, int limit)
{
    std::string script;
    for (int frame = first; frame < limit; frame += every)
    {
        script += std::to_string(frame) + " mousedown left\n";
        for (int push = 1; push <= 3; ++push)
            script += std::to_string(frame + push) + " mousemove 0 100\n";
        script += std::to_string(frame + 8) + " mouseup left\n";
    }
    return script;
}
