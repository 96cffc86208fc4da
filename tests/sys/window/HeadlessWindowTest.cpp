/*
 * Drives the window that needs no display, using scripts of numbered frames and messages injected
 * by hand, and compares what comes out of its queue as text. Each pump moves on one frame and
 * queues the entries due there; draining then takes them out, so a test alternates the two. While
 * the window is inactive, waitForMessage runs ahead to the next scripted message instead of
 * sleeping. Mouse motion and captures travel beside the queue and are fetched by calls of their
 * own.
 */
#include "sys/window/HeadlessWindow.h"

#include "WindowTestSupport.h"
#include "sys/os/QuitSignal.h"
#include "sys/os/SysLog.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace
{

// An open, shown headless window with its start-up messages taken.
class HeadlessWindowTest : public testing::Test
{
protected:
    // Opening and showing queue messages without using up a frame, so the first pump in a test is
    // frame 1.
    void SetUp() override
    {
        ASSERT_TRUE(window.open(640, 480, "Arrowfield Masters Zezov"));
        window.show();
        ASSERT_EQ(drain(window), (Messages{"create", "activate"}));
    }

    // Returns what addScriptText reports, which is 0 for the well-formed script in the test that
    // checks it.
    int script(const char* text) { return window.addScriptText(text, "test script"); }

    sys::HeadlessWindow window;
};

TEST_F(HeadlessWindowTest, OpensWithItsSizeAndTitleAndShowsAsActive)
{
    EXPECT_EQ(window.clientWidth(), 640);
    EXPECT_EQ(window.clientHeight(), 480);
    EXPECT_EQ(window.title(), "Arrowfield Masters Zezov");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isActive());
    EXPECT_EQ(window.sdlWindow(), nullptr);
    EXPECT_TRUE(window.setFullScreen(true));
    EXPECT_TRUE(window.isFullScreen());

    window.hide();
    EXPECT_EQ(drain(window), Messages{"deactivate"});
    window.hide();
    EXPECT_TRUE(drain(window).empty()); // no second deactivation

    // A width of zero is refused, and the window stays unopened.
    sys::HeadlessWindow closed;
    EXPECT_FALSE(closed.open(0, 480, "bad size"));
    EXPECT_FALSE(closed.isOpen());
}

TEST_F(HeadlessWindowTest, ScriptedMessagesArriveAtTheirFrames)
{
    // Entries end at a newline or semicolon and are ordered by frame, not by place in the text:
    // the key of frame 3 is written last but arrives before the button of frame 4. Nothing is due
    // in frame 1.
    ASSERT_EQ(script("2 keydown 65\n2 keyup 65; 4 mousedown right\n# a comment\n3 keydown 13"), 0);
    EXPECT_EQ(pumpAndDrain(window), Messages{});
    EXPECT_EQ(pumpAndDrain(window), (Messages{"keyDown 65", "keyUp 65"}));
    EXPECT_EQ(pumpAndDrain(window), Messages{"keyDown 13"});
    EXPECT_EQ(pumpAndDrain(window), Messages{"mouseButtonDown 1"});
    EXPECT_TRUE(window.scriptFinished());
    EXPECT_EQ(window.framesPumped(), 4u);
}

TEST_F(HeadlessWindowTest, AHeldKeyIsOnePressWhateverRepeatsArrive)
{
    // A press counts only when the key was up and a release only when it was down. The second
    // press in frame 1, the one in frame 2 and the second release in frame 3 vanish; frame 4
    // starts a new press.
    script("1 keydown 65; 1 keydown 65; 2 keydown 65; 3 keyup 65; 3 keyup 65; 4 keydown 65");
    EXPECT_EQ(pumpAndDrain(window), Messages{"keyDown 65"});
    EXPECT_EQ(pumpAndDrain(window), Messages{});
    EXPECT_EQ(pumpAndDrain(window), Messages{"keyUp 65"});
    EXPECT_EQ(pumpAndDrain(window), Messages{"keyDown 65"});
}

TEST_F(HeadlessWindowTest, ShiftStateTravelsWithKeysAndMouseButtons)
{
    // The word shift marks a single button message by itself. Key 16 sets a lasting state, updated
    // before its own message is made: its press already says shift and its release no longer does.
    // Button 0 is the same as left.
    script("1 mousedown left; 1 mousedown middle shift; 2 keydown 16; 2 keydown 51; "
           "2 mousedown left; 3 keyup 16; 3 mouseup 0");
    EXPECT_EQ(pumpAndDrain(window), (Messages{"mouseButtonDown 0", "mouseButtonDown 2 shift"}));
    EXPECT_EQ(pumpAndDrain(window),
              (Messages{"keyDown 16 shift", "keyDown 51 shift", "mouseButtonDown 0 shift"}));
    EXPECT_EQ(pumpAndDrain(window), (Messages{"keyUp 16", "mouseButtonUp 0"}));
}

TEST_F(HeadlessWindowTest, ScreenSaverRequestsAreSwallowed)
{
    // These requests leave no message for the caller; only the counter shows that they came.
    script("1 screensaver; 1 keydown 32; 2 screensaver");
    EXPECT_EQ(pumpAndDrain(window), Messages{"keyDown 32"});
    EXPECT_EQ(pumpAndDrain(window), Messages{});
    EXPECT_EQ(window.screenSaverRequestsSwallowed(), 2);
}

TEST_F(HeadlessWindowTest, MouseMotionIsReportedPerPoll)
{
    // Motion adds up until it is taken: 5 + 2 = 7 and -3 + 1 = -2. Taking it resets the sums, so
    // frame 2 gives zeros. The large value shows that nothing is clamped.
    script("1 mousemove 5 -3; 1 mousemove 2 1; 3 mousemove -100000 0");
    int dx = 0;
    int dy = 0;
    window.pump();
    window.takeMouseMotion(dx, dy);
    EXPECT_EQ(dx, 7);
    EXPECT_EQ(dy, -2);
    window.pump();
    window.takeMouseMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    window.pump();
    window.takeMouseMotion(dx, dy);
    EXPECT_EQ(dx, -100000);
}

TEST_F(HeadlessWindowTest, LosingTheActivationReleasesHeldKeysAndDropsMotion)
{
    // The releases are queued before the deactivation, so the engine sees no key as held while
    // inactive. Key 16 goes first, which is why the release of 65 carries no shift.
    script("1 keydown 65; 1 keydown 16; 1 mousemove 4 4; 2 deactivate; 3 activate");
    EXPECT_EQ(pumpAndDrain(window), (Messages{"keyDown 65", "keyDown 16 shift"}));
    EXPECT_EQ(pumpAndDrain(window), (Messages{"keyUp 16", "keyUp 65", "deactivate"}));
    EXPECT_FALSE(window.isActive());
    // Starts at 1, so that a zero proves the call wrote to it. The motion of frame 1 was never
    // taken and must be gone.
    int dx = 1;
    int dy = 1;
    window.takeMouseMotion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(pumpAndDrain(window), Messages{"activate"});
}

TEST_F(HeadlessWindowTest, TheInactiveWaitSkipsToTheNextScriptedMessage)
{
    std::vector<uint64_t> frames;
    // Records the frames really run. The wait steps to frame 3 and then jumps to 50 and 90, so the
    // callback runs five times while framesPumped gives the frame number 90.
    window.setFrameCallback([&](uint64_t frame) { frames.push_back(frame); });
    script("2 deactivate; 50 mousemove 1 1; 90 activate");
    EXPECT_EQ(pumpAndDrain(window), Messages{});
    EXPECT_EQ(pumpAndDrain(window), Messages{"deactivate"});

    window.waitForMessage(); // motion alone does not wake the wait
    EXPECT_EQ(drain(window), Messages{"activate"});
    EXPECT_EQ(window.framesPumped(), 90u);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3, 50, 90}));
}

TEST_F(HeadlessWindowTest, APendingQuitNeverBlocksTheInactiveWait)
{
    // The close alone makes the quit pending, before postQuit is called. From then on a wait has
    // to return even with nothing to deliver.
    script("1 deactivate; 2 close");
    EXPECT_EQ(pumpAndDrain(window), Messages{"deactivate"});
    window.waitForMessage();
    EXPECT_EQ(drain(window), Messages{"close"});
    EXPECT_TRUE(window.quitPending());

    window.postQuit(); // the engine's answer to close
    window.waitForMessage();
    EXPECT_EQ(drain(window), Messages{"quit"});
    window.waitForMessage(); // queue empty, script done, no signal: returns all the same
    EXPECT_TRUE(drain(window).empty());
}

TEST_F(HeadlessWindowTest, AQuitSignalClosesTheWindowOnceEvenWhileWaiting)
{
    ASSERT_TRUE(sys::QuitSignal::install());
    sys::QuitSignal::clear();
    // Leaves the window inactive with an empty queue, so only the signal can end the wait.
    window.hide();
    drain(window);

    std::raise(SIGTERM);
    window.waitForMessage();
    EXPECT_EQ(drain(window), Messages{"close"});
    EXPECT_TRUE(window.quitPending());
    EXPECT_EQ(pumpAndDrain(window), Messages{}); // one close per signal

    sys::QuitSignal::clear();
    sys::QuitSignal::uninstall();
}

// The window taken away (another program destroying it) comes as one close, however often
// the system reports it, and the player is told once; the window stays lost.
TEST_F(HeadlessWindowTest, ALostWindowClosesOnceAndTellsThePlayerOnce)
{
    NoticeRecorder notices;
    // The key due in the same frame as the loss still arrives after the close. The second loss in
    // frame 3 adds nothing, neither a message nor a notice.
    script("2 lost; 2 keydown 65; 3 lost; 4 close");
    EXPECT_FALSE(window.isLost());
    EXPECT_EQ(pumpAndDrain(window), Messages{});
    EXPECT_EQ(pumpAndDrain(window), (Messages{"close", "keyDown 65"}));
    EXPECT_TRUE(window.isLost());
    EXPECT_TRUE(window.quitPending());
    EXPECT_EQ(pumpAndDrain(window), Messages{});
    EXPECT_EQ(pumpAndDrain(window), Messages{"close"}); // a close of its own still comes
    notices.stop();
    EXPECT_EQ(notices.lines(), std::vector<std::string>{
                           "The game's window was destroyed by another program; the game ends."});
    EXPECT_TRUE(window.isLost());
}

// Lost while inactive: the wait wakes for it rather than sleeping on.
TEST_F(HeadlessWindowTest, ALostWindowWakesTheInactiveWait)
{
    // Takes the notice of the loss quietly, since this test checks only the wait.
    sys::setNoticeSink([](const char*) {});
    script("1 deactivate; 40 lost");
    EXPECT_EQ(pumpAndDrain(window), Messages{"deactivate"});
    window.waitForMessage();
    sys::setNoticeSink(nullptr);
    EXPECT_EQ(drain(window), Messages{"close"});
    EXPECT_EQ(window.framesPumped(), 40u);
    EXPECT_TRUE(window.isLost());
}

// Counts the calls that reach the two hooks through which the base class passes on cursor and
// capture changes.
class CountingHeadlessWindow : public sys::HeadlessWindow
{
public:
    int cursorChanges = 0;
    int captureChanges = 0;

protected:
    void applyCursorVisible(bool) override { ++cursorChanges; }
    void applyCapture(bool) override { ++captureChanges; }
};

TEST(HeadlessWindowCursor, TheSystemIsToldOnlyWhenTheCursorOrCaptureChanges)
{
    CountingHeadlessWindow window;
    // Five equal requests make one change, and the way back makes the second, hence 2 for each
    // counter.
    for (int poll = 0; poll < 5; ++poll)
    {
        window.setCursorVisible(false);
        window.setCapture(true);
    }
    EXPECT_FALSE(window.isCursorVisible());
    EXPECT_TRUE(window.isCaptured());
    window.setCursorVisible(true);
    window.setCapture(false);
    EXPECT_EQ(window.cursorChanges, 2);
    EXPECT_EQ(window.captureChanges, 2);
}

TEST_F(HeadlessWindowTest, AFullQueueDropsInputButNeverAClose)
{
    // Offers 6000 key messages without draining. The queue keeps 4096 of them, and the close is
    // added beyond that limit, which gives 4097.
    for (int i = 0; i < 3000; ++i)
    {
        window.inject({sys::WindowMessageType::keyDown, 65, false});
        window.inject({sys::WindowMessageType::keyUp, 65, false});
    }
    window.inject({sys::WindowMessageType::close, 0, false});
    const Messages messages = drain(window);
    ASSERT_EQ(messages.size(), 4097u);
    EXPECT_EQ(messages.front(), "keyDown 65");
    EXPECT_EQ(messages.back(), "close");
}

TEST_F(HeadlessWindowTest, CapturesComeDueAtTheirFramesBesideTheMessages)
{
    // Captures are sorted by frame, and those of one frame keep their script order, so b.bmp comes
    // before c.bmp.
    script("3 capture b.bmp; 1 capture a.bmp; 2 close; 3 capture c.bmp");
    // Indexed by frame number; slot 0 stays unused because frames count from 1.
    std::vector<std::string> due[4];
    for (int frame = 1; frame <= 3; ++frame)
    {
        window.pump();
        drain(window);
        std::string path;
        while (window.takeDueCapture(path))
            due[frame].push_back(path);
    }
    EXPECT_EQ(due[1], std::vector<std::string>{"a.bmp"});
    EXPECT_TRUE(due[2].empty());
    EXPECT_EQ(due[3], (std::vector<std::string>{"b.bmp", "c.bmp"}));

    // Frames the inactive wait skips hand their captures over at once.
    sys::HeadlessWindow idle;
    ASSERT_TRUE(idle.open(64, 48, "idle"));
    // This window was never shown and so is inactive. The capture in frame 10 does not end the
    // wait, but it is kept until the close in frame 12 does.
    idle.addScriptText("10 capture d.bmp; 12 close", "idle script");
    drain(idle);
    idle.waitForMessage();
    EXPECT_EQ(idle.framesPumped(), 12u);
    std::string path;
    EXPECT_TRUE(idle.takeDueCapture(path));
    EXPECT_EQ(path, "d.bmp");
    EXPECT_FALSE(idle.takeDueCapture(path));
}

TEST(HeadlessWindowEnvironment, TheScriptComesFromTheEnvironment)
{
    TempDirectory dir;
    const std::string file = dir.write("window.script", "2 keydown 66\n3 close\n");
    ScopedEnvironment env;
    // Variable and file are merged into one script, with frame 1 from the first and frames 2 and 3
    // from the second. The unknown word is dropped without losing the entry beside it.
    env.set("ZEZOV_WINDOW_SCRIPT", "1 keydown 65; 1 bogus");
    env.set("ZEZOV_WINDOW_SCRIPT_FILE", file.c_str());
    std::unique_ptr<sys::HeadlessWindow> window = sys::HeadlessWindow::fromEnvironment();
    ASSERT_TRUE(window->open(320, 200, "t"));
    EXPECT_EQ(pumpAndDrain(*window), (Messages{"create", "keyDown 65"}));
    EXPECT_EQ(pumpAndDrain(*window), Messages{"keyDown 66"});
    EXPECT_EQ(pumpAndDrain(*window), Messages{"close"});

    env.set("ZEZOV_WINDOW_SCRIPT", nullptr);
    env.set("ZEZOV_WINDOW_SCRIPT_FILE", (dir.path() + "/missing").c_str());
    window = sys::HeadlessWindow::fromEnvironment(); // logged, no script
    EXPECT_TRUE(window->scriptFinished());
}

} // namespace
