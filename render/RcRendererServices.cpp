// Services of the renderer around the frame: frame rate, screen capture, texture report.
#include "base/BcConsole.h"
#include "base/BcImage.h"
#include "base/BcString.h"
#include "base/BcTimer.h"
#include "render/RcDevice.h"
#include "render/RcDeviceCalls.h"
#include "render/RcRenderer.h"
#include "render/RcTextureManager.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuSurface.h"

#include <cmath>

void RcRenderer::updateFrameRate()
{
    if (m_showFrameRate)
        sampleFrameRate(BcTimer::instance()->seconds());
}

void RcRenderer::sampleFrameRate(double now)
{
    // The ring slot moves on only when a sample is stored; 0.02 seconds since the last call stores
    // 50.
    const double elapsed = now - m_frameRateLastTime;
    // No time passed gives no rate to sample.
    if (elapsed > 0.0)
    {
        m_frameRateSamples[m_frameRateNext] = static_cast<float>(1.0 / elapsed);
        m_frameRateNext = (m_frameRateNext + 1) % 16;
    }
    BcConsole::printAt(static_cast<int32_t>(screenWidth()) - 48, 8, "|4294967295 %d",
                       static_cast<int>(std::lround(averageFrameRate())));
    m_frameRateLastTime = now;
}

float RcRenderer::averageFrameRate() const
{
    float sum = 0.0f;
    for (float sample : m_frameRateSamples)
        sum += sample;
    // The divisor is the ring's full size, so one new sample shifts the result by a sixteenth of
    // its difference from the one it replaces.
    return sum / 16.0f;
}

// Swaps bytes 0 and 2 of each four-byte pixel. Source rows start pitch bytes apart, while the
// destination is packed and needs width * height * 4 bytes: at width 3 and pitch 16, row 1 is read
// from byte 16 but written at byte 12.
void RcRenderer::copyCapturedPixels(const uint8_t* source, int32_t pitch, uint32_t width,
                                    uint32_t height, uint8_t* destination)
{
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* row = source + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (uint32_t x = 0; x < width; ++x, destination += 4)
        {
            destination[0] = row[x * 4 + 2];
            destination[1] = row[x * 4 + 1];
            destination[2] = row[x * 4 + 0];
            destination[3] = row[x * 4 + 3];
        }
    }
}

void RcRenderer::captureRenderTarget(const BcString& fileName)
{
    sys::GpuDevice* device = RcDevice::instance()->device();
    if (!device || !isEnabled())
        return;
    // The target is released on each path once it has been obtained. A failure at any step ends
    // without a file or a message.
    sys::GpuSurface* target = nullptr;
    if (device->getRenderTarget(0, &target) != sys::kGpuOk || !target)
        return;
    const sys::SurfaceDesc desc = target->desc();
    sys::GpuSurface* copy = nullptr;
    if (device->createOffscreenPlainSurface(desc.width, desc.height, desc.format,
                                            sys::Pool::systemMemory, &copy) != sys::kGpuOk ||
        !copy)
    {
        target->release();
        return;
    }
    BcImage image;
    bool captured = false;
    sys::LockedRect locked{};
    if (device->getRenderTargetData(target, copy) == sys::kGpuOk &&
        copy->lockRect(&locked, nullptr, sys::kLockReadOnly) == sys::kGpuOk)
    {
        // Four bytes a pixel must fit in a row: width 640 needs a pitch of at least 2560, so a
        // pitch of 1280 is refused before any pixel is read.
        if (locked.pitch >= static_cast<int32_t>(desc.width * 4) &&
            image.create(desc.width, desc.height, true, BcImage::kRgba32))
        {
            copyCapturedPixels(static_cast<const uint8_t*>(locked.bits), locked.pitch, desc.width,
                               desc.height, image.levelData(0));
            captured = true;
        }
        // Reached whether or not the image could be created, so a successful lock is paired with
        // its unlock before the surface is released.
        copy->unlockRect();
    }
    copy->release();
    target->release();
    if (captured)
        image.writeBmp(fileName);
}

int RcRenderer::reportTextures()
{
    return RcTextureManager::instance()->report();
}
