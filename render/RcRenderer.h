#pragma once

#include "base/BcSingletonObject.h"
#include "render/RcRendererLostHook.h"
#include "render/RcRendererResetHook.h"
#include "render/RcViewport.h"

#include <cstdint>

struct RcVertex;
class RcVertexBuffer;

namespace sys
{
class GpuVertexBuffer;
class Window;
} // namespace sys

// The renderer: brings the graphics device (RcDevice) up on the program's window with the two
// vertex buffers every model shares, opens every frame with the frame's device states and a
// clear, and closes it by presenting.
//
// The draw queues and their flush are not built yet, so a frame shows the clear only. Main
// thread only.
class RcRenderer : public BcSingletonObject<RcRenderer>
{
    BC_DECLARE_CLASS(RcRenderer, BcSingletonObject<RcRenderer>)

public:
    // Bytes of the scratch vertex buffer: 8192 engine vertices.
    static constexpr uint32_t kScratchBytes = 0x80000;
    // The clear of every frame's beginning.
    static constexpr uint32_t kFrameClearColour = 0xFF000000u;
    // Vertices of the shared static-model and skinned-model buffers.
    static constexpr uint32_t kStaticVertices = 81920;
    static constexpr uint32_t kSkinnedVertices = 49152;

    ~RcRenderer() override;

    // Brings the device up on the window (not owned; null presents to memory) with the
    // back-buffer size in pixels, then the renderer's own device objects. Full screen when
    // `fullScreen` is not 0; `vSync` is kept by the device; the PAL choice and the TV offsets
    // are not used.
    void init(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen, int32_t vSync,
              int32_t pal, int32_t tvXOffset, int32_t tvYOffset);
    // Frame states, default texture stages, the full-screen viewport, the clear and the
    // scene's opening. Before init a frame is only counted.
    void beginFrame();
    // Counts the frame and presents it.
    void endFrame();
    // Releases the renderer's device objects, the shared vertex buffers, the device and every
    // texture's device storage.
    void shutdown();
    // Switches the device between windowed and full screen; its result.
    int32_t toggleFullscreen();

    // The default texture-stage set-up of stages 0 to 2, through the state cache.
    void setDefaultTextureStages();
    // Makes the viewport current: fractions of the back buffer, rounded to pixels.
    void setViewport(const RcViewport& viewport);
    const RcViewport& currentViewport() const { return m_currentViewport; }

    // Maps the first `count` vertices of the scratch buffer, discarding what it held; null
    // when the buffer is absent or `count` exceeds its 8192 vertices.
    RcVertex* lockScratch(uint32_t count);
    void unlockScratch();
    // The scratch buffer; null while released or when its creation failed.
    sys::GpuVertexBuffer* scratchBuffer() const { return m_scratchBuffer; }

    // The shared vertex buffers of static and skinned models; null before init.
    RcVertexBuffer* staticVertexBuffer() const { return m_staticBuffer; }
    RcVertexBuffer* skinnedVertexBuffer() const { return m_skinnedBuffer; }

    // Around a device reset (through the two hooks): release and rebuild the renderer's
    // default-pool objects.
    void onDeviceLost();
    void onDeviceReset();

    bool isInitialised() const { return m_initialised; }
    bool isInFrame() const { return m_inFrame; }
    sys::Window* window() const { return m_window; }
    // The back-buffer size in pixels.
    uint32_t screenWidth() const;
    uint32_t screenHeight() const;
    bool isFullScreen() const;
    int32_t vSync() const;
    // Frames ended since start-up.
    int32_t frameNumber() const { return m_frameNumber; }

private:
    void createScratchBuffer();
    void createSharedBuffers();
    void deleteSharedBuffers();
    void setFrameRenderStates();
    void clearFrame();

    sys::Window* m_window = nullptr;
    int32_t m_frameNumber = 0;
    bool m_initialised = false;
    bool m_inFrame = false;
    RcViewport m_currentViewport;
    sys::GpuVertexBuffer* m_scratchBuffer = nullptr;
    RcVertexBuffer* m_staticBuffer = nullptr;  // owned
    RcVertexBuffer* m_skinnedBuffer = nullptr; // owned
    RcRendererLostHook m_lostHook;
    RcRendererResetHook m_resetHook;
};
