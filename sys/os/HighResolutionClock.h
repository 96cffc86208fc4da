#pragma once

#include <cstdint>

namespace sys
{

// The process's monotonic high-resolution counter, in ticks of `frequency()` per second,
// and the pinning of a thread to one processor.
//
// In virtual mode the counter stands still until `advanceVirtual` moves it, so that a
// headless run can step time by a fixed amount per frame and repeat exactly. Readings never
// go backwards, across mode switches included. All calls may come from any thread.
class HighResolutionClock
{
public:
    // Ticks per second (constant for the run).
    static int64_t frequency();
    // The current counter reading.
    static int64_t now();

    // Switches virtual mode on (the counter holds its current reading) or off (it runs on
    // from the last virtual reading).
    static void setVirtual(bool on);
    static bool isVirtual();
    // Moves the virtual counter on by `ticks` (negative values are ignored); no effect in
    // real mode.
    static void advanceVirtual(int64_t ticks);

    // Pins the calling thread to the first processor it may run on. False (and a log line)
    // where the system refuses; the counter is monotonic on every processor either way.
    // Threads that the pinned thread starts inherit the pinning unless they unpin.
    static bool pinCurrentThreadToFirstProcessor();
    // Lets the calling thread run on every processor the process had before any pinning.
    // Worker threads call it first (sys::Thread does), so that pinning the main thread does
    // not squeeze the whole process onto one processor.
    static bool unpinCurrentThread();
    // How many processors the process may use, pinning aside (at least 1): the size of a
    // worker pool.
    static int processorCount();
};

} // namespace sys
