#include "sound/SndSoundQueue.h"
#include "tests/sound/SoundTestSupport.h"

namespace
{

// 100 ms frames at 8000 frames a second.
constexpr double kFrameMs = 100.0;
constexpr uint32_t kFrameSamples = 800;

// Cues of 1200 frames (150 ms) of one constant value each, in the full-level category.
class SoundQueueTest : public BankTest
{
protected:
    SoundQueueTest()
    {
        device->setCategoryVolume("full", 1.0f);
        std::vector<tools::AudioSoundText> sounds;
        for (int cue = 1; cue <= 4; ++cue)
        {
            const std::string file = "Cues/Cue" + std::to_string(cue) + ".wav";
            writeMono16(file, std::vector<int16_t>(1200, static_cast<int16_t>(1000 * cue)));
            tools::AudioLayerText layer;
            layer.sample = file;
            layer.mixGroup = "full";
            sounds.push_back({"cue" + std::to_string(cue), "", {layer}, {}});
        }
        // Two layers of different lengths: the shorter ends first.
        tools::AudioLayerText shortLayer = sounds[0].layers[0];
        tools::AudioLayerText longLayer = sounds[1].layers[0];
        writeMono16("Cues/Long.wav", std::vector<int16_t>(2000, 100));
        longLayer.sample = "Cues/Long.wav";
        sounds.push_back({"twolayers", "", {shortLayer, longLayer}, {}});
        loadBank("Cues.audio", sounds);
        level = heard({{1000, 127}});
    }

    // One frame of the game: the clock steps, the queue counts down, the output plays the
    // frame and the device looks at its channels. Returns the cue heard at the frame's
    // start and end (0 for silence), as cue numbers.
    std::pair<int, int> frame()
    {
        advanceClock(kFrameMs);
        BcFrameClock::instance()->step();
        queue.update();
        const std::vector<int16_t> heardNow = mixLeft(kFrameSamples);
        device->update(static_cast<float>(BcFrameClock::instance()->gameTime()));
        return {cueOf(heardNow.front()), cueOf(heardNow.back())};
    }

    int cueOf(int16_t sample) const
    {
        return static_cast<int>(std::lround(static_cast<double>(sample) / level));
    }

    // Frames until the queue falls idle: the cues heard, in order, each once.
    std::vector<int> playAll(int maxFrames = 60)
    {
        std::vector<int> order;
        for (int f = 0; f < maxFrames && (queue.isActive() || queue.isArmed() || queue.isBusy());
             ++f)
        {
            const auto [first, last] = frame();
            for (int cue : {first, last})
                if (cue != 0 && (order.empty() || order.back() != cue))
                    order.push_back(cue);
        }
        return order;
    }

    int channelPlaying(int cue) const
    {
        for (int i = 1; i < device->channelCount(); ++i)
        {
            const SndChannel& ch = device->channel(i);
            if (ch.playing && ch.sample &&
                ch.sample->fileName() == ("cues/cue" + std::to_string(cue) + ".wav").c_str())
                return i;
        }
        return -1;
    }

    void pushCues(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            queue.push("Cues.audio", name, 0);
    }

    SndSoundQueue queue;
    int16_t level = 0;
};

TEST_F(SoundQueueTest, CuesFollowEachOtherAfterTheDelayInUnscaledTimeAlsoWhilePaused)
{
    for (float scale : {1.0f, 0.2f, 0.0f})
    {
        SCOPED_TRACE(scale);
        BcFrameClock::instance()->setTimeScale(scale);
        pushCues({"cue1", "cue2", "cue3"});
        queue.start(0, 0.45f);
        EXPECT_EQ(queue.isArmed(), 1);
        // Nothing for the first four frames (0.4 s), then the cue starts in the fifth
        // frame's countdown and is heard from that frame's first sample.
        for (int f = 1; f <= 4; ++f)
            EXPECT_EQ(frame(), std::make_pair(0, 0)) << f;
        EXPECT_EQ(frame().first, 1);
        EXPECT_EQ(queue.isActive(), 1);
        EXPECT_EQ(playAll(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(queue.isActive(), 0);
        EXPECT_EQ(queue.isBusy(), 0);
        EXPECT_EQ(queue.cueCount(), 0);
    }
}

TEST_F(SoundQueueTest, ACueFollowsInTheUpdateThatFindsThePreviousOneSilent)
{
    pushCues({"cue1", "cue2"});
    queue.start(0, 0.0f);
    EXPECT_EQ(queue.isBusy(), 1);
    EXPECT_EQ(queue.cueCount(), 1);
    // cue1 plays 1200 frames: the first frame is all cue1, the second starts with its end.
    EXPECT_EQ(frame(), std::make_pair(1, 1));
    const auto second = frame();
    EXPECT_EQ(second.first, 1);
    EXPECT_EQ(second.second, 0);
    EXPECT_NE(channelPlaying(2), -1); // started by the update that found cue1 silent
    EXPECT_EQ(frame(), std::make_pair(2, 2));
}

// The caller gives way to the commentary: a cue due while the other voice plays (at once or
// when its delay runs out) starts in the first update after that voice fell silent, and the
// two are never heard together (their sum would read as another cue).
TEST_F(SoundQueueTest, AQueueThatGivesWayStartsOnlyOnceTheOtherVoiceIsSilent)
{
    for (float delay : {0.0f, 0.05f})
    {
        SCOPED_TRACE(delay);
        SndSoundQueue other;
        queue.giveWayTo(&other);
        other.push("Cues.audio", "cue1", 0);
        other.start(0, 0.0f);
        EXPECT_EQ(other.isSpeaking(), 1);
        pushCues({"cue2"});
        queue.start(0, delay);
        EXPECT_EQ(queue.isBusy(), 0);
        EXPECT_EQ(queue.isSpeaking(), 1);
        EXPECT_EQ(frame(), std::make_pair(1, 1));
        // cue1 ends inside the second frame; cue2 waits for the update that finds it silent.
        EXPECT_EQ(frame(), std::make_pair(1, 0));
        EXPECT_EQ(other.isSpeaking(), 0);
        EXPECT_EQ(playAll(), (std::vector<int>{2}));
        queue.giveWayTo(nullptr);
    }
}

// Without the other voice speaking, giving way changes nothing.
TEST_F(SoundQueueTest, AQueueThatGivesWayToASilentVoiceStartsAtOnce)
{
    SndSoundQueue other;
    queue.giveWayTo(&other);
    pushCues({"cue3"});
    queue.start(0, 0.0f);
    EXPECT_EQ(queue.isBusy(), 1);
    EXPECT_EQ(frame(), std::make_pair(3, 3));
    queue.giveWayTo(nullptr);
}

TEST_F(SoundQueueTest, MissingAndStoppedCuesDoNotHoldBackTheOnesAfterThem)
{
    queue.push("Cues.audio", "cue1", 0);
    queue.push("Cues.audio", "nosuchcue", 0);
    queue.push("Nowhere.audio", "cue1", 0);
    queue.push("Cues.audio", "cue2", 0);
    queue.push("Cues.audio", "cue3", 0);
    queue.push("Cues.audio", "cue4", 0);
    queue.start(0, 0.0f);
    EXPECT_EQ(frame().first, 1);
    // cue1 ends in the next frame; the two missing cues are passed over and cue2 plays.
    frame();
    const int channel = channelPlaying(2);
    ASSERT_NE(channel, -1);
    // Stopped while it plays: cue3 follows at once.
    device->stopChannel(channel);
    EXPECT_NE(channelPlaying(3), -1);
    EXPECT_EQ(queue.isBusy(), 1);
    EXPECT_EQ(playAll(), (std::vector<int>{3, 4}));
    EXPECT_EQ(queue.isActive(), 0);

    // A queue of nothing playable falls idle at once.
    queue.push("Cues.audio", "nosuchcue", 0);
    queue.start(0, 0.0f);
    EXPECT_EQ(queue.isBusy(), 0);
    EXPECT_EQ(queue.isActive(), 0);
}

// A cue that ends inside a frame, and whose channel another sound (a dart landing) is wanted
// for before the device's update of that frame, still moves the queue on: the next cue starts
// in that update and the queue falls idle after it.
TEST_F(SoundQueueTest, ACueEndedJustBeforeAnotherSoundPlaysStillMovesTheQueueOn)
{
    pushCues({"cue1", "cue2"});
    queue.start(0, 0.0f);
    EXPECT_EQ(frame(), std::make_pair(1, 1));
    // The second frame: cue1 ends 400 frames into it, then the other sound plays.
    advanceClock(kFrameMs);
    BcFrameClock::instance()->step();
    queue.update();
    EXPECT_EQ(cueOf(mixLeft(kFrameSamples).back()), 0);
    SndSFXManager::instance()->playSound("Cues.audio", "cue4", nullptr);
    device->update(static_cast<float>(BcFrameClock::instance()->gameTime()));
    EXPECT_NE(channelPlaying(2), -1);
    for (int f = 0; f < 4; ++f)
        frame();
    EXPECT_EQ(queue.isBusy(), 0);
    EXPECT_EQ(queue.isActive(), 0);
}

TEST_F(SoundQueueTest, PreparingAllStartsTheQueueEvenWhenACueCannotBePrepared)
{
    const struct
    {
        const char* name;
        std::vector<const char*> cues;
        std::vector<int> heard;
    } cases[] = {
        {"all found", {"cue1", "cue2"}, {1, 2}},
        {"one missing", {"cue1", "nosuchcue", "cue3"}, {1, 3}},
        {"two layers", {"twolayers", "cue4"}, {1, 4}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const char* cue : c.cues)
            queue.push("Cues.audio", cue, 0);
        queue.start(1, 5.0f); // the delay is not used when preparing
        EXPECT_EQ(queue.isArmed(), 0);
        EXPECT_EQ(queue.isBusy(), 1);
        EXPECT_EQ(playAll(), c.heard);
        // Let a longer layer play out before the next case.
        for (int f = 0; f < 4; ++f)
            frame();
    }
}

TEST_F(SoundQueueTest, PushingWhileACuePlaysAppendsAndClearingKeepsThePlayingCue)
{
    pushCues({"cue1"});
    queue.start(0, 0.0f);
    pushCues({"cue2"});
    EXPECT_EQ(playAll(), (std::vector<int>{1, 2}));

    // Cleared during a countdown: the countdown runs out and the queue only turns idle.
    pushCues({"cue3"});
    queue.start(0, 0.15f);
    queue.clear();
    EXPECT_EQ(queue.isArmed(), 1);
    frame();
    EXPECT_EQ(frame(), std::make_pair(0, 0));
    EXPECT_EQ(queue.isArmed(), 0);
    EXPECT_EQ(queue.isActive(), 0);

    // Cleared while a cue plays: it plays to its end and nothing follows.
    pushCues({"cue1", "cue2"});
    queue.start(0, 0.0f);
    queue.clear();
    EXPECT_EQ(playAll(), (std::vector<int>{1}));
}

TEST_F(SoundQueueTest, AQueueDestroyedWhileACuePlaysIsNotCalledAgain)
{
    {
        SndSoundQueue local;
        local.push("Cues.audio", "cue1", 1);
        local.push("Cues.audio", "cue2", 0);
        local.start(0, 0.0f);
        ASSERT_NE(channelPlaying(1), -1);
    }
    for (int f = 0; f < 4; ++f)
        frame();
    EXPECT_EQ(channelPlaying(2), -1);
}

} // namespace
