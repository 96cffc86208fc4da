#include "sys/window/Window.h"


#include "tests/support/NoticeRecorder.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using sys::WindowBackend;

// A value that is not taken, or not built in, is said in one line for whoever runs the game.
TEST(WindowBackend, IsChosenFromTheEnvironmentWithHeadlessAsFallback)
{
    struct Case
    {
        const char* requested;
        bool sdlBuilt;
        bool display;
        WindowBackend expected;
        const char* notice;
    };
    const Case cases[] = {
        {nullptr, true, true, WindowBackend::sdl, nullptr},
        {nullptr, true, false, WindowBackend::headless, nullptr},
        {nullptr, false, true, WindowBackend::headless, nullptr},
        {"", true, true, WindowBackend::sdl, nullptr},
        {"headless", true, true, WindowBackend::headless, nullptr},
        // asked for: SDL may still find a driver
        {"sdl", true, false, WindowBackend::sdl, nullptr},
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
        EXPECT_EQ(notices.lines(),
                  c.notice ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
    }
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
    std::unique_ptr<sys::Window> window = sys::Window::create();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->backend(), WindowBackend::headless);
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
