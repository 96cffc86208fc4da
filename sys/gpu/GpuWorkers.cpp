#include "sys/gpu/GpuWorkers.h"

#include "sys/os/HighResolutionClock.h"
#include "sys/os/SysLog.h"

#include <cstdlib>

namespace sys
{

constexpr uint32_t kMaxThreads = 63;
constexpr uint32_t kMaxDefaultThreads = 7;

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
    m_claim.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

bool GpuWorkers::runTasks()
{
    bool ran = false;
    for (;;)
    {
        const uint64_t word = m_claim.fetch_add(1, std::memory_order_acq_rel);
        const uint32_t index = static_cast<uint32_t>(word), count = static_cast<uint32_t>(word >> 32);
        if (index >= count)
            return ran;
        ran = true;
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
    m_finished.store(0, std::memory_order_relaxed);
    m_claim.store(static_cast<uint64_t>(taskCount) << 32, std::memory_order_release);
    if (!m_threads.empty() && taskCount > 0)
        m_claim.notify_all();
}

void GpuWorkers::wait()
{
    if (!m_started)
        return;
    m_started = false;
    runTasks();
    for (uint32_t finished = m_finished.load(std::memory_order_acquire); finished != m_taskCount;
         finished = m_finished.load(std::memory_order_acquire))
        m_finished.wait(finished, std::memory_order_acquire);
}

void GpuWorkers::work()
{
    // The main thread may be pinned to one processor; tile workers must not inherit that.
    HighResolutionClock::unpinCurrentThread();
    while (!m_stopping.load(std::memory_order_acquire))
    {
        const uint64_t word = m_claim.load(std::memory_order_acquire);
        if (static_cast<uint32_t>(word) < static_cast<uint32_t>(word >> 32) && runTasks())
            continue;
        // Sleeps until a new job (or the stop) changes the word; the claims of the others
        // change it too, which at worst wakes this thread once more to find nothing.
        m_claim.wait(word, std::memory_order_acquire);
    }
}

} // namespace sys
