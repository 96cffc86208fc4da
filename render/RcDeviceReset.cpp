#include "render/RcDevice.h"

#include "base/BcLog.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/window/Window.h"

#include <chrono>
#include <thread>

namespace
{

void waitBeforeRetry()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

} // namespace

int32_t RcDevice::present()
{
    if (!m_system || !m_device)
        return 0;
    if (!m_ready)
        return m_resetPending ? reset() : 0;
    m_device->endScene();
    // A window the system took away shows nothing more: the game is closing by then, and
    // presenting to it would only meet the window system's errors.
    if (m_window && m_window->isLost())
        return 0;
    const int result = m_device->present();
    if (result == sys::kGpuDeviceLost)
        return reset();
    return result;
}

int32_t RcDevice::toggleFullscreen()
{
    if (!m_device)
        return 0;
    m_fullscreen = m_fullscreen ? 0 : 1;
    return reset();
}

int32_t RcDevice::reset()
{
    if (!m_device)
        return 0;
    m_ready = 0;
    releaseRenderTargets();
    releaseEffects();
    runHook(m_preResetHook);
    fillPresentParameters();
    logMessage("Reseting graphics device.\r\n");
    if (!resetDevice())
    {
        m_resetPending = true;
        logMessage("RcDevice: the graphics device refuses to reset; trying again next frame");
        return 0;
    }
    m_resetPending = false;
    applyWindowStyle();
    finishDeviceCreation();
    createRenderTargets();
    createEffects();
    return 1;
}

// Waiting out a lost device is unbounded, as the player may stay away from the game for
// long; a refusal for any other reason is retried a few times only, so that the program
// does not hang on an object that will never be released.
bool RcDevice::resetDevice()
{
    for (int32_t refusals = 0; refusals < kResetAttempts;)
    {
        waitBeforeRetry();
        waitUntilResettable();
        const int result = m_device->reset(m_presentParameters);
        if (result == sys::kGpuOk)
            return true;
        logMessage("D3D_ERROR [%d]\n", result);
        if (result != sys::kGpuDeviceLost)
            ++refusals;
    }
    return false;
}

// A device that is not lost (a switch to or from full screen) can be reset at once.
void RcDevice::waitUntilResettable()
{
    while (m_device->testCooperativeLevel() == sys::kGpuDeviceLost)
        waitBeforeRetry();
}
