#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

namespace sys
{
class Window;
}

// The graphics facade through which the engine brings the renderer up, frames it and shuts
// it down. Main thread only.
class GsGraphics : public BcSingletonObject<GsGraphics>
{
    BC_DECLARE_CLASS(GsGraphics, BcSingletonObject<GsGraphics>)

public:
    // Brings the renderer up for the window (not owned); sizes in pixels.
    void initialise(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen,
                    int32_t vSync, int32_t tvXOffset, int32_t tvYOffset, int32_t pal);
    void beginFrame();
    void endFrame();
    void shutdownRenderer();

    // The back-buffer size in pixels.
    uint32_t screenWidth() const;
    uint32_t screenHeight() const;
    // Frames the renderer has ended.
    int32_t frameNumber() const;
};
