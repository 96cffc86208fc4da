/*
 * Brings the graphics device up and down and keeps what drawing depends on: declarations, effects
 * and the viewport. init() settles size, presenter and graphics system in that order, because
 * createDevice() builds the present parameters from them. Hardware vertex processing is tried
 * first, then software. Render targets and effects follow only once the desktop format is
 * accepted. reset() reuses fillPresentParameters(), applyWindowStyle(), finishDeviceCreation() and
 * the effect functions, so these must also work on a device that has already run.
 */
#include "render/RcDevice.h"

#include "base/BcLog.h"
#include "render/RcDeviceHook.h"
#include "render/RcStateCache.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuSystem.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "sys/window/Window.h"

#ifdef ZEZOV_HAVE_SDL
#include "sys/gpu/SdlPresenter.h"
#endif

namespace
{

// Indexed by Effect, so the order must match the enum: entry 3 is "VsStaticScene" because
// kStaticScene is 3. createEffects() also passes these strings to the device to select the effect.
constexpr const char* kEffectNames[RcDevice::kEffectCount] = {
    "VsSingleBonedLit", "VsMultiBonedLit", "VsShadow", "VsStaticScene", "VsFreeForm", "VsLensFlare",
};

// The six declarations are all made from this list: the layout of RcVertex.
constexpr sys::VertexElement kVertexElements[] = {
    {0, 0, sys::DeclType::float3, 0, sys::DeclUsage::position, 0},
    {0, 12, sys::DeclType::float4, 0, sys::DeclUsage::blendWeight, 0},
    {0, 28, sys::DeclType::float3, 0, sys::DeclUsage::normal, 0},
    {0, 40, sys::DeclType::colour, 0, sys::DeclUsage::colour, 0},
    {0, 44, sys::DeclType::colour, 0, sys::DeclUsage::blendIndices, 0},
    {0, 48, sys::DeclType::float2, 0, sys::DeclUsage::texCoord, 0},
    {0, 56, sys::DeclType::float2, 0, sys::DeclUsage::texCoord, 1},
    sys::kDeclEnd,
};

// Vertex shader 1.1 in the low 16 bits of the reported version.
constexpr uint32_t kVertexShader11 = 0x0101;

bool validDimension(int32_t value)
{
    return value > 0 && value <= RcDevice::kMaxDimension;
}

} // namespace

const char* RcDevice::effectName(int32_t index)
{
    return index >= 0 && index < kEffectCount ? kEffectNames[index] : nullptr;
}

const sys::VertexElement* RcDevice::vertexElements()
{
    return kVertexElements;
}

// shutdown() leaves a headless presenter alone; m_presenter frees it after this body, when the
// device that was given its raw pointer has been released.
RcDevice::~RcDevice()
{
    shutdown();
}

// ---- Start-up and shutdown

int32_t RcDevice::init(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen,
                       int32_t vSync)
{
    // The old device must go before createPresenter() below destroys the presenter it was created
    // with.
    shutdown();
    // Hooks set before init() are dropped here, so the renderer has to register them afterwards.
    m_preResetHook = nullptr;
    m_postResetHook = nullptr;
    // The result can be ignored: either way m_width and m_height now hold a size within range.
    takeSize(width, height);
    m_window = window;
    m_vSync = vSync;
    m_fullscreen = fullScreen == 1 ? 1 : 0;
    createPresenter(window);
    // shutdown() releases m_system wherever it came from, so an override needs a reference of its
    // own to balance that release.
    if (m_systemOverride)
        m_systemOverride->addRef();
    m_system = m_systemOverride ? m_systemOverride : sys::GpuSystem::create();
    if (!m_system || !createDevice())
        return 0;
    sys::DisplayMode mode;
    if (m_system->getAdapterDisplayMode(0, &mode) != sys::kGpuOk ||
        (mode.format != sys::Format::a8r8g8b8 && mode.format != sys::Format::x8r8g8b8))
    {
        logMessage("RcDevice: the desktop is not in 32-bit colour; no graphics");
        // finishDeviceCreation() has already set this to 1, so it must be taken back. The device
        // itself stays until shutdown().
        m_ready = 0;
        return 0;
    }
    createRenderTargets();
    createEffects();
    m_ready = 1;
    return 1;
}

// The software device allocates what it is asked for, so a size from "Game.ini" that it
// cannot hold must not reach it.
int32_t RcDevice::takeSize(int32_t width, int32_t height)
{
    // One bad side discards both: 1920 x 0 becomes 640 x 480, not 1920 x 480.
    if (validDimension(width) && validDimension(height))
    {
        m_width = width;
        m_height = height;
        return 1;
    }
    logMessage("RcDevice: a screen of %d x %d cannot be made; using %d x %d", width, height,
               kFallbackWidth, kFallbackHeight);
    m_width = kFallbackWidth;
    m_height = kFallbackHeight;
    return 0;
}

void RcDevice::createPresenter(sys::Window* window)
{
    m_presenter.reset();
    // This points into m_presenter, so it is cleared together with it; on the SDL path it stays
    // null.
    m_headlessPresenter = nullptr;
#ifdef ZEZOV_HAVE_SDL
    if (window && window->backend() == sys::WindowBackend::sdl && window->sdlWindow())
    {
        m_presenter =
            std::make_unique<sys::SdlPresenter>(window->sdlWindow(), sys::kPresentIntervalDefault);
        return;
    }
#else
    (void)window;
#endif
    auto headless = sys::HeadlessPresenter::fromEnvironment();
    // The raw pointer is taken before the move, which leaves the local pointer empty.
    m_headlessPresenter = headless.get();
    m_presenter = std::move(headless);
}

void RcDevice::captureNextPresent(const std::string& path)
{
    if (m_presenter)
        m_presenter->captureNextPresent(path);
    else
        logMessage("RcDevice: no presenter to capture \"%s\"", path.c_str());
}

void RcDevice::shutdown()
{
    m_ready = 0;
    m_resetPending = false;
    // Release runs from the dependent objects to their owners: effects and targets, then the
    // device, then the system, and a window's presenter last.
    releaseEffects();
    releaseRenderTargets();
    sys::releaseAndClear(m_device);
    sys::releaseAndClear(m_system);
    // A window's presenter goes before the window does; frames kept in memory stay.
    if (!m_headlessPresenter)
        m_presenter.reset();
}

// ---- Device creation

bool RcDevice::fillPresentParameters()
{
    // The parameters are stored only at the very end. If the mode cannot be read, the previous set
    // survives, and reset(), which ignores the result, goes on with it.
    sys::DisplayMode mode;
    if (!m_system || m_system->getAdapterDisplayMode(0, &mode) != sys::kGpuOk)
        return false;
    sys::PresentParameters p = {};
    p.backBufferWidth = static_cast<uint32_t>(m_width);
    p.backBufferHeight = static_cast<uint32_t>(m_height);
    // A windowed back buffer takes the desktop's own format; full screen picks a fixed 32-bit one.
    p.backBufferFormat = m_fullscreen ? sys::Format::x8r8g8b8 : mode.format;
    p.backBufferCount = 1;
    p.multiSampleType = 0;
    p.swapEffect = m_fullscreen ? sys::SwapEffect::flip : sys::SwapEffect::discard;
    p.presenter = m_presenter.get();
    p.windowed = m_fullscreen ? 0 : 1;
    // The device makes this depth stencil itself; createRenderTargets() fetches it later as the
    // default one that endRenderTarget() goes back to.
    p.enableAutoDepthStencil = 1;
    p.autoDepthStencilFormat = sys::Format::d24s8;
    p.presentationInterval = sys::kPresentIntervalDefault;
    m_presentParameters = p;
    return true;
}

bool RcDevice::createDevice()
{
    m_ready = 0;
    runHook(m_preResetHook);
    if (!fillPresentParameters())
    {
        logMessage("RcDevice: the display mode cannot be read");
        return false;
    }
    if (tryCreateDevice(sys::kCreateHardwareVertexProcessing))
    {
        m_hardwareTnl = m_hardwareVertexProcessing = 1;
    }
    else if (tryCreateDevice(sys::kCreateSoftwareVertexProcessing))
    {
        m_hardwareTnl = m_hardwareVertexProcessing = 0;
    }
    else
    {
        logMessage("RcDevice: the graphics device cannot be created");
        return false;
    }
    // The window changes only after a device exists, so a failed creation leaves its style as it
    // was.
    applyWindowStyle();
    finishDeviceCreation();
    return true;
}

// A device without vertex shader 1.1 is refused, so that the caller falls back to software
// vertex processing.
bool RcDevice::tryCreateDevice(uint32_t behaviourFlags)
{
    // The device gets a copy because it takes a non-const pointer; the software attempt must start
    // from the parameters as they were filled in.
    sys::PresentParameters parameters = m_presentParameters;
    if (m_system->createDevice(0, behaviourFlags, &parameters, &m_device) != sys::kGpuOk)
    {
        m_device = nullptr;
        return false;
    }
    if (behaviourFlags != sys::kCreateHardwareVertexProcessing)
        return true;
    sys::DeviceCaps caps = {};
    // The mask drops the high word that marks the shader type: 0xFFFE0101 gives 0x0101 and passes,
    // while 0 fails. A failed caps query also counts as a refusal.
    if (m_device->getDeviceCaps(&caps) == sys::kGpuOk &&
        (caps.vertexShaderVersion & 0xFFFF) >= kVertexShader11)
        return true;
    // The rejected device has to be gone before createDevice() makes the software one into the
    // same pointer.
    sys::releaseAndClear(m_device);
    return false;
}

void RcDevice::applyWindowStyle()
{
    const bool fullscreen = m_fullscreen != 0;
    // Acting only on a difference keeps a reset within the same mode from touching the window.
    if (m_window && m_window->isFullScreen() != fullscreen)
        m_window->setFullScreen(fullscreen);
}

void RcDevice::finishDeviceCreation()
{
    if (m_window)
        m_window->setCursorVisible(false);
    m_device->showCursor(0);
    // Any viewport set earlier is replaced by the full back buffer. It is only stored here;
    // beginScene() hands it to the device.
    m_viewport = {0,    0,   static_cast<uint32_t>(m_width), static_cast<uint32_t>(m_height),
                  0.0f, 1.0f};
    // A new or reset device holds its default states: nothing cached is known any more.
    RcStateCache::instance()->reset();
    // During a reset this runs before the targets and effects are created again, so the hook
    // cannot use effect() or renderTargetTexture(); both still give null.
    runHook(m_postResetHook);
    m_ready = 1;
}

void RcDevice::runHook(RcDeviceHook* hook)
{
    if (hook)
        hook->run();
}

// ---- Effects and declarations

void RcDevice::createEffects()
{
    for (sys::GpuVertexDeclaration*& declaration : m_vertexDeclarations)
    {
        const int result = m_device->createVertexDeclaration(kVertexElements, &declaration);
        if (result != sys::kGpuOk)
            logMessage("D3D_ERROR [%d]\n", result);
    }
    // Creation order differs from index order, but each effect lands in its own slot: the first
    // one made, kStaticScene, goes to m_effects[3].
    constexpr Effect kCreationOrder[kEffectCount] = {kStaticScene,    kShadow,   kMultiBonedLit,
                                                     kSingleBonedLit, kFreeForm, kLensFlare};
    for (Effect index : kCreationOrder)
    {
        const int result = m_device->createEffect(kEffectNames[index], &m_effects[index]);
        // A failure is logged and the loop goes on, so the remaining effects are still created.
        if (result != sys::kGpuOk)
            logMessage("D3D_ERROR [%d]\n", result);
    }
}

void RcDevice::releaseEffects()
{
    for (sys::GpuEffect*& effect : m_effects)
        sys::releaseAndClear(effect);
    for (sys::GpuVertexDeclaration*& declaration : m_vertexDeclarations)
        sys::releaseAndClear(declaration);
}

// The pointer is borrowed. reset() and shutdown() release the effects, so callers should fetch it
// again rather than keep it.
sys::GpuEffect* RcDevice::effect(int32_t index) const
{
    return index >= 0 && index < kEffectCount ? m_effects[index] : nullptr;
}

sys::GpuVertexDeclaration* RcDevice::declaration(int32_t index) const
{
    return index >= 0 && index < kEffectCount ? m_vertexDeclarations[index] : nullptr;
}

// ---- Frames

void RcDevice::setViewport(const sys::Viewport& viewport)
{
    // Stored even without a device, so that the next beginScene() can apply it.
    m_viewport = viewport;
    if (m_device)
        m_device->setViewport(viewport);
}

void RcDevice::beginScene()
{
    if (!m_system || !m_device || !m_ready)
        return;
    m_device->setViewport(m_viewport);
    m_device->beginScene();
}
