#include "sys/os/Event.h"

#include <algorithm>
#include <chrono>

namespace sys
{

// One blocked call of waitForAny; set() on any of its events raises `woken`.
struct Event::Waiter
{
    std::mutex mutex;
    std::condition_variable wake;
    bool woken = false;
};

Event::~Event() = default;

void Event::set()
{
    std::lock_guard lock(m_mutex);
    m_signalled = true;
    // Lock order everywhere: the event, then a waiter.
    for (Waiter* waiter : m_waiters)
    {
        std::lock_guard waiterLock(waiter->mutex);
        waiter->woken = true;
        waiter->wake.notify_one();
    }
}

void Event::reset()
{
    std::lock_guard lock(m_mutex);
    m_signalled = false;
}

bool Event::wait(int timeoutMs)
{
    Event* self = this;
    return waitForAny(std::span<Event* const>(&self, 1), timeoutMs) == 0;
}

bool Event::take()
{
    std::lock_guard lock(m_mutex);
    const bool signalled = m_signalled;
    m_signalled = false;
    return signalled;
}

bool Event::takeOrRegister(Waiter& waiter)
{
    std::lock_guard lock(m_mutex);
    if (m_signalled)
    {
        m_signalled = false;
        return true;
    }
    m_waiters.push_back(&waiter);
    return false;
}

void Event::unregister(Waiter& waiter)
{
    std::lock_guard lock(m_mutex);
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), &waiter), m_waiters.end());
}

int Event::waitForAny(std::span<Event* const> events, int timeoutMs)
{
    if (events.empty() || std::find(events.begin(), events.end(), nullptr) != events.end())
        return badArguments;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    Waiter waiter;
    int taken = timedOut;
    size_t registered = 0;
    // Registering under each event's lock means no set() can slip between the check and
    // the registration unnoticed.
    for (; registered < events.size() && taken == timedOut; ++registered)
    {
        if (events[registered]->takeOrRegister(waiter))
            taken = static_cast<int>(registered);
    }
    while (taken == timedOut)
    {
        {
            std::unique_lock lock(waiter.mutex);
            if (timeoutMs == infinite)
                waiter.wake.wait(lock, [&] { return waiter.woken; });
            else if (!waiter.wake.wait_until(lock, deadline, [&] { return waiter.woken; }))
                break;
            waiter.woken = false;
        }
        // Another waiter may have taken the signal first: then wait again.
        for (size_t i = 0; i < events.size() && taken == timedOut; ++i)
        {
            if (events[i]->take())
                taken = static_cast<int>(i);
        }
    }
    for (size_t i = 0; i < registered; ++i)
        events[i]->unregister(waiter); // a no-op for an event taken while registering
    return taken;
}

} // namespace sys
