/*
 * Serves one process-wide time reading in nanoseconds, taken either from the system's monotonic
 * clock plus an offset or from a stored counter that moves only when told to. The mode flag picks
 * the source on each reading, and the offset carries time over when the stored counter has run
 * ahead of the system. Separately, it narrows a thread to one processor and widens it again,
 * working from a processor set that is read once and then kept.
 */
#include "sys/os/HighResolutionClock.h"

#include "sys/os/SysLog.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <sched.h>

namespace sys
{
namespace
{

constexpr int64_t kTicksPerSecond = 1000000000;

// The clock's mode is process-wide, as the system counter it stands in for.
struct ClockState
{
    std::atomic<bool> virtualMode{false};
    std::atomic<int64_t> virtualTicks{0};
    // Added to the system counter so that leaving virtual mode never steps back.
    std::atomic<int64_t> realOffset{0};
};

ClockState& state()
{
    static ClockState clock;
    return clock;
}

int64_t systemTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec;
}

int64_t realTicks()
{
    return systemTicks() + state().realOffset.load();
}

} // namespace

int64_t HighResolutionClock::frequency()
{
    return kTicksPerSecond;
}

int64_t HighResolutionClock::now()
{
    ClockState& clock = state();
    return clock.virtualMode.load() ? clock.virtualTicks.load() : realTicks();
}

void HighResolutionClock::setVirtual(bool on)
{
    ClockState& clock = state();
    if (on == clock.virtualMode.load())
        return;
    if (on)
    {
        // The counter is filled before the flag is raised, so a thread that sees virtual mode
        // never reads a stale count.
        clock.virtualTicks.store(realTicks());
        clock.virtualMode.store(true);
        return;
    }
    // Entered at 5000 and advanced to 9000 while the system clock reads 6000, this gives 3000, and
    // real readings go on from 9000. If the system has reached 12000 instead, the result is
    // negative, the offset stays as it is and the reading jumps forward. The offset must be stored
    // before the flag drops.
    const int64_t behind = clock.virtualTicks.load() - systemTicks();
    if (behind > clock.realOffset.load())
        clock.realOffset.store(behind);
    clock.virtualMode.store(false);
}

bool HighResolutionClock::isVirtual()
{
    return state().virtualMode.load();
}

void HighResolutionClock::advanceVirtual(int64_t ticks)
{
    if (ticks > 0 && state().virtualMode.load())
        state().virtualTicks.fetch_add(ticks);
}

namespace
{

// The processors the process could use before any thread was pinned; threads started by a
// pinned thread get this set back.
struct ProcessProcessors
{
    cpu_set_t set;
    bool known = false;
};

ProcessProcessors& processProcessors()
{
    // Read on the first call only. Pinning calls this before it narrows the thread, so the set
    // kept here is not the narrowed one.
    static ProcessProcessors processors = []
    {
        ProcessProcessors p;
        CPU_ZERO(&p.set);
        p.known = sched_getaffinity(0, sizeof p.set, &p.set) == 0;
        return p;
    }();
    return processors;
}

} // namespace

bool HighResolutionClock::pinCurrentThreadToFirstProcessor()
{
    const ProcessProcessors& process = processProcessors();
    if (!process.known)
    {
        logLine("HighResolutionClock: cannot read the thread's processors (%s)",
                std::strerror(errno));
        return false;
    }
    cpu_set_t allowed = process.set;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    {
        if (!CPU_ISSET(cpu, &allowed))
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        // The pthread call returns its error code instead of setting errno, hence the local
        // variable in the log line.
        const int error = pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        if (error != 0)
        {
            logLine("HighResolutionClock: cannot pin the thread to processor %d (%s)", cpu,
                    std::strerror(error));
            return false;
        }
        return true;
    }
    return false;
}

bool HighResolutionClock::unpinCurrentThread()
{
    const ProcessProcessors& process = processProcessors();
    if (!process.known)
        return false;
    return pthread_setaffinity_np(pthread_self(), sizeof process.set, &process.set) == 0;
}

int HighResolutionClock::processorCount()
{
    const ProcessProcessors& process = processProcessors();
    const int count = process.known ? CPU_COUNT(&process.set) : 1;
    return count > 0 ? count : 1;
}

} // namespace sys
