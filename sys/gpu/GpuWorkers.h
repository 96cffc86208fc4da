#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace sys
{

// A small pool of threads that run the numbered tasks of one job together with the calling
// thread: the rasteriser hands it screen tiles. run returns when every task has finished.
// start hands a job to the threads and returns at once, so that the caller can prepare the
// next one; wait then joins in and returns when it has finished. One job at a time. With no
// extra threads the tasks run on the caller, in order, within wait.
//
// The caller waits only for the tasks, never for the threads: a thread that wakes late (the
// processors busy with other work) finds the job done and sleeps again. Threads out of work,
// and the caller waiting for the last tasks, look again for a short while before sleeping. Every few jobs the
// caller compares the time it spent in them with what running them alone would have cost;
// when sharing did not pay, it runs the next jobs alone (longer each time it still does not
// pay) before sharing again, so that a loaded machine costs the draw little more than
// drawing alone.
class GpuWorkers
{
public:
    using Task = void (*)(void* context, uint32_t task);

    GpuWorkers() = default;
    ~GpuWorkers();
    GpuWorkers(const GpuWorkers&) = delete;
    GpuWorkers& operator=(const GpuWorkers&) = delete;

    // The pool a device starts with: one thread fewer than the processors the process may use,
    // at most 7, none on one processor. ZEZOV_GPU_WORKERS (a number 0 to 63) overrides it; a
    // value that is not such a number is logged and ignored.
    static uint32_t defaultThreadCount();
    // Threads besides the caller (0 to 63); stops and restarts the pool.
    void setThreadCount(uint32_t count);
    uint32_t threadCount() const { return static_cast<uint32_t>(m_threads.size()); }
    // Whether the next jobs go to the threads (there are some, and they have been helping):
    // callers that order their work for one thread or for several ask here.
    bool sharing() const { return !m_threads.empty() && m_aloneJobs == 0; }
    // Who runs the calling task: 0 for the caller (or any thread outside the pool), 1 to
    // threadCount() for the pool's threads. Jobs that keep data in a processor's cache from
    // one job to the next (a screen tile's pixels) give each participant its own share.
    uint32_t participant() const;
    void run(uint32_t taskCount, Task task, void* context);
    void start(uint32_t taskCount, Task task, void* context);
    void wait();

private:
    void stop();
    void work();
    // Claims and runs tasks of the current job until none is left; returns how many it ran.
    uint32_t runTasks();

    std::vector<std::thread> m_threads;
    // The current job: task count in the high half, the next task to claim in the low half.
    // A claim below the count is a task of the job whose word it was; the job's task, context
    // and count stay put until every claimed task has finished.
    std::atomic<uint64_t> m_claim{0};
    std::atomic<uint32_t> m_finished{0};
    // Moves on at every job handed to the threads and at the stop; sleeping threads wait on
    // it (a 32-bit value, which the system waits on directly).
    std::atomic<uint32_t> m_signal{0};
    std::atomic<bool> m_stopping{false};
    Task m_task = nullptr;
    void* m_context = nullptr;
    uint32_t m_taskCount = 0;
    bool m_started = false; // a job was started and not yet waited for
    bool m_alone = false;   // the caller runs the current job by itself, in order
    uint32_t m_aloneJobs = 0;     // jobs the caller still runs alone
    uint32_t m_aloneStretch = 64; // how many the next time sharing does not pay
    uint32_t m_windowJobs = 0;    // shared jobs since the last judgement, and their seconds
    double m_windowShared = 0.0, m_windowAlone = 0.0; // spent, and estimated alone
};

} // namespace sys
