/*
 * Checks which cues the announcer's calls put on its queue, and when and in what order they are
 * heard. The fixture writes a small sound bank to disk, loads it, then steps clock, queues, mixer
 * and device by hand in frame(). What is heard is read from the device's channels rather than from
 * the queue, so cues that were dropped, replaced or missing show up as gaps in the list. playAll()
 * runs frames until both voices are idle and hands over the names gathered since it was last
 * called, including those from frames a test ran itself.
 */
#include "game/match/Announcer.h"

#include "base/BcRandom.h"
#include "tests/sound/SoundTestSupport.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

// 100 ms frames at 8000 frames a second.
constexpr double kFrameMs = 100.0;
// Has to change together with kFrameMs: frame() moves the clock by one and mixes the other, and
// the two would drift apart if they stood for different lengths of time.
constexpr uint32_t kFrameSamples = 800;

std::string lower(std::string text)
{
    // std::tolower is undefined for negative values other than EOF, so each char goes through
    // unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The caller's bank: every cue the calls below may ask for, each 150 ms long and kept in a
// file of its own name, so that a channel's sample tells which cue it plays. "gl_4" and
// "yr_77" are left out of the bank.
class AnnouncerTest : public BankTest
{
protected:
    AnnouncerTest()
    {
        const char* cues[] = {"An_026", "An_000", "An_180v1", "An_180v2", "An_180v3", "yr_180",
                              "yr_40",  "Ann",    "Bob",      "tf_Ann",   "tf_Bob",   "gl_1",
                              "gl_2",   "gl_3",   "gls_3",    "gsm",      "Smith",    "Smith_b"};
        std::vector<tools::AudioSoundText> sounds;
        for (const char* cue : cues)
        {
            const std::string file = "Calls/" + std::string(cue) + ".wav";
            // 1200 samples at 8000 a second are 150 ms, so a cue spans one whole frame and half of
            // the next. A cue started in one frame is therefore still sounding when a test makes
            // its second call.
            writeMono16(file, std::vector<int16_t>(1200, 1000));
            tools::AudioLayerText layer;
            layer.sample = file;
            layer.mixGroup = "announcer";
            sounds.push_back({cue, "", {layer}, {}});
        }
        folder.write("Scripts/AudioScripts/Announcer.audio", tools::writeAudioScript(sounds));
        // The script must be on disk before the bank is requested, and the request must be made
        // before loadRequested() below carries it out.
        Announcer::preload();
        BcResourceManager::instance()->loadRequested();
    }

    // One frame: the clock steps, the queue updates, the output plays and the device looks at
    // its channels. The cues that play during it are noted in order.
    void frame()
    {
        // The clock steps before the queues update, so that their delays are measured against the
        // time of this frame.
        advanceClock(kFrameMs);
        BcFrameClock::instance()->step();
        announcer.update();
        otherVoice.update();
        // Looks once after the queues, which may have started a cue, and again after the device
        // update, which may have changed the channels. A cue seen both times is still noted once,
        // because m_playing remembers it.
        noteHeard();
        mix(kFrameSamples);
        device->update(static_cast<float>(BcFrameClock::instance()->gameTime()));
        noteHeard();
    }

    // Notes each cue that has started playing since the last look, in channel order.
    void noteHeard()
    {
        std::set<std::pair<int, std::string>> playing;
        for (int i = 1; i < device->channelCount(); ++i)
        {
            const SndChannel& ch = device->channel(i);
            if (!ch.playing || !ch.sample)
                continue;
            // Cuts "Calls/gl_1.wav" down to "gl_1": everything up to the last slash goes, then the
            // four characters of the extension. The case is left as fileName() gives it, which is
            // why the expected lists below are in lower case.
            std::string name = ch.sample->fileName().c_str();
            name = name.substr(name.rfind('/') + 1);
            name = name.substr(0, name.size() - 4);
            // The key is channel and name together, so a cue that lasts several looks counts once,
            // while the same cue on another channel counts again.
            if (!m_playing.count({i, name}))
                heard.push_back(name);
            playing.insert({i, name});
        }
        // Replaced rather than added to, so a cue that has stopped can be noted again when it is
        // next played.
        m_playing = playing;
    }

    static bool idle(const SndSoundQueue& queue)
    {
        // An armed queue is still waiting out its delay with nothing audible, so testing only for
        // activity could end playAll() before a score is called.
        return !queue.isActive() && !queue.isArmed() && !queue.isBusy();
    }
    bool idle() const { return idle(announcer) && idle(otherVoice); }

    // Frames until the queue and its last cue are done: the cues heard, each once.
    std::vector<std::string> playAll(int maxFrames = 60)
    {
        // The limit, 6 seconds of frames by default, turns a queue that never finishes into a
        // failed comparison instead of an endless loop.
        for (int f = 0; f < maxFrames && !idle(); ++f)
            frame();
        // The last cue plays out.
        for (int f = 0; f < 3; ++f)
            frame();
        std::vector<std::string> names;
        // Swapping empties heard as well, so the next case starts with a clean list.
        names.swap(heard);
        return names;
    }

    Announcer announcer;
    // The commentator's voice, a queue of its own over the same device.
    SndSoundQueue otherVoice;
    // Names in the order they were first noticed; playAll() takes them away.
    std::vector<std::string> heard;
    std::set<std::pair<int, std::string>> m_playing;
};

// Runs all the calls through one announcer, so each case relies on playAll() having left it idle.
// A call with no delay must be heard within its first frame; a score must stay silent for seven.
// The 181 case expects no cue at all, so it skips both early checks and only has its empty list
// compared.
TEST_F(AnnouncerTest, EachCallQueuesItsCuesAndScoresComeAfterTheDelay)
{
    const struct
    {
        const char* name;
        std::function<void(Announcer&)> call;
        std::vector<std::string> heard; // '?' stands for the random variant 1..3
        bool delayed;
    } cases[] = {
        {"a visit of 26", [](Announcer& a) { a.callScore(26); }, {"an_026"}, true},
        {"a bust", [](Announcer& a) { a.callScore(0); }, {"an_000"}, true},
        {"a maximum", [](Announcer& a) { a.callScore(180); }, {"an_180v?"}, true},
        {"180 to go",
         [](Announcer& a) { a.callRemaining(180, "Ann", ""); },
         {"ann", "yr_180"},
         false},
        {"181 to go", [](Announcer& a) { a.callRemaining(181, "Ann", ""); }, {}, false},
        {"first thrower",
         [](Announcer& a) { a.callFirstThrower("Ann", "_unused"); },
         {"tf_ann"},
         false},
        {"leg three", [](Announcer& a) { a.callLegWon(3, "Smith", ""); }, {"gl_3", "smith"}, false},
        {"set three",
         [](Announcer& a) { a.callSetWon(3, "Smith", ""); },
         {"gls_3", "smith"},
         false},
        {"the match", [](Announcer& a) { a.callMatchWon("Smith", ""); }, {"gsm", "smith"}, false},
        {"a suffixed name",
         [](Announcer& a) { a.callLegWon(1, "Smith", "_b"); },
         {"gl_1", "smith_b"},
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.call(announcer);
        if (c.delayed)
        {
            EXPECT_EQ(announcer.isArmed(), 1);
            EXPECT_FLOAT_EQ(announcer.delay(), Announcer::kScoreDelaySeconds);
            // Nothing is heard for the first 0.7 s.
            for (int f = 0; f < 7; ++f)
                frame();
            EXPECT_TRUE(heard.empty());
        }
        else if (!c.heard.empty())
        {
            // Heard in the frame of the call.
            frame();
            ASSERT_FALSE(heard.empty());
            EXPECT_EQ(heard.front(), c.heard.front());
        }
        const std::vector<std::string> got = playAll();
        ASSERT_EQ(got.size(), c.heard.size());
        for (size_t i = 0; i < got.size(); ++i)
        {
            std::string expected = c.heard[i];
            const size_t variant = expected.find('?');
            // Copies the digit heard over the '?', so "an_180v2" matches "an_180v?". With a digit
            // outside 1..3 the '?' stays and the comparison below fails.
            if (variant != std::string::npos && variant < got[i].size() && got[i][variant] >= '1' &&
                got[i][variant] <= '3')
                expected[variant] = got[i][variant];
            EXPECT_EQ(got[i], expected) << i;
        }
    }
}

TEST_F(AnnouncerTest, AMaximumDrawsItsVariantAnewForEveryCall)
{
    // A fixed seed makes the 30 draws the same on each run, so finding all three variants does not
    // depend on luck.
    randomSeed(5);
    std::set<std::string> variants;
    for (int i = 0; i < 30; ++i)
    {
        announcer.callScore(180);
        // No frame runs between the calls, so the count stays at 1 only because each score call
        // clears the one still waiting.
        ASSERT_EQ(announcer.cueCount(), 1);
        variants.insert(lower(announcer.cue(0).second.c_str()));
        EXPECT_STREQ(announcer.cue(0).first.c_str(), Announcer::kBank);
    }
    EXPECT_EQ(variants, (std::set<std::string>{"an_180v1", "an_180v2", "an_180v3"}));
}

// The second call comes exactly one frame after the first. By then an undelayed first cue is 100
// ms into its 150 ms and the rest of its call still waits, while a score is still in its delay and
// has made no sound. That is why "gl_2" survives a following score but "smith" and "an_000" do
// not.
TEST_F(AnnouncerTest, ScoreAndRequiresCallsClearWhatWaitsButTheOthersQueueBehind)
{
    const struct
    {
        const char* name;
        std::function<void(Announcer&)> first;
        std::function<void(Announcer&)> second;
        std::vector<std::string> heard;
    } cases[] = {
        // The surname still waits when the score call comes; the playing cue finishes.
        {"score after a game shot",
         [](Announcer& a) { a.callLegWon(2, "Smith", ""); },
         [](Announcer& a) { a.callScore(26); },
         {"gl_2", "an_026"}},
        {"requires after a game shot",
         [](Announcer& a) { a.callMatchWon("Smith", ""); },
         [](Announcer& a) { a.callRemaining(40, "Ann", ""); },
         {"gsm", "ann", "yr_40"}},
        {"a score replaces a waiting score",
         [](Announcer& a) { a.callScore(0); },
         [](Announcer& a) { a.callScore(26); },
         {"an_026"}},
        {"first thrower behind requires",
         [](Announcer& a) { a.callRemaining(180, "Ann", ""); },
         [](Announcer& a) { a.callFirstThrower("Bob", ""); },
         {"ann", "yr_180", "tf_bob"}},
        {"game shot behind first thrower",
         [](Announcer& a) { a.callFirstThrower("Ann", ""); },
         [](Announcer& a) { a.callSetWon(3, "Smith", ""); },
         {"tf_ann", "gls_3", "smith"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.first(announcer);
        frame();
        c.second(announcer);
        EXPECT_EQ(playAll(), c.heard);
    }
}

TEST_F(AnnouncerTest, ACueMissingFromTheBankHoldsNothingBack)
{
    const struct
    {
        const char* name;
        std::function<void(Announcer&)> call;
        std::vector<std::string> heard;
    } cases[] = {
        {"missing leg call", [](Announcer& a) { a.callLegWon(4, "Smith", ""); }, {"smith"}},
        {"missing surname", [](Announcer& a) { a.callLegWon(3, "Nobody", ""); }, {"gl_3"}},
        {"missing requires", [](Announcer& a) { a.callRemaining(77, "Ann", ""); }, {"ann"}},
        {"nothing found", [](Announcer& a) { a.callRemaining(77, "Nobody", ""); }, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The other voice speaks at the same time and is not held back either.
        otherVoice.push(Announcer::kBank, "Bob", 0);
        // A missing cue between two present ones shows that the queue steps over it and still
        // reaches "Smith_b".
        otherVoice.push(Announcer::kBank, "gl_4", 0);
        otherVoice.push(Announcer::kBank, "Smith_b", 0);
        otherVoice.start(0, 0.0f);
        c.call(announcer);
        std::vector<std::string> heardNow = playAll();
        const std::vector<std::string> others = {"bob", "smith_b"};
        for (const std::string& name : others)
        {
            // Both voices land in the same list, interleaved by timing. Taking out the other
            // voice's names leaves the announcer's own cues in their order. Whole names are
            // compared, so "smith_b" does not remove "smith".
            const auto at = std::find(heardNow.begin(), heardNow.end(), name);
            ASSERT_NE(at, heardNow.end()) << name;
            heardNow.erase(at);
        }
        EXPECT_EQ(heardNow, c.heard);
        EXPECT_TRUE(idle());
        // The next call is heard as usual.
        announcer.callFirstThrower("Bob", "");
        EXPECT_EQ(playAll(), (std::vector<std::string>{"tf_bob"}));
    }
}

// The bank holds both "Ann" and "tf_Ann", yet the count rises by one only. "Nobody" has no cue in
// the bank and leaves the count as it was.
TEST_F(AnnouncerTest, ThePlayersFirstThrowerCueIsPreparedAhead)
{
    SndSFXManager* sfx = SndSFXManager::instance();
    ASSERT_NE(SndSFXManager::findBank(Announcer::kBank), nullptr);
    const int32_t before = sfx->preparedCount();
    Announcer::preloadPlayerCues("Ann");
    EXPECT_EQ(sfx->preparedCount(), before + 1);
    Announcer::preloadPlayerCues("Nobody");
    EXPECT_EQ(sfx->preparedCount(), before + 1);
}

} // namespace
