#pragma once

#include "base/BcSingletonObject.h"
#include "platform/BcInputEvent.h"

#include <cstddef>
#include <cstdint>
#include <deque>

class BcInputListener;
class BcString;

// The pump between the input devices and the current listener (the action map, or the
// developer console while it is open). Each frame the devices post their events here and
// update() hands them to the listener in posting order. Main thread only.
class OsInputManager : public BcSingletonObject<OsInputManager>
{
    BC_DECLARE_CLASS(OsInputManager, BcSingletonObject<OsInputManager>)

public:
    static constexpr int32_t kDeviceCount = 10;
    // Events kept while no listener takes them; beyond this the oldest are dropped.
    static constexpr std::size_t kQueueCapacity = 1024;

    // Initialises the application's devices; their result.
    int32_t initialise();
    void shutdown();
    // Polls the devices and delivers the queued events to the listener. Without a listener
    // the events wait for the next frame.
    void update();
    // Makes `listener` (not owned) current: onDeactivate on the old one, onActivate on it.
    void setListener(BcInputListener* listener);
    BcInputListener* listener() const { return m_listener; }
    // Queues a copy when the event's device is enabled.
    void postEvent(const BcInputEvent& event);
    // The device's code for a button name (the application lower-cases the name).
    int32_t buttonCode(int32_t device, const BcString& name);
    int32_t isControllerPresent(int32_t number);
    void enableController(int32_t number);

    // The mouse movement of the last poll, in pixels.
    void setMouseDelta(int32_t x, int32_t y);
    int32_t mouseDeltaX() const { return m_mouseDeltaX; }
    int32_t mouseDeltaY() const { return m_mouseDeltaY; }

    // Whether events of device 0 to 9 are queued; all are, at first. Game states hold the
    // pad (device 2) back while they do not want it.
    void setDeviceEnabled(int32_t device, int32_t enabled);
    int32_t isDeviceEnabled(int32_t device) const;

    std::size_t queuedEventCount() const { return m_queue.size(); }
    // Events dropped so far because the queue was full.
    std::size_t droppedEventCount() const { return m_dropped; }

private:
    void deliverQueue();

    BcInputListener* m_listener = nullptr;
    std::deque<BcInputEvent> m_queue;
    int32_t m_mouseDeltaX = 0;
    int32_t m_mouseDeltaY = 0;
    int32_t m_deviceEnabled[kDeviceCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::size_t m_dropped = 0;
};

// How every device posts an event: hands it to the input manager.
void postInputEvent(const BcInputEvent& event);
