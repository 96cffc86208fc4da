#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

namespace sys
{
class Window;
}

// The renderer: brings the graphics device up for the window, opens and closes each frame
// and shuts the device down again.
//
// This is the frame bracket that the engine core and the display front rely on; the device,
// the draw queues and the flush are not built yet, so a frame draws nothing. Main thread only.
class RcRenderer : public BcSingletonObject<RcRenderer>
{
    BC_DECLARE_CLASS(RcRenderer, BcSingletonObject<RcRenderer>)

public:
    // Keeps the window (not owned) and the back-buffer size in pixels. `fullScreen` and
    // `vSync` are kept for the device; the PAL choice and the TV offsets are not used.
    void init(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen, int32_t vSync,
              int32_t pal, int32_t tvXOffset, int32_t tvYOffset);
    void beginFrame();
    // Closes the frame and counts it.
    void endFrame();
    void shutdown();

    bool isInitialised() const { return m_initialised; }
    bool isInFrame() const { return m_inFrame; }
    sys::Window* window() const { return m_window; }
    uint32_t screenWidth() const { return m_width; }
    uint32_t screenHeight() const { return m_height; }
    bool isFullScreen() const { return m_fullScreen != 0; }
    int32_t vSync() const { return m_vSync; }
    // Frames ended since start-up.
    int32_t frameNumber() const { return m_frameNumber; }

private:
    sys::Window* m_window = nullptr;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int32_t m_fullScreen = 0;
    int32_t m_vSync = 0;
    int32_t m_frameNumber = 0;
    bool m_initialised = false;
    bool m_inFrame = false;
};
