/*
 * Checks a lock file that admits one holder at a time for a name and folder, between processes and
 * between objects in one process. Other processes are made with fork and answer through an exit
 * code or a pipe. A lock ends by release(), by destruction of its object or with its process, and
 * each way is followed by a new acquire that has to succeed. The choice of the default folder is
 * checked apart, from environment values alone.
 */
#include "sys/os/InstanceLock.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Runs `body` in a forked child and returns its exit code (or -1 when it did not exit).
template <typename Body> int exitCodeOfChild(Body body)
{
    const pid_t child = fork();
    // The child leaves by _exit, so it does not go on to run the remaining tests or write out
    // copies of the parent's buffered output.
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceLock, ASecondProcessSeesTheLockHeld)
{
    TempDirectory dir;
    sys::InstanceLock lock;
    ASSERT_EQ(lock.acquire("OsCoreMutex", dir.path()), sys::InstanceLock::acquired);

    const int childResult = exitCodeOfChild(
        [&]
        {
            sys::InstanceLock second;
            // An exit code holds only 0 to 255, so the result is negated to fit; acquired comes
            // through as 0.
            return -second.acquire("OsCoreMutex", dir.path());
        });
    EXPECT_EQ(childResult, -sys::InstanceLock::heldElsewhere);

    // Another name is another lock.
    EXPECT_EQ(exitCodeOfChild(
                  [&]
                  {
                      sys::InstanceLock other;
                      return -other.acquire("OtherMutex", dir.path());
                  }),
              0);
}

TEST(InstanceLock, IsReleasedWhenTheHoldingProcessEnds)
{
    TempDirectory dir;
    // Two pipes fix the order: one tells the parent that the child has the lock, the other keeps
    // the child alive until the parent has tried for it.
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        sys::InstanceLock lock;
        char byte = lock.acquire("OsCoreMutex", dir.path()) == sys::InstanceLock::acquired;
        (void)!write(toParent[1], &byte, 1);
        (void)!read(toChild[0], &byte, 1);
        _exit(0); // no release: the process end must drop the lock
    }
    char acquiredInChild = 0;
    // Blocks until the child has made its attempt.
    ASSERT_EQ(read(toParent[0], &acquiredInChild, 1), 1);
    ASSERT_EQ(acquiredInChild, 1);

    sys::InstanceLock lock;
    EXPECT_EQ(lock.acquire("OsCoreMutex", dir.path()), sys::InstanceLock::heldElsewhere);
    // A refused attempt must not leave the object believing it has the lock.
    EXPECT_FALSE(lock.held());

    const char go = 1;
    ASSERT_EQ(write(toChild[1], &go, 1), 1);
    // Waiting for the child makes sure the process is gone; without it the next acquire could come
    // too early.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.acquire("OsCoreMutex", dir.path()), sys::InstanceLock::acquired);
    EXPECT_TRUE(lock.held());
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
}

TEST(InstanceLock, ReleaseAndDestructionLetTheNextHolderIn)
{
    TempDirectory dir;
    // Declared outside the block so that it outlives "first" and can try again after its
    // destruction.
    sys::InstanceLock second;
    {
        sys::InstanceLock first;
        ASSERT_EQ(first.acquire("Lock", dir.path()), sys::InstanceLock::acquired);
        // The holder may ask again and gets the same answer, while another object in the same
        // process is refused. The calls are not counted: the single release below frees the lock
        // after two acquires.
        EXPECT_EQ(first.acquire("Lock", dir.path()), sys::InstanceLock::acquired);
        EXPECT_EQ(second.acquire("Lock", dir.path()), sys::InstanceLock::heldElsewhere);
        first.release();
        EXPECT_EQ(second.acquire("Lock", dir.path()), sys::InstanceLock::acquired);
        second.release();
        // Taken once more so that the end of the block has a held lock to drop.
        ASSERT_EQ(first.acquire("Lock", dir.path()), sys::InstanceLock::acquired);
    }
    EXPECT_EQ(second.acquire("Lock", dir.path()), sys::InstanceLock::acquired);
}

TEST(InstanceLock, FailsWhenTheLockFileCannotBeMade)
{
    TempDirectory dir;
    sys::InstanceLock lock;
    // The missing folder is not made, and the code differs from heldElsewhere, so a caller can
    // tell an error from a second running copy.
    EXPECT_EQ(lock.acquire("Lock", dir.path() + "/missing"), sys::InstanceLock::failed);
    EXPECT_FALSE(lock.held());
}

TEST(InstanceLock, DefaultDirectoryFollowsTheEnvironment)
{
    struct Case
    {
        const char* lockDir;
        const char* runtimeDir;
        const char* tmpDir;
        std::string expected;
    };
    // The game's own variable takes a relative folder from the working folder; the system's
    // take absolute paths only.
    const std::string working = std::filesystem::current_path().string();
    // The first usable value wins, in the order of the members, with "/tmp" as the last resort. An
    // empty value counts as unset. "relative" as the runtime folder is passed over and, with no
    // TMPDIR, ends at "/tmp".
    const Case cases[] = {
        {"/locks", "/run/user/7", "/var/tmp", "/locks"},
        {"locks", "/run/user/7", "/var/tmp", working + "/locks"},
        {"", "/run/user/7", "/var/tmp", "/run/user/7"},
        {nullptr, "/run/user/7", "/var/tmp", "/run/user/7"},
        {nullptr, nullptr, "/var/tmp", "/var/tmp"},
        {nullptr, "relative", nullptr, "/tmp"},
        {nullptr, nullptr, nullptr, "/tmp"},
    };
    for (const Case& c : cases)
    {
        ScopedEnvironment env;
        env.set("ZEZOV_LOCK_DIR", c.lockDir);
        env.set("XDG_RUNTIME_DIR", c.runtimeDir);
        env.set("TMPDIR", c.tmpDir);
        EXPECT_EQ(sys::InstanceLock::defaultDirectory(), c.expected) << c.expected;
    }
    // The user id is part of the file name, so two users who share a folder such as /tmp get
    // separate locks.
    EXPECT_EQ(sys::InstanceLock::lockFilePath("OsCoreMutex", "/run/user/7"),
              "/run/user/7/zezov-OsCoreMutex-" + std::to_string(getuid()) + ".lock");
}

} // namespace
