#ifdef ZEZOV_HAVE_SDL

#include "sys/gpu/GpuDevice.h"
#include "sys/window/Window.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>

namespace
{

// The device on a real SDL window (SDL's "dummy" video driver: no display needed).
class DeviceSdlTest : public RenderTest
{
protected:
    void SetUp() override
    {
        env.set("SDL_VIDEODRIVER", "dummy");
        env.set("ZEZOV_VIDEO", "sdl");
        window = sys::Window::create();
        ASSERT_EQ(window->backend(), sys::WindowBackend::sdl);
        ASSERT_TRUE(window->open(64, 48, "Arrowfield Masters Zezov"));
    }
    void TearDown() override
    {
        // The presenter goes before its window.
        RcDevice::instance()->shutdown();
        window->close();
    }

    ScopedEnvironment env;
    std::unique_ptr<sys::Window> window;
};

TEST_F(DeviceSdlTest, FramesGoToTheWindowNoFasterThanTheDisplayRefreshes)
{
    RcDevice* device = RcDevice::instance();
    ASSERT_EQ(device->init(window.get(), 64, 48, 0, 0), 1);
    EXPECT_EQ(device->headlessPresenter(), nullptr);
    ASSERT_NE(device->presentParameters().presenter, nullptr);
    EXPECT_EQ(device->presentParameters().presentationInterval, sys::kPresentIntervalDefault);

    constexpr int kFrames = 30;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
    {
        device->beginScene();
        device->device()->clear(0, nullptr, sys::kClearTarget, 0xFF0000FFu, 1.0f, 0);
        ASSERT_EQ(device->present(), 0);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Whether by vertical sync or by sleeping, 30 frames at a refresh of at most 60 a second
    // (less eight unpaced ones, while a missing vertical sync is being noticed) take a
    // quarter of a second at least.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 250);
}

} // namespace

#endif
