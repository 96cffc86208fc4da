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
    m_stopping = false;
    for (uint32_t i = 0; i < count; ++i)
        m_threads.emplace_back(&GpuWorkers::work, this);
}

void GpuWorkers::stop()
{
    wait();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
    m_threads.clear();
}

void GpuWorkers::runTasks()
{
    for (uint32_t i = m_next.fetch_add(1); i < m_taskCount; i = m_next.fetch_add(1))
        m_task(m_context, i);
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_task = task;
        m_context = context;
        m_taskCount = taskCount;
        m_next.store(0);
        if (m_threads.empty())
            return;
        m_busy = static_cast<uint32_t>(m_threads.size());
        ++m_generation;
    }
    m_wake.notify_all();
}

void GpuWorkers::wait()
{
    if (!m_started)
        return;
    m_started = false;
    runTasks();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_busy == 0; });
}

void GpuWorkers::work()
{
    // The main thread may be pinned to one processor; tile workers must not inherit that.
    HighResolutionClock::unpinCurrentThread();
    uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping)
                return;
            seen = m_generation;
        }
        runTasks();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_busy;
        }
        m_done.notify_one();
    }
}

} // namespace sys
