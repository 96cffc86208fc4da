#include "base/BcRandom.h"
#include "tests/game/match/CrowdTestSupport.h"

#include <algorithm>
#include <functional>

namespace
{

struct ReactionRow
{
    const char* what;
    std::function<void(CrowdAmbience&)> react;
    std::vector<std::string> cues;
};

TEST_F(CrowdTest, ReactionsCycleThroughTheirVariants)
{
    const std::vector<ReactionRow> rows = {
        {"good shot",
         [](CrowdAmbience& c) { c.reactGoodShot(); },
         {"goodshot012", "goodshot013", "goodshot011", "goodshot012"}},
        {"poor shot",
         [](CrowdAmbience& c) { c.reactPoorShot(); },
         {"poorshot002", "poorshot001", "poorshot002"}},
        {"miss", [](CrowdAmbience& c) { c.reactMiss(); }, {"miss002", "miss001", "miss002"}},
    };
    for (const ReactionRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        CrowdAmbience crowd;
        for (const std::string& cue : row.cues)
        {
            const int before = playingCount(cue);
            row.react(crowd);
            EXPECT_EQ(crowd.lastCue(), cue.c_str());
            // A new cue starts even while the same variant still plays.
            EXPECT_EQ(playingCount(cue), before + 1);
        }
    }
}

TEST_F(CrowdTest, ApplauseClapsEveryOneAndAHalfToTwoAndAHalfSecondsWhileOn)
{
    randomSeed(4242);
    CrowdAmbience crowd;
    constexpr double kFrameMs = 20.0;
    std::vector<double> claps;
    BcString last;
    auto run = [&](double seconds, double& now)
    {
        for (double end = now + seconds; now < end - 1e-9; now += kFrameMs / 1000.0)
        {
            const BcString before = crowd.lastCue();
            frame(kFrameMs, &crowd);
            // Each clap is a good-shot reaction, and consecutive ones differ in variant.
            if (!(crowd.lastCue() == before))
                claps.push_back(now);
        }
    };
    double now = 0.0;
    run(3.0, now);
    EXPECT_TRUE(claps.empty()) << "the applause is off at first";

    crowd.applauseOn();
    const double onAt = now;
    run(30.0, now);
    ASSERT_GE(claps.size(), 12u);
    EXPECT_NEAR(claps.front(), onAt, 1e-6) << "the first clap comes at once";
    std::vector<double> gaps;
    for (size_t i = 1; i < claps.size(); ++i)
        gaps.push_back(claps[i] - claps[i - 1]);
    EXPECT_GE(*std::min_element(gaps.begin(), gaps.end()), 1.5);
    EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), 2.5 + 2 * kFrameMs / 1000.0);
    // The gaps are drawn afresh, not one fixed interval.
    EXPECT_GT(*std::max_element(gaps.begin(), gaps.end()) -
                  *std::min_element(gaps.begin(), gaps.end()),
              0.2);

    crowd.applauseOff();
    const size_t clapsWhileOn = claps.size();
    run(10.0, now);
    EXPECT_EQ(claps.size(), clapsWhileOn);

    crowd.applauseOn();
    const double againAt = now;
    run(0.1, now);
    ASSERT_EQ(claps.size(), clapsWhileOn + 1);
    EXPECT_NEAR(claps.back(), againAt, 1e-6) << "after a rest the first clap comes at once";
}

TEST_F(CrowdTest, TheLoopSwellsFromItsFloorAndKeepsLooping)
{
    CrowdAmbience crowd;
    crowd.startLoops();
    ASSERT_EQ(playingCount("crowd_1"), 1);
    int channel = -1;
    for (int i = 1; i < device->channelCount(); ++i)
        if (device->channel(i).listener == &crowd.loops[0])
            channel = i;
    ASSERT_GT(channel, 0);

    constexpr double kFrameMs = 1000.0 / 60.0;
    double passed = -1.0;
    double now = 0.0;
    float previous = crowd.loops[0].level;
    for (int f = 0; f < 360; ++f)
    {
        frame(kFrameMs);
        now += kFrameMs / 1000.0;
        const float level = crowd.loops[0].level;
        EXPECT_GE(level, previous);
        previous = level;
        EXPECT_EQ(device->channel(channel).volume, static_cast<uint32_t>(level));
        if (passed < 0.0 && level >= 95.0f)
            passed = now;
    }
    // 96 - 94 e^(-2t) reaches 95 at t = ln(94) / 2, about 2.27 s.
    EXPECT_NEAR(passed, 2.27, 0.15);
    EXPECT_LE(previous, 96.0f);
    // The half-second sample has played out several times and still plays, on one channel;
    // the second loop never plays.
    EXPECT_EQ(playingCount("crowd_1"), 1);
    EXPECT_EQ(device->channel(channel).listener, &crowd.loops[0]);
    for (int i = 0; i < device->channelCount(); ++i)
        EXPECT_NE(device->channel(i).listener, &crowd.loops[1]);
}

// Every channel busy and the loop the oldest sound: the next sound takes its channel. The
// loop plays again in the next frame, at the level it had reached; only its own stop ends it.
TEST_F(CrowdTest, TheLoopPlaysAgainAtItsLevelWhenAnotherSoundTakesItsChannel)
{
    CrowdAmbience crowd;
    crowd.startLoops();
    constexpr double kFrameMs = 1000.0 / 60.0;
    for (int f = 0; f < 120; ++f)
        frame(kFrameMs, &crowd);
    ASSERT_GT(loopChannel(crowd.loops[0]), 0);
    const float level = crowd.loops[0].level;
    ASSERT_GT(level, 80.0f);

    for (int i = 1; i < device->channelCount(); ++i)
        crowd.reactMiss();
    EXPECT_EQ(loopChannel(crowd.loops[0]), -1) << "the last reaction took the loop's channel";
    EXPECT_EQ(playingCount("crowd_1"), 0);

    frame(kFrameMs, &crowd);
    const int channel = loopChannel(crowd.loops[0]);
    ASSERT_GT(channel, 0) << "the loop plays again";
    EXPECT_EQ(playingCount("crowd_1"), 1);
    // At the level it had, not from its floor nor at the sound's own volume.
    EXPECT_NEAR(crowd.loops[0].level, level, 1.0f);
    EXPECT_EQ(device->channel(channel).volume, static_cast<uint32_t>(crowd.loops[0].level));
    for (int f = 0; f < 60; ++f)
        frame(kFrameMs, &crowd);
    EXPECT_EQ(loopChannel(crowd.loops[0]), channel);
    EXPECT_EQ(playingCount("crowd_1"), 1);

    crowd.loops[0].stopFlag = 1;
    for (int f = 0; f < 10; ++f)
        frame(kFrameMs, &crowd);
    EXPECT_EQ(loopChannel(crowd.loops[0]), -1) << "stopped by its own flag, it stays stopped";
    EXPECT_EQ(playingCount("crowd_1"), 0);
}

TEST(CrowdLoopTest, LevelStepsApproachTheTargetAtTheirRatesWithinTheDeviceRange)
{
    struct Row
    {
        float level, target, seconds, expected;
    };
    const Row rows[] = {
        {2.0f, 96.0f, 0.1f, 2.0f + 0.1f * 8.0f * 94.0f},        // rising at the rise rate
        {100.0f, 20.0f, 0.01f, 100.0f - 0.01f * 16.0f * 80.0f}, // falling at the fall rate
        {50.0f, 50.0f, 1.0f, 50.0f},                            // at the target
        {2.0f, 0.0f, 1.0f, 2.0f},                               // never below the floor
        {250.0f, 400.0f, 1.0f, 255.0f},                         // never above the device's top
    };
    for (const Row& row : rows)
    {
        CrowdLoop loop;
        loop.level = row.level;
        loop.targetLevel = row.target;
        loop.stepLevel(row.seconds);
        EXPECT_FLOAT_EQ(loop.level, row.expected) << row.level << " -> " << row.target;
    }
}

} // namespace
