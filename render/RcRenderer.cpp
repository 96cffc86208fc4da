/*
 * Brings the graphics device and the renderer's own vertex buffers up and down, and runs each
 * frame around them. init starts the device, sets the two reset hooks and makes the scratch and
 * shared buffers; shutdown takes them down again, and m_initialised tells the two states apart.
 * beginFrame sets default states, viewport and clear and opens the scene; endFrame draws shadows,
 * flushes the queues and presents. Around a device reset, onDeviceLost lets the device-side
 * buffers go and onDeviceReset builds them again from the sizes kept in the members. lockScratch
 * and unlockScratch lend the scratch buffer out for vertex work and go in pairs.
 */
#include "render/RcRenderer.h"

#include "base/BcConsole.h"
#include "base/BcLog.h"
#include "render/RcCoreCommand.h"
#include "base/BcResourceManager.h"
#include "render/RcDevice.h"
#include "render/RcDeviceCalls.h"
#include "render/RcFreeformBatcher.h"
#include "render/RcShader.h"
#include "render/RcShaderManager.h"
#include "render/RcSkinnedModel.h"
#include "render/RcStaticModel.h"
#include "render/RcStateCache.h"
#include "render/RcTextureManager.h"
#include "render/RcVertex.h"
#include "render/RcVertexBuffer.h"
#include "scene/GsGraphics.h"
#include "sys/gpu/GpuDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Render states take 32-bit integers, so a float state travels as its bit pattern: 1.0f becomes
// 0x3F800000. memcpy reads the bits without breaking the aliasing rules.
uint32_t floatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A fraction of the back buffer in whole pixels.
uint32_t toPixels(float fraction, int32_t size)
{
    // A negative product is raised to 0 before the unsigned cast, which could not hold it.
    // Rounding is to the nearest pixel: 0.333 of 100 gives 33.
    return static_cast<uint32_t>(std::lround(std::max(0.0f, fraction * static_cast<float>(size))));
}

// Usage bit for vertex buffers on a device that processes vertices in software; the 0 otherwise
// adds nothing when it is combined with other flags.
uint32_t softwareProcessingUsage()
{
    return RcDevice::instance()->isHardwareVertexProcessing() ? 0 : sys::kUsageSoftwareProcessing;
}

// Every step of a request pass may load what needs the renderer and the graphics facade.
void bringUpGraphics()
{
    RcRenderer::instance();
    GsGraphics::instance();
}

} // namespace

RcRenderer::RcRenderer()
{
    // Gives the matrices a defined value until the first view or debug matrix is set.
    m_debugProjection.setIdentity();
    m_debugView.setIdentity();
    m_projection.setIdentity();
    m_view.setIdentity();
    m_camera.setIdentity();
    m_world.setIdentity();
    m_viewProjection.setIdentity();
    m_localToScreen.setIdentity();
    // A starting size; processVertices enlarges it when a wave covers more vertices.
    m_deformed.resize(1024);
    // Clearing the vector each frame keeps this capacity, so queuing up to kFlareCapacity flares
    // does not reallocate.
    m_flares.reserve(kFlareCapacity);
}

RcRenderer::~RcRenderer()
{
    // The device may be gone already at exit; the buffer needs nothing of it to go.
    sys::releaseAndClear(m_scratchBuffer);
    // Deletes the shared buffers when shutdown did not run; after a shutdown both pointers are
    // null and this does nothing.
    deleteSharedBuffers();
}

// ---- Start-up and shutdown

void RcRenderer::init(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen,
                      int32_t vSync, int32_t /*pal*/, int32_t /*tvXOffset*/, int32_t /*tvYOffset*/)
{
    // A repeated init first takes down what the last one made instead of creating a second set
    // over it.
    if (m_initialised)
        shutdown();
    m_window = window;
    RcDevice* device = RcDevice::instance();
    // A failed start does not stop init and is only logged below. Drawing is then held back by
    // isEnabled, which also asks the device whether it is ready.
    const int32_t ready = device->init(window, width, height, fullScreen != 0 ? 1 : 0, vSync);
    device->setPreResetHook(&m_lostHook);
    device->setPostResetHook(&m_resetHook);
    // Back to the starting capacity, undoing growth by lockScratch in an earlier run: 0x80000
    // bytes are 524288, which at 64 bytes a vertex makes 8192.
    m_scratchVertices = kScratchBytes / sizeof(RcVertex);
    createScratchBuffer();
    createSharedBuffers();
    // The batcher may have been made before the device was up.
    RcFreeformBatcher::instance()->state()->createBuffer();
    BcResourceManager::instance()->setPassHook(&bringUpGraphics);
    m_initialised = true;
    logMessage("RcRenderer: %d x %d %s on the software graphics device%s", device->width(),
               device->height(), device->isFullscreen() ? "full screen" : "windowed",
               ready ? "" : ", which did not start");
}

void RcRenderer::shutdown()
{
    if (!m_initialised)
        return;
    RcDevice* device = RcDevice::instance();
    // With the hooks gone, the teardown below cannot call back into onDeviceLost or onDeviceReset.
    device->setPreResetHook(nullptr);
    device->setPostResetHook(nullptr);
    // The renderer's buffers are released while the device is still up; device->shutdown comes
    // after them.
    RcDeviceCalls::release(&m_scratchBuffer);
    deleteSharedBuffers();
    if (RcFreeformBatcher::hasInstance())
        RcFreeformBatcher::instance()->state()->releaseBuffer();
    device->shutdown();
    if (RcTextureManager::hasInstance())
        RcTextureManager::instance()->releaseAll();
    // From here isEnabled gives 0. The frame number is left alone, so it counts on after another
    // init.
    m_initialised = false;
    m_inFrame = false;
    m_window = nullptr;
    logMessage("RcRenderer: shut down after %d frames", m_frameNumber);
}

int32_t RcRenderer::toggleFullscreen()
{
    // Before init there is no device to switch, and the answer is 0.
    return m_initialised ? RcDevice::instance()->toggleFullscreen() : 0;
}

void RcRenderer::createScratchBuffer()
{
    // This runs again when the buffer grows and after a reset, so the old buffer has to go before
    // its pointer is overwritten.
    RcDeviceCalls::release(&m_scratchBuffer);
    // The size comes from m_scratchVertices, so the caller sets that first. A default-pool buffer
    // does not survive a device reset, which is why onDeviceLost releases it.
    RcDeviceCalls::createVertexBuffer(m_scratchVertices * static_cast<uint32_t>(sizeof(RcVertex)),
                                      sys::kUsageDynamic | sys::kUsageWriteOnly |
                                          softwareProcessingUsage(),
                                      0, sys::Pool::defaultPool, &m_scratchBuffer);
}

void RcRenderer::createSharedBuffers()
{
    // Makes the function repeatable without leaking the earlier pair.
    deleteSharedBuffers();
    const uint32_t usage = sys::kUsageWriteOnly | softwareProcessingUsage();
    m_staticBuffer = new RcVertexBuffer(kStaticVertices, usage, sys::Pool::managed);
    m_skinnedBuffer = new RcVertexBuffer(kSkinnedVertices, usage, sys::Pool::managed);
}

void RcRenderer::deleteSharedBuffers()
{
    // Deleting null does nothing, and the nulled pointers tell the section draws that there is no
    // buffer to draw from.
    delete m_staticBuffer;
    m_staticBuffer = nullptr;
    delete m_skinnedBuffer;
    m_skinnedBuffer = nullptr;
}

void RcRenderer::onDeviceLost()
{
    // Model index buffers live in the default pool: the device refuses to reset around them.
    RcSkinnedModel::releaseAllIndexBuffers();
    RcStaticModel::releaseAllIndexBuffers();
    RcDeviceCalls::release(&m_scratchBuffer);
    // Only the device side goes. The RcVertexBuffer objects stay, so pointers handed out by the
    // accessors remain valid across the reset.
    if (m_staticBuffer)
        m_staticBuffer->releaseDeviceBuffer();
    if (m_skinnedBuffer)
        m_skinnedBuffer->releaseDeviceBuffer();
    if (RcFreeformBatcher::hasInstance())
        RcFreeformBatcher::instance()->state()->releaseBuffer();
}

void RcRenderer::onDeviceReset()
{
    // The old contents need no restoring, since lockScratch discards them anyway.
    createScratchBuffer();
    if (m_staticBuffer)
        m_staticBuffer->restoreDeviceBuffer();
    if (m_skinnedBuffer)
        m_skinnedBuffer->restoreDeviceBuffer();
    if (RcFreeformBatcher::hasInstance())
        RcFreeformBatcher::instance()->state()->createBuffer();
    RcSkinnedModel::restoreAllIndexBuffers();
    RcStaticModel::restoreAllIndexBuffers();
}

// ---- Frames

void RcRenderer::beginFrame()
{
    // The console's "rcore" command, once a console is there to take it.
    if (!m_coreCommandRegistered && BcConsole::instance())
    {
        BcConsole::instance()->registerCommand(new RcCoreCommand(this));
        m_coreCommandRegistered = true;
    }
    // Up to the test of m_initialised this is bookkeeping that also runs without a device, so
    // statistics and flares do not carry over from the frame before.
    m_inFrame = true;
    m_statistics = FrameStatistics();
    m_flares.clear();
    RcFreeformBatcher::instance()->beginFrame();
    if (!m_initialised)
        return;
    // Comes first because the default states below are set through this same cache.
    RcStateCache::instance()->reset();
    setFrameRenderStates();
    setDefaultTextureStages();
    RcViewport fullScreen;
    fullScreen.depthRange = {0.005f, 1.0f};
    // Has to precede clearFrame: the clear covers the current viewport, and the last view drawn
    // may have left a smaller one.
    setViewport(fullScreen);
    clearFrame();
    RcDevice::instance()->beginScene();
}

void RcRenderer::endFrame()
{
    // The missing beginFrame is only reported; the rest of the frame's end still runs.
    if (!m_inFrame)
        logMessage("RcRenderer: a frame was ended that was not begun");
    m_inFrame = false;
    updateFrameRate();
    RcFreeformBatcher::instance()->endFrame();
    // Counted before the flush, so what logOncePerFrame reports while drawing is marked with the
    // new number.
    ++m_frameNumber;
    // Shadow maps are filled before the queues are drawn, because layers can use render targets as
    // their textures.
    renderShadows();
    flushNow();
    // Queued draws refer to the pools by index, so the pools can be emptied only after the flush.
    if (RcShaderManager::hasInstance())
        RcShaderManager::instance()->resetPools();
    if (m_showShadowBuffer)
        drawShadowBufferOverlay();
    if (m_initialised)
        RcDevice::instance()->present();
}

void RcRenderer::flushNow()
{
    if (!isEnabled())
    {
        // Nothing can be drawn; what was queued refers to this frame's pools and goes.
        if (RcShaderManager::hasInstance())
            for (RcShader* shader : RcShaderManager::instance()->shaders())
                shader->clearQueue();
        // Without this, lines would pile up for as long as the device is down.
        m_debugLines.clear();
        return;
    }
    // Goes first so that the open freeform batch is on its shader's queue before the queues are
    // walked.
    RcFreeformBatcher::instance()->flush();
    flushRenderList();
    drawDebugLines();
}

int32_t RcRenderer::isEnabled() const
{
    return m_initialised && RcDevice::instance()->isReady() ? 1 : 0;
}

void RcRenderer::setFrameRenderStates()
{
    using sys::RenderState;
    RcStateCache* cache = RcStateCache::instance();
    cache->setRenderState(RenderState::lighting, 0);
    cache->setRenderState(RenderState::normalizeNormals, 0);
    cache->setRenderState(RenderState::fogEnable, 0);
    cache->setRenderState(RenderState::fogVertexMode, static_cast<uint32_t>(sys::FogMode::linear));
    cache->setRenderState(RenderState::specularEnable, 0);
    cache->setRenderState(RenderState::clipping, 1);
    // A starting value; applyShaderStates sets the culling again for each shader it prepares.
    cache->setRenderState(RenderState::cullMode,
                          static_cast<uint32_t>(sys::Cull::counterClockwise));
    cache->setRenderState(RenderState::ditherEnable, 1);
    cache->setRenderState(RenderState::alphaTestEnable, 0);
    cache->setRenderState(RenderState::diffuseMaterialSource, 0);
    cache->setRenderState(RenderState::ambientMaterialSource, 0);
    cache->setRenderState(RenderState::specularMaterialSource, 0);
    cache->setRenderState(RenderState::emissiveMaterialSource, 0);
    if (!RcDevice::instance()->isHardwareVertexProcessing())
        return;
    cache->setRenderState(RenderState::fogTableMode, static_cast<uint32_t>(sys::FogMode::linear));
    // In the usual linear formula (end - d) / (end - start), start 1 and end 0 give back d itself,
    // so the incoming value acts as the fog factor: 1 is clear, 0 is full fog.
    cache->setRenderState(RenderState::fogStart, floatBits(1.0f));
    cache->setRenderState(RenderState::fogEnd, floatBits(0.0f));
}

void RcRenderer::setDefaultTextureStages()
{
    using sys::SamplerState;
    using sys::TextureStageState;
    RcStateCache* cache = RcStateCache::instance();
    const uint32_t wrap = static_cast<uint32_t>(sys::TextureAddress::wrap);
    const uint32_t linear = static_cast<uint32_t>(sys::TextureFilter::linear);
    const uint32_t disable = static_cast<uint32_t>(sys::TextureOp::disable);
    for (uint32_t stage = 0; stage < 2; ++stage)
    {
        // Stage 0 multiplies the texture by the current colour; stage 1 gets the same set-up but
        // stays switched off.
        const uint32_t colourOp =
            stage == 0 ? static_cast<uint32_t>(sys::TextureOp::modulate) : disable;
        cache->setTexture(stage, nullptr);
        cache->setTextureStageState(stage, TextureStageState::texCoordIndex, stage);
        cache->setTextureStageState(stage, TextureStageState::colorArg1, sys::kTaTexture);
        cache->setTextureStageState(stage, TextureStageState::colorArg2, sys::kTaCurrent);
        cache->setTextureStageState(stage, TextureStageState::colorOp, colourOp);
        cache->setTextureStageState(stage, TextureStageState::alphaArg1, sys::kTaTexture);
        cache->setTextureStageState(stage, TextureStageState::alphaArg2, sys::kTaDiffuse);
        // Alpha starts off; applyLayerStates turns it on at stage 0 for layers that blend or test
        // alpha.
        cache->setTextureStageState(stage, TextureStageState::alphaOp, disable);
        cache->setSamplerState(stage, SamplerState::addressU, wrap);
        cache->setSamplerState(stage, SamplerState::addressV, wrap);
        cache->setSamplerState(stage, SamplerState::borderColor, 0);
        cache->setSamplerState(stage, SamplerState::minFilter, linear);
        cache->setSamplerState(stage, SamplerState::magFilter, linear);
        cache->setSamplerState(stage, SamplerState::mipFilter, linear);
        cache->setTextureStageState(stage, TextureStageState::textureTransformFlags, 0);
    }
    cache->setTextureStageState(2, TextureStageState::colorOp, disable);
    cache->setTextureStageState(2, TextureStageState::alphaOp, disable);
}

void RcRenderer::setViewport(const RcViewport& viewport)
{
    // Kept as fractions, so currentViewport returns what was set and not the rounded pixels.
    m_currentViewport = viewport;
    RcDevice* device = RcDevice::instance();
    // On 1280 x 720, position (0.5, 0) and size (0.5, 1) become 640, 0, 640, 720.
    const sys::Viewport pixels = {
        toPixels(viewport.position.x, device->width()),
        toPixels(viewport.position.y, device->height()),
        toPixels(viewport.size.x, device->width()),
        toPixels(viewport.size.y, device->height()),
        viewport.depthRange.x,
        viewport.depthRange.y,
    };
    device->setViewport(pixels);
}

void RcRenderer::clearFrame()
{
    sys::GpuDevice* device = RcDevice::instance()->device();
    if (device)
        RcDeviceCalls::checkResult(device->clear(0, nullptr, sys::kClearTarget | sys::kClearZBuffer,
                                                 kFrameClearColour, 1.0f, 0),
                                   "frame clear");
}

// ---- Scratch buffer

RcVertex* RcRenderer::lockScratch(uint32_t count)
{
    // A null return leaves the buffer unlocked, so unlockScratch is called only after a pointer
    // came back, as prepareScratch does.
    if (count == 0)
        return nullptr;
    if (count > kMaxScratchVertices)
    {
        logOncePerFrame("RcRenderer: vertex work on more than 65536 vertices skipped");
        return nullptr;
    }
    // Grows to exactly the count asked for and does not shrink again: a request for 10000 rebuilds
    // the first 8192 at 10000, and a later 9000 then fits.
    if (count > m_scratchVertices && m_initialised)
    {
        // Rebuilt in the default pool at the new size, which a device reset keeps.
        m_scratchVertices = count;
        createScratchBuffer();
    }
    // Catches a rebuild that failed and a call before init, when no buffer exists.
    if (!m_scratchBuffer || count > m_scratchVertices)
        return nullptr;
    void* data = nullptr;
    // Discarding means the old contents are undefined, so the caller must write each vertex it is
    // going to draw.
    const int result = m_scratchBuffer->lock(0, count * static_cast<uint32_t>(sizeof(RcVertex)),
                                             &data, sys::kLockDiscard | sys::kLockNoSysLock);
    return result == sys::kGpuOk ? static_cast<RcVertex*>(data) : nullptr;
}

void RcRenderer::unlockScratch()
{
    if (m_scratchBuffer)
        m_scratchBuffer->unlock();
}

// ---- Accessors

uint32_t RcRenderer::screenWidth() const
{
    return static_cast<uint32_t>(RcDevice::instance()->width());
}

uint32_t RcRenderer::screenHeight() const
{
    return static_cast<uint32_t>(RcDevice::instance()->height());
}

bool RcRenderer::isFullScreen() const
{
    return RcDevice::instance()->isFullscreen() != 0;
}

int32_t RcRenderer::vSync() const
{
    return RcDevice::instance()->vSync();
}
