#pragma once

#include <condition_variable>
#include <mutex>
#include <span>
#include <vector>

namespace sys
{

// An auto-reset event: set() leaves it signalled until one wait takes the signal, which
// clears it again. Every operation may be called from any thread; the sound mixer sets
// a stream's events while the stream's thread waits on them.
class Event
{
public:
    static constexpr int infinite = -1; // a timeout that never expires
    static constexpr int timedOut = -1; // waitForAny: no event was signalled in time
    static constexpr int badArguments = -2;

    Event() = default;
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Signals the event and wakes one waiter.
    void set();
    // Clears a signal nobody has taken.
    void reset();
    // Waits up to `timeoutMs` milliseconds (infinite: no limit) for the signal and takes
    // it; false on timeout.
    bool wait(int timeoutMs = infinite);

    // Waits until any of the events is signalled and takes that signal only. Returns the
    // index of the event taken (the lowest among those already signalled), timedOut when
    // `timeoutMs` passed, or badArguments for an empty list or a null event.
    static int waitForAny(std::span<Event* const> events, int timeoutMs = infinite);

private:
    struct Waiter;

    // Takes the signal when set; otherwise registers `waiter` to be woken by set().
    bool takeOrRegister(Waiter& waiter);
    bool take();
    void unregister(Waiter& waiter);

    std::mutex m_mutex;
    bool m_signalled = false;
    std::vector<Waiter*> m_waiters; // threads blocked in waitForAny on this event
};

} // namespace sys
