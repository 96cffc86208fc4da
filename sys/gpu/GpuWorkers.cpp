#include "sys/gpu/GpuWorkers.h"

#include "sys/os/HighResolutionClock.h"
#include "sys/os/SysLog.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include <xmmintrin.h>

namespace sys
{

constexpr uint32_t kMaxThreads = 63;
constexpr uint32_t kMaxDefaultThreads = 7;
// Shared jobs judged together; how many jobs the caller then runs alone when sharing did not
// pay (doubling while it keeps not paying, up to the most); and by how much sharing must beat
// the estimate of running alone (the caller's own tasks run slower beside the threads, their
// data in other processors' caches, so the estimate is high: a third and more on the scene
// benchmark).
constexpr uint32_t kWindowJobs = 16;
constexpr uint32_t kAloneJobs = 64;
constexpr uint32_t kMostAloneJobs = 1024;
constexpr double kMargin = 1.5;
// How long a thread looks for the next job, and the caller for the last tasks to finish,
// before sleeping: a sleeping thread takes the system tens of microseconds to wake (more in a
// virtual machine), and the jobs of a frame's draws come closer together than that.
// On the scene benchmark with four processors, 200 microseconds took 5 to 20% off a frame.
constexpr std::chrono::microseconds kSpin{200};

// Waits while `value` reads `seen`, for at most kSpin; whether it changed. Between looks the
// thread offers its processor to any other that is ready to run, so that on a busy machine the
// wait takes nothing from other work.
template <typename T> static bool spinWhile(const std::atomic<T>& value, T seen)
{
    const auto until = std::chrono::steady_clock::now() + kSpin;
    do
    {
        for (int i = 0; i < 16; ++i)
            _mm_pause();
        if (value.load(std::memory_order_acquire) != seen)
            return true;
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// Processor time of the calling thread.
static double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
    m_threads.reserve(count);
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

uint32_t GpuWorkers::participant() const
{
    const std::thread::id self = std::this_thread::get_id();
    for (size_t i = 0; i < m_threads.size(); ++i)
        if (m_threads[i].get_id() == self)
            return static_cast<uint32_t>(i + 1);
    return 0;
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
    const double cpuBegin = threadSeconds();
    const uint32_t ran = runTasks();
    const double worked = threadSeconds() - cpuBegin;
    for (uint32_t finished = m_finished.load(std::memory_order_acquire); finished != m_taskCount;
         finished = m_finished.load(std::memory_order_acquire))
        if (!spinWhile(m_finished, finished))
            m_finished.wait(finished, std::memory_order_acquire);
    // Alone, the caller would have run the threads' tasks too, at about the pace of its own
    // (its processor time: the time it lost to other programs meanwhile is no measure of
    // them); when it ran none, the threads did the job while it was busy elsewhere.
    const double waited = std::chrono::duration<double>(Clock::now() - begin).count();
    m_windowShared += waited;
    m_windowAlone += ran ? worked * m_taskCount / ran : 2.0 * waited;
    if (++m_windowJobs < kWindowJobs)
        return;
    // Sharing did not pay: the threads' processors are busy with other work (or the jobs too
    // small to share). The caller goes on alone for a while, then tries again; so it is never
    // much slower than drawing alone.
    if (m_windowShared * kMargin > m_windowAlone)
    {
        m_aloneJobs = m_aloneStretch;
        m_aloneStretch = std::min(m_aloneStretch * 2, kMostAloneJobs);
    }
    else
        m_aloneStretch = kAloneJobs;
    m_windowJobs = 0;
    m_windowShared = m_windowAlone = 0.0;
}

void GpuWorkers::work()
{
    // The main thread may be pinned to one processor; tile workers must not inherit that.
    HighResolutionClock::unpinCurrentThread();
    for (;;)
    {
        // The signal is read before the stop flag and the job: a stop or a job published
        // after this reading changes it, so the wait below cannot sleep through either.
        const uint32_t seen = m_signal.load(std::memory_order_acquire);
        if (m_stopping.load(std::memory_order_acquire))
            return;
        const uint64_t word = m_claim.load(std::memory_order_acquire);
        if (static_cast<uint32_t>(word) < static_cast<uint32_t>(word >> 32) && runTasks() > 0)
            continue;
        if (!spinWhile(m_signal, seen))
            m_signal.wait(seen, std::memory_order_acquire);
    }
}

} // namespace sys
