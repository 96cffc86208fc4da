/*
 * Checks the counter in real and virtual mode, and the pinning of a thread to one processor. The
 * mode is switched by static calls and not on an object, so the test that turns it on has to turn
 * it off again. Readings may not step back at a switch in either direction.
 */
#include "sys/os/HighResolutionClock.h"
#include "sys/os/Thread.h"

#include <thread>

#include <gtest/gtest.h>

#include <sched.h>

namespace
{

using sys::HighResolutionClock;

TEST(HighResolutionClock, RealCounterIsMonotonic)
{
    EXPECT_GT(HighResolutionClock::frequency(), 0);
    int64_t previous = HighResolutionClock::now();
    for (int i = 0; i < 1000; ++i)
    {
        const int64_t now = HighResolutionClock::now();
        // Equal readings are allowed, as two calls can fall within one tick.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(HighResolutionClock, VirtualCounterMovesOnlyWhenTold)
{
    HighResolutionClock::setVirtual(true);
    EXPECT_TRUE(HighResolutionClock::isVirtual());
    const int64_t start = HighResolutionClock::now();
    EXPECT_EQ(HighResolutionClock::now(), start);
    HighResolutionClock::advanceVirtual(250);
    HighResolutionClock::advanceVirtual(-100); // ignored
    EXPECT_EQ(HighResolutionClock::now(), start + 250);
    // Far ahead of the real counter: leaving virtual mode must not step back.
    const int64_t hour = 3600 * HighResolutionClock::frequency();
    // The frequency is in ticks per second, so 3600 times that is one hour.
    HighResolutionClock::advanceVirtual(hour);
    const int64_t last = HighResolutionClock::now();
    HighResolutionClock::setVirtual(false);
    EXPECT_FALSE(HighResolutionClock::isVirtual());
    // Far less than an hour of real time has passed, so the real counter alone would read below
    // "last"; the clock has to carry the lead over.
    EXPECT_GE(HighResolutionClock::now(), last);
    HighResolutionClock::advanceVirtual(hour); // no effect in real mode
    // Had the call counted, the reading would be at least last + hour.
    EXPECT_LT(HighResolutionClock::now(), last + hour);
    // Back into virtual mode: it starts from the current reading.
    HighResolutionClock::setVirtual(true);
    EXPECT_GE(HighResolutionClock::now(), last);
    HighResolutionClock::setVirtual(false);
}

TEST(HighResolutionClock, PinsTheThreadToOneProcessor)
{
    ASSERT_TRUE(HighResolutionClock::pinCurrentThreadToFirstProcessor());
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 stands for the calling thread, the one just pinned.
    ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_EQ(CPU_COUNT(&set), 1);
}

TEST(HighResolutionClock, ThreadsStartedByAPinnedThreadGetEveryProcessorBack)
{
    // A separate thread is pinned, so this test leaves the processors of the test runner's thread
    // alone.
    std::thread pinned(
        [&]
        {
            ASSERT_TRUE(HighResolutionClock::pinCurrentThreadToFirstProcessor());
            int workerCount = 0;
            sys::Thread worker;
            // On Linux a new thread inherits the processor set of its creator, so the worker would
            // count 1 if sys::Thread did not widen the set again.
            worker.start(
                [&]
                {
                    cpu_set_t set;
                    CPU_ZERO(&set);
                    sched_getaffinity(0, sizeof set, &set);
                    workerCount = CPU_COUNT(&set);
                });
            // The join has to come before workerCount is read, as it is a plain int written by the
            // worker.
            worker.join();
            EXPECT_EQ(workerCount, HighResolutionClock::processorCount());
        });
    pinned.join();
}

} // namespace
