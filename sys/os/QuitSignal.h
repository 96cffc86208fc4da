#pragma once

namespace sys
{

// SIGINT and SIGTERM as a request to quit. The first such signal only raises a flag
// (the window layer turns it into the same close message as the window's close button,
// so the game shuts down in order); a second one while the first is still pending ends
// the process at once, as without handlers, in case the orderly quit is stuck.
//
// A signal handler can only reach process-wide state, so this is the one place of the
// platform layer that keeps some: the flag and a wake-up pipe.
class QuitSignal
{
public:
    // Installs the handlers (once; later calls do nothing). False when the system refuses.
    static bool install();
    // Restores the handlers that were there before install().
    static void uninstall();
    static bool pending();
    // Forgets a pending request (tests).
    static void clear();
    // Sleeps until a quit signal is pending or `timeoutMs` passed (negative: no limit);
    // returns pending(). Needs install() to wake early.
    static bool wait(int timeoutMs);
};

} // namespace sys
