/*
 * Queues the events that devices post and passes them on to one listener per frame. update() first
 * has the application poll its devices, which post through postInputEvent, and then delivers the
 * whole queue, so an event reaches the listener in the frame that found it. Device calls are
 * forwarded to the application, with a fixed result when there is none.
 */
#include "platform/OsInputManager.h"

#include "base/BcInputListener.h"
#include "base/BcLog.h"
#include "platform/OsApplicationBase.h"
#include "platform/OsCore.h"

namespace
{

OsApplicationBase* application()
{
    return OsCore::instance()->application();
}

} // namespace

int32_t OsInputManager::initialise()
{
    OsApplicationBase* app = application();
    return app ? app->initDevices() : 0;
}

void OsInputManager::shutdown()
{
    if (OsApplicationBase* app = application())
        app->shutdownDevices();
}

void OsInputManager::update()
{
    if (OsApplicationBase* app = application())
        app->updateDevices();
    if (!m_listener)
        return;
    deliverQueue();
}

void OsInputManager::deliverQueue()
{
    // A listener may post or switch listeners while it handles events: take this frame's
    // events out first, so that what it posts waits for the next frame.
    std::deque<BcInputEvent> events;
    events.swap(m_queue);
    // The whole batch, endInput included, goes to the listener that was current at the start, even
    // if it switches listeners midway; it must therefore stay alive until endInput returns.
    BcInputListener* listener = m_listener;
    listener->beginInput();
    for (const BcInputEvent& event : events)
        listener->handleEvent(event);
    listener->endInput();
}

void OsInputManager::setListener(BcInputListener* listener)
{
    if (listener == m_listener)
        return;
    if (m_listener)
        m_listener->onDeactivate();
    // Set between the two calls, so listener() still gives the old one during onDeactivate and
    // already gives the new one during onActivate.
    m_listener = listener;
    if (m_listener)
        m_listener->onActivate();
}

void OsInputManager::postEvent(const BcInputEvent& event)
{
    // Tested when posting: disabling a device does not remove its events already queued.
    if (!isDeviceEnabled(event.device()))
        return;
    // At 1024 events the oldest makes room for the new one, so the size stays at 1024. Only the
    // first drop is logged, which keeps a long wait from flooding the log.
    if (m_queue.size() >= kQueueCapacity)
    {
        if (m_dropped == 0)
            logMessage("OsInputManager: no listener takes input; dropping the oldest events");
        m_queue.pop_front();
        ++m_dropped;
    }
    m_queue.push_back(event);
}

int32_t OsInputManager::buttonCode(int32_t device, const BcString& name)
{
    OsApplicationBase* app = application();
    return app ? app->buttonCode(device, name) : -1;
}

int32_t OsInputManager::isControllerPresent(int32_t number)
{
    OsApplicationBase* app = application();
    return app ? app->isControllerPresent(number) : 0;
}

void OsInputManager::enableController(int32_t number)
{
    if (OsApplicationBase* app = application())
        app->enableController(number);
}

void OsInputManager::setMouseDelta(int32_t x, int32_t y)
{
    m_mouseDeltaX = x;
    m_mouseDeltaY = y;
}

void OsInputManager::setDeviceEnabled(int32_t device, int32_t enabled)
{
    if (device >= 0 && device < kDeviceCount)
        m_deviceEnabled[device] = enabled != 0 ? 1 : 0;
}

int32_t OsInputManager::isDeviceEnabled(int32_t device) const
{
    return device >= 0 && device < kDeviceCount ? m_deviceEnabled[device] : 0;
}

void postInputEvent(const BcInputEvent& event)
{
    OsInputManager::instance()->postEvent(event);
}
