/*
 * Turns script text into pad events. parse hands the text to parseScriptEntries with parseEntry as
 * its callback; parseEntry reads the poll number and command word and passes button and axis
 * entries on to their own parsers. Each parser returns null for a good entry, or else the message
 * that says what is wrong.
 */
#include "sys/input/PadScript.h"

#include "sys/input/Pad.h"
#include "sys/os/ScriptText.h"
#include "sys/os/SysLog.h"

#include <string>

namespace sys
{
namespace
{

using Kind = ScriptedPadEvent::Kind;

// About 1.1 million million polls: at 60 a second, some 580 years.
constexpr int64_t maximumPoll = int64_t{1} << 40;

const char* parseButton(const std::vector<std::string_view>& tokens, ScriptedPadEvent& event)
{
    int64_t index = 0;
    // The count includes the poll number and the command: "5 button 2 down" is four tokens. It is
    // tested first because tokens[2] may not exist.
    if (tokens.size() != 4 || !parseScriptInteger(tokens[2], 0, PadState::buttonCount - 1, index))
        return "button needs an index from 0 to 15 and down or up";
    if (!sameWord(tokens[3], "down") && !sameWord(tokens[3], "up"))
        return "a button is down or up";
    event.kind = Kind::button;
    event.index = static_cast<int>(index);
    event.value = sameWord(tokens[3], "down") ? 1 : 0;
    return nullptr;
}

const char* parseAxis(const std::vector<std::string_view>& tokens, ScriptedPadEvent& event)
{
    int64_t index = 0;
    int64_t value = 0;
    if (tokens.size() != 4 || !parseScriptInteger(tokens[2], 0, PadState::axisCount - 1, index) ||
        !parseScriptInteger(tokens[3], PadState::axisMinimum, PadState::axisMaximum, value))
        return "axis needs an index from 0 to 3 and a value from 0 to 10000";
    event.kind = Kind::axis;
    event.index = static_cast<int>(index);
    event.value = static_cast<int>(value);
    return nullptr;
}

const char* parseEntry(const std::vector<std::string_view>& tokens, ScriptedPadEvent& event)
{
    int64_t poll = 0;
    // Poll 0 is accepted too; as polls count from 1, such an entry falls due at the first one.
    if (tokens.size() < 2 || !parseScriptInteger(tokens[0], 0, maximumPoll, poll))
        return "an entry starts with a poll number and a command";
    event.poll = static_cast<uint64_t>(poll);
    if (sameWord(tokens[1], "button"))
        return parseButton(tokens, event);
    if (sameWord(tokens[1], "axis"))
        return parseAxis(tokens, event);
    const bool plug = sameWord(tokens[1], "plug");
    if (!plug && !sameWord(tokens[1], "unplug"))
        return "unknown command";
    event.kind = plug ? Kind::plug : Kind::unplug;
    // The kind is already set when extra words make the entry bad, so the returned message
    // decides, not the event.
    return tokens.size() == 2 ? nullptr : "plug and unplug take no arguments";
}

} // namespace

int PadScript::parse(std::string_view text, const char* sourceName,
                     std::vector<ScriptedPadEvent>& events)
{
    return parseScriptEntries(text, sourceName, parseEntry, events);
}

} // namespace sys
