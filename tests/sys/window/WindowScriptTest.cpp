/*
 * Feeds script text to WindowScript::parse and checks both results: the events it puts in the
 * caller's vector and the number of bad entries it returns. One test runs a script holding
 * commands in varied spelling, the other runs broken entries one at a time. Events are compared as
 * short strings built by describeEvent, so a mismatch shows readable text.
 */
#include "sys/window/WindowScript.h"

#include "WindowTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// The frame comes first, then what the kind carries. The four kinds tested here have their own
// text; whatever is left is a window message, worded by the describe the window tests share.
std::string describeEvent(const sys::ScriptedWindowEvent& event)
{
    using Kind = sys::ScriptedWindowEvent::Kind;
    std::string text = std::to_string(event.frame) + " ";
    if (event.kind == Kind::screenSaver)
        return text + "screensaver";
    if (event.kind == Kind::windowLost)
        return text + "lost";
    if (event.kind == Kind::mouseMotion)
        return text + "motion " + std::to_string(event.dx) + " " + std::to_string(event.dy);
    if (event.kind == Kind::capture)
        return text + "capture " + event.path;
    return text + ::describe(event.message);
}

TEST(WindowScript, ReadsEveryCommand)
{
    std::vector<sys::ScriptedWindowEvent> events;
    // Entries end at a newline or a semicolon, # starts a comment, and blank lines and carriage
    // returns are passed over. Command words match in any case, and button names become numbers:
    // left gives 0, Middle gives 2.
    const int errors = sys::WindowScript::parse(
        "0 close\n1 QUIT ; 2 activate ; 3 deactivate\n4 keydown 1 # first key\n"
        "5 keyup 255\n6 mousedown left\n7 mouseup 2 SHIFT\r\n8 mousemove -4 9\n"
        "9 screensaver\n\n   \n10 mousedown Middle\n11 Capture /tmp/shot.bmp; 12 Lost",
        "script", events);
    EXPECT_EQ(errors, 0);
    std::vector<std::string> described;
    for (const sys::ScriptedWindowEvent& event : events)
        described.push_back(describeEvent(event));
    EXPECT_EQ(described,
              (std::vector<std::string>{
                  "0 close", "1 quit", "2 activate", "3 deactivate", "4 keyDown 1", "5 keyUp 255",
                  "6 mouseButtonDown 0", "7 mouseButtonUp 2 shift", "8 motion -4 9",
                  "9 screensaver", "10 mouseButtonDown 2", "11 capture /tmp/shot.bmp", "12 lost"}));
}

TEST(WindowScript, SkipsBadEntriesAndKeepsTheRest)
{
    const char* bad[] = {
        "close",                   // no frame
        "-1 close",                // negative frame
        "99999999999999999 close", // frame out of range
        "1x close",                // not a number
        "1 explode",               // unknown command
        "1 keydown",               // missing key
        "1 keydown 256",           // beyond the 256 virtual keys
        "1 keydown 0",             // no such key
        "1 keydown 65 66",         // extra argument
        "1 mousedown 3",           // no such button
        "1 mousedown left ctrl",   // only shift may follow
        "1 mousemove 1",           // missing dy
        "1 mousemove 100001 0",    // out of range
        "1 close now",             // extra argument
        "1 screensaver off",       // extra argument
        "1 lost window",           // extra argument
        "1 capture",               // no file
        "1 capture a.bmp b.bmp",   // a file name has no blanks
    };
    for (const char* line : bad)
    {
        std::vector<sys::ScriptedWindowEvent> events;
        // The good entry on the next line shows that parsing goes on after an error: one error is
        // counted, and the one event left is that of frame 2.
        const std::string text = std::string(line) + "\n2 close";
        EXPECT_EQ(sys::WindowScript::parse(text, "script", events), 1) << line;
        ASSERT_EQ(events.size(), 1u) << line;
        EXPECT_EQ(events[0].frame, 2u);
    }
}

} // namespace
