/*
 * Turns the text script of a headless window into timed events. WindowScript::parse passes
 * parseEntry to parseScriptEntries as the reader of a single entry: it takes the frame number
 * first, then lets the command word pick the branch. Motion and window messages go on to their own
 * helpers, while the remaining commands are filled in on the spot. The entry readers return null
 * for a good entry and an error text for a bad one, whose event may by then be partly filled.
 */
#include "sys/window/WindowScript.h"

#include "sys/os/ScriptText.h"
#include "sys/os/SysLog.h"

#include <string>

namespace sys
{
namespace
{

using Kind = ScriptedWindowEvent::Kind;

// Far beyond any run, small enough that frame arithmetic never overflows.
constexpr int64_t maximumFrame = int64_t{1} << 40;
// Keeps dx and dy well inside int for the casts in parseMotion. The error text there spells out
// the same number, so change both together.
constexpr int64_t maximumMotion = 100000;

struct Command
{
    const char* word;
    WindowMessageType type;
    size_t arguments; // beyond the command word
};

constexpr Command commands[] = {
    {"close", WindowMessageType::close, 0},
    {"quit", WindowMessageType::quit, 0},
    {"activate", WindowMessageType::activate, 0},
    {"deactivate", WindowMessageType::deactivate, 0},
    {"keydown", WindowMessageType::keyDown, 1},
    {"keyup", WindowMessageType::keyUp, 1},
    {"mousedown", WindowMessageType::mouseButtonDown, 1},
    {"mouseup", WindowMessageType::mouseButtonUp, 1},
};

// Names are tried before numbers, so "right" and "1" both give 1. The index in names is the button
// code itself, so the order must stay left, right, middle.
bool parseButton(std::string_view token, int& button)
{
    static constexpr const char* names[] = {"left", "right", "middle"};
    for (int i = 0; i < 3; ++i)
    {
        if (sameWord(token, names[i]))
        {
            button = i;
            return true;
        }
    }
    int64_t value = 0;
    if (!parseScriptInteger(token, 0, 2, value))
        return false;
    button = static_cast<int>(value);
    return true;
}

// Fills the event from the command and its arguments; an error text otherwise.
const char* parseMessage(const Command& command, const std::vector<std::string_view>& tokens,
                         ScriptedWindowEvent& event)
{
    event.message.type = command.type;
    const bool isKey =
        command.type == WindowMessageType::keyDown || command.type == WindowMessageType::keyUp;
    const bool isMouse = command.type == WindowMessageType::mouseButtonDown ||
                         command.type == WindowMessageType::mouseButtonUp;
    const size_t extra = isMouse ? 1 : 0; // the optional "shift"
    // The 2 counts the frame and the command word: close needs 2 tokens, keydown 3, mousedown 3 or
    // 4. This has to come before tokens[2] is read below.
    if (tokens.size() < 2 + command.arguments || tokens.size() > 2 + command.arguments + extra)
        return "wrong number of arguments";
    int64_t key = 0;
    if (isKey && !parseScriptInteger(tokens[2], 1, virtualKeyCount - 1, key))
        return "the key must be a virtual-key code from 1 to 255";
    if (isKey)
        event.message.code = static_cast<int>(key);
    if (isMouse && !parseButton(tokens[2], event.message.code))
        return "the button must be 0, 1, 2, left, right or middle";
    if (isMouse && tokens.size() == 4 && !sameWord(tokens[3], "shift"))
        return "only \"shift\" may follow the button";
    // A fourth token has been checked to be "shift" by now, so the count alone decides.
    event.message.shift = isMouse && tokens.size() == 4;
    return nullptr;
}

const char* parseMotion(const std::vector<std::string_view>& tokens, ScriptedWindowEvent& event)
{
    int64_t dx = 0;
    int64_t dy = 0;
    // The count is tested first, as the later operands index tokens[2] and tokens[3].
    if (tokens.size() != 4 || !parseScriptInteger(tokens[2], -maximumMotion, maximumMotion, dx) ||
        !parseScriptInteger(tokens[3], -maximumMotion, maximumMotion, dy))
        return "mousemove needs dx and dy from -100000 to 100000";
    event.kind = Kind::mouseMotion;
    event.dx = static_cast<int>(dx);
    event.dy = static_cast<int>(dy);
    return nullptr;
}

const char* parseEntry(const std::vector<std::string_view>& tokens, ScriptedWindowEvent& event)
{
    int64_t frame = 0;
    if (tokens.size() < 2 || !parseScriptInteger(tokens[0], 0, maximumFrame, frame))
        return "an entry starts with a frame number and a command";
    event.frame = static_cast<uint64_t>(frame);
    if (sameWord(tokens[1], "mousemove"))
        return parseMotion(tokens, event);
    if (sameWord(tokens[1], "capture"))
    {
        if (tokens.size() != 3)
            return "capture needs one file name";
        event.kind = Kind::capture;
        // Tokens are views, so the event takes its own copy of the name and does not depend on the
        // script text staying alive.
        event.path = std::string(tokens[2]);
        return nullptr;
    }
    if (sameWord(tokens[1], "screensaver"))
    {
        event.kind = Kind::screenSaver;
        return tokens.size() == 2 ? nullptr : "screensaver takes no arguments";
    }
    if (sameWord(tokens[1], "lost"))
    {
        event.kind = Kind::windowLost;
        return tokens.size() == 2 ? nullptr : "lost takes no arguments";
    }
    // Nothing on this path sets the kind; it relies on the event arriving with the default,
    // Kind::message.
    for (const Command& command : commands)
    {
        if (sameWord(tokens[1], command.word))
            return parseMessage(command, tokens, event);
    }
    return "unknown command";
}

} // namespace

int WindowScript::parse(std::string_view text, const char* sourceName,
                        std::vector<ScriptedWindowEvent>& events)
{
    return parseScriptEntries(text, sourceName, parseEntry, events);
}

} // namespace sys
