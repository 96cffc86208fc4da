/*
 * Checks that SIGINT and SIGTERM become a pending quit that can be polled or waited for, instead
 * of ending the process. The state is static and shared by the whole process, so the fixture
 * clears it around each test and pairs install with uninstall.
 */
#include "sys/os/QuitSignal.h"
#include "sys/os/Thread.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>

namespace
{

class QuitSignalTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sys::QuitSignal::install());
        sys::QuitSignal::clear();
    }
    void TearDown() override
    {
        sys::QuitSignal::clear();
        sys::QuitSignal::uninstall();
    }
};

TEST_F(QuitSignalTest, InterruptAndTerminateBecomeAPendingQuit)
{
    for (int signalNumber : {SIGINT, SIGTERM})
    {
        sys::QuitSignal::clear();
        EXPECT_FALSE(sys::QuitSignal::pending());
        EXPECT_FALSE(sys::QuitSignal::wait(0));
        std::raise(signalNumber); // the process goes on
        EXPECT_TRUE(sys::QuitSignal::pending());
        EXPECT_TRUE(sys::QuitSignal::wait(-1)); // pending: never blocks
    }
}

TEST_F(QuitSignalTest, ASignalOnAnotherThreadWakesAWaitWithoutLimit)
{
    const pthread_t mainThread = pthread_self();
    sys::Thread sender;
    // The 20 ms delay lets the main thread enter its wait first, so the signal has to wake it.
    ASSERT_TRUE(sender.start(
        [mainThread]
        {
            usleep(20000);
            pthread_kill(mainThread, SIGTERM);
        }));
    EXPECT_TRUE(sys::QuitSignal::wait(-1));
    sender.join();
}

TEST_F(QuitSignalTest, InstallingTwiceKeepsOneHandlerAndUninstallRestoresThePrevious)
{
    // The fixture has installed once already, so one uninstall must undo both calls. The later
    // install gives TearDown a handler to remove.
    EXPECT_TRUE(sys::QuitSignal::install());
    sys::QuitSignal::uninstall();
    struct sigaction current = {};
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
    ASSERT_TRUE(sys::QuitSignal::install());
    sigaction(SIGTERM, nullptr, &current);
    EXPECT_NE(current.sa_handler, SIG_DFL);
}

} // namespace
