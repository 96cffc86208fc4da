#pragma once

#include "base/BcSingletonObject.h"
#include "render/RcRenderTarget.h"
#include "sys/gpu/GpuPresenter.h"
#include "sys/gpu/GpuTypes.h"

#include <cstdint>
#include <memory>

class RcDeviceHook;

namespace sys
{
class GpuDevice;
class GpuEffect;
class GpuSystem;
class GpuVertexDeclaration;
class HeadlessPresenter;
class Window;
} // namespace sys

// The render core's one owner of the graphics device: the graphics system, the device and
// where it presents (the program's window), the back buffer and its depth stencil, the
// thirteen render targets, the engine vertex's declaration and the six effects every draw
// runs through. It recovers a lost device inside present() by a blocking reset, with hooks
// that let the renderer release and rebuild its own device objects. Main thread only.
//
// Integer results are 1 for success and 0 for failure unless stated.
class RcDevice : public BcSingletonObject<RcDevice>
{
    BC_DECLARE_CLASS(RcDevice, BcSingletonObject<RcDevice>)

public:
    static constexpr int32_t kRenderTargetCount = 13;
    static constexpr int32_t kEffectCount = 6;
    // The back-buffer size used when the one asked for cannot be allocated.
    static constexpr int32_t kFallbackWidth = 640;
    static constexpr int32_t kFallbackHeight = 480;
    static constexpr int32_t kMaxDimension = sys::kGpuMaxDimension;

    // Effect and declaration indices.
    enum Effect : int32_t
    {
        kSingleBonedLit = 0,
        kMultiBonedLit = 1,
        kShadow = 2,
        kStaticScene = 3,
        kFreeForm = 4,
        kLensFlare = 5,
    };
    // "VsSingleBonedLit" ... "VsLensFlare" by index; null out of range.
    static const char* effectName(int32_t index);
    // The element list of the 64-byte engine vertex (RcVertex), ended by sys::kDeclEnd.
    static const sys::VertexElement* vertexElements();

    ~RcDevice() override;

    // Brings the device up presenting to `window` (not owned; null or a headless window
    // keeps frames in memory, an SDL window shows them). A size of 0 or less or above
    // kMaxDimension falls back to 640 x 480 with a logged message. `fullScreen` counts only
    // when it is 1; `vSync` is kept and has no effect. A second init starts over.
    int32_t init(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen,
                 int32_t vSync);
    // Releases the effects, declarations, targets and the device. The last frame of a
    // headless presentation stays readable.
    void shutdown();

    sys::GpuDevice* device() const { return m_device; }
    int32_t isHardwareVertexProcessing() const { return m_hardwareVertexProcessing; }
    int32_t hasHardwareTnl() const { return m_hardwareTnl; }
    // The back-buffer size in pixels.
    int32_t width() const { return m_width; }
    int32_t height() const { return m_height; }
    int32_t isFullscreen() const { return m_fullscreen != 0 ? 1 : 0; }
    int32_t vSync() const { return m_vSync; }
    // 1 while the device, its targets and effects are usable (0 during creation and reset).
    int32_t isReady() const { return m_ready; }

    // Effect and declaration i (0 to 5); null out of range or when its creation failed.
    sys::GpuEffect* effect(int32_t index) const;
    sys::GpuVertexDeclaration* declaration(int32_t index) const;
    // A copy of render-target record i (an empty record out of range).
    RcRenderTarget renderTarget(int32_t index) const;
    // Record i's colour texture; null out of range or when its creation failed.
    sys::GpuTexture* renderTargetTexture(int32_t index) const;
    // Index of the record last made current.
    int32_t currentTarget() const { return m_currentTarget; }

    // Stores the viewport (pixels) and sets it on the device.
    void setViewport(const sys::Viewport& viewport);
    const sys::Viewport& viewport() const { return m_viewport; }
    // Hooks run before and after every device (re)creation; null clears. Not owned.
    void setPreResetHook(RcDeviceHook* hook) { m_preResetHook = hook; }
    void setPostResetHook(RcDeviceHook* hook) { m_postResetHook = hook; }

    // Sets the stored viewport and opens the scene; nothing while not ready.
    void beginScene();
    // Closes the scene and presents; a lost device is reset before it returns. The device's
    // result (0 success, negative failure), or reset()'s result after a loss; 0 when not
    // ready. Once the window is lost (taken away by the system) nothing is presented.
    int32_t present();
    // Switches between windowed and full screen through a reset.
    int32_t toggleFullscreen();
    // Blocking recovery of a lost device: releases the targets and effects, runs the
    // pre-reset hook, waits until the device can be reset, resets it, runs the post-reset
    // hook and creates the targets and effects again. 0 when the device refused the reset
    // for a reason that waiting does not cure; the next present() tries again.
    int32_t reset();

    // Makes record i's colour texture render target 0 and its depth stencil current; only
    // records with both (1 to 8).
    void setRenderTarget(int32_t index);
    // Releases the current record's surface and makes the default depth stencil current.
    void endRenderTarget();
    // Makes record i's colour texture render target 0; the depth stencil stays.
    void setColourTarget(int32_t index);
    // Releases the current record's surface and makes the back buffer render target 0.
    void restoreRenderTarget();

    // The present parameters of the current presentation.
    const sys::PresentParameters& presentParameters() const { return m_presentParameters; }
    // The presenter that keeps frames in memory, when frames go there (else null).
    sys::HeadlessPresenter* headlessPresenter() const { return m_headlessPresenter; }
    // The next present also writes its frame to `path` as a BMP (window or memory alike);
    // nothing without a presenter.
    void captureNextPresent(const std::string& path);
    // Tests: the graphics system init uses instead of creating its own (a reference is
    // taken at init); null restores the default.
    void useSystem(sys::GpuSystem* system) { m_systemOverride = system; }

private:
    static constexpr int32_t kResetAttempts = 10;

    int32_t takeSize(int32_t width, int32_t height);
    void createPresenter(sys::Window* window);
    bool fillPresentParameters();
    bool createDevice();
    bool tryCreateDevice(uint32_t behaviourFlags);
    void applyWindowStyle();
    void finishDeviceCreation();
    void createRenderTargets();
    void createTargetRecord(int32_t index, int32_t size, bool withDepth, const char* failure);
    void releaseRenderTargets();
    void createEffects();
    void releaseEffects();
    void waitUntilResettable();
    bool resetDevice();
    void releaseCurrentSurface();
    void runHook(RcDeviceHook* hook);

    sys::GpuSystem* m_system = nullptr;
    sys::GpuDevice* m_device = nullptr;
    sys::Window* m_window = nullptr;
    int32_t m_fullscreen = 0;
    int32_t m_width = kFallbackWidth;
    int32_t m_height = kFallbackHeight;
    int32_t m_vSync = 0;
    int32_t m_hardwareTnl = 0;
    int32_t m_hardwareVertexProcessing = 0;
    int32_t m_ready = 0;
    bool m_resetPending = false;
    sys::Viewport m_viewport = {0, 0, kFallbackWidth, kFallbackHeight, 0.0f, 1.0f};
    RcDeviceHook* m_preResetHook = nullptr;
    RcDeviceHook* m_postResetHook = nullptr;
    RcRenderTarget m_renderTargets[kRenderTargetCount];
    sys::GpuSurface* m_backBuffer = nullptr;
    sys::GpuSurface* m_depthStencil = nullptr;
    sys::GpuEffect* m_effects[kEffectCount] = {};
    sys::GpuVertexDeclaration* m_vertexDeclarations[kEffectCount] = {};
    int32_t m_currentTarget = 0;

    sys::PresentParameters m_presentParameters = {};
    std::unique_ptr<sys::GpuPresenter> m_presenter;
    sys::HeadlessPresenter* m_headlessPresenter = nullptr; // m_presenter when headless
    sys::GpuSystem* m_systemOverride = nullptr;
};
