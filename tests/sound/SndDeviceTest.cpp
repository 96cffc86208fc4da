#include "tests/sound/SoundTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDirectory.h"

#include <cmath>
#include <functional>

namespace
{

std::vector<int16_t> ramp(size_t count, int16_t from = 1)
{
    std::vector<int16_t> samples;
    for (size_t i = 0; i < count; ++i)
        samples.push_back(static_cast<int16_t>(from + static_cast<int16_t>(i)));
    return samples;
}

TEST(SndDeviceOpenTest, OpensOnTheOutputTheEnvironmentNamesUnlessDisabled)
{
    ScopedEnvironment environment;
    environment.set("ZEZOV_AUDIO", "null");
    SndDevice::destroyInstance();
    SndDevice* device = SndDevice::instance();
    EXPECT_EQ(device->allocateChannel(nullptr), -1);
    EXPECT_EQ(device->open(), 1);
    EXPECT_EQ(device->isOpen(), 1);
    ASSERT_NE(device->audioDevice(), nullptr);
    EXPECT_EQ(device->audioDevice()->outputKind(), sys::AudioOutputKind::null);
    EXPECT_EQ(device->channelCount(), 24);
    EXPECT_EQ(device->open(), 1); // a second open changes nothing
    EXPECT_EQ(device->channelCount(), 24);

    // Disabling closes; enabling again does not reopen.
    device->setEnabled(0);
    EXPECT_EQ(device->isOpen(), 0);
    EXPECT_EQ(device->audioDevice(), nullptr);
    EXPECT_EQ(device->open(), 0);
    EXPECT_EQ(device->findResource("anything"), nullptr);
    device->setEnabled(1);
    EXPECT_EQ(device->isOpen(), 0);
    EXPECT_EQ(device->open(), 1);
    SndDevice::destroyInstance();
}

// "DirectSoundCreate ok." stays as the engine has always written it, whatever opened; the line
// after it says what did, so that a run without a sound card does not read as one with sound.
TEST(SndDeviceOpenTest, TheLineAfterTheOkLineSaysWhatOpened)
{
    TempDirectory folder;
    const std::string wav = folder.path() + "/mix.wav";
    struct Case
    {
        const char* output;
        std::string said;
    };
    const Case cases[] = {
        {"null", "Sound output: null (nothing is heard)."},
        {"capture", "Sound output: capture (the mix is written to \"" + wav + "\" at the end)."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.output);
        ScopedEnvironment environment;
        environment.set("ZEZOV_AUDIO", c.output);
        environment.set("ZEZOV_AUDIO_CAPTURE_FILE", wav.c_str());
        SndDevice::destroyInstance();
        ::testing::internal::CaptureStdout();
        const int opened = SndDevice::instance()->open();
        const std::string out = ::testing::internal::GetCapturedStdout();
        SndDevice::destroyInstance();
        EXPECT_EQ(opened, 1);
        const size_t ok = out.find("DirectSoundCreate ok.");
        ASSERT_NE(ok, std::string::npos) << out;
        const size_t said = out.find(c.said);
        ASSERT_NE(said, std::string::npos) << out;
        EXPECT_GT(said, ok) << out;
        EXPECT_EQ(out.find("DirectSound", ok + 1), std::string::npos) << out; // one ok line
    }
}

TEST_F(SoundTest, ChannelVolumesBecomeHundredthsOfADecibelHeardAtTheirGains)
{
    const struct
    {
        uint32_t volume;
        int32_t level;
    } cases[] = {{0, -10000}, {127, -761}, {255, -4}, {256, 0}};
    writeMono16("tone.wav", {20000, -12345, 32767, 1});
    SndSample sample("tone.wav");
    device->setCategoryVolume("sfx", 1.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.volume);
        const int channel = device->allocateChannel(&sample);
        device->bindSample(channel, &sample, nullptr);
        device->setChannelCategory(channel, "sfx");
        device->setChannelVolume(channel, c.volume);
        device->startChannel(channel, &sample, nullptr);
        device->releaseChannel(channel);
        EXPECT_EQ(bufferVolume(channel), c.level);
        const double gain = c.level == -10000 ? 0.0 : std::pow(10.0, c.level / 2000.0);
        std::vector<int16_t> expected;
        for (double s : {20000.0, -12345.0, 32767.0, 1.0})
            expected.push_back(static_cast<int16_t>(std::lrint(s * gain)));
        EXPECT_EQ(mixLeft(4), expected);
    }
}

TEST_F(SoundTest, CategoriesScaleTheirChannels)
{
    writeMono16("tone.wav", {10000});
    SndSample sample("tone.wav");
    EXPECT_EQ(device->categoryVolume(""), 0.5f);
    EXPECT_EQ(device->categoryVolume("never set"), 0.5f);
    device->setCategoryVolume("crowd", 0.0f);
    device->setCategoryVolume("music", 0.25f);
    device->setCategoryVolume("loud", 2.0f);
    EXPECT_EQ(device->categoryVolume("crowd"), 0.0f);
    EXPECT_EQ(device->categoryVolume("Crowd"), 0.5f); // names are compared exactly
    const struct
    {
        const char* category;
        bool music;
        uint32_t volume;
        int32_t level;
    } cases[] = {
        {"", false, 255, -761},      // the empty category scales by 0.5
        {"crowd", false, 255, -10000},
        {"loud", false, 200, 0},      // no louder than full level
        {"crowd", true, 255, -1522},  // the music volume ignores the channel's category
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.category);
        const int channel = device->allocateChannel(&sample);
        device->bindSample(channel, &sample, nullptr);
        device->startChannel(channel, &sample, nullptr);
        device->setChannelCategory(channel, c.category);
        if (c.music)
            device->setMusicVolume(channel, c.volume);
        else
            device->setChannelVolume(channel, c.volume);
        EXPECT_EQ(bufferVolume(channel), c.level);
        device->stopChannel(channel);
        device->releaseChannel(channel);
    }
}

TEST_F(SoundTest, AFreeChannelIsChosenElseTheOldestOneShotThenTheOldestLoopIsTakenOver)
{
    writeMono16("loop.wav", ramp(100));
    writeMono16("once.wav", ramp(100));
    SndSample loop("loop.wav"), once("once.wav"), next("once.wav");
    RecordingListener listeners[24];
    // Channel 1 starts first; 2-23 start together a millisecond later, 5 and 9 with a
    // one-shot.
    advanceClock(1.0);
    EXPECT_EQ(play(loop, 0, &listeners[1]), 1);
    advanceClock(1.0);
    const auto oneShot = [](int i) { return i == 5 || i == 9; };
    for (int i = 2; i <= 23; ++i)
        EXPECT_EQ(play(oneShot(i) ? once : loop, oneShot(i) ? 1 : 0, &listeners[i]), i);
    std::vector<const SndBufferRecord*> records(24, nullptr);
    for (int i = 1; i <= 23; ++i)
        records[static_cast<size_t>(i)] = device->findRecord(device->channel(i).bufferId);

    // The one-shots go first (equal start times by index), then the loops, the oldest first
    // and then by index: a loop is stopped when taken, so it gives way only when nothing else
    // can. Channel 0 is never handed out.
    std::vector<int> order = {5, 9};
    for (int i = 1; i <= 23; ++i)
        if (!oneShot(i))
            order.push_back(i);
    for (int i : order)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(device->allocateChannel(&next), i);
        EXPECT_EQ(device->channel(i).sample, &next);
        EXPECT_EQ(device->channel(i).listener, nullptr);
        const std::string channel = std::to_string(i);
        EXPECT_EQ(listeners[i].heard,
                  (std::vector<std::string>{"started " + channel, "stopped " + channel}));
        // A loop taken over ends; a one-shot plays on to its end, untracked.
        EXPECT_EQ(records[static_cast<size_t>(i)]->isPlaying(), oneShot(i));
    }
    // Everything reserved: -1.
    EXPECT_EQ(device->allocateChannel(&next), -1);
    device->update(0.0f);
    EXPECT_EQ(listeners[5].heard.size(), 2u);
    for (int i = 1; i <= 23; ++i)
        device->releaseChannel(i);
    // Free again, the lowest free channel is chosen.
    EXPECT_EQ(device->allocateChannel(&next), 1);
}

// Plays another sound the moment it hears its own ended or stopped, as a sound queue plays
// its next cue, and remembers the channel that sound was given.
class RelayListener : public RecordingListener
{
public:
    std::function<int()> playNext;
    int nextChannel = -2;

    void stopped(int channel) override
    {
        RecordingListener::stopped(channel);
        relay();
    }
    void finished(int channel) override
    {
        RecordingListener::finished(channel);
        relay();
    }

private:
    void relay()
    {
        if (playNext && nextChannel == -2)
            nextChannel = playNext();
    }
};

// A sound that plays out between two updates still owes its listener the report of its end.
// A sound wanted in that moment must not be given its channel, replacing that listener
// untold (an owner that waits for the end, as the caller's queue does, would wait for ever):
// it goes to another free channel, and the update reports the end.
TEST_F(SoundTest, ASoundEndedBeforeTheUpdateKeepsItsChannelUntilItsListenerIsTold)
{
    writeMono16("short.wav", {1, 2, 3});
    writeMono16("long.wav", std::vector<int16_t>(4000, 5));
    SndSample shortSample("short.wav"), longSample("long.wav");
    RecordingListener ended, newcomer;
    const int channel = play(shortSample, 1, &ended);
    device->update(0.0f);
    EXPECT_EQ(mixLeft(4), (std::vector<int16_t>{1, 2, 3, 0})); // played out, not yet seen
    const int other = play(longSample, 1, &newcomer);
    EXPECT_NE(other, channel);
    EXPECT_EQ(device->channel(channel).listener, &ended);
    device->update(0.0f);
    const std::string c = std::to_string(channel), o = std::to_string(other);
    EXPECT_EQ(ended.heard, (std::vector<std::string>{"started " + c, "finished " + c}));
    EXPECT_EQ(newcomer.heard, (std::vector<std::string>{"started " + o}));
    // Told, the channel is free again.
    EXPECT_EQ(device->allocateChannel(&longSample), channel);
}

// With no channel free, a channel whose sound has ended unreported is taken before any that
// still sounds, and its listener is told at once that it stopped. A listener that plays its
// next sound when told gets a channel of its own (here the oldest one-shot's), never the one
// being handed over.
TEST_F(SoundTest, WithNoChannelFreeASoundEndedBeforeTheUpdateGivesWayFirstAndIsTold)
{
    writeMono16("short.wav", {1, 2, 3});
    writeMono16("long.wav", std::vector<int16_t>(4000, 5));
    SndSample shortSample("short.wav"), longSample("long.wav");
    RecordingListener listeners[24], newcomer;
    RelayListener relay;
    relay.playNext = [&] { return play(longSample, 1, nullptr); };
    for (int i = 1; i <= 22; ++i)
        ASSERT_EQ(play(longSample, 1, &listeners[i]), i);
    advanceClock(1.0);
    ASSERT_EQ(play(shortSample, 1, &relay), 23);
    mix(8); // the short sound plays out; no update has seen it
    EXPECT_EQ(play(longSample, 1, &newcomer), 23);
    EXPECT_EQ(relay.heard, (std::vector<std::string>{"started 23", "stopped 23"}));
    EXPECT_EQ(relay.nextChannel, 1);
    EXPECT_EQ(listeners[1].heard, (std::vector<std::string>{"started 1", "stopped 1"}));
    for (int i = 2; i <= 22; ++i)
        EXPECT_EQ(listeners[i].heard, (std::vector<std::string>{"started " + std::to_string(i)}));
    EXPECT_EQ(device->channel(23).listener, &newcomer);
    device->update(0.0f);
    EXPECT_EQ(relay.heard.size(), 2u);
    EXPECT_EQ(newcomer.heard, (std::vector<std::string>{"started 23"}));
}

// A listener told that its sounding channel was taken over, and playing on at once, is given
// the next oldest channel, not the one still being handed over.
TEST_F(SoundTest, AListenerThatPlaysOnWhenItsChannelIsTakenGetsAnotherChannel)
{
    writeMono16("long.wav", std::vector<int16_t>(4000, 5));
    SndSample longSample("long.wav");
    RelayListener relay;
    relay.playNext = [&] { return play(longSample, 1, nullptr); };
    ASSERT_EQ(play(longSample, 1, &relay), 1);
    advanceClock(1.0);
    for (int i = 2; i <= 23; ++i)
        ASSERT_EQ(play(longSample, 1, nullptr), i);
    RecordingListener newcomer;
    EXPECT_EQ(play(longSample, 1, &newcomer), 1);
    EXPECT_EQ(relay.heard, (std::vector<std::string>{"started 1", "stopped 1"}));
    EXPECT_EQ(relay.nextChannel, 2);
    EXPECT_EQ(device->channel(1).listener, &newcomer);
}

TEST_F(SoundTest, TheStreamChannelIsZeroUnlessReserved)
{
    EXPECT_EQ(device->allocateStreamChannel(), 0);
    EXPECT_EQ(device->allocateStreamChannel(), -1);
    device->releaseChannel(0);
    EXPECT_EQ(device->allocateStreamChannel(), 0);

    // What ended on it since the last update is reported before the channel is handed on.
    device->releaseChannel(0);
    writeMono16("short.wav", {1, 2, 3});
    SndSample sample("short.wav");
    RecordingListener music;
    device->bindSample(0, &sample, nullptr);
    device->startChannel(0, &sample, &music);
    mix(4);
    EXPECT_EQ(device->allocateStreamChannel(), 0);
    EXPECT_EQ(music.heard, (std::vector<std::string>{"started 0", "stopped 0"}));
}

TEST_F(SoundTest, LoopCountsLimitPlayingByBufferLengths)
{
    // 4000 frames at 8000 a second: 500 ms.
    writeMono16("half.wav", std::vector<int16_t>(4000, 100));
    SndSample sample("half.wav");
    const struct
    {
        int loopCount;
        double stopsAfterMs; // 0: never
    } cases[] = {{3, 1500}, {2, 1000}, {0, 0}, {-1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.loopCount);
        RecordingListener listener;
        const int channel = play(sample, c.loopCount, &listener);
        ASSERT_EQ(device->findRecord(device->channel(channel).bufferId)->lengthMs, 500u);
        const double until = c.stopsAfterMs > 0 ? c.stopsAfterMs : 10000;
        for (double t = 0; t < until; t += 250)
        {
            advanceClock(250);
            mix(2000);
            device->update(0.0f);
        }
        EXPECT_EQ(listener.heard, (std::vector<std::string>{"started " + std::to_string(channel)}));
        // The first update past the limit stops it and reports it finished at once.
        advanceClock(2);
        device->update(0.0f);
        if (c.stopsAfterMs > 0)
            EXPECT_EQ(listener.heard.back(), "finished " + std::to_string(channel));
        else
            EXPECT_EQ(listener.heard.size(), 1u);
        device->stopChannel(channel);
    }
}

TEST_F(SoundTest, APlayedOutSoundIsReportedFinishedOnce)
{
    writeMono16("short.wav", {1, 2, 3});
    SndSample sample("short.wav");
    RecordingListener listener;
    const int channel = play(sample, 1, &listener);
    device->update(0.0f);
    EXPECT_EQ(listener.updates, 1);
    EXPECT_EQ(mixLeft(5), (std::vector<int16_t>{1, 2, 3, 0, 0}));
    device->update(0.0f);
    device->update(0.0f);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started " + std::to_string(channel),
                                                        "finished " + std::to_string(channel)}));
    EXPECT_EQ(device->channel(channel).playing, 0);
    EXPECT_EQ(device->channel(channel).bufferId, 0u);
}

TEST_F(SoundTest, StartingWithoutASampleRestartsTheChannelsOwn)
{
    writeMono16("crowd.wav", {7, 8, 9});
    SndSample sample("crowd.wav");
    const int channel = play(sample);
    EXPECT_EQ(mixLeft(2), (std::vector<int16_t>{7, 8}));
    device->startChannel(channel, nullptr, nullptr);
    EXPECT_EQ(mixLeft(4), (std::vector<int16_t>{7, 8, 9, 0}));
    // A sample never loaded does not play.
    SndSample unloaded("crowd.wav");
    device->startChannel(channel, &unloaded, nullptr);
    EXPECT_EQ(mixLeft(1), (std::vector<int16_t>{0}));
}

TEST_F(SoundTest, EarlierBuffersOfASampleGoOnceTheyHaveStopped)
{
    writeMono16("hit.wav", {1, 2, 3, 4});
    SndSample sample("hit.wav");
    play(sample);
    const uint32_t firstId = sample.bufferId();
    play(sample); // the first still plays: both are kept and heard together
    EXPECT_EQ(sample.bufferId(), firstId + 1);
    EXPECT_EQ(device->staticBufferCount(), 2);
    EXPECT_EQ(mixLeft(4), (std::vector<int16_t>{2, 4, 6, 8}));
    for (int i = 0; i < 50; ++i)
    {
        play(sample);
        mix(4);
    }
    // Only the newest (and none that played out) is left.
    EXPECT_EQ(device->staticBufferCount(), 1);
    EXPECT_EQ(device->bufferCount(), 1);
}

TEST_F(SoundTest, ReleasingAllSoundsTellsOnlyTheStreamChannelsListener)
{
    writeMono16("loop.wav", ramp(10));
    SndSample sample("loop.wav");
    RecordingListener effect, music;
    const int channel = play(sample, 0, &effect);
    device->startChannel(0, &sample, &music);
    device->releaseAllSounds();
    EXPECT_EQ(effect.heard, (std::vector<std::string>{"started " + std::to_string(channel)}));
    EXPECT_EQ(music.heard, (std::vector<std::string>{"started 0", "stopped 0"}));
    EXPECT_EQ(device->bufferCount(), 0);
    EXPECT_EQ(device->staticBufferCount(), 0);
    EXPECT_EQ(mixLeft(2), (std::vector<int16_t>{0, 0}));
    // The sample's buffer is gone: starting it again plays nothing.
    device->startChannel(channel, &sample, nullptr);
    device->update(0.0f);
    EXPECT_EQ(device->channel(channel).playing, 0);

    // Stopping and freeing all tells every listener.
    RecordingListener other;
    play(sample, 0, &other);
    device->stopAndFreeAll();
    EXPECT_EQ(other.heard.back().rfind("stopped", 0), 0u);
}

TEST_F(SoundTest, DestroyedListenersAreNotCalled)
{
    writeMono16("short.wav", {1});
    SndSample sample("short.wav");
    auto listener = std::make_unique<RecordingListener>();
    const int channel = play(sample, 1, listener.get());
    listener.reset();
    EXPECT_EQ(device->channel(channel).listener, nullptr);
    mix(2);
    device->update(0.0f); // would call the destroyed listener
}

TEST_F(SoundTest, ADestroyedSampleIsNotRestartedByItsChannel)
{
    writeMono16("crowd.wav", {7, 8, 9});
    auto sample = std::make_unique<SndSample>("crowd.wav");
    const int channel = play(*sample);
    sample.reset();
    EXPECT_EQ(device->channel(channel).sample, nullptr);
    device->startChannel(channel, nullptr, nullptr); // would read the destroyed sample
    EXPECT_EQ(mixLeft(1), (std::vector<int16_t>{0}));
}

TEST_F(SoundTest, ClosedOrNegativeChannelsAreIgnored)
{
    writeMono16("a.wav", {1});
    SndSample sample("a.wav");
    for (int channel : {-1, 24})
    {
        device->setChannelVolume(channel, 100);
        device->startChannel(channel, &sample, nullptr);
        device->stopChannel(channel);
        EXPECT_EQ(device->channelElapsedMs(channel), 0u);
    }
    EXPECT_EQ(device->allocateVoice(), -1);
    device->close();
    EXPECT_FALSE(sample.load("a.wav"));
    EXPECT_TRUE(sample.isLoaded()); // the bytes are kept
    EXPECT_EQ(device->allocateChannel(&sample), -1);
    EXPECT_EQ(device->allocateStreamChannel(), -1);
}

} // namespace
