/*
 * Wraps one std::thread so that it is joined on destruction and a failed start is logged and
 * returned as false instead of thrown.
 */
#include "sys/os/Thread.h"

#include "sys/os/HighResolutionClock.h"
#include "sys/os/SysLog.h"

#include <system_error>

namespace sys
{

Thread::~Thread()
{
    join();
}

bool Thread::start(std::function<void()> body)
{
    // An empty function is refused here, since calling it on the new thread would throw and end
    // the program.
    if (started() || !body)
        return false;
    try
    {
        m_thread = std::thread(
            [body = std::move(body)]
            {
                HighResolutionClock::unpinCurrentThread();
                body();
            });
    }
    catch (const std::system_error& error)
    {
        logLine("Thread: cannot start a thread: %s", error.what());
        return false;
    }
    return true;
}

void Thread::join()
{
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
    {
        // A thread cannot wait for itself; let it finish on its own.
        logLine("Thread: a thread asked to join itself");
        // Detaching leaves m_thread unjoinable, so destroying it does not terminate the program.
        m_thread.detach();
        return;
    }
    m_thread.join();
}

} // namespace sys
