#include "sys/gpu/GpuWorkers.h"

namespace sys
{

constexpr uint32_t kMaxThreads = 63;

GpuWorkers::~GpuWorkers()
{
    stop();
}

void GpuWorkers::setThreadCount(uint32_t count)
{
    stop();
    count = count > kMaxThreads ? kMaxThreads : count;
    stopping_ = false;
    for (uint32_t i = 0; i < count; ++i)
        threads_.emplace_back(&GpuWorkers::work, this);
}

void GpuWorkers::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

void GpuWorkers::runTasks()
{
    for (uint32_t i = next_.fetch_add(1); i < taskCount_; i = next_.fetch_add(1))
        task_(context_, i);
}

void GpuWorkers::run(uint32_t taskCount, Task task, void* context)
{
    if (threads_.empty() || taskCount < 2)
    {
        for (uint32_t i = 0; i < taskCount; ++i)
            task(context, i);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = task;
        context_ = context;
        taskCount_ = taskCount;
        next_.store(0);
        busy_ = static_cast<uint32_t>(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    runTasks();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
}

void GpuWorkers::work()
{
    uint64_t seen = 0;
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_)
                return;
            seen = generation_;
        }
        runTasks();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --busy_;
        }
        done_.notify_one();
    }
}

} // namespace sys
