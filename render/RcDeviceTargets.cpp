/*
 * Creates, releases and switches the render-target records. Creation first fetches the back buffer
 * and default depth stencil, whose formats the records copy. A switch takes a reference to the
 * texture's top surface, keeps it in the record and notes the index in m_currentTarget, so that
 * the matching end call knows which surface to give back. After setRenderTarget(),
 * endRenderTarget() restores the depth stencil and restoreRenderTarget() the colour target;
 * setColourTarget() needs only the latter.
 */
#include "render/RcDevice.h"

#include "base/BcLog.h"
#include "sys/gpu/GpuDevice.h"

namespace
{

constexpr int32_t kShadowMapSize = 256;
constexpr int32_t kFirstShadowMap = 1;
constexpr int32_t kLastShadowMap = 8;
constexpr int32_t kFirstFlareTarget = 9;

} // namespace

void RcDevice::createRenderTargets()
{
    // This overwrites the pointers without releasing them, so releaseRenderTargets() must have run
    // before a second creation.
    for (RcRenderTarget& record : m_renderTargets)
        record = RcRenderTarget();
    if (m_device->getRenderTarget(0, &m_backBuffer) != sys::kGpuOk)
        logMessage("Failed to get render target.\r\n");
    if (m_device->getDepthStencilSurface(&m_depthStencil) != sys::kGpuOk)
        logMessage("Failed to get depth stencil.\r\n");

    // Record 0 is as large as the back buffer and has no depth stencil, so only setColourTarget()
    // accepts it.
    createTargetRecord(0, 0, false, "Failed to create render target %d %d.\r\n");
    for (int32_t i = kFirstShadowMap; i <= kLastShadowMap; ++i)
        createTargetRecord(i, kShadowMapSize, true, "Failed to create render target %d %d.\r\n");
    // Records 9 to 12 get sides of 8, 4, 2 and 1. One more record would halve 1 to 0, which
    // createTargetRecord() takes to mean the back buffer's size.
    int32_t side = 8;
    for (int32_t i = kFirstFlareTarget; i < kRenderTargetCount; ++i, side /= 2)
        createTargetRecord(i, side, false,
                           "Failed to create RenderTarget color texture %d %d.\r\n");
}

// size 0 makes the record the size of the back buffer.
void RcDevice::createTargetRecord(int32_t index, int32_t size, bool withDepth, const char* failure)
{
    RcRenderTarget& record = m_renderTargets[index];
    record.width = size > 0 ? size : m_width;
    record.height = size > 0 ? size : m_height;
    // The fallback format covers a back buffer that could not be fetched.
    const sys::Format colourFormat = m_backBuffer ? m_backBuffer->format() : sys::Format::x8r8g8b8;
    const uint32_t w = static_cast<uint32_t>(record.width);
    const uint32_t h = static_cast<uint32_t>(record.height);
    if (m_device->createTexture(w, h, 1, sys::kUsageRenderTarget, colourFormat,
                                sys::Pool::defaultPool, &record.texture) != sys::kGpuOk)
    {
        // The record keeps its size but has no texture; the switching functions test for that and
        // leave such a record alone.
        record.texture = nullptr;
        logMessage(failure, record.width, record.height);
    }
    if (!withDepth)
        return;
    const sys::Format depthFormat = m_depthStencil ? m_depthStencil->format() : sys::Format::d24s8;
    if (m_device->createDepthStencilSurface(w, h, depthFormat, 0, 0, 1, &record.depth) !=
        sys::kGpuOk)
    {
        record.depth = nullptr;
        logMessage("Failed to create depth stencil %d %d.\r\n", record.width, record.height);
    }
}

// Default-pool objects and references to the device's own surfaces block a reset while they are
// held, so reset() calls this first.
void RcDevice::releaseRenderTargets()
{
    for (RcRenderTarget& record : m_renderTargets)
    {
        sys::releaseAndClear(record.surface);
        sys::releaseAndClear(record.texture);
        sys::releaseAndClear(record.depth);
    }
    sys::releaseAndClear(m_backBuffer);
    sys::releaseAndClear(m_depthStencil);
}

RcRenderTarget RcDevice::renderTarget(int32_t index) const
{
    return index >= 0 && index < kRenderTargetCount ? m_renderTargets[index] : RcRenderTarget();
}

sys::GpuTexture* RcDevice::renderTargetTexture(int32_t index) const
{
    return index >= 0 && index < kRenderTargetCount ? m_renderTargets[index].texture : nullptr;
}

// A surface taken for an earlier target that was never ended is given back first: a held
// reference would keep its texture alive and make every later reset fail.
void RcDevice::releaseCurrentSurface()
{
    for (RcRenderTarget& record : m_renderTargets)
        sys::releaseAndClear(record.surface);
}

void RcDevice::setRenderTarget(int32_t index)
{
    if (!m_device || index < 0 || index >= kRenderTargetCount)
        return;
    RcRenderTarget& record = m_renderTargets[index];
    // Returns before anything is released or changed, so the previous target stays current.
    if (!record.texture || !record.depth)
        return;
    // Must come before getSurfaceLevel(): when the same record is chosen twice, the new pointer
    // would otherwise overwrite a reference still held.
    releaseCurrentSurface();
    if (record.texture->getSurfaceLevel(0, &record.surface) != sys::kGpuOk)
    {
        record.surface = nullptr;
        logMessage("Failed to get surface.\r\n");
    }
    if (m_device->setRenderTarget(0, record.surface) != sys::kGpuOk)
        logMessage("Failed to set the render target.\r\n");
    const int result = m_device->setDepthStencilSurface(record.depth);
    if (result != sys::kGpuOk)
        logMessage("D3D_ERROR [%d]\n", result);
    // Set even if a device call above failed, so that the end call releases the surface from the
    // right record.
    m_currentTarget = index;
}

void RcDevice::endRenderTarget()
{
    if (!m_device)
        return;
    // restoreRenderTarget() releases this same field; whichever runs second finds it already
    // cleared.
    sys::releaseAndClear(m_renderTargets[m_currentTarget].surface);
    if (m_device->setDepthStencilSurface(m_depthStencil) != sys::kGpuOk)
        logMessage("Set the depth stencil.\r\n");
}

void RcDevice::setColourTarget(int32_t index)
{
    if (!m_device || index < 0 || index >= kRenderTargetCount)
        return;
    RcRenderTarget& record = m_renderTargets[index];
    if (!record.texture)
        return;
    releaseCurrentSurface();
    if (record.texture->getSurfaceLevel(0, &record.surface) != sys::kGpuOk)
        record.surface = nullptr;
    if (m_device->setRenderTarget(0, record.surface) != sys::kGpuOk)
        logMessage("Failed to get render target.\r\n");
    m_currentTarget = index;
}

void RcDevice::restoreRenderTarget()
{
    if (!m_device)
        return;
    sys::releaseAndClear(m_renderTargets[m_currentTarget].surface);
    if (m_device->setRenderTarget(0, m_backBuffer) != sys::kGpuOk)
        logMessage("Failed to get render target.\r\n");
}
