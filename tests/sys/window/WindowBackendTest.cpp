#include "sys/window/Window.h"


#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using sys::WindowBackend;

// A value that is not taken, or not built in, is said in one line for whoever runs the game;
// so is a run that falls back to headless unasked (no display, or no SDL2 in the build): it
// would look hung, so the line says how to stop it and where the headless runs are described.
TEST(WindowBackend, IsChosenFromTheEnvironmentWithHeadlessAsFallback)
{
    const std::string headlessRun =
        ": the game runs headless, without a window, until Ctrl+C stops it; docs/headless.md "
        "shows how to drive it (ZEZOV_WINDOW_SCRIPT) and see its frames (capture).";
    const std::string noDisplay =
        "No display (DISPLAY and WAYLAND_DISPLAY are not set)" + headlessRun;
    const std::string noSdl = "This build has no SDL2, so no window" + headlessRun;
    struct Case
    {
        const char* requested;
        bool sdlBuilt;
        bool display;
        WindowBackend expected;
        std::string notice; // empty: none
    };
    const Case cases[] = {
        {nullptr, true, true, WindowBackend::sdl, ""},
        {nullptr, true, false, WindowBackend::headless, noDisplay},
        {nullptr, false, true, WindowBackend::headless, noSdl},
        {nullptr, false, false, WindowBackend::headless, noSdl},
        {"", true, true, WindowBackend::sdl, ""},
        {"", true, false, WindowBackend::headless, noDisplay},
        // asked for: nothing to say
        {"headless", true, true, WindowBackend::headless, ""},
        {"headless", true, false, WindowBackend::headless, ""},
        // asked for: SDL may still find a driver
        {"sdl", true, false, WindowBackend::sdl, ""},
        {"sdl", false, true, WindowBackend::headless,
         "ZEZOV_VIDEO=sdl: this build has no SDL2; running headless."},
        {"opengl", true, false, WindowBackend::headless,
         "ZEZOV_VIDEO=opengl is not a value it takes (headless or sdl); using headless."},
        {"opengl", true, true, WindowBackend::sdl,
         "ZEZOV_VIDEO=opengl is not a value it takes (headless or sdl); using sdl."},
        {"Headless", false, false, WindowBackend::headless,
         "ZEZOV_VIDEO=Headless is not a value it takes (headless or sdl); using headless."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.requested ? c.requested : "(unset)") + " " +
                     std::to_string(c.sdlBuilt) + std::to_string(c.display));
        NoticeRecorder notices;
        EXPECT_EQ(sys::Window::chooseBackend(c.requested, c.sdlBuilt, c.display), c.expected);
        notices.stop();
        EXPECT_EQ(notices.lines(), c.notice.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{c.notice});
    }
    // Only the choice that makes the window says it.
    NoticeRecorder notices;
    EXPECT_EQ(sys::Window::chooseBackend(nullptr, true, false, false), WindowBackend::headless);
    notices.stop();
    EXPECT_TRUE(notices.lines().empty());
}

TEST(WindowBackend, ADisplayIsAnyOfTheDisplayVariables)
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    {
        ScopedEnvironment env;
        env.set("DISPLAY", nullptr);
        env.set("WAYLAND_DISPLAY", nullptr);
        env.set("SDL_VIDEODRIVER", nullptr);
        EXPECT_FALSE(sys::Window::displayPresent());
        env.set(variable, "");
        EXPECT_FALSE(sys::Window::displayPresent()) << variable << " empty";
        env.set(variable, ":0");
        EXPECT_TRUE(sys::Window::displayPresent()) << variable;
    }
}

TEST(WindowBackend, WithoutADisplayTheWindowIsHeadless)
{
    ScopedEnvironment env;
    env.set("ZEZOV_VIDEO", nullptr);
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    NoticeRecorder notices;
    std::unique_ptr<sys::Window> window = sys::Window::create();
    notices.stop();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->backend(), WindowBackend::headless);
    // Said once, when the window is made.
    ASSERT_EQ(notices.lines().size(), 1u);
    EXPECT_NE(notices.lines()[0].find("the game runs headless"), std::string::npos);
}

// The program asks for the backend before it makes the window; the word on a value it does
// not take comes once, when the window is made.
TEST(WindowBackend, AnUnknownValueIsSaidOnceWhenTheWindowIsMade)
{
    ScopedEnvironment env;
    env.set("ZEZOV_VIDEO", "bogus");
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    NoticeRecorder notices;
    EXPECT_EQ(sys::Window::environmentBackend(), WindowBackend::headless);
    EXPECT_EQ(notices.lines().size(), 0u);
    std::unique_ptr<sys::Window> window = sys::Window::create();
    notices.stop();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->backend(), WindowBackend::headless);
    EXPECT_EQ(notices.lines(), std::vector<std::string>{
                             "ZEZOV_VIDEO=bogus is not a value it takes (headless or sdl); "
                             "using headless."});
}

} // namespace
