#pragma once

#include <functional>
#include <thread>

namespace sys
{

// A thread of the program (the sound streams run one each). start() runs the body on a
// new thread; join() waits for it to end. Owned and joined by one thread.
class Thread
{
public:
    Thread() = default;
    ~Thread(); // joins a thread still running, so that its body never outlives its owner
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // False when this thread is already started or the system refuses a new thread.
    bool start(std::function<void()> body);
    // Waits for the body to return; nothing when not started.
    void join();
    bool started() const { return m_thread.joinable(); }

private:
    std::thread m_thread;
};

} // namespace sys
