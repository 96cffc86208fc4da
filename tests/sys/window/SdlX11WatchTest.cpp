#if defined(ZEZOV_HAVE_SDL) && defined(ZEZOV_HAVE_X11)

#include "sys/window/SdlX11Watch.h"

#include "sys/os/SysLog.h"
#include "sys/window/Window.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// After every other header: Xlib's macros (None, Bool, ...) clash with their names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

// Xlib's handlers are called with no display here: the watch reads only the codes Xlib
// hands it, so the tests need no X server.
namespace
{

constexpr unsigned long kWatched = 0x2a00007;
constexpr unsigned long kOther = 0x2a00011;
constexpr unsigned char kGetGeometry = 14; // the request of X_GetGeometry

std::vector<std::string>& loggedLines()
{
    static std::vector<std::string> lines;
    return lines;
}

class SdlX11WatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        loggedLines().clear();
        sys::setLogSink([](const char* line) { loggedLines().emplace_back(line); });
        sys::SdlX11Watch::installHandlers();
    }

    void TearDown() override
    {
        sys::SdlX11Watch::stop();
        sys::setLogSink(nullptr);
    }

    // The error handler Xlib has in place now (taken out and put back).
    static XErrorHandler installedErrorHandler()
    {
        const XErrorHandler handler = XSetErrorHandler(nullptr);
        XSetErrorHandler(handler);
        return handler;
    }

    static XIOErrorHandler installedIoErrorHandler()
    {
        const XIOErrorHandler handler = XSetIOErrorHandler(nullptr);
        XSetIOErrorHandler(handler);
        return handler;
    }
};

int otherErrorHandler(Display*, XErrorEvent*)
{
    return 0;
}

// What Xlib's default handler would have ended the process for: an error about the window
// in use marks it lost (once); an error about anything else, a window SDL has replaced among
// them, is logged once and ignored.
TEST_F(SdlX11WatchTest, ErrorsAboutTheWindowInUseMarkItLostAndOthersAreIgnored)
{
    struct Case
    {
        const char* name;
        unsigned long resource;
        unsigned char errorCode;
        bool lost;
    };
    const Case cases[] = {
        {"BadDrawable on the window (a drawing call's X_GetGeometry)", kWatched, BadDrawable, true},
        {"BadWindow on the window (an input grab)", kWatched, BadWindow, true},
        {"BadWindow on a window SDL replaced", kOther, BadWindow, false},
        {"BadDrawable on a pixmap", kOther, BadDrawable, false},
        {"BadMatch on the window (it still exists)", kWatched, BadMatch, false},
        {"BadValue naming no resource", 0, BadValue, false},
    };
    const XErrorHandler handler = installedErrorHandler();
    ASSERT_NE(handler, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XErrorEvent error = {};
        error.resourceid = c.resource;
        error.error_code = c.errorCode;
        error.request_code = kGetGeometry;
        EXPECT_EQ(handler(nullptr, &error), 0); // returns: the process goes on
        EXPECT_EQ(sys::SdlX11Watch::takeWindowLost(kWatched), c.lost);
        EXPECT_FALSE(sys::SdlX11Watch::takeWindowLost(kWatched)); // once per report
    }
    ASSERT_EQ(loggedLines().size(), 1u);
    EXPECT_EQ(loggedLines()[0], "SdlX11Watch: X error 3 of request 14.0 about resource "
                                "0x2a00011 ignored (later ones are counted)");
    sys::SdlX11Watch::stop();
    EXPECT_EQ(loggedLines().back(), "SdlX11Watch: 4 X errors about other resources were ignored");
}

// The X server's notice that the window in use was destroyed (as by "xdotool windowclose")
// marks it lost before any drawing call meets an error. The notice of a window SDL replaced
// by another (it does, to give a renderer the visual it needs) does not, nor does any other
// notice.
TEST_F(SdlX11WatchTest, TheDestroyNoticeOfTheWindowInUseMarksItLost)
{
    struct Case
    {
        const char* name;
        int type;
        unsigned long window;
        unsigned long inUse;
        bool lost;
    };
    const Case cases[] = {
        {"the window unmapped", UnmapNotify, kWatched, kWatched, false},
        {"a window SDL replaced destroyed", DestroyNotify, kWatched, kOther, false},
        {"the window destroyed", DestroyNotify, kWatched, kWatched, true},
        {"no window in use", DestroyNotify, kWatched, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SDL_SysWMmsg message = {};
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event.type = c.type;
        if (c.type == DestroyNotify)
            message.msg.x11.event.xdestroywindow.window = c.window;
        else
            message.msg.x11.event.xunmap.window = c.window;
        SDL_Event event = {};
        event.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        sys::SdlX11Watch::noteSystemEvent(event);
        EXPECT_EQ(sys::SdlX11Watch::takeWindowLost(c.inUse), c.lost);
    }
    EXPECT_TRUE(loggedLines().empty()); // a destroy notice is no error
}

// Xlib's own exit after a broken connection would run the exit handlers under the running
// game: the watch ends the process itself, with its code and one line.
TEST_F(SdlX11WatchTest, ALostDisplayEndsTheProcessWithItsCodeAndOneLine)
{
    const XIOErrorHandler handler = installedIoErrorHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EXIT(handler(nullptr), testing::ExitedWithCode(sys::Window::displayLostExitCode),
                "^zezov: the connection to the display was lost; the game ends.\n$");
}

// Stopping puts back the handlers found at the start, unless another library has put its own
// in place since: that one stays.
TEST_F(SdlX11WatchTest, StoppingPutsBackTheHandlersFound)
{
    const XErrorHandler watching = installedErrorHandler();
    sys::SdlX11Watch::stop();
    EXPECT_FALSE(sys::SdlX11Watch::watching());
    const XErrorHandler found = installedErrorHandler();
    EXPECT_NE(found, watching);

    XSetErrorHandler(otherErrorHandler);
    sys::SdlX11Watch::installHandlers();
    EXPECT_TRUE(sys::SdlX11Watch::watching());
    EXPECT_EQ(installedErrorHandler(), watching);
    sys::SdlX11Watch::stop();
    EXPECT_EQ(installedErrorHandler(), otherErrorHandler);

    sys::SdlX11Watch::installHandlers();
    XSetErrorHandler(otherErrorHandler); // replaced while watching
    sys::SdlX11Watch::stop();
    EXPECT_EQ(installedErrorHandler(), otherErrorHandler);
    XSetErrorHandler(found);
}

// Only SDL's X11 driver is watched: a window of any other driver leaves Xlib alone.
TEST(SdlX11WatchDrivers, AWindowOfAnotherVideoDriverIsNotWatched)
{
    ScopedEnvironment env;
    env.set("SDL_VIDEODRIVER", "dummy");
    env.set("ZEZOV_VIDEO", "sdl");
    std::unique_ptr<sys::Window> window = sys::Window::create();
    ASSERT_EQ(window->backend(), sys::WindowBackend::sdl);
    ASSERT_TRUE(window->open(640, 480, "Arrowfield Masters Zezov"));
    EXPECT_FALSE(sys::SdlX11Watch::start(window->sdlWindow()));
    EXPECT_FALSE(sys::SdlX11Watch::watching());
}

} // namespace

#endif
