#include "sys/window/Window.h"

#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{

using sys::WindowBackend;

TEST(WindowBackend, IsChosenFromTheEnvironmentWithHeadlessAsFallback)
{
    struct Case
    {
        const char* requested;
        bool sdlBuilt;
        bool display;
        WindowBackend expected;
    };
    const Case cases[] = {
        {nullptr, true, true, WindowBackend::sdl},
        {nullptr, true, false, WindowBackend::headless},
        {nullptr, false, true, WindowBackend::headless},
        {"", true, true, WindowBackend::sdl},
        {"headless", true, true, WindowBackend::headless},
        {"sdl", true, false, WindowBackend::sdl}, // asked for: SDL may still find a driver
        {"sdl", false, true, WindowBackend::headless},
        {"opengl", true, false, WindowBackend::headless},
        {"opengl", true, true, WindowBackend::sdl},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sys::Window::chooseBackend(c.requested, c.sdlBuilt, c.display), c.expected)
            << (c.requested ? c.requested : "(unset)") << " " << c.sdlBuilt << c.display;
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

} // namespace
