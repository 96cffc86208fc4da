/*
 * Checks scripted sound objects and the music manager against a real sound device whose output is
 * captured in memory. Messages change a track's nominal volume, fade rate or switch; update() then
 * moves the fade by the frame step, claims the single stream channel when sound is wanted and
 * gives it back once the fade reaches zero. The music manager builds on this by ramping one track
 * up while the previous one ramps down. The tests share singletons (device, music manager,
 * resource manager), so the fixture has to tear them down in a fixed order.
 */
#include "objects/GsMusicManager.h"
#include "objects/SoundFX.h"
#include "objects/SoundTrack.h"
#include "sound/SndStream.h"
#include "sound/SndStreamRequest.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/world/WorldTestSupport.h"

#include <cstdlib>

namespace
{

// A one-zone level with the sound device open on a capture output and the clock virtual.
class SoundObjectTest : public WorldTest
{
protected:
    static constexpr uint32_t kRate = 8000;

    SoundObjectTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        // Removes any device left from before, so that instance() below makes a new one that can
        // be opened on the capture output.
        SndDevice::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(kRate),
                                           &audio);
        device = SndDevice::instance();
        device->openOn(audio);
        // Stays owned by the audio device; the fixture only borrows it to advance the mix and read
        // the samples.
        capture = audio ? audio->captureOutput() : nullptr;
        makeLevel(1);
    }
    // The order matters. The music manager forgets its tracks before the level that holds them
    // goes, and the level goes before the device, because destroying a playing track stops and
    // frees its device channel.
    ~SoundObjectTest() override
    {
        GsMusicManager::instance()->reset();
        unload();
        SndDevice::destroyInstance();
        BcResourceManager::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // A looping stream of a steady tone, loaded through its request.
    SndStream* loadStream()
    {
        tools::WavFile file;
        file.samplesPerSecond = kRate;
        // One second of sound at 8000 samples per second, each sample with the value 8000, so any
        // audible stretch of the mix has a peak above zero.
        file.data = tools::pcm16(std::vector<int16_t>(8000, 8000));
        folder.write("music.wav", tools::writeWav(file));
        BcResourceManager::instance()->pushLevel();
        SndStream* stream = nullptr;
        // The request is given the address of the local pointer, so loadRequested() has to run
        // before this method returns. Callers check the result for null.
        SndStreamRequest::create()->set(BcString((folder.path() + "/music.wav").c_str()), &stream);
        BcResourceManager::instance()->loadRequested();
        return stream;
    }

    // Sends one scripted message and works it.
    void send(GsMessageTarget* target, const char* name, std::vector<const char*> arguments)
    {
        target->postMessage(message(definition(name, std::move(arguments))));
        target->processMessages();
    }

    // The loudest left-channel sample of the next `frames` of the mix.
    int peak(uint32_t frames)
    {
        // The capture keeps growing over the test; remembering its size limits the search to the
        // samples added by this call. Samples are interleaved left and right, hence the step of
        // two.
        const size_t before = capture->samples().size();
        capture->advance(frames);
        int loudest = 0;
        for (size_t i = before; i < capture->samples().size(); i += 2)
            loudest = std::max(loudest, std::abs(static_cast<int>(capture->samples()[i])));
        return loudest;
    }

    static float now() { return static_cast<float>(BcTimer::instance()->seconds()); }

    TempDirectory folder;
    SndDevice* device = nullptr;
    sys::CaptureAudioOutput* capture = nullptr;
};

TEST_F(SoundObjectTest, VolumeMessagesSetOrRampTheNominalVolume)
{
    // Not deleted here: the track belongs to the level's objects and is destroyed when they are
    // released.
    auto* track = new SoundTrack("track", 0, 0.0f, 0, 1.0f, nullptr, 0);
    struct Case
    {
        std::vector<const char*> arguments;
        float after; // seconds after the message
        float expected;
    };
    // One argument sets the volume at once. Three give start, end and seconds: from 0 to 1 in 3 s
    // is 0.5 after 1.5 s. Outside the ramp the nearer end holds, so the last case gives 1 at one
    // second before its start, where extending the line would give 1.4.
    const Case cases[] = {
        {{"0.5"}, 0.0f, 0.5f},        {{"0.5"}, 100.0f, 0.5f},
        {{"0", "1", "3"}, 0.0f, 0.0f}, {{"0", "1", "3"}, 1.5f, 0.5f},
        {{"0", "1", "3"}, 3.5f, 1.0f}, {{"1", "0.2", "2"}, -1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        send(track, "volume", c.arguments);
        // An empty queue shows that the message was worked and not just stored.
        EXPECT_EQ(track->queue()->count(), 0);
        EXPECT_NEAR(track->nominalVolume(now() + c.after), c.expected, 1e-5f)
            << c.arguments.size() << " arguments, " << c.after << " s after";
    }
}

TEST_F(SoundObjectTest, RampTimeSetsTheFadeRateAndTheSwitchReadsAsOn)
{
    auto* track = new SoundTrack("track", 0, 0.0f, 0, 1.0f, nullptr, 0);
    // The rate is the inverse of the time: 2 s gives 0.5 per second and 0.25 s gives 4. A time of
    // zero gives a rate of 10000, in effect an instant fade, instead of a division by zero.
    const std::pair<const char*, float> rates[] = {{"0", 10000.0f}, {"2", 0.5f}, {"0.25", 4.0f}};
    for (const auto& [text, rate] : rates)
    {
        send(track, "ramptime", {text});
        EXPECT_FLOAT_EQ(track->fadeRate(), rate) << text;
    }
    const BcPooledString on = GsObjectRegistry::instance()->propertyName("on");
    // The property returns the number that was sent, so 3 reads back as 3 and is not reduced to 1.
    for (const char* value : {"1", "0", "3", "0"})
    {
        send(track, "switch", {value});
        EXPECT_FLOAT_EQ(track->getProperty(on, BcString()).number(),
                        static_cast<float>(std::atoi(value)));
    }
    // Other words still reach the movement commands.
    send(track, "clamp", {"x", "5", "6"});
    EXPECT_FLOAT_EQ(track->position().x, 5.0f);
}

TEST_F(SoundObjectTest, FadeMovesByTheFrameStepAndReportsLevelChanges)
{
    auto* track = new SoundTrack("track", 0, 2.0f, 1, 1.0f, nullptr, 0);
    const float t = now();
    // Half a second at a rate of 0.5 per second: a quarter of full level.
    EXPECT_TRUE(track->updateVolume(1.0f, 0.5f, t));
    EXPECT_FLOAT_EQ(track->fadeLevel(), 0.25f);
    EXPECT_FLOAT_EQ(track->appliedVolume(), 31.0f); // truncated 31.75
    EXPECT_FALSE(track->updateVolume(0.25f, 0.5f, t)); // at the target: nothing moves
    // Ten seconds at 0.5 per second would move the level by 5; it stops at the target instead, and
    // in the same way at zero when fading down.
    EXPECT_TRUE(track->updateVolume(1.0f, 10.0f, t));
    EXPECT_FLOAT_EQ(track->fadeLevel(), 1.0f);
    EXPECT_FLOAT_EQ(track->appliedVolume(), 127.0f);
    EXPECT_TRUE(track->updateVolume(0.0f, 10.0f, t));
    EXPECT_FLOAT_EQ(track->fadeLevel(), 0.0f);
    EXPECT_FLOAT_EQ(track->appliedVolume(), 0.0f);
}

TEST_F(SoundObjectTest, TrackPlaysOnTheStreamChannelFadesOutAndGivesItBack)
{
    SndStream* stream = loadStream();
    ASSERT_NE(stream, nullptr);
    // With the category at full volume the channel volumes expected below follow from the fade
    // level alone.
    device->setCategoryVolume("music", 1.0f);
    auto* track = new SoundTrack("track", 0, 0.5f, 1, 1.0f, stream, 0);
    const float t = now();
    // A fade time of 0.5 s is a rate of 2 per second, so this step of 0.1 s brings the level to
    // 0.2. The same update claims the channel and starts playing.
    track->update(0.1f, t);
    ASSERT_EQ(track->isPlaying(), 1);
    EXPECT_EQ(track->channel(), 0);
    EXPECT_EQ(device->channel(0).reserved, 1);
    EXPECT_EQ(device->channel(0).volume, 25u); // 0.2 of 127, truncated
    track->update(1.0f, t);
    EXPECT_EQ(device->channel(0).volume, 127u);
    EXPECT_GT(peak(800), 0);

    send(track, "switch", {"0"});
    // Switching off only changes the target. This step takes the level from 1 to 0.5, so the track
    // goes on playing and keeps its channel; the next equal step reaches zero and releases it.
    track->update(0.25f, t);
    EXPECT_EQ(track->isPlaying(), 1);
    EXPECT_FLOAT_EQ(track->fadeLevel(), 0.5f);
    EXPECT_EQ(device->allocateStreamChannel(), -1); // still held while fading
    track->update(0.25f, t);
    EXPECT_EQ(track->isPlaying(), 0);
    EXPECT_EQ(device->channel(0).playing, 0);
    EXPECT_EQ(device->channel(0).reserved, 0);
    EXPECT_EQ(device->allocateStreamChannel(), 0);
    // Returns the channel that the check above took, otherwise the track could not start again.
    device->releaseChannel(0);

    // Switched on again it starts again.
    send(track, "switch", {"1"});
    track->update(0.1f, t);
    EXPECT_EQ(track->isPlaying(), 1);
}

TEST_F(SoundObjectTest, TrackWaitsForTheStreamChannelAndOneWithoutAStreamLeavesItFree)
{
    SndStream* stream = loadStream();
    ASSERT_NE(stream, nullptr);
    auto* silent = new SoundTrack("silent", 0, 0.0f, 1, 1.0f, nullptr, 0);
    silent->update(0.1f, now());
    EXPECT_EQ(silent->isPlaying(), 0);
    EXPECT_EQ(device->channel(0).reserved, 0);

    ASSERT_EQ(device->allocateStreamChannel(), 0); // the music player holds it
    auto* track = new SoundTrack("track", 0, 0.0f, 1, 1.0f, stream, 0);
    // A track that finds the channel taken does not give up; it tries again in each update and
    // starts in the first one after the release.
    for (int frame = 0; frame < 3; ++frame)
    {
        track->update(0.1f, now());
        EXPECT_EQ(track->isPlaying(), 0);
    }
    device->releaseChannel(0);
    track->update(0.1f, now());
    EXPECT_EQ(track->isPlaying(), 1);
    // Destroying a playing track stops and frees the channel.
    GsObjectRegistry::instance()->releaseObjects();
    // The lists are cleared while the zone still exists, and the zones go before the level. The
    // track pointer is dangling from here on, so the checks look only at the device's channel.
    m_level->zoneAt(0)->clearTypedLists();
    m_level->releaseZones();
    m_level.reset();
    EXPECT_EQ(device->channel(0).reserved, 0);
    EXPECT_EQ(device->channel(0).playing, 0);
}

TEST_F(SoundObjectTest, EffectRangeAndBoxFollowTheMinimumAndMaximumDistances)
{
    struct Case
    {
        int32_t minimum;
        int32_t maximum;
        int32_t expected;
    };
    // A minimum far past any level's (or negative, read from a damaged file) gives the largest
    // range, not an out-of-range conversion.
    const Case cases[] = {{10, 0, 448},          {10, 100, 100}, {10, 1000, 448},
                          {1, 0, 44},            {0, 5, 0},      {2147483647, 0, 2147483647},
                          {-1, 0, 2147483647},   {-1, 7, 7}};
    for (const Case& c : cases)
    {
        SoundFX effect("", 0, 0.0f, 1, 1.0f, c.minimum, c.maximum, {0.0f, 0.0f, 0.0f},
                       {2.0f, 2.0f, 2.0f}, nullptr, 0, 0);
        EXPECT_EQ(effect.maximumDistance(), c.expected) << c.minimum << " " << c.maximum;
    }
    // The box is given by its centre and full size, so it spans 8..12 in x, -1..1 in y and -3..3
    // in z. A point inside is its own effective point; one outside is clamped on each axis.
    SoundFX effect("", 0, 0.0f, 1, 1.0f, 1, 0, {10.0f, 0.0f, 0.0f}, {4.0f, 2.0f, 6.0f}, nullptr,
                   0, 0);
    const BcVector3 inside = effect.effectivePoint({11.0f, 0.5f, -2.0f});
    EXPECT_FLOAT_EQ(inside.x, 11.0f);
    EXPECT_FLOAT_EQ(inside.z, -2.0f);
    const BcVector3 clamped = effect.effectivePoint({0.0f, 9.0f, -9.0f});
    EXPECT_FLOAT_EQ(clamped.x, 8.0f);
    EXPECT_FLOAT_EQ(clamped.y, 1.0f);
    EXPECT_FLOAT_EQ(clamped.z, -3.0f);
    EXPECT_FALSE(effect.outOfRange({0.0f, 0.0f, 0.0f})); // 8 from the box edge, range 44
    // The point lies 48 from the near face at x = 8, beyond the range of 44.
    EXPECT_TRUE(effect.outOfRange({-40.0f, 0.0f, 0.0f}));
    // No voice exists: the effect never plays, but its text says so.
    effect.postUpdate();
    EXPECT_EQ(effect.isVoicePlaying(), 0);
    effect.appendDebugText("fx: ");
    // The text is appended after the given prefix, and "On" reflects the switch, which is on even
    // though nothing plays.
    EXPECT_STREQ(effect.debugText().c_str(), "fx: Not playing\nOn\n");
}

TEST_F(SoundObjectTest, MusicManagerCrossFadesPushedTracksAndPopsBack)
{
    GsMusicManager* music = GsMusicManager::instance();
    // Unload with nothing played: empty and unchanged.
    music->reset();
    EXPECT_EQ(music->currentTrack(), nullptr);
    EXPECT_TRUE(music->currentName().isEmpty());

    music->tracks().push_back({"calm", "calm.wav", nullptr, 0.8f, 2.0f});
    music->tracks().push_back({"tense", "tense.wav", nullptr, 0.6f, 1.0f});
    // The name is matched without regard to case, and the spelling of the list entry becomes the
    // current name.
    music->playTrack("Calm");
    SoundTrack* calm = music->currentTrack();
    ASSERT_NE(calm, nullptr);
    EXPECT_STREQ(music->currentName().c_str(), "calm");
    EXPECT_EQ(calm->listener(), &music->listener());
    // Half a second in, the track is still below its listed 0.8: it ramps up rather than starting
    // at full volume.
    EXPECT_NEAR(calm->nominalVolume(now() + 0.5f), 0.5f, 1e-5f);

    music->pushTrack("tense");
    EXPECT_STREQ(music->gameTrackName().c_str(), "calm");
    SoundTrack* tense = music->currentTrack();
    ASSERT_NE(tense, nullptr);
    EXPECT_EQ(music->previousTrack(), calm);
    // The fade time of 1 s in the list entry becomes a rate of 1 per second.
    EXPECT_FLOAT_EQ(tense->fadeRate(), 1.0f);
    EXPECT_NEAR(calm->nominalVolume(now() + 10.0f), 0.0f, 1e-5f);

    // Popping the only pushed track returns to the game track, the previous one: swapped.
    music->popTrack();
    // The two existing objects change roles and no new track is made, so calm resumes from the
    // object that was fading out.
    EXPECT_EQ(music->currentTrack(), calm);
    EXPECT_EQ(music->previousTrack(), tense);
    EXPECT_NEAR(calm->nominalVolume(now() + 10.0f), 0.8f, 1e-5f);
    EXPECT_NEAR(tense->nominalVolume(now() + 10.0f), 0.0f, 1e-5f);
    // The same name again changes nothing.
    music->playTrack("calm");
    EXPECT_EQ(music->currentTrack(), calm);

    // The name "silent" leaves no current track at all, unlike an unknown name, which still gets a
    // track object without a stream.
    music->playTrack("silent");
    EXPECT_EQ(music->currentTrack(), nullptr);
    EXPECT_EQ(music->previousTrack(), calm);
    EXPECT_STREQ(music->previousName().c_str(), "calm");
    // Silent again with nothing playing: no object, no previous name.
    music->playTrack("silent");
    EXPECT_EQ(music->previousTrack(), nullptr);
    EXPECT_TRUE(music->previousName().isEmpty());

    music->reset();
    EXPECT_TRUE(music->tracks().empty());
    EXPECT_TRUE(music->playStack().empty());
    EXPECT_EQ(music->currentTrack(), nullptr);
}

TEST_F(SoundObjectTest, MusicManagerWithoutAZoneOnlyForgetsItsTracks)
{
    GsMusicManager* music = GsMusicManager::instance();
    music->pushTrack("anything"); // an empty list: a silent track
    ASSERT_NE(music->currentTrack(), nullptr);
    EXPECT_EQ(music->currentTrack()->stream(), nullptr);
    music->popTrack(); // an empty stack plays the game track name, empty here
    EXPECT_TRUE(music->currentName().isEmpty());
    // Has to come before the unload, which destroys the track the manager may still point to.
    music->reset();
    unload();
    // Without a zone there is nowhere to place a track, so the manager records the name but
    // creates no object.
    makeLevel(0);
    music->playTrack("other");
    EXPECT_STREQ(music->currentName().c_str(), "other");
    EXPECT_EQ(music->currentTrack(), nullptr);
    music->reset();
    EXPECT_TRUE(music->currentName().isEmpty());
}

} // namespace

namespace
{

TEST_F(SoundObjectTest, LevelUnloadStopsTheLevelMusic)
{
    GsMusicManager* music = GsMusicManager::instance();
    music->tracks().push_back({"calm", "calm.wav", nullptr, 0.8f, 2.0f});
    music->pushTrack("calm");
    ASSERT_NE(music->currentTrack(), nullptr);
    m_level->unload(); // the first unload of a run does nothing
    EXPECT_NE(music->currentTrack(), nullptr);
    // This second call does the work: it removes the zones and resets the music manager, including
    // its track list and play stack, so no pointer to a destroyed track remains.
    m_level->unload();
    EXPECT_EQ(music->currentTrack(), nullptr);
    EXPECT_TRUE(music->currentName().isEmpty());
    EXPECT_TRUE(music->tracks().empty());
    EXPECT_TRUE(music->playStack().empty());
    EXPECT_EQ(m_level->zoneCount(), 0);
}

} // namespace
