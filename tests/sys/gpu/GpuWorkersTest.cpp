#include "sys/gpu/GpuWorkers.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/sys/gpu/GpuTestDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace
{

using gputest::TestDevice;

TEST(GpuWorkers, TheDefaultPoolFollowsTheProcessorsUnlessTheEnvironmentSaysOtherwise)
{
    const int processors = sys::HighResolutionClock::processorCount();
    const uint32_t byProcessors = static_cast<uint32_t>(std::clamp(processors - 1, 0, 7));
    struct Case
    {
        const char* value;
        uint32_t expected;
    };
    const Case cases[] = {
        {nullptr, byProcessors}, {"0", 0},       {"3", 3},           {"63", 63},
        {"64", byProcessors},    {"-1", byProcessors}, {"2x", byProcessors}, {"", byProcessors},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment environment;
        environment.set("ZEZOV_GPU_WORKERS", c.value);
        EXPECT_EQ(sys::GpuWorkers::defaultThreadCount(), c.expected) << (c.value ? c.value : "unset");
    }
}

// Many short jobs one after the other, started and waited for in turn: every task runs exactly
// once, and a job never starts before the last one's tasks have all finished.
TEST(GpuWorkers, EveryTaskOfEveryJobRunsOnce)
{
    for (uint32_t threads : {0u, 3u})
    {
        sys::GpuWorkers workers;
        workers.setThreadCount(threads);
        struct Job
        {
            std::unique_ptr<std::atomic<int>[]> runs;
            std::atomic<int>* previousUnfinished;
            std::atomic<int> unfinished;
        };
        Job jobs[2];
        for (Job& j : jobs)
            j.runs = std::make_unique<std::atomic<int>[]>(64);
        bool ok = true;
        for (int n = 0; n < 400; ++n)
        {
            Job& job = jobs[n & 1];
            const uint32_t count = static_cast<uint32_t>(n % 37);
            for (uint32_t i = 0; i < 64; ++i)
                job.runs[i] = 0;
            job.unfinished = static_cast<int>(count);
            job.previousUnfinished = &jobs[(n + 1) & 1].unfinished;
            workers.start(
                count,
                [](void* context, uint32_t task)
                {
                    Job& j = *static_cast<Job*>(context);
                    if (j.previousUnfinished->load() != 0)
                        j.runs[task] += 1000; // the previous job was still running
                    ++j.runs[task];
                    --j.unfinished;
                },
                &job);
            workers.wait();
            for (uint32_t i = 0; i < 64; ++i)
                ok = ok && job.runs[i] == (i < count ? 1 : 0);
            ok = ok && job.unfinished == 0;
        }
        EXPECT_TRUE(ok) << threads << " threads";
    }
}

// Each thread running tasks names itself the same way throughout: the caller (and any thread
// outside the pool) 0, the pool's threads 1 to threadCount, no two threads alike.
TEST(GpuWorkers, EachThreadKnowsWhichParticipantItIs)
{
    for (uint32_t threads : {0u, 1u, 3u})
    {
        sys::GpuWorkers workers;
        workers.setThreadCount(threads);
        struct Job
        {
            sys::GpuWorkers* workers;
            std::thread::id ids[256];
            uint32_t participants[256];
        } job;
        job.workers = &workers;
        for (int n = 0; n < 20; ++n)
        {
            workers.run(
                256,
                [](void* context, uint32_t task)
                {
                    Job& j = *static_cast<Job*>(context);
                    j.ids[task] = std::this_thread::get_id();
                    j.participants[task] = j.workers->participant();
                    // Long enough for the other threads to wake and take some tasks.
                    volatile uint32_t spin = 0;
                    for (int i = 0; i < 2000; ++i)
                        spin = spin + 1;
                },
                &job);
            const std::thread::id caller = std::this_thread::get_id();
            for (uint32_t task = 0; task < 256; ++task)
            {
                ASSERT_LE(job.participants[task], threads) << threads << " threads";
                ASSERT_EQ(job.participants[task] == 0, job.ids[task] == caller) << threads;
                for (uint32_t other = 0; other < task; ++other)
                    ASSERT_EQ(job.ids[other] == job.ids[task],
                              job.participants[other] == job.participants[task]);
            }
        }
        uint32_t outside = 99;
        std::thread([&] { outside = workers.participant(); }).join();
        EXPECT_EQ(outside, 0u);
    }
}

// Threads told to stop just as they start, or between jobs, always see it: a pool stopped at
// any moment never leaves its owner waiting for a sleeping thread. A watchdog ends the run
// with a message rather than letting a lost wake-up hang the test program.
TEST(GpuWorkers, StoppingAtAnyMomentNeverHangs)
{
    std::atomic<bool> done{false};
    std::thread watchdog(
        [&done]
        {
            for (int i = 0; i < 1200 && !done.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!done.load())
            {
                std::fprintf(stderr, "GpuWorkers: a stop waited for a sleeping thread\n");
                std::abort();
            }
        });
    sys::GpuWorkers workers;
    std::atomic<int> ran{0};
    for (int n = 0; n < 1000; ++n)
    {
        workers.setThreadCount(3);
        if (n & 1)
            workers.run(
                4, [](void* context, uint32_t) { ++*static_cast<std::atomic<int>*>(context); },
                &ran);
        workers.setThreadCount(0);
    }
    done = true;
    watchdog.join();
    EXPECT_EQ(ran.load(), 500 * 4);
}

// The device counts the pixels it writes: those that pass the depth test, whatever the number
// of workers.
TEST(GpuWorkers, TheDeviceCountsTheFragmentsItWrites)
{
    for (uint32_t workers : {0u, 3u})
    {
        TestDevice d(200, 130);
        d->setWorkerCount(workers);
        d.diffuseOnly();
        const uint64_t start = d->fragmentsWritten();
        d.quad(-10, -10, 250, 150, 0xFF102030u, 0.5f);
        EXPECT_EQ(d->fragmentsWritten() - start, 200u * 130u);
        // Nearer: passes everywhere; farther: fails everywhere; half the screen nearer again.
        d.quad(-10, -10, 250, 150, 0xFF405060u, 0.4f);
        d.quad(-10, -10, 250, 150, 0xFF708090u, 0.6f);
        d.quad(0, 0, 100, 130, 0xFFA0B0C0u, 0.3f);
        EXPECT_EQ(d->fragmentsWritten() - start, 2u * 200u * 130u + 100u * 130u) << workers;
    }
}

} // namespace
