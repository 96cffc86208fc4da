#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sys
{

// One scripted change of a scripted pad, due at a poll (the first poll is poll 1).
struct ScriptedPadEvent
{
    enum class Kind
    {
        button, // index 0-15, value 1 pressed or 0 released
        axis,   // index 0-3, value 0..10000
        plug,   // the pad is attached again
        unplug, // the pad goes away
    };

    uint64_t poll = 0;
    Kind kind = Kind::button;
    int index = 0;
    int value = 0;
};

// The text form of a pad script, one entry a line (or ';'-separated), '#' comments:
//   <poll> button <0-15> down|up
//   <poll> axis <0-3> <0-10000>
//   <poll> unplug|plug
// e.g. "5 button 2 down; 6 button 2 up; 10 axis 0 10000".
class PadScript
{
public:
    // Appends the entries of `text`; bad entries are logged with `sourceName` and their
    // line, and skipped. Returns the number of bad entries.
    static int parse(std::string_view text, const char* sourceName,
                     std::vector<ScriptedPadEvent>& events);
};

} // namespace sys
