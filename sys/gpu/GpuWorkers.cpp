#include "sys/gpu/GpuWorkers.h"

#include "sys/os/HighResolutionClock.h"
#include "sys/os/SysLog.h"

#include <chrono>
#include <cstdlib>

namespace sys
{

constexpr uint32_t kMaxThreads = 63;
constexpr uint32_t kMaxDefaultThreads = 7;
// Jobs in a row in which the threads did not help before the caller runs jobs alone, and how
// many it runs alone before it shares them again.
constexpr uint32_t kHelplessJobs = 8;
constexpr uint32_t kAloneJobs = 64;

uint32_t GpuWorkers::defaultThreadCount()
{
    if (const char* text = std::getenv("ZEZOV_GPU_WORKERS"))
    {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (*text >= '0' && *text <= '9' && end && *end == '\0' && value >= 0 &&
            value <= static_cast<long>(kMaxThreads))
            return static_cast<uint32_t>(value);
        logLine("gpu: ZEZOV_GPU_WORKERS=\"%s\" is not a number from 0 to %u, ignored", text,
                kMaxThreads);
    }
    const int processors = HighResolutionClock::processorCount();
    const uint32_t others = processors > 1 ? static_cast<uint32_t>(processors - 1) : 0;
    return others < kMaxDefaultThreads ? others : kMaxDefaultThreads;
}

GpuWorkers::~GpuWorkers()
{
    stop();
}

void GpuWorkers::setThreadCount(uint32_t count)
{
    stop();
    count = count > kMaxThreads ? kMaxThreads : count;
    m_stopping.store(false);
    m_claim.store(0);
    for (uint32_t i = 0; i < count; ++i)
        m_threads.emplace_back(&GpuWorkers::work, this);
}

void GpuWorkers::stop()
{
    wait();
    m_stopping.store(true);
    // A word no job has, so that sleeping threads see a change.
    m_claim.store(~0ull);
    m_signal.fetch_add(1, std::memory_order_release);
    m_signal.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

uint32_t GpuWorkers::runTasks()
{
    uint32_t ran = 0;
    for (;;)
    {
        const uint64_t word = m_claim.fetch_add(1, std::memory_order_acq_rel);
        const uint32_t index = static_cast<uint32_t>(word), count = static_cast<uint32_t>(word >> 32);
        if (index >= count)
            return ran;
        ++ran;
        m_task(m_context, index);
        if (m_finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
            m_finished.notify_all();
    }
}

void GpuWorkers::run(uint32_t taskCount, Task task, void* context)
{
    start(taskCount, task, context);
    wait();
}

void GpuWorkers::start(uint32_t taskCount, Task task, void* context)
{
    wait();
    m_started = true;
    m_task = task;
    m_context = context;
    m_taskCount = taskCount;
    // One task, or threads that have lately not helped: the caller runs the job alone.
    m_alone = m_threads.empty() || taskCount <= 1 || m_aloneJobs > 0;
    if (m_alone)
    {
        m_aloneJobs -= m_aloneJobs > 0 ? 1 : 0;
        return;
    }
    m_finished.store(0, std::memory_order_relaxed);
    m_claim.store(static_cast<uint64_t>(taskCount) << 32, std::memory_order_release);
    m_signal.fetch_add(1, std::memory_order_release);
    m_signal.notify_all();
}

void GpuWorkers::wait()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_alone)
    {
        for (uint32_t i = 0; i < m_taskCount; ++i)
            m_task(m_context, i);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    const uint32_t ran = runTasks();
    const Clock::time_point ranOut = Clock::now();
    for (uint32_t finished = m_finished.load(std::memory_order_acquire); finished != m_taskCount;
         finished = m_finished.load(std::memory_order_acquire))
        m_finished.wait(finished, std::memory_order_acquire);
    // The threads did not help when the caller ran every task itself, or waited for theirs
    // longer than it worked: their processors are busy with other work (or the jobs too small
    // to share). Several such jobs in a row and the caller goes on alone for a while, then
    // tries again; it is never much slower than drawing alone.
    const bool helpless = ran == m_taskCount || Clock::now() - ranOut > ranOut - begin;
    m_helplessJobs = helpless ? m_helplessJobs + 1 : 0;
    if (m_helplessJobs >= kHelplessJobs)
    {
        m_helplessJobs = 0;
        m_aloneJobs = kAloneJobs;
    }
}

void GpuWorkers::work()
{
    // The main thread may be pinned to one processor; tile workers must not inherit that.
    HighResolutionClock::unpinCurrentThread();
    while (!m_stopping.load(std::memory_order_acquire))
    {
        // The signal is read before the job: a job published after this reading changes it.
        const uint32_t seen = m_signal.load(std::memory_order_acquire);
        const uint64_t word = m_claim.load(std::memory_order_acquire);
        if (static_cast<uint32_t>(word) < static_cast<uint32_t>(word >> 32) && runTasks() > 0)
            continue;
        m_signal.wait(seen, std::memory_order_acquire);
    }
}

} // namespace sys
