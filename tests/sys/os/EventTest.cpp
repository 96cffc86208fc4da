/*
 * Checks an event that holds at most one signal, which the wait that sees it uses up, and the
 * thread class that runs the waiting side. set() leaves the signal, and wait() or waitForAny()
 * takes it. Because signals merge, a sender that needs each one handled has to wait for an answer
 * before it sends the next, and the threaded tests are built around that exchange.
 */
#include "sys/os/Event.h"
#include "sys/os/Thread.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

TEST(Event, ASignalIsTakenByOneWaitOnly)
{
    sys::Event event;
    // A time of 0 looks once and does not block.
    EXPECT_FALSE(event.wait(0));
    event.set();
    event.set(); // signals do not add up
    EXPECT_TRUE(event.wait(0));
    EXPECT_FALSE(event.wait(0));

    event.set();
    event.reset();
    EXPECT_FALSE(event.wait(0));
}

TEST(Event, WaitReturnsFalseOnlyAfterItsTimeout)
{
    sys::Event event;
    // Only the lower bound is checked, as a busy machine may wake the thread late. The steady
    // clock is not moved when the system time is set.
    const auto start = Clock::now();
    EXPECT_FALSE(event.wait(30));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));

    sys::Event first;
    sys::Event second;
    std::array<sys::Event*, 2> both = {&first, &second};
    EXPECT_EQ(sys::Event::waitForAny(both, 0), sys::Event::timedOut);
}

TEST(Event, WaitForAnyTakesTheLowestSignalledEventOnly)
{
    std::array<sys::Event, 5> events;
    std::array<sys::Event*, 5> list = {&events[0], &events[1], &events[2], &events[3], &events[4]};
    // Event 3 is set before event 1, yet 1 is returned first: the place in the list decides, not
    // the order of setting. The return value is that place.
    events[3].set();
    events[1].set();
    EXPECT_EQ(sys::Event::waitForAny(list, 0), 1);
    EXPECT_EQ(sys::Event::waitForAny(list, 0), 3); // still set: only one signal is taken
    EXPECT_EQ(sys::Event::waitForAny(list, 0), sys::Event::timedOut);
}

TEST(Event, WaitForAnyRejectsBadLists)
{
    sys::Event event;
    std::array<sys::Event*, 2> withNull = {&event, nullptr};
    // An empty list and a null entry are told apart from a timeout by their own code.
    EXPECT_EQ(sys::Event::waitForAny({}, 0), sys::Event::badArguments);
    EXPECT_EQ(sys::Event::waitForAny(withNull, 0), sys::Event::badArguments);
}

// The shape of a sound stream: a thread waits on four quarter events and a stop event,
// handles each quarter it is woken for and ends on the stop event.
TEST(Event, AStreamThreadWakesForEachQuarterAndEndsOnStop)
{
    std::array<sys::Event, 5> events; // quarters 0-3, then stop
    std::array<sys::Event*, 5> list = {&events[0], &events[1], &events[2], &events[3], &events[4]};
    sys::Event handled;
    std::vector<int> quarters;
    sys::Thread stream;
    ASSERT_TRUE(stream.start(
        [&]
        {
            for (;;)
            {
                const int woken = sys::Event::waitForAny(list);
                // Stop stands last in the list, so a quarter that is signalled at the same time is
                // handled first.
                if (woken == 4)
                    return;
                quarters.push_back(woken);
                handled.set();
            }
        }));
    for (int quarter : {0, 1, 2, 3, 0, 1})
    {
        events[quarter].set();
        // Waiting here keeps the order fixed. Without it several quarters could be set at once and
        // be taken lowest first, or two signals for one quarter could merge.
        ASSERT_TRUE(handled.wait(10000)) << "quarter " << quarter << " was not handled";
    }
    events[4].set();
    // The vector has no lock; the join makes the thread's writes visible before they are compared.
    stream.join();
    EXPECT_EQ(quarters, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

// Many hand-offs between two threads: a lost wake-up would stall one of the waits.
TEST(Event, NoSignalIsLostBetweenThreads)
{
    constexpr int rounds = 2000;
    sys::Event ping;
    sys::Event pong;
    sys::Event unused;
    std::atomic<int> received{0};
    sys::Thread other;
    ASSERT_TRUE(other.start(
        [&]
        {
            // The event that is never set takes place 0, so ping has to be found at place 1 in a
            // real wait on several events.
            std::array<sys::Event*, 2> list = {&unused, &ping};
            for (int i = 0; i < rounds; ++i)
            {
                // The limit turns a lost wake-up into a wrong count: the thread returns, and the
                // join below can finish.
                if (sys::Event::waitForAny(list, 10000) != 1)
                    return;
                ++received;
                pong.set();
            }
        }));
    int answered = 0;
    for (int i = 0; i < rounds; ++i)
    {
        ping.set();
        if (!pong.wait(10000))
            break;
        ++answered;
    }
    other.join();
    EXPECT_EQ(answered, rounds);
    EXPECT_EQ(received.load(), rounds);
}

TEST(Event, TwoWaitersShareOneSignalAtATime)
{
    sys::Event work;
    sys::Event stop;
    std::atomic<int> taken{0};
    std::array<sys::Thread, 2> workers;
    for (sys::Thread& worker : workers)
    {
        ASSERT_TRUE(worker.start(
            [&]
            {
                // Stop comes first, so it wins over work that is signalled at the same time.
                std::array<sys::Event*, 2> list = {&stop, &work};
                while (sys::Event::waitForAny(list) == 1)
                    ++taken;
                stop.set(); // pass the stop on to the other worker
            }));
    }
    for (int i = 1; i <= 50; ++i)
    {
        work.set();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // The next signal is sent only after this one was taken; two in a row could merge and the
        // total would fall short of 50. The deadline keeps a lost signal from hanging the test.
        while (taken.load() < i && Clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(taken.load(), i);
    }
    stop.set();
    for (sys::Thread& worker : workers)
        worker.join();
    EXPECT_EQ(taken.load(), 50);
}

TEST(Thread, RunsItsBodyOnceAndIsJoinedWhenDestroyed)
{
    std::atomic<int> runs{0};
    {
        // The block ends without a join call, so the count checked after it is settled by the
        // destructor.
        sys::Thread thread;
        EXPECT_FALSE(thread.started());
        ASSERT_TRUE(thread.start([&] { ++runs; }));
        EXPECT_TRUE(thread.started());
        // A thread that is started refuses a second body and does not run it, which is why the
        // count stays 1. An empty body is refused too.
        EXPECT_FALSE(thread.start([&] { ++runs; }));
        EXPECT_FALSE(sys::Thread().start({}));
    }
    EXPECT_EQ(runs.load(), 1);

    sys::Thread thread;
    thread.join(); // not started: nothing to wait for
    // A join leaves the object ready for a start, whether or not it had run before.
    ASSERT_TRUE(thread.start([&] { ++runs; }));
    thread.join();
    EXPECT_EQ(runs.load(), 2);
    EXPECT_FALSE(thread.started());
}

} // namespace
