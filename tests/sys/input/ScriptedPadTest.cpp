/*
 * Drives a scripted pad, a pad that reads nothing and the choice between back ends, with no
 * hardware. A script or the direct setters change the pad, poll() steps the script and fixes what
 * can be read, and state() hands that out, so the tests count polls instead of waiting for time.
 * The calls go in the order open, acquire, poll, state, and after a lost pad a new acquire has to
 * succeed before a state can be read. The back-end tests give the deciding values as plain
 * arguments first and then through the environment and Pad::create.
 */
#include "sys/input/ScriptedPad.h"

#include "sys/input/NonePad.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// What the engine's joystick does each frame: poll, and on failure one acquire and
// nothing else this frame. Returns true when a state was read.
bool engineFrame(sys::Pad& pad, sys::PadState& state)
{
    // The frame that acquires the pad again still returns false, so a pad that comes back is read
    // one frame later.
    if (pad.poll() != sys::Pad::ok)
    {
        pad.acquire();
        return false;
    }
    return pad.state(state) == sys::Pad::ok;
}

TEST(ScriptedPad, ScriptedChangesApplyAtTheirPolls)
{
    sys::ScriptedPad pad;
    // Polls count from 1, entries are parted by a semicolon or a new line, and # starts a remark.
    // The entry for poll 1 stands last, which shows that a script need not be written in poll
    // order. The 0 expected is the number of entries refused.
    ASSERT_EQ(pad.addScriptText("2 button 2 down; 2 axis 0 10000\n3 button 2 up # release\n"
                                "3 button 15 down; 1 axis 3 0",
                                "test"),
              0);
    ASSERT_EQ(pad.open(), sys::Pad::ok);
    ASSERT_EQ(pad.acquire(), sys::Pad::ok);

    sys::PadState state;
    ASSERT_EQ(pad.poll(), sys::Pad::ok);
    ASSERT_EQ(pad.state(state), sys::Pad::ok);
    // Axis 3 was moved by the entry for poll 1; the untouched axes rest at 5000, the middle of the
    // range 0 to 10000.
    EXPECT_EQ(state.axes, (std::array<int, 4>{5000, 5000, 5000, 0}));
    EXPECT_EQ(state.buttons[2], 0);

    ASSERT_EQ(pad.poll(), sys::Pad::ok);
    pad.state(state);
    EXPECT_EQ(state.buttons[2], sys::PadState::pressed);
    EXPECT_EQ(state.axes[0], 10000);

    // Poll 3 takes entries from two script lines: button 2 goes up and button 15 goes down in the
    // same step.
    ASSERT_EQ(pad.poll(), sys::Pad::ok);
    pad.state(state);
    EXPECT_EQ(state.buttons[2], 0);
    EXPECT_EQ(state.buttons[15], sys::PadState::pressed);
}

TEST(ScriptedPad, ALostPadGetsOneAcquireAttemptAFrameUntilItIsBack)
{
    sys::ScriptedPad pad;
    pad.addScriptText("2 unplug; 2 button 0 down; 6 plug", "test");
    ASSERT_EQ(pad.open(), sys::Pad::ok);
    ASSERT_EQ(pad.acquire(), sys::Pad::ok);
    // The successful acquire above is already in the count, so the checks below use the difference
    // from here.
    const int attemptsAtStart = pad.acquireAttempts();

    sys::PadState state;
    EXPECT_TRUE(engineFrame(pad, state)); // poll 1
    for (int frame = 2; frame <= 5; ++frame)
    {
        EXPECT_FALSE(engineFrame(pad, state)) << frame;
        // Frame 2 makes the first new attempt, so after frame n there have been n - 1 of them;
        // frame 5 gives 4.
        EXPECT_EQ(pad.acquireAttempts() - attemptsAtStart, frame - 1);
    }
    EXPECT_FALSE(pad.isAcquired());
    EXPECT_EQ(pad.state(state), sys::Pad::notAcquired);

    // Failed polls step the script as well, or "6 plug" could not be reached while the pad is out.
    // Poll 6 itself still fails because the pad is not acquired, but the acquire after it now
    // finds the device.
    EXPECT_FALSE(engineFrame(pad, state)); // poll 6: plugged in; acquired, not yet read
    EXPECT_TRUE(pad.isAcquired());
    EXPECT_TRUE(engineFrame(pad, state)); // poll 7 reads it again
    // The press was scripted for poll 2, while the pad was lost, and is still there once the pad
    // can be read.
    EXPECT_EQ(state.buttons[0], sys::PadState::pressed);
    // Frames 2 to 6 made one attempt each; frame 7 polled successfully and made none.
    EXPECT_EQ(pad.acquireAttempts() - attemptsAtStart, 5);
}

TEST(ScriptedPad, ThePollCodesFollowTheDevice)
{
    sys::ScriptedPad pad;
    ASSERT_EQ(pad.open(), sys::Pad::ok);
    EXPECT_EQ(pad.poll(), sys::Pad::notAcquired); // not acquired yet
    ASSERT_EQ(pad.acquire(), sys::Pad::ok);
    pad.unplug();
    // The loss is reported once. It also ends the acquisition, so the second poll answers
    // notAcquired, while acquire keeps saying that the device is out.
    EXPECT_EQ(pad.poll(), sys::Pad::inputLost);
    EXPECT_EQ(pad.poll(), sys::Pad::notAcquired);
    EXPECT_EQ(pad.acquire(), sys::Pad::inputLost);

    sys::ScriptedPad absent(false);
    EXPECT_EQ(absent.open(), sys::Pad::noDevice);
    absent.plug();
    EXPECT_EQ(absent.acquire(), sys::Pad::noDevice); // a pad missing at open stays absent

    // Only open() has a fixed code here. For the other calls it is enough that they do not return
    // ok, which is all engineFrame looks at.
    sys::NonePad none;
    sys::PadState state;
    EXPECT_EQ(none.open(), sys::Pad::noDevice);
    EXPECT_NE(none.acquire(), sys::Pad::ok);
    EXPECT_NE(none.poll(), sys::Pad::ok);
    EXPECT_NE(none.state(state), sys::Pad::ok);
}

TEST(ScriptedPad, TheStateIsThatOfTheLastPoll)
{
    sys::ScriptedPad pad;
    pad.open();
    pad.acquire();
    pad.setAxis(1, 20000);   // clamped
    pad.setButton(16, true); // no such button: ignored
    sys::PadState state;
    // This poll fixes the state: the axis set before it is seen, the button set after it has to
    // wait for the next one.
    pad.poll();
    pad.setButton(3, true); // after the poll: not seen until the next
    pad.state(state);
    EXPECT_EQ(state.axes[1], 10000);
    EXPECT_EQ(state.buttons[3], 0);
    pad.poll();
    pad.state(state);
    EXPECT_EQ(state.buttons[3], sys::PadState::pressed);
}

TEST(PadScript, SkipsBadEntriesAndKeepsTheRest)
{
    // Each line breaks one rule: a poll number that is missing or no number, a button outside 0 to
    // 15, an axis outside 0 to 3, a value outside 0 to 10000, an unknown word, a missing value or
    // a word too many.
    const char* bad[] = {
        "button 1 down",  "1 button 16 down", "1 button 1 pressed", "1 button 1", "1 axis 4 0",
        "1 axis 0 10001", "1 axis 0 -1",      "1 plug now",         "1 wiggle",   "x button 1 down",
    };
    for (const char* line : bad)
    {
        std::vector<sys::ScriptedPadEvent> events;
        // The good entry follows the bad one, so a parser that stopped at the first error would
        // leave the list empty. DOWN in capitals shows that case does not matter.
        const std::string text = std::string(line) + "\n4 button 9 DOWN";
        // The return value counts the entries skipped; the good ones go into the list.
        EXPECT_EQ(sys::PadScript::parse(text, "test", events), 1) << line;
        ASSERT_EQ(events.size(), 1u) << line;
        EXPECT_EQ(events[0].poll, 4u);
        EXPECT_EQ(events[0].index, 9);
        EXPECT_EQ(events[0].value, 1);
    }
}

// A value that is not taken, or not built in, is said in one line for whoever runs the game.
TEST(PadBackend, IsChosenFromTheEnvironment)
{
    using sys::PadBackend;
    struct Case
    {
        const char* requested;
        bool script;
        bool sdlBuilt;
        bool realWindow;
        PadBackend expected;
        // Null means that no line may be written.
        const char* notice;
    };
    // A known request wins, even over a script. Without one, a script gives scripted; failing
    // that, sdl needs both SDL in the build and a real window, and otherwise the result is none.
    // An explicit sdl skips the window test but not the build test. An unknown word is treated
    // like no request, apart from its notice.
    const Case cases[] = {
        {nullptr, false, true, true, PadBackend::sdl, nullptr},
        // headless runs stay reproducible
        {nullptr, false, true, false, PadBackend::none, nullptr},
        {nullptr, false, false, true, PadBackend::none, nullptr},
        {nullptr, true, true, true, PadBackend::scripted, nullptr},
        {"none", true, true, true, PadBackend::none, nullptr},
        {"scripted", false, true, true, PadBackend::scripted, nullptr},
        {"sdl", false, true, false, PadBackend::sdl, nullptr},
        {"sdl", false, false, true, PadBackend::none,
         "ZEZOV_PAD=sdl: this build has no SDL2; no pad is read."},
        {"joystick", false, true, true, PadBackend::sdl,
         "ZEZOV_PAD=joystick is not a value it takes (none, scripted or sdl); using sdl."},
        {"off", true, true, true, PadBackend::scripted,
         "ZEZOV_PAD=off is not a value it takes (none, scripted or sdl); using scripted."},
        {"off", false, true, false, PadBackend::none,
         "ZEZOV_PAD=off is not a value it takes (none, scripted or sdl); using none."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested ? c.requested : "(unset)");
        NoticeRecorder notices;
        EXPECT_EQ(sys::Pad::chooseBackend(c.requested, c.script, c.sdlBuilt, c.realWindow),
                  c.expected);
        notices.stop();
        EXPECT_EQ(notices.lines(),
                  c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
}

TEST(PadBackend, AScriptInTheEnvironmentMakesAScriptedPad)
{
    TempDirectory dir;
    ScopedEnvironment env;
    // Cleared because a value from the shell that runs the tests would win over the script.
    env.set("ZEZOV_PAD", nullptr);
    env.set("ZEZOV_PAD_SCRIPT", "1 button 9 down");
    // Text and file are both given, and both must take effect: button 9 comes from the text, axis
    // 2 from the file.
    env.set("ZEZOV_PAD_SCRIPT_FILE", dir.write("pad.script", "1 axis 2 0\n").c_str());
    std::unique_ptr<sys::Pad> pad = sys::Pad::create(false);
    ASSERT_EQ(pad->backend(), sys::PadBackend::scripted);
    pad->open();
    pad->acquire();
    sys::PadState state;
    ASSERT_EQ(pad->poll(), sys::Pad::ok);
    pad->state(state);
    EXPECT_EQ(state.buttons[9], sys::PadState::pressed);
    EXPECT_EQ(state.axes[2], 0);

    // The variables are looked at again for each new pad, so with both gone the next one is no
    // longer scripted.
    env.set("ZEZOV_PAD_SCRIPT", nullptr);
    env.set("ZEZOV_PAD_SCRIPT_FILE", nullptr);
    EXPECT_EQ(sys::Pad::create(false)->backend(), sys::PadBackend::none);
}

} // namespace
