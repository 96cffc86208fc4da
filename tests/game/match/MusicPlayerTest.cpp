/*
 * Checks the music player's fades, its hold on the stream channel and its handling of requests it
 * can't meet, and separately the frame timer. A request made with play or stop takes effect over
 * later ticks: each tick moves the clock, updates the player and compares the device's volume with
 * the player's own volume and level. The tests count ticks to pin down how long each fade lasts.
 */
#include "game/match/MusicPlayer.h"
#include "game/match/GameFrameTimer.h"
#include "tests/sound/SoundTestSupport.h"

#include <cmath>

namespace
{

// 62.5 ms frames: the fades' steps (0.25 and 1/32) add up exactly.
constexpr double kFrameMs = 62.5;

// The five tracks written as WAV files where the player looks for them and loaded through
// its stream requests, with the music category at full volume.
class MusicTest : public BankTest
{
protected:
    MusicTest()
    {
        MusicPlayer::destroyInstance();
        device->setCategoryVolume("music", 1.0f);
        // The files have to exist before loadTracks asks for them, and the streams are there only
        // once loadRequested has run.
        for (int32_t t = 0; t < MusicPlayer::kTrackCount; ++t)
            writeMono16(MusicPlayer::trackPath(t),
                        std::vector<int16_t>(20000, static_cast<int16_t>(100 * (t + 1))));
        music = MusicPlayer::instance();
        music->loadTracks();
        BcResourceManager::instance()->loadRequested();
        for (SndStream* track : music->tracks)
            EXPECT_NE(track, nullptr);
    }
    // Runs before the base fixture's destructor, so the player goes while the device still exists.
    ~MusicTest() override { MusicPlayer::destroyInstance(); }

    // One tick; afterwards the device holds the volume the player set.
    void tick()
    {
        // Time has to move and the frame clock has to step before the update, or the player would
        // not see this frame's 62.5 ms.
        advanceClock(kFrameMs);
        BcFrameClock::instance()->step();
        music->update();
        // A channel of -1 means the player holds none, so there is no device volume to compare.
        if (music->channel >= 0)
        {
            EXPECT_EQ(device->channel(music->channel).volume,
                      static_cast<uint32_t>(std::rint(music->volume * music->level * 127.0f)))
                << "level " << music->level;
        }
    }

    // Ticks until the fade is steady (at most `limit`); the count of ticks taken.
    int ticksUntilSteady(int limit = 100)
    {
        int n = 0;
        // The limit keeps a fade that never settles from hanging the test; the returned count then
        // fails the caller's check.
        while (music->fade != MusicPlayer::kSteady && n < limit)
        {
            tick();
            ++n;
        }
        return n;
    }

    // The stream channel plays the track's stream.
    bool playing(int32_t track) const
    {
        const SndChannel& ch = device->channel(0);
        return ch.playing && ch.stream == music->tracks[track];
    }

    MusicPlayer* music = nullptr;
};

TEST_F(MusicTest, PlayFromSilenceStartsAtTheNextTickAndFadesInOverAQuarterSecond)
{
    music->play(1);
    // play reserves the channel at once, but the stream starts only in the next update.
    EXPECT_EQ(music->channel, 0);
    EXPECT_TRUE(device->channel(0).reserved);
    EXPECT_FALSE(playing(1));

    tick();
    EXPECT_TRUE(playing(1));
    EXPECT_EQ(music->current, 1);
    EXPECT_EQ(music->fade, MusicPlayer::kFadingIn);
    // The starting tick leaves the level at 0, so the four ticks counted next give 0.25, 0.5, 0.75
    // and 1.
    EXPECT_EQ(music->level, 0.0f);
    // 0.25 s at 62.5 ms a tick.
    EXPECT_EQ(ticksUntilSteady(), 4);
    EXPECT_EQ(music->level, 1.0f);
    EXPECT_EQ(device->channel(0).volume, 127u);

    // Playing the current track changes nothing.
    music->play(1);
    tick();
    EXPECT_EQ(music->fade, MusicPlayer::kSteady);
    EXPECT_TRUE(playing(1));
}

TEST_F(MusicTest, ASecondTrackFadesTheFirstOutQuicklyThenFadesIn)
{
    music->play(0);
    tick();
    ticksUntilSteady();
    music->play(3);
    EXPECT_EQ(music->pending, 3);
    int out = 0;
    // The tick that brings the level to 0 also starts the pending track, so track 3 is already
    // playing when the loop ends.
    while (music->current == 0 && out < 100)
    {
        EXPECT_TRUE(playing(0));
        tick();
        ++out;
    }
    EXPECT_EQ(out, 4) << "1 to 0 at 4 a second";
    EXPECT_TRUE(playing(3));
    EXPECT_EQ(ticksUntilSteady(), 4);
}

TEST_F(MusicTest, StopFadesOverTwoSecondsFreesTheChannelAndTheTrackPlaysAgain)
{
    music->play(1);
    tick();
    ticksUntilSteady();
    music->volume = 0.5f; // the walk-on's level
    tick();
    // 0.5 * 1 * 127 is 63.5, which rint takes to the even neighbour, 64.
    EXPECT_EQ(device->channel(0).volume, 64u);

    music->stop();
    int ticks = 0;
    while (music->current != MusicPlayer::kSilence && ticks < 100)
    {
        tick();
        ++ticks;
    }
    // Each tick takes 0.0625 * 0.5 = 1/32 off the level.
    EXPECT_EQ(ticks, 32) << "2 s at 0.5 a second";
    EXPECT_EQ(music->channel, 0) << "held until the next tick";
    // Asking for the track that is fading out does not bring it back.
    tick();
    EXPECT_EQ(music->channel, -1);
    EXPECT_FALSE(device->channel(0).reserved);
    EXPECT_FALSE(device->channel(0).playing);
    // Giving up the channel also puts the volume back from 0.5 to 1, so the next track does not
    // inherit it.
    EXPECT_EQ(music->volume, 1.0f);

    music->play(1);
    tick();
    EXPECT_TRUE(playing(1));
    EXPECT_EQ(music->fade, MusicPlayer::kFadingIn);
    EXPECT_EQ(ticksUntilSteady(), 4);
}

TEST_F(MusicTest, PlayingTheFadingTrackAfterStopStillFadesToSilence)
{
    music->play(2);
    tick();
    ticksUntilSteady();
    music->stop();
    tick();
    music->play(2);
    // Starts at 1 for the tick already taken between stop and play. The total of 33 is 32 ticks of
    // fade and one that frees the channel, so the play call neither cut the fade short nor
    // restarted it.
    int ticks = 1;
    while (music->channel >= 0 && ticks < 100)
    {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 33);
}

TEST_F(MusicTest, ATrackOutsideTheFivePlaysNothingAndIsLogged)
{
    // -1 and 5 lie just outside the valid range of 0 to 4.
    for (int32_t track : {-1, 5, 6, 1000})
    {
        music->play(track);
        tick();
        EXPECT_EQ(music->channel, -1) << track;
        EXPECT_EQ(music->current, MusicPlayer::kSilence) << track;
        EXPECT_NE(errorLog().find("there is no track " + std::to_string(track)), std::string::npos);
    }
    EXPECT_FALSE(device->channel(0).playing);
}

TEST_F(MusicTest, WithoutTheStreamChannelNothingPlaysUntilItIsFree)
{
    // The test takes the stream channel itself, so the player finds none to reserve.
    ASSERT_EQ(device->allocateStreamChannel(), 0);
    music->play(4);
    tick();
    EXPECT_EQ(music->channel, -1);
    EXPECT_FALSE(device->channel(0).playing);
    device->releaseChannel(0);
    music->play(4);
    tick();
    EXPECT_TRUE(playing(4));
}

TEST_F(MusicTest, TheFrameTimerMeasuresWallTimeBetweenUpdates)
{
    GameFrameTimer::destroyInstance();
    GameFrameTimer* timer = GameFrameTimer::instance();
    EXPECT_EQ(timer->feedbackEnabled, 1);
    for (double ms : {250.0, 16.0, 1000.0})
    {
        // The frame clock is not stepped here, so the timer has to read the time itself; 250 ms
        // gives a delta of 0.25.
        advanceClock(ms);
        timer->update();
        EXPECT_NEAR(timer->delta, ms / 1000.0, 1e-4);
    }
    // No time has passed since the last update, so the delta drops to 0 instead of keeping its old
    // value.
    timer->update();
    EXPECT_NEAR(timer->delta, 0.0, 1e-6);
    GameFrameTimer::destroyInstance();
}

} // namespace
