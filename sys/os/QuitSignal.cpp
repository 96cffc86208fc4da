/*
 * Turns SIGINT and SIGTERM into a flag that the program polls or sleeps on. The handler raises the
 * flag and writes a byte to a pipe, which ends a poll in progress in wait(). The pipe outlives
 * uninstall() and is used again by the next install().
 */
#include "sys/os/QuitSignal.h"

#include "sys/os/SysLog.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sys
{
namespace
{

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

std::atomic<int> g_pending{0};
std::atomic<bool> g_installed{false};
int g_wakePipe[2] = {-1, -1};
struct sigaction g_previousInterrupt;
struct sigaction g_previousTerminate;

void onQuitSignal(int signalNumber)
{
    // The handler can interrupt code that is about to read errno, and the write below may change
    // it.
    const int savedErrno = errno;
    if (g_pending.exchange(1) != 0)
    {
        // Second request: the orderly quit did not finish; die as the signal says.
        std::signal(signalNumber, SIG_DFL);
        // The signal is blocked while its own handler runs, so the raised one takes effect when
        // the handler returns.
        std::raise(signalNumber);
    }
    if (g_wakePipe[1] >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(g_wakePipe[1], &byte, 1);
    }
    errno = savedErrno;
}

bool openWakePipe()
{
    if (g_wakePipe[0] >= 0)
        return true;
    // Non-blocking at both ends: a full pipe cannot stall the handler, and the draining loop in
    // clear() stops once the pipe is empty.
    return ::pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

} // namespace

bool QuitSignal::install()
{
    if (g_installed.load())
        return true;
    // The pipe comes before the handlers, so the first signal already finds it open.
    if (!openWakePipe())
    {
        logLine("QuitSignal: cannot create the wake-up pipe");
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGINT, &action, &g_previousInterrupt) != 0 ||
        ::sigaction(SIGTERM, &action, &g_previousTerminate) != 0)
    {
        logLine("QuitSignal: cannot install the SIGINT and SIGTERM handlers");
        return false;
    }
    g_installed.store(true);
    return true;
}

void QuitSignal::uninstall()
{
    if (!g_installed.exchange(false))
        return;
    ::sigaction(SIGINT, &g_previousInterrupt, nullptr);
    ::sigaction(SIGTERM, &g_previousTerminate, nullptr);
}

bool QuitSignal::pending()
{
    return g_pending.load() != 0;
}

void QuitSignal::clear()
{
    g_pending.store(0);
    if (g_wakePipe[0] < 0)
        return;
    char bytes[64];
    // A byte left behind would make the next wait() return at once with nothing pending.
    while (::read(g_wakePipe[0], bytes, sizeof bytes) > 0)
    {
    }
}

bool QuitSignal::wait(int timeoutMs)
{
    if (pending())
        return true;
    if (g_wakePipe[0] < 0)
    {
        // Not installed: nothing can wake the sleep early, so sleep in short steps.
        ::usleep(static_cast<useconds_t>(timeoutMs < 0 ? 100 : timeoutMs) * 1000);
        return pending();
    }
    pollfd wake = {g_wakePipe[0], POLLIN, 0};
    ::poll(&wake, 1, timeoutMs < 0 ? -1 : timeoutMs);
    return pending();
}

} // namespace sys
