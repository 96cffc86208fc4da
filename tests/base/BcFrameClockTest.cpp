#include "base/BcFrameClock.h"
#include "base/BcStopwatch.h"
#include "base/BcTimer.h"

#include "sys/os/HighResolutionClock.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <thread>

namespace
{

// Runs a test on the virtual counter with a fresh frame clock.
class BcFrameClockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        clock = BcFrameClock::instance();
    }
    void TearDown() override
    {
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void pass(double ms)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(ms * 1e6));
    }
    void frame(double ms)
    {
        pass(ms);
        clock->step();
    }

    BcFrameClock* clock = nullptr;
};

TEST_F(BcFrameClockTest, StepScalesClampsAndCaps)
{
    const struct
    {
        float timeScale;
        float speedScale;
        float maxDeltaMs;
        double gapMs;
        float rawDeltaMs;
        float deltaMs;
    } cases[] = {
        {1.0f, 1.0f, 100.0f, 0.3, 1.0f, 1.0f},       // never shorter than 1 ms
        {1.0f, 1.0f, 100.0f, 16.0, 16.0f, 16.0f},    // a normal frame
        {1.0f, 1.0f, 100.0f, 250.0, 250.0f, 100.0f}, // a stall is capped
        {0.0f, 1.0f, 100.0f, 40.0, 40.0f, 0.0f},     // frozen game time
        {0.2f, 1.0f, 100.0f, 600.0, 600.0f, 100.0f}, // 120 capped after scaling
        {0.2f, 1.0f, 100.0f, 50.0, 50.0f, 10.0f},    // slow motion
        {1.0f, 2.0f, 100.0f, 30.0, 30.0f, 60.0f},    // both factors multiply
        {1.0f, 1.0f, 0.0f, 250.0, 250.0f, 250.0f},   // no cap
        {1.0f, 1.0f, -1.0f, 500.0, 500.0f, 500.0f},  // no cap either
    };
    for (const auto& c : cases)
    {
        clock->setTimeScale(c.timeScale);
        clock->setSpeedScale(c.speedScale);
        clock->setMaxDeltaMs(c.maxDeltaMs);
        const double realBefore = clock->realTimeMs();
        const double gameBefore = clock->gameTimeMs();
        const double secondsBefore = clock->gameTime();
        frame(c.gapMs);
        EXPECT_FLOAT_EQ(clock->rawDeltaMs(), c.rawDeltaMs) << c.gapMs;
        EXPECT_FLOAT_EQ(clock->deltaMs(), c.deltaMs) << c.gapMs;
        EXPECT_FLOAT_EQ(clock->deltaSeconds(), c.deltaMs * 0.001f) << c.gapMs;
        EXPECT_DOUBLE_EQ(clock->realTimeMs() - realBefore, c.rawDeltaMs) << c.gapMs;
        EXPECT_DOUBLE_EQ(clock->gameTimeMs() - gameBefore, c.deltaMs) << c.gapMs;
        EXPECT_NEAR(clock->gameTime() - secondsBefore, c.deltaMs * 0.001, 1e-7) << c.gapMs;
    }
}

TEST_F(BcFrameClockTest, ResetKeepsTheStopwatchRunning)
{
    clock->setTimeScale(0.2f);
    clock->setMaxDeltaMs(5.0f);
    frame(20.0);
    pass(30.0);
    clock->reset();
    EXPECT_EQ(clock->deltaMs(), 0.0f);
    EXPECT_EQ(clock->gameTimeMs(), 0.0);
    EXPECT_EQ(clock->realTimeMs(), 0.0);
    EXPECT_EQ(clock->gameTime(), 0.0);
    EXPECT_EQ(clock->timeScale(), 1.0f);
    EXPECT_EQ(clock->speedScale(), 1.0f);
    EXPECT_EQ(clock->maxDeltaMs(), 100.0f);
    // The 30 ms that passed before the reset still belong to the next frame.
    frame(10.0);
    EXPECT_FLOAT_EQ(clock->rawDeltaMs(), 40.0f);
}

TEST_F(BcFrameClockTest, FramesStayExactAfterHoursOfPlay)
{
    // Ten hours in, a float of absolute milliseconds has a step of 4 ms: laps would judder.
    pass(10.0 * 3600.0 * 1000.0);
    clock->step();
    for (int i = 0; i < 5; ++i)
    {
        frame(16.0);
        EXPECT_EQ(clock->rawDeltaMs(), 16.0f);
    }
    EXPECT_DOUBLE_EQ(clock->realTimeMs(), 10.0 * 3600.0 * 1000.0 + 5 * 16.0);
}

TEST_F(BcFrameClockTest, StopwatchLapsAndAccumulates)
{
    BcStopwatch watch;
    watch.start();
    EXPECT_EQ(watch.lapMs(), 0.0f);
    pass(5.0);
    watch.lap();
    pass(7.5);
    watch.lap();
    EXPECT_FLOAT_EQ(watch.lapMs(), 7.5f);
    EXPECT_DOUBLE_EQ(watch.accumulatedMs(), 12.5);
    EXPECT_EQ(watch.nowTicks() - watch.lastReadingTicks(), 0);

    BcTimer* timer = BcTimer::instance();
    const double before = timer->milliseconds();
    pass(1500.0);
    EXPECT_DOUBLE_EQ(timer->milliseconds() - before, 1500.0);
    EXPECT_EQ(timer->frequency(), sys::HighResolutionClock::frequency());
}

// The timer leaves the thread that makes it free to run on any processor it could before.
TEST(BcTimer, LeavesTheThreadOnEveryProcessorItHad)
{
    int before = 0, after = 0;
    std::thread maker(
        [&]
        {
            cpu_set_t set;
            CPU_ZERO(&set);
            sched_getaffinity(0, sizeof set, &set);
            before = CPU_COUNT(&set);
            BcTimer timer;
            CPU_ZERO(&set);
            sched_getaffinity(0, sizeof set, &set);
            after = CPU_COUNT(&set);
        });
    maker.join();
    EXPECT_GE(before, 1);
    EXPECT_EQ(after, before);
}

} // namespace
