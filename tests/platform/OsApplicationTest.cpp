/*
 * Runs the real application class against a headless window and a scripted pad, and in one test
 * against an SDL window on the dummy driver. Window messages are taken in by pumpMessages(),
 * become queued input events and reach the listener at the input manager's update(). The first
 * fixture looks at window, clock, lock and out-of-memory handling; the second follows input
 * through to action values. Its tests create the window and initialise the devices before they
 * show the window, then pump and update once a frame.
 */
#include "platform/OsApplication.h"
#include "base/BcInputListener.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "sys/input/ScriptedPad.h"
#include "sys/os/HighResolutionClock.h"
#include "sys/os/InstanceLock.h"
#include "sys/window/HeadlessWindow.h"
#include "tests/platform/EngineFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#ifdef ZEZOV_HAVE_SDL
#include <SDL.h>
#endif
#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Events = std::vector<std::string>;

// Takes the queued input events as "device:code=value" words ("+s" when Shift was held).
Events takeEvents()
{
    struct Collector : BcInputListener
    {
        Events events;
        void handleEvent(const BcInputEvent& event) override
        {
            char text[48];
            // The %g format drops trailing zeros, so a value of 1.0 gives the short word "0:65=1".
            std::snprintf(text, sizeof text, "%d:%d=%g%s", event.device(), event.code(),
                          event.value(), event.modifiers() & BcInputEvent::kShift ? "+s" : "");
            events.push_back(text);
        }
    } collector;
    OsInputManager* input = OsInputManager::instance();
    // The collector is a local object, so it listens for one update and is taken off again before
    // the function returns.
    input->setListener(&collector);
    input->update();
    input->setListener(nullptr);
    return collector.events;
}

// Holds a real application with its window and pad replaced by scripted ones. The application owns
// both; the raw pointers let a test inject messages and look at the window, and are good for as
// long as the application keeps those objects.
class ApplicationTest : public EngineTest
{
protected:
    ApplicationTest() : cwd(folder.path())
    {
        auto ownedWindow = std::make_unique<sys::HeadlessWindow>();
        window = ownedWindow.get();
        application.setWindow(std::move(ownedWindow));
        auto ownedPad = std::make_unique<sys::ScriptedPad>();
        pad = ownedPad.get();
        application.joystick().setPad(std::move(ownedPad));
        core->setApplication(&application);
    }

    // The window as start-up leaves it: open, shown and active.
    void openAndShow()
    {
        // A failed ASSERT in this helper returns from the helper alone; the calling test goes on.
        ASSERT_EQ(application.createWindow(640, 480), 1);
        application.onWindowCreated();
        application.initDevices();
        application.showWindow();
        // Showing the window does not finish the activation by itself; the core is checked for
        // being active after this pump has taken in the messages.
        application.pumpMessages();
        ASSERT_EQ(core->isActive(), 1);
    }

    static sys::WindowMessage message(sys::WindowMessageType type, int code = 0, bool shift = false)
    {
        return {type, code, shift};
    }

    // Declared before cwd, so the folder exists when its path is used and outlives the object that
    // works in it.
    TempDirectory folder;
    ScopedWorkingDirectory cwd;
    OsApplication application;
    sys::HeadlessWindow* window = nullptr;
    sys::ScriptedPad* pad = nullptr;
    OsCore* core = OsCore::instance();
};

TEST_F(ApplicationTest, TheWindowOpensHiddenWithTheTitleAndActivatesWhenShown)
{
    ASSERT_EQ(application.createWindow(800, 600), 1);
    EXPECT_EQ(application.windowHandle(), window);
    EXPECT_EQ(window->title(), "Arrowfield Masters Zezov");
    EXPECT_EQ(window->clientWidth(), 800);
    EXPECT_EQ(window->clientHeight(), 600);
    application.onWindowCreated();
    EXPECT_FALSE(window->isVisible());
    EXPECT_STREQ(core->lastLog(), "   .AppWindow OK\r\n");

    application.showWindow();
    application.pumpMessages();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(core->isActive(), 1);
    EXPECT_FALSE(window->isCursorVisible());
    EXPECT_TRUE(window->isCaptured());

    // Losing activation undoes what showing did: the core goes inactive, the cursor comes back and
    // the mouse is released.
    window->inject(message(sys::WindowMessageType::deactivate));
    application.pumpMessages();
    EXPECT_EQ(core->isActive(), 0);
    EXPECT_TRUE(window->isCursorVisible());
    EXPECT_FALSE(window->isCaptured());
}

TEST_F(ApplicationTest, KeysAndMouseButtonsBecomeInputEvents)
{
    openAndShow();
    // Throws away whatever start-up queued, so that the comparison below holds just the injected
    // messages.
    takeEvents();
    window->inject(message(sys::WindowMessageType::keyDown, 65));
    window->inject(message(sys::WindowMessageType::keyDown, 65)); // auto-repeat
    window->inject(message(sys::WindowMessageType::mouseButtonDown, 2, true));
    window->inject(message(sys::WindowMessageType::mouseButtonUp, 2, true));
    window->inject(message(sys::WindowMessageType::keyUp, 65));
    application.pumpMessages();
    // Five messages give four events, because the repeated key press adds none. Shift is reported
    // with the button's press but not with its release, although both messages carried it.
    EXPECT_EQ(takeEvents(), (Events{"0:65=1", "1:2=1+s", "1:2=0", "0:65=0"}));
}

TEST_F(ApplicationTest, ClosingAsksToQuitWithoutDestroyingTheWindow)
{
    openAndShow();
    window->inject(message(sys::WindowMessageType::close));
    application.pumpMessages();
    // Closing leaves a pending quit and an open window; it is close() that shuts the window.
    EXPECT_TRUE(core->isQuitPending());
    EXPECT_TRUE(window->isOpen());
}

TEST_F(ApplicationTest, AnInactivePumpSleepsUntilAMessageButNotWhileAQuitIsPending)
{
    pad->unplug();
    ASSERT_EQ(application.createWindow(640, 480), 1);
    application.initDevices();
    std::vector<sys::ScriptedWindowEvent> script(1);
    // The window is not shown in this test, so the application stays inactive. The first pump
    // takes frame 1; the second goes on through the empty frames until the message of frame 5 ends
    // its wait.
    script[0].frame = 5;
    script[0].message = message(sys::WindowMessageType::keyDown, 66);
    window->setScript(script);
    application.pumpMessages(); // the window's creation
    ASSERT_EQ(window->framesPumped(), 1u);

    application.pumpMessages(); // inactive: waits through frames 2-4
    EXPECT_EQ(window->framesPumped(), 5u);
    EXPECT_EQ(takeEvents(), Events{"0:66=1"});

    // Nothing is scripted any more: without the quit this pump would sleep for good.
    core->requestQuit();
    application.pumpMessages();
    // With a quit pending the pump takes one frame, from 5 to 6, and returns although no message
    // came.
    EXPECT_EQ(window->framesPumped(), 6u);
}

TEST_F(ApplicationTest, TheVirtualClockAdvancesAFixedStepPerFrame)
{
    ScopedEnvironment env;
    // Has to be set before the window is opened; once openAndShow() is done the clock is checked
    // to be virtual.
    env.set("ZEZOV_VIRTUAL_CLOCK", "1");
    openAndShow();
    ASSERT_TRUE(sys::HighResolutionClock::isVirtual());
    const int64_t frequency = sys::HighResolutionClock::frequency();
    const int64_t start = sys::HighResolutionClock::now();
    const uint64_t firstFrame = window->framesPumped();
    std::vector<int64_t> times;
    for (int i = 0; i < 4; ++i)
    {
        application.pumpMessages();
        times.push_back(sys::HighResolutionClock::now() - start);
    }
    for (int i = 0; i < 4; ++i)
    {
        // The expected time is the difference of two truncated totals, not a multiple of one
        // truncated step, so rounding does not add up. With a frequency of 1000 and firstFrame 1,
        // frame 2 gives 33 - 16 = 17, where 1000 / 60 alone would give 16.
        const int64_t frame = static_cast<int64_t>(firstFrame) + i + 1;
        const int64_t expected =
            frame * frequency / 60 - static_cast<int64_t>(firstFrame) * frequency / 60;
        EXPECT_EQ(times[i], expected);
    }
    application.close();
    // The setting belongs to the clock class and not to this fixture, so it would carry over into
    // later tests in the process.
    sys::HighResolutionClock::setVirtual(false);
}

TEST_F(ApplicationTest, ButtonNamesRouteByDevice)
{
    application.initDevices();
    EXPECT_EQ(application.buttonCode(0, "ESCAPE"), 27);
    // A known device answers -1 for a name it does not have. Key 121 is called "10" here, as the
    // name lookup below shows, so "F10" is not found.
    EXPECT_EQ(application.buttonCode(0, "F10"), -1);
    EXPECT_EQ(application.buttonCode(1, "MButtonMiddle"), 2);
    EXPECT_EQ(application.buttonCode(2, "JCross"), 2);
    EXPECT_EQ(application.buttonCode(9, "jaxis3"), 19);
    // Device 10 lies beyond the pads, and the answer is 0, not the -1 of an unknown name.
    EXPECT_EQ(application.buttonCode(10, "jaxis3"), 0);
    BcString name;
    EXPECT_STREQ(application.buttonName(name, 0, 121).c_str(), "10");
    EXPECT_STREQ(application.buttonName(name, 5, 13).c_str(), "jright");
    EXPECT_STREQ(application.buttonName(name, 1, 0).c_str(), "mbuttonleft");
    EXPECT_STREQ(application.buttonName(name, 10, 0).c_str(), "");
    EXPECT_EQ(application.keyCharacter(51, BcInputEvent::kShift), 0xA3);
    EXPECT_EQ(application.isControllerPresent(1), 1);
}

TEST_F(ApplicationTest, CloseClosesTheWindowAndReleasesTheLock)
{
    ScopedEnvironment env;
    env.set("ZEZOV_LOCK_DIR", folder.path().c_str());
    sys::InstanceLock lock;
    ASSERT_EQ(lock.acquire("OsCoreMutex"), sys::InstanceLock::acquired);
    // The test goes on owning the lock; the application gets a pointer to it and releases the hold
    // in close().
    application.setInstanceLock(&lock);
    openAndShow();
    application.close();
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(lock.held());
}

TEST_F(ApplicationTest, InitialiseInstallsTheOutOfMemoryHandler)
{
    // The emergency block already exists once the application is constructed; the handler is
    // checked after initialise().
    EXPECT_TRUE(OsApplication::hasEmergencyBlock());
    EXPECT_EQ(application.initialise(), 1);
    EXPECT_EQ(std::get_new_handler(), &OsApplication::outOfMemory);
}

// Writes a marker to standard error (death tests read it) when the fake closes.
void markClose(const std::string& call)
{
    if (call == "close")
    {
        const char text[] = "fake application closed\n";
        // A direct write bypasses the stream buffers, so the marker gets out even if the process
        // ends without flushing them. The size less one leaves off the terminating zero.
        const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
        (void)ignored;
    }
}

TEST_F(ApplicationTest, RunningOutOfMemoryShutsDownOnceAndExitsWithACode)
{
    FakeApplication fake;
    fake.probe = markClose;
    // The statement runs in a child process, so neither the swapped application nor the exit
    // touches the fixture in the parent. The pattern also fixes the order: first message, then the
    // fake's close, then the last message.
    EXPECT_EXIT(
        {
            core->setApplication(&fake);
            OsApplication::outOfMemory();
        },
        testing::ExitedWithCode(OsApplication::kOutOfMemoryExitCode),
        "out of memory; shutting down.*fake application closed.*shut down after running out "
        "of memory");
}

TEST_F(ApplicationTest, RunningOutOfMemoryAgainWhileShuttingDownLeavesAtOnce)
{
    FakeApplication fake;
    // Runs out of memory a second time from inside the first shutdown's close. The expected text
    // has the second message directly after the marker, so nothing else is printed between them.
    fake.probe = [](const std::string& call)
    {
        markClose(call);
        if (call == "close")
            OsApplication::outOfMemory();
    };
    EXPECT_EXIT(
        {
            core->setApplication(&fake);
            OsApplication::outOfMemory();
        },
        testing::ExitedWithCode(OsApplication::kOutOfMemoryExitCode),
        "fake application closed\nzezov: out of memory again while shutting down");
}

// Keys, mouse buttons and the pad reach the action map through the real window layer.
class InputToActionsTest : public EngineTest
{
protected:
    // Binds the test's actions; the application's devices must be up.
    void bindActions()
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(throwAction, "Space", OsActionMap::kPlain, 1.0f);
        actions->bindMouseButton(aimAction, "mbuttonleft", OsActionMap::kAtOrAbove, 1.0f);
        actions->bindJoystickButton(selectAction, "jcross", 2, OsActionMap::kAtOrAbove, 1.0f);
        actions->bindJoystickButton(steerAction, "jaxis0", 2, OsActionMap::kPlain, 1.0f);
        // Taking the input resets the joystick, which uses up the pad's first poll. Doing this at
        // another point would shift the pad script against the frames.
        OsInputManager::instance()->setListener(actions);
    }

    // One frame as the main loop runs it; the four action values as text.
    std::string frame(OsApplication& application)
    {
        // The pump queues the window's events and the update delivers them; in the other order a
        // key would reach its action one frame late.
        application.pumpMessages();
        OsInputManager::instance()->update();
        const OsActionMap* actions = OsActionMap::instance();
        char text[128];
        std::snprintf(text, sizeof text, "throw=%g aim=%g select=%g steer=%g",
                      actions->value(throwAction), actions->value(aimAction),
                      actions->value(selectAction), actions->value(steerAction));
        return text;
    }

    std::unique_ptr<sys::ScriptedPad> scriptedPad()
    {
        // Poll 3 falls in frame 2, so that is where button 2 goes down. Poll 4 falls in frame 3,
        // where the button comes up and axis 0 moves the steer value from its resting 0.5 to 1.
        auto pad = std::make_unique<sys::ScriptedPad>();
        // Poll 1 is the reset when the action map takes the input; frame n polls n + 1.
        pad->addScriptText("3 button 2 down; 4 button 2 up; 4 axis 0 10000", "test pad");
        return pad;
    }

    TempDirectory folder;
    ScopedWorkingDirectory cwd{folder.path()};
    OsActionMap* map = OsActionMap::instance();
    BcPooledString throwAction = map->intern("Throw");
    BcPooledString aimAction = map->intern("Aim");
    BcPooledString selectAction = map->intern("Select");
    BcPooledString steerAction = map->intern("Steer");
};

TEST_F(InputToActionsTest, HeadlessScriptedMessages)
{
    OsApplication application;
    auto window = std::make_unique<sys::HeadlessWindow>();
    // Frame 1 is start-up's show; input starts with frame 2.
    window->addScriptText("2 keydown 32; 2 mousedown left; 3 mouseup left; 4 keyup 32",
                          "test script");
    // The window and the pad are handed over before createWindow() and initDevices(), so those
    // calls work on the scripted ones.
    application.setWindow(std::move(window));
    application.joystick().setPad(scriptedPad());
    OsCore::instance()->setApplication(&application);
    ASSERT_EQ(application.createWindow(640, 480), 1);
    application.initDevices();
    bindActions();
    application.showWindow();

    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(frame(application));
    // throw is a plain binding and stays 1 through frames 2 and 3, until the key comes up in frame
    // 4. aim and select are threshold bindings and read 1 in frame 2 alone.
    EXPECT_EQ(frames, (std::vector<std::string>{
                          "throw=0 aim=0 select=0 steer=0.5",
                          "throw=1 aim=1 select=1 steer=0.5",
                          "throw=1 aim=0 select=0 steer=1",
                          "throw=0 aim=0 select=0 steer=1",
                      }));
    // The application is local to the test and gone before the fixture's reset, so the listener is
    // taken off while it still exists.
    OsInputManager::instance()->setListener(nullptr);
}

TEST_F(InputToActionsTest, HeadlessMouseMotionIsTheMovementOfEachPoll)
{
    OsApplication application;
    auto window = std::make_unique<sys::HeadlessWindow>();
    window->addScriptText("2 mousemove 5 -2; 2 mousemove 1 1; 4 mousemove -3 0", "test script");
    application.setWindow(std::move(window));
    application.joystick().setPad(std::make_unique<sys::ScriptedPad>(false));
    OsCore::instance()->setApplication(&application);
    ASSERT_EQ(application.createWindow(640, 480), 1);
    application.initDevices();
    application.showWindow();
    std::vector<std::string> deltas;
    for (int i = 0; i < 4; ++i)
    {
        application.pumpMessages();
        OsInputManager* input = OsInputManager::instance();
        input->update();
        deltas.push_back(std::to_string(input->mouseDeltaX()) + "," +
                         std::to_string(input->mouseDeltaY()));
    }
    // Movements within one pump add up: 5 + 1 and -2 + 1 give "6,-1" in frame 2. They do not carry
    // over, so frame 3 without motion reads 0,0 again.
    EXPECT_EQ(deltas, (std::vector<std::string>{"0,0", "6,-1", "0,0", "-3,0"}));
}

#ifdef ZEZOV_HAVE_SDL
TEST_F(InputToActionsTest, SdlWindowOnTheDummyDriver)
{
    ScopedEnvironment env;
    // SDL reads its driver name when video starts, so both variables are set before the window is
    // created.
    env.set("SDL_VIDEODRIVER", "dummy");
    env.set("ZEZOV_VIDEO", "sdl");
    OsApplication application;
    application.joystick().setPad(scriptedPad());
    OsCore::instance()->setApplication(&application);
    ASSERT_EQ(application.createWindow(640, 480), 1);
    sys::Window* window = application.windowHandle();
    // Asserted and not just expected, because the test goes on to use the SDL window pointer.
    ASSERT_EQ(window->backend(), sys::WindowBackend::sdl);
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Arrowfield Masters Zezov");
    application.onWindowCreated();
    application.initDevices();
    bindActions();
    application.showWindow();
    EXPECT_EQ(frame(application), "throw=0 aim=0 select=0 steer=0.5");
    EXPECT_EQ(OsCore::instance()->isActive(), 1);

    const Uint32 id = SDL_GetWindowID(window->sdlWindow());
    // Zero-initialised, so the fields not set here, such as the modifiers and the repeat flag, are
    // 0. The window id ties the event to the window under test.
    SDL_Event key = {};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    SDL_Event button = {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = id;
    button.button.button = SDL_BUTTON_LEFT;
    ASSERT_EQ(SDL_PushEvent(&button), 1);
    EXPECT_EQ(frame(application), "throw=1 aim=1 select=1 steer=0.5");

    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // No release was pushed for either the key or the mouse button. The plain binding therefore
    // still reads 1, while the at-or-above binding has had its single frame and is back at 0.
    EXPECT_EQ(frame(application), "throw=1 aim=0 select=0 steer=1");
    EXPECT_TRUE(OsCore::instance()->isQuitPending());
    OsInputManager::instance()->setListener(nullptr);
    application.close();
}
#endif

} // namespace
