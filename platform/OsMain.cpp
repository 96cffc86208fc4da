/*
 * Starts the process: points the platform layer's text at the engine's log, takes the
 * single-instance lock, and only then builds the application and runs the engine core on it. The
 * lock object lives in winMain's frame, so it outlasts the application that is given a pointer to
 * it. A lock that cannot be taken ends the start-up with its own exit code before an application
 * exists.
 */
#include "platform/OsMain.h"

#include "base/BcLog.h"
#include "base/BcLogText.h"
#include "platform/OsApplication.h"
#include "platform/OsCore.h"
#include "sys/os/InstanceLock.h"
#include "sys/os/SysLog.h"
#include "sys/window/Window.h"

#include <cstdio>

static_assert(kExitDisplayLost == sys::Window::displayLostExitCode);

namespace
{

constexpr const char* kLockName = "OsCoreMutex";

// The platform layer's lines join the engine's log. Its notices (a device the game goes
// without) are printed whether or not the log is muted.
void logSystemLine(const char* line)
{
    // Passed through "%s" so that a percent sign inside the line is not read as a format.
    logMessage("%s", line);
}

void noticeSystemLine(const char* line)
{
    outputDebugString(BcLogText().format("%s", line).c_str());
}

} // namespace

int createCoreMutex(sys::InstanceLock& lock)
{
    switch (lock.acquire(kLockName))
    {
    case sys::InstanceLock::acquired:
        return kExitOk;
    case sys::InstanceLock::heldElsewhere:
        std::fprintf(stderr, "Arrowfield Masters Zezov is already running (lock %s).\n",
                     lock.path().c_str());
        return kExitAlreadyRunning;
    default:
        std::fprintf(stderr,
                     "Arrowfield Masters Zezov cannot tell whether it is already running: "
                     "the lock file %s cannot be opened.\n",
                     lock.path().c_str());
        return kExitLockFailed;
    }
}

int runApplication(const BcString& commandLine, sys::InstanceLock& lock)
{
    OsApplication application;
    application.setCommandLine(commandLine);
    application.setInstanceLock(&lock);
    OsCore* core = OsCore::instance();
    core->setApplication(&application);
    core->run();
    // The application is a local of this function, so the core must not keep its address past the
    // return.
    core->setApplication(nullptr);
    return kExitOk;
}

BcString joinCommandLine(int argc, char** argv)
{
    BcString line;
    // Starts at 1 to skip the program name. The arguments "a" and "b c" give "a b c", so the
    // borders between them are lost.
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            line.appendChar(' ');
        line.appendCString(argv[i]);
    }
    return line;
}

int winMain(int argc, char** argv)
{
    sys::setLogSink(logSystemLine);
    sys::setNoticeSink(noticeSystemLine);
    sys::InstanceLock lock;
    const int lockResult = createCoreMutex(lock);
    if (lockResult != kExitOk)
        return lockResult;
    return runApplication(joinCommandLine(argc, argv), lock);
}
