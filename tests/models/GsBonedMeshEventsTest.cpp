/*
 * Runs the semaphore events of a GsBonedMeshInstance and checks what they do to sounds, screen
 * wobbles and shader layers. An event is a list of words, the first naming its kind. The first
 * test goes the whole way, from written .anim and .sema files through the mask of GsAnimPlayer to
 * runSemaphoreEvents(); the others mainly hand words to runSemaphoreEvent() through event().
 * Sounds end only as step() moves the virtual clock, the capture output and the sound device
 * forward together. The sound, clock and wobble singletons are shared state, so the fixture tears
 * them down around each test.
 */
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "models/GsAnim.h"
#include "models/GsAnimPlayer.h"
#include "models/GsAnimState.h"
#include "models/GsBoneSoundListener.h"
#include "models/GsLoopSoundListener.h"
#include "render/RcLayerContext.h"
#include "render/RcShaderLayer.h"
#include "scene/GsScreenWobbleManager.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/models/BonedModelTestSupport.h"
#include "tools/AnimWriter.h"
#include "tools/AudioScriptWriter.h"
#include "tools/SemaWriter.h"
#include "tools/WavWriter.h"

#include <cmath>

// The arm with an audio bank of a short "clank" and a looping "hum", the sound device on a
// capture output and the clocks virtual, so that time moves only when the test says.
class BonedModelEventsTest : public BonedModelTest
{
protected:
    // The output and the samples share this rate, so a step of 100 ms mixes 800 samples, twice the
    // length of a clip.
    static constexpr uint32_t kRate = 8000;

    BonedModelEventsTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        // Instances left from an earlier test would bring their channels, time and wobbles along.
        // They go before SndDevice::instance() is asked for the device that is opened on the
        // capture output.
        SndDevice::destroyInstance();
        BcFrameClock::destroyInstance();
        GsScreenWobbleManager::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(kRate), &audio);
        device = SndDevice::instance();
        device->openOn(audio);
        // The output was moved into the audio device, so the pointer is fetched back from there;
        // the fixture does not own it.
        capture = audio ? audio->captureOutput() : nullptr;

        tools::WavFile clank;
        clank.samplesPerSecond = kRate;
        clank.data = tools::pcm16(std::vector<int16_t>(400, 1000));
        write("Sounds/clank.wav", tools::writeWav(clank));
        // Both files hold the same 50 ms of samples. Only the "forever" loop of its layer keeps
        // the hum playing longer.
        write("Sounds/hum.wav", tools::writeWav(clank));
        tools::AudioLayerText once;
        once.sample = "Sounds/clank.wav";
        tools::AudioLayerText looped = once;
        looped.sample = "Sounds/hum.wav";
        looped.loop = "forever";
        write("Scripts/AudioScripts/Arm.audio",
              tools::writeAudioScript({{"Clank", "", {once}, {}}, {"Hum", "", {looped}, {}}}));
        SndSFXManager::instance()->requestAudioScript("Arm.audio");
        // The request above only queues the script, so the loading pass has to run before
        // findBank() can return it.
        BcResourceManager::instance()->loadRequested();
        bank = SndSFXManager::findBank("Arm.audio");
        // The game prepares a bank's sounds before anything plays them.
        if (bank)
            SndSFXManager::instance()->prepareAllSounds("Arm.audio");
    }
    ~BonedModelEventsTest() override
    {
        // The instance goes first: its destruction stops its loop sounds and detaches its track
        // sounds, which needs the sound singletons still alive.
        instance.reset();
        SndSFXManager::destroyInstance();
        BcResourceManager::destroyInstance();
        SndDevice::destroyInstance();
        GsScreenWobbleManager::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // The arm with this anim configuration and the bank; one instance of it.
    void loadArm(const tools::AnimConfigWriter& config, bool withBank = true,
                 const std::string& name = "arm")
    {
        tools::BonedModelScript script = armScript();
        script.animConfig = "Models/arm.cfg";
        // Without a bank the script names no audio, so sound events on this arm have nowhere to
        // look up their sounds.
        if (withBank && bank)
            script.audio = bank->name().c_str();
        write(script.animConfig, config.text());
        mesh = load(name, script);
        ASSERT_NE(mesh, nullptr);
        instance = instanceOf(mesh);
    }

    int playingChannels() const
    {
        int count = 0;
        for (int c = 0; c < device->channelCount(); ++c)
            count += device->channel(c).playing ? 1 : 0;
        return count;
    }

    // One frame of `ms` milliseconds: the clocks, the mix and the device's update.
    void step(double ms)
    {
        // Milliseconds become clock ticks here. The order matters because each stage builds on the
        // one before: the frame clock steps on the virtual time, the capture output consumes the
        // mix, and the device update then gets the new game time and can notice voices that have
        // ended.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        BcFrameClock::instance()->step();
        capture->advance(static_cast<uint32_t>(kRate * ms / 1000.0));
        device->update(static_cast<float>(BcFrameClock::instance()->gameTime()));
    }

    void event(const std::vector<std::string>& words)
    {
        std::vector<BcPooledString> pooled;
        // A bone name goes into the bone name pool and the other words into the semaphore info
        // pool. The bone is word 1 for "sound", "tracksound" and "wobblescreen", but word 3 for
        // "loopsound", whose words are the id, the seconds, the bone and the sound. Word 1 of a
        // shader event names a shader and so stays in the info pool.
        for (size_t i = 0; i < words.size(); ++i)
            pooled.emplace_back(i == 1 && (words[0] == "sound" || words[0] == "tracksound" ||
                                           words[0] == "wobblescreen")
                                    ? boneNamePool()
                                : i == 3 && words[0] == "loopsound" ? boneNamePool()
                                                                    : semaphoreInfoPool(),
                                words[i].c_str());
        instance->runSemaphoreEvent(pooled);
    }

    BcVector3 elbow() const
    {
        BcVector3 at;
        // Bone 1 is the elbow, and the position includes the instance's transform: 0.4 along the
        // arm plus a translation of 3 gives 3.4.
        instance->bonePosition(1, at);
        return at;
    }

    SndDevice* device = nullptr;
    sys::CaptureAudioOutput* capture = nullptr;
    SndAudioScript* bank = nullptr;
    GsBonedMesh* mesh = nullptr;
    std::unique_ptr<GsBonedMeshInstance> instance;
};

TEST_F(BonedModelEventsTest, AWrittenAnimationsSemaphoreRunsTheEventsFilteredByNameAndEnvironment)
{
    ASSERT_NE(bank, nullptr);
    // The last argument of the third line limits it to one instance name. The lines between
    // environment("Pub") and environment() apply only there, and the line for semaphore 4 follows
    // after that section is closed.
    loadArm(tools::AnimConfigWriter()
                .semaphore(3, {"sound", "Elbow", "clank"})
                .semaphore(3, {"wobblescreen", "elbow", "strong", "1", "0", "10"})
                .semaphore(3, {"wobblescreen", "shoulder", "light", "1", "0", "10"}, "Lefty")
                .environment("Pub")
                .semaphore(3, {"wobblescreen", "shoulder", "light", "1", "0", "10"})
                .environment()
                .semaphore(4, {"sound", "elbow", "clank"}));
    tools::AnimFile file;
    file.endTime = 400;
    for (int bone = 0; bone < 2; ++bone)
    {
        tools::AnimKey first, last;
        last.time = 400;
        // The elbow sits 0.4 from the shoulder, so the x of a wobble tells which bone it was
        // placed on.
        first.position[0] = last.position[0] = bone ? 0.4f : 0.0f;
        file.tracks.push_back({first, last});
    }
    write("Anims/arm.anim", tools::writeAnim(file));
    tools::SemaFile sema;
    sema.tracks = {{3, {100.0f}}, {4, {300.0f}}};
    write("Anims/arm.sema", tools::writeSema(sema));
    GsAnim anim;
    ASSERT_TRUE(anim.read("Anims/arm.anim"));
    GsAnimState state(&anim, GsAnimState::hold(), 0);

    struct Case
    {
        const char* name;
        const char* environment;
        int wobbles;
    };
    // The elbow's wobble starts in each case, the name "Lefty" adds one and the environment "Pub"
    // another, both compared without regard to case. So "lefty" in "PUB" gets 1 + 1 + 1 = 3.
    const Case cases[] = {{"unknown", "", 1}, {"LEFTY", "", 2}, {"other", "pub", 2}, {"lefty", "PUB", 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new manager starts the wobble count at zero for each case.
        GsScreenWobbleManager::destroyInstance();
        instance->name() = c.name;
        instance->environment() = c.environment;
        GsAnimPlayer player;
        player.setSkeleton(&instance->skeleton());
        player.play(&state);
        // 150 ms passes the semaphore at 100 but not the one at 300.
        player.update(150.0f);
        player.poseSkeleton();
        player.updateSkeleton();
        // The pose and the transform must be in place before the events run, because a wobble
        // takes its position from the bone.
        instance->setTransform(BcMatrix4::identity());
        // Semaphore n sets bit n - 1, so number 3 alone gives 1 << 2.
        ASSERT_EQ(player.semaphoreMask(), 1u << 2);
        // No time passes between the cases, so clanks of earlier ones are still playing. Only the
        // difference counts: one more, since semaphore 4 did not fire its clank.
        const int before = playingChannels();
        instance->setSemaphoreMask(player.semaphoreMask());
        instance->runSemaphoreEvents();
        EXPECT_EQ(playingChannels(), before + 1);
        ASSERT_EQ(GsScreenWobbleManager::instance()->count(), c.wobbles);
        // Wobble 0 comes from the elbow line, the first wobble line in the configuration.
        const BcVector3 at = GsScreenWobbleManager::instance()->wobble(0).position;
        EXPECT_NEAR(at.x, 0.4f, 1e-5f);
    }
    instance->setSemaphoreMask(0);
    instance->runSemaphoreEvents(); // nothing at all
}

TEST_F(BonedModelEventsTest, ATrackSoundFollowsItsBoneUntilItEnds)
{
    ASSERT_NE(bank, nullptr);
    loadArm(tools::AnimConfigWriter());
    event({"tracksound", "elbow", "clank"});
    ASSERT_EQ(instance->trackSounds().size(), 1u);
    // The instance owns the listener and drops it when the sound ends, so this pointer is used
    // only while the clank still plays.
    const GsBoneSoundListener* listener = instance->trackSounds()[0];
    BcMatrix4 moved;
    moved.setIdentity();
    moved.setTranslation({3.0f, 4.0f, 5.0f});
    instance->setTransform(moved);
    // One millisecond is enough for a device update and far shorter than the 50 ms clank, so the
    // listener is still there to be read.
    step(1.0);
    ASSERT_EQ(instance->trackSounds().size(), 1u);
    EXPECT_EQ(listener->position(), elbow());
    EXPECT_NEAR(listener->position().x, 3.4f, 1e-5f);
    // 400 samples at 8000 a second: over within 50 ms.
    step(100.0);
    step(100.0);
    EXPECT_TRUE(instance->trackSounds().empty());
}

TEST_F(BonedModelEventsTest, LoopSoundsAreExtendedByRepeatsAndStopWhenTheirTimeRunsOut)
{
    ASSERT_NE(bank, nullptr);
    loadArm(tools::AnimConfigWriter());
    event({"loopsound", "7", "0.25", "shoulder", "hum"});
    ASSERT_EQ(instance->loopSounds().size(), 1u);
    EXPECT_EQ(playingChannels(), 1);
    step(100.0);
    step(100.0);
    event({"loopsound", "7", "0.35", "shoulder", "hum"}); // same id: no second sound
    ASSERT_EQ(instance->loopSounds().size(), 1u);
    // The repeat sets the time anew and does not add to it: 0.25 - 0.2 leaves 0.05, yet 0.35 is
    // read back and not 0.40.
    EXPECT_FLOAT_EQ(instance->loopSounds()[0]->remaining(), 0.35f);
    EXPECT_EQ(playingChannels(), 1);
    for (int i = 0; i < 3; ++i)
        step(100.0);
    EXPECT_EQ(instance->loopSounds().size(), 1u); // 0.05 s left
    // The fourth step since the repeat takes the last 0.05 s, which ends both the entry and its
    // voice.
    step(100.0);
    EXPECT_TRUE(instance->loopSounds().empty());
    EXPECT_EQ(playingChannels(), 0);
}

TEST_F(BonedModelEventsTest, ALoopVoiceThatEndsByItselfLeavesTheList)
{
    ASSERT_NE(bank, nullptr);
    loadArm(tools::AnimConfigWriter());
    // The clank has no loop in its script, so its voice is over after 50 ms although the event
    // asked for 10 seconds.
    event({"loopsound", "1", "10", "shoulder", "clank"});
    ASSERT_EQ(instance->loopSounds().size(), 1u);
    step(100.0);
    step(100.0);
    EXPECT_TRUE(instance->loopSounds().empty());
}

TEST_F(BonedModelEventsTest, DeletingAnInstanceStopsItsLoopSoundsAndDetachesTrackSounds)
{
    ASSERT_NE(bank, nullptr);
    loadArm(tools::AnimConfigWriter());
    event({"loopsound", "1", "10", "shoulder", "hum"});
    event({"tracksound", "elbow", "clank"});
    EXPECT_EQ(playingChannels(), 2);
    // The hum had almost 10 seconds left, so the drop to one channel shows that the instance
    // stopped it. The steps below then update the device while the clank plays on without the
    // instance.
    instance.reset();
    EXPECT_EQ(playingChannels(), 1); // the track sound plays out
    step(100.0);
    step(100.0);
    EXPECT_EQ(playingChannels(), 0);
}

TEST_F(BonedModelEventsTest, ShaderEventsSwitchFadeAndBlendLayers)
{
    loadArm(tools::AnimConfigWriter().setup({"shader", "glow", "off"}));
    RcLayerContext* skin = instance->shaderContexts().entry(0);
    RcLayerContext* glow = instance->shaderContexts().entry(1);
    ASSERT_NE(glow, nullptr);
    // The setup line ran at creation.
    EXPECT_EQ(glow->state(0)->fadeMode, RcLayerState::kSet);
    // "off" reaches the second layer as well as the first and sets its target to 0.
    EXPECT_EQ(glow->state(1)->fadeTo, 0.0f);

    // Layers are counted from 1 in the words, so "2" means state(1) and state(0) stays untouched.
    // The last three words are the start value, the end value and the duration in seconds.
    event({"shaderlayer", "Skin", "2", "fade", "0", "1", "2"});
    EXPECT_EQ(skin->state(0)->fadeMode, RcLayerState::kNoFade);
    EXPECT_EQ(skin->state(1)->fadeMode, RcLayerState::kFade);
    EXPECT_EQ(skin->state(1)->fadeTo, 1.0f);
    EXPECT_EQ(skin->state(1)->fadeDuration, 2.0f);

    struct Case
    {
        std::vector<std::string> words;
        int32_t override;
        int32_t source;
        int32_t destination;
    };
    // The rows run in order on the same layers. The second therefore shows that leaving out the
    // factors brings back 4 and 5 and does not keep those of the first; the third shows that
    // switching the override off ignores the factors it names.
    const Case blends[] = {
        {{"shader", "skin", "blend", "true", "one", "zero"}, 1,
         RcShaderLayer::blendFactorFromName("one"), RcShaderLayer::blendFactorFromName("zero")},
        {{"shader", "skin", "blend", "true"}, 1, 4, 5},
        {{"shader", "skin", "blend", "no", "one", "one"}, 0, 4, 5},
    };
    for (const Case& c : blends)
    {
        SCOPED_TRACE(c.words.size());
        event(c.words);
        // A "shader" event changes both layers of the shader, unlike "shaderlayer", which picks
        // one.
        for (uint32_t layer = 0; layer < 2; ++layer)
        {
            EXPECT_EQ(skin->state(layer)->blendOverride, c.override);
            EXPECT_EQ(skin->state(layer)->sourceFactor, c.source);
            EXPECT_EQ(skin->state(layer)->destinationFactor, c.destination);
        }
    }
    event({"shader", "skin", "on"});
    EXPECT_EQ(skin->state(0)->fadeMode, RcLayerState::kSet);
    EXPECT_EQ(skin->state(0)->fadeFrom, 1.0f);
    // "model" names no shader, so it reaches the layers of both skin and glow.
    event({"model", "pulse", "0.2", "0.8", "1"});
    for (RcLayerContext* context : {skin, glow})
        EXPECT_EQ(context->state(1)->fadeMode, RcLayerState::kPulse);
    event({"model", "strobe", "0.2", "0.8", "1"});
    EXPECT_EQ(glow->state(0)->fadeMode, RcLayerState::kStrobe);
    // An unknown mode word is not skipped: it replaces the running strobe with a plain fade.
    event({"model", "whatever", "0.2", "0.8", "1"});
    EXPECT_EQ(glow->state(0)->fadeMode, RcLayerState::kFade);
}

TEST_F(BonedModelEventsTest, EventsNamingWhatTheModelLacksAreSkippedAndLoggedOnce)
{
    loadArm(tools::AnimConfigWriter(), false);
    const std::vector<std::vector<std::string>> events = {
        {"sound", "wrist", "clank"},            // no such bone
        {"sound", "elbow", "clank"},            // no bank
        {"shader", "chrome", "off"},            // no such shader
        {"wobblescreen", "elbow"},              // too few words
        {"shaderlayer", "skin"},                // too few words
        {"emitrate", "nothing", "0", "1", "2"}, // no such binding: nothing
        {"dance", "elbow"},                     // no such kind: nothing
    };
    for (const auto& words : events)
    {
        SCOPED_TRACE(words[0] + " " + words[1]);
        // The same event runs twice, and only the first run may write a GsBonedMesh line; an
        // animation that repeats would otherwise fill the log.
        const std::string first = logOf([&] { event(words); });
        const std::string second = logOf([&] { event(words); });
        EXPECT_EQ(second.find("GsBonedMesh"), std::string::npos);
        const bool reported = words[0] != "emitrate" && words[0] != "dance";
        EXPECT_EQ(first.find("GsBonedMesh") != std::string::npos, reported) << first;
    }
    EXPECT_EQ(playingChannels(), 0);
    EXPECT_EQ(GsScreenWobbleManager::instance()->count(), 0);
    // Neither the unknown "chrome" nor the "shaderlayer" event with too few words may have touched
    // the skin.
    EXPECT_EQ(instance->shaderContexts().entry(0)->state(0)->fadeMode, RcLayerState::kNoFade);

    // A bank without the sound.
    loadArm(tools::AnimConfigWriter(), true, "banked");
    // This time the bank is there and only the sound is missing, so the log has to name "boom"
    // itself.
    const std::string log = logOf([&] { event({"sound", "elbow", "boom"}); });
    EXPECT_NE(log.find("boom"), std::string::npos);
    EXPECT_EQ(playingChannels(), 0);
}
