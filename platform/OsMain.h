#pragma once

#include "base/BcString.h"

namespace sys
{
class InstanceLock;
}

// The program's entry and its exit codes.
enum OsExitCode : int
{
    kExitOk = 0,
    kExitAlreadyRunning = 1,
    kExitLockFailed = 2,
    // 3 is OsApplication::kOutOfMemoryExitCode.
    // The connection to the display was lost (the window layer ends the process then).
    kExitDisplayLost = 4,
};

// Takes the single-instance lock and runs the application; returns the process's exit code.
// `argv` after the program name becomes the command line.
int winMain(int argc, char** argv);

// Takes the lock "OsCoreMutex": kExitOk when this process now holds it, else the exit code
// to end with (a clear message has been printed).
int createCoreMutex(sys::InstanceLock& lock);

// Builds the application, runs the engine core's start-up, main loop and shutdown, and
// takes the application down again; the exit code.
int runApplication(const BcString& commandLine, sys::InstanceLock& lock);

// The command line as one text: the arguments after the program name joined by blanks.
BcString joinCommandLine(int argc, char** argv);
