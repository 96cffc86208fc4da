/*
 * Tests the SDL window and its key map, and is compiled only when ZEZOV_HAVE_SDL is defined. The
 * fixture opens a window on the dummy driver, pushes made-up SDL events into SDL's own queue, and
 * compares the window messages they become after a pump. Events carry a window number, so those
 * meant for another window can be told apart. The last tests use no window: they check the table
 * from scancodes to virtual keys, including that each key the engine names can be reached.
 */
#ifdef ZEZOV_HAVE_SDL

#include "sys/window/SdlWindow.h"
#include "sys/window/SdlKeyMap.h"

#include "WindowTestSupport.h"
#include "tests/support/ScopedEnvironment.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

// A real SDL window on SDL's "dummy" video driver: no display needed.
class SdlWindowTest : public testing::Test
{
protected:
    // The variables must be set before create, which picks the backend from them. The backend is
    // checked because create can also return a headless window, which has no SDL window to ask for
    // a number.
    void SetUp() override
    {
        env.set("SDL_VIDEODRIVER", "dummy");
        env.set("ZEZOV_VIDEO", "sdl");
        window = sys::Window::create();
        ASSERT_EQ(window->backend(), sys::WindowBackend::sdl);
        ASSERT_TRUE(window->open(640, 480, "Arrowfield Masters Zezov"));
        id = SDL_GetWindowID(window->sdlWindow());
    }

    // Only queues the event; the window sees it at the next pump or wait. A nonzero repeat marks
    // it as the system's auto-repeat. SDL_PushEvent returns 1 when the event was queued. The
    // helper returns void because the ASSERT macros need that.
    void pushKey(SDL_Scancode scancode, bool down, int repeat = 0)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = id;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = static_cast<Uint8>(repeat);
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    void pushButton(Uint8 button, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = id;
        event.button.button = button;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Takes the window number as an argument, unlike the other helpers, so that a test can address
    // a window that is not its own.
    void pushWindowEvent(SDL_WindowEventID what, Uint32 windowId)
    {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId;
        event.window.event = static_cast<Uint8>(what);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Declared before the window, so the window is destroyed while these variables are still set.
    ScopedEnvironment env;
    std::unique_ptr<sys::Window> window;
    Uint32 id = 0;
};

TEST_F(SdlWindowTest, OpensHiddenWithTheProductTitleAndShowsAsActive)
{
    SDL_Window* sdlWindow = window->sdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Arrowfield Masters Zezov");
    // Opening does not show the window; only the create message is queued until show is called.
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_HIDDEN);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(drain(*window), Messages{"create"});

    window->show();
    EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN);
    EXPECT_EQ(pumpAndDrain(*window), Messages{"activate"}); // no desktop to give focus

    window->setTitle("Paused");
    EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Paused");
    EXPECT_TRUE(window->setFullScreen(true));
    EXPECT_TRUE(window->isFullScreen());
    // Leaving full screen must bring back the width it was opened with.
    EXPECT_TRUE(window->setFullScreen(false));
    EXPECT_EQ(window->clientWidth(), 640);

    window->close();
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(window->sdlWindow(), nullptr);
}

TEST_F(SdlWindowTest, KeysArriveAsVirtualKeysByPositionWithRepeatsFiltered)
{
    // Takes the create message left by SetUp, so the list below holds only what the keys cause.
    drain(*window);
    pushKey(SDL_SCANCODE_A, true);
    pushKey(SDL_SCANCODE_A, true, 1); // the system's auto-repeat
    pushKey(SDL_SCANCODE_A, true, 1);
    // Both shift keys give virtual key 16, so releasing the right one ends the press of the left
    // one. The release of A that follows therefore carries no shift.
    pushKey(SDL_SCANCODE_LSHIFT, true);
    pushKey(SDL_SCANCODE_APOSTROPHE, true);
    pushKey(SDL_SCANCODE_APOSTROPHE, false);
    pushKey(SDL_SCANCODE_RSHIFT, false);
    pushKey(SDL_SCANCODE_A, false);
    pushKey(SDL_SCANCODE_F10, true);
    pushKey(SDL_SCANCODE_INTERNATIONAL1, true); // no virtual key: nothing
    EXPECT_EQ(pumpAndDrain(*window),
              (Messages{"keyDown 65", "keyDown 16 shift", "keyDown 192 shift", "keyUp 192 shift",
                        "keyUp 16", "keyUp 65", "keyDown 121"}));
}

TEST_F(SdlWindowTest, MouseButtonsCarryTheShiftState)
{
    drain(*window);
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    // Shift comes from the key event and not from the button events, which hold no modifier. It
    // marks only the buttons pressed after it.
    pushKey(SDL_SCANCODE_RSHIFT, true);
    pushButton(SDL_BUTTON_RIGHT, true);
    pushButton(SDL_BUTTON_MIDDLE, true);
    pushButton(SDL_BUTTON_X1, true); // not a button the engine knows
    EXPECT_EQ(pumpAndDrain(*window),
              (Messages{"mouseButtonDown 0", "mouseButtonUp 0", "keyDown 16 shift",
                        "mouseButtonDown 1 shift", "mouseButtonDown 2 shift"}));

    // The same event is pushed twice before one pump, and its relative steps add up to 3 + 3 = 6
    // and -7 - 7 = -14.
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = id;
    motion.motion.xrel = 3;
    motion.motion.yrel = -7;
    SDL_PushEvent(&motion);
    SDL_PushEvent(&motion);
    window->pump();
    int dx = 0;
    int dy = 0;
    window->takeMouseMotion(dx, dy);
    EXPECT_EQ(dx, 6);
    EXPECT_EQ(dy, -14);
}

TEST_F(SdlWindowTest, FocusGivesActivationAndCloseOrQuitGiveClose)
{
    window->show();
    drain(*window);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id + 1); // another window's
    EXPECT_EQ(pumpAndDrain(*window), Messages{"deactivate"});
    EXPECT_FALSE(window->isActive());

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id);
    window->waitForMessage(); // inactive: sleeps until the event arrives
    EXPECT_EQ(drain(*window), Messages{"activate"});

    pushWindowEvent(SDL_WINDOWEVENT_CLOSE, id);
    EXPECT_EQ(pumpAndDrain(*window), Messages{"close"});
    EXPECT_TRUE(window->quitPending());

    // A quit of the whole application arrives as the same message as closing the window, and it
    // comes through even though a quit is already pending.
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(pumpAndDrain(*window), Messages{"close"});
}

TEST_F(SdlWindowTest, APendingQuitDoesNotBlockTheInactiveWait)
{
    // Nothing is drained before the pump, so the list below begins with the messages of opening
    // and showing.
    window->show();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, id);
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->pump();
    EXPECT_EQ(drain(*window), (Messages{"create", "activate", "deactivate", "close"}));
    // Queues the quit message, which the first wait finds. The second wait has an empty queue and
    // must still return, or the program would hang at its end.
    window->postQuit();
    window->waitForMessage();
    EXPECT_EQ(drain(*window), Messages{"quit"});
    window->waitForMessage(); // nothing queued, but the quit is pending
    EXPECT_TRUE(drain(*window).empty());
}

TEST_F(SdlWindowTest, TheCursorIsHiddenOnceAndShownAgainOnClose)
{
    for (int poll = 0; poll < 3; ++poll)
        window->setCursorVisible(false);
    // SDL_QUERY reads the state without changing it. SDL keeps one cursor state for the whole
    // program, so a window that closed without restoring it would leave the cursor hidden.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    window->setCursorVisible(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    window->setCursorVisible(false);
    // Closing must undo both the hidden cursor and the capture, without the caller resetting them
    // first.
    window->setCapture(true);
    window->close();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(window->isCaptured());
}

TEST(SdlWindowFallback, AVideoDriverThatFailsGivesAHeadlessWindow)
{
    // SDL finds no driver of this name, so its video start fails. Although sdl was asked for,
    // create then hands back a working window of the other backend instead of null.
    ScopedEnvironment env;
    env.set("SDL_VIDEODRIVER", "no-such-driver");
    env.set("ZEZOV_VIDEO", "sdl");
    std::unique_ptr<sys::Window> window = sys::Window::create();
    EXPECT_EQ(window->backend(), sys::WindowBackend::headless);
}

TEST(SdlKeyMap, ScancodesGiveVirtualKeysByPosition)
{
    struct Case
    {
        SDL_Scancode scancode;
        int virtualKey;
    };
    // Letters and digits give their ASCII codes. SDL numbers the digit keys 1 to 9 and then 0, so
    // 0 cannot share the offset of the others. Left and right shift, control and alt fall
    // together, while the two GUI keys stay apart. A key without a counterpart gives 0.
    const Case cases[] = {
        {SDL_SCANCODE_A, 65},
        {SDL_SCANCODE_Z, 90},
        {SDL_SCANCODE_1, 49},
        {SDL_SCANCODE_0, 48},
        {SDL_SCANCODE_F1, 112},
        {SDL_SCANCODE_F10, 121},
        {SDL_SCANCODE_F12, 123},
        {SDL_SCANCODE_MINUS, 189},
        {SDL_SCANCODE_EQUALS, 187},
        {SDL_SCANCODE_LEFTBRACKET, 219},
        {SDL_SCANCODE_RIGHTBRACKET, 221},
        {SDL_SCANCODE_SEMICOLON, 186},
        {SDL_SCANCODE_APOSTROPHE, 192},
        {SDL_SCANCODE_GRAVE, 223},
        {SDL_SCANCODE_BACKSLASH, 220},
        {SDL_SCANCODE_NONUSBACKSLASH, 220},
        {SDL_SCANCODE_NONUSHASH, 222},
        {SDL_SCANCODE_COMMA, 188},
        {SDL_SCANCODE_PERIOD, 190},
        {SDL_SCANCODE_SLASH, 191},
        {SDL_SCANCODE_LSHIFT, 16},
        {SDL_SCANCODE_RSHIFT, 16},
        {SDL_SCANCODE_LCTRL, 17},
        {SDL_SCANCODE_RCTRL, 17},
        {SDL_SCANCODE_LALT, 18},
        {SDL_SCANCODE_RALT, 18},
        {SDL_SCANCODE_KP_0, 96},
        {SDL_SCANCODE_KP_9, 105},
        {SDL_SCANCODE_KP_PERIOD, 110},
        {SDL_SCANCODE_KP_ENTER, 13},
        {SDL_SCANCODE_PAUSE, 19},
        {SDL_SCANCODE_PRINTSCREEN, 44},
        {SDL_SCANCODE_LGUI, 91},
        {SDL_SCANCODE_RGUI, 92},
        {SDL_SCANCODE_UNKNOWN, 0},
        {SDL_SCANCODE_INTERNATIONAL1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::virtualKeyFromScancode(c.scancode), c.virtualKey)
            << SDL_GetScancodeName(c.scancode);
    // One below the first scancode and one past the last: both must give 0 rather than read
    // outside the table.
    EXPECT_EQ(sys::virtualKeyFromScancode(-1), 0);
    EXPECT_EQ(sys::virtualKeyFromScancode(SDL_NUM_SCANCODES), 0);
}

TEST(SdlKeyMap, EveryNamedKeyOfTheEngineCanBePressed)
{
    // The virtual keys of the engine's 99 key names.
    std::vector<int> named = {189, 187, 219, 221, 186, 192, 223, 220, 188, 190, 191, 27,  8,  9,
                              13,  17,  16,  18,  32,  20,  144, 145, 38,  40,  37,  39,  36, 35,
                              33,  34,  45,  46,  44,  91,  92,  106, 107, 109, 110, 111, 19};
    // The four ranges add 10 digits, 26 letters, 12 function keys and 10 keypad digits to the 41
    // codes listed above, which makes 99.
    for (int code = 48; code <= 57; ++code)
        named.push_back(code);
    for (int code = 65; code <= 90; ++code)
        named.push_back(code);
    for (int code = 112; code <= 123; ++code)
        named.push_back(code);
    for (int code = 96; code <= 105; ++code)
        named.push_back(code);
    ASSERT_EQ(named.size(), 99u);

    // One slot for each code from 0 to 255. The result is used as an index unchecked, so the map
    // must stay in that range. Scancodes without a virtual key mark slot 0, which is not among the
    // named codes.
    std::vector<bool> reachable(256, false);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        reachable[static_cast<size_t>(sys::virtualKeyFromScancode(scancode))] = true;
    // Looks from the engine's side: a named key that no scancode leads to could never be pressed,
    // and the message gives its code.
    for (int code : named)
        EXPECT_TRUE(reachable[static_cast<size_t>(code)]) << "virtual key " << code;
}

} // namespace

#endif
