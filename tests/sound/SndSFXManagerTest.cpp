/*
 * Drives SndSFXManager from bank text to mixed output: tests play or prepare sounds by name, then
 * compare the device's mixed samples, channel state or listener calls with expected ones. The
 * fixture writes two four-sample tones and builds a bank whose sounds differ in volume, category,
 * layers or looping. The finished calls come from a device update made after the mix has run past
 * a sound's end, so a test that waits for an end needs both, in that order. Reports of missing
 * banks are read from captured stdout.
 */
#include "sound/SndSampleSet.h"
#include "sound/SndSound.h"
#include "tests/sound/SoundTestSupport.h"

#include <cstdio>
#include <functional>

namespace
{

using tools::AudioLayerText;
using tools::AudioSoundText;

const std::vector<int16_t> kToneA = {1000, -2000, 3000, 4000};
const std::vector<int16_t> kToneB = {500, 500, -500, 100};

AudioLayerText layer(const std::string& sample, const std::string& volume,
                     const std::string& mixGroup, const std::string& loop = "")
{
    AudioLayerText text;
    text.sample = sample;
    text.volume = volume;
    text.mixGroup = mixGroup;
    text.loop = loop;
    return text;
}

class SFXManagerTest : public BankTest
{
protected:
    SFXManagerTest()
    {
        // The bank names its samples in lower case; the files on disk are in mixed case.
        writeMono16("Sounds/Tone_A.WAV", kToneA);
        writeMono16("Sounds/TONE_b.wav", kToneB);
        device->setCategoryVolume("crowd", 0.25f);
        device->setCategoryVolume("sfx", 0.7f);
        device->setCategoryVolume("full", 1.0f);
        device->setCategoryVolume("off", 0.0f);
        const std::string a = "sounds/tone_a.wav", b = "Sounds/Tone_B.wav";
        AudioSoundText spatial{"spatial", "3d", {layer(a, "", "full")}, {}};
        // Order and number matter here: the listener test finds the layered sound as soundAt(6),
        // the seventh entry, and the level test expects nine sounds.
        bank =
            loadBank("Test.audio",
                     {
                         {"plain", "", {layer(a, "", "")}, {}},
                         {"quiet", "", {layer(a, "const 0.5", "crowd")}, {}},
                         {"effect", "", {layer(a, "", "sfx")}, {}},
                         {"loud", "", {layer(a, "const 2", "full")}, {}},
                         {"muted", "", {layer(a, "", "off")}, {}},
                         {"below", "", {layer(a, "const -1", "full")}, {}},
                         {"layered", "", {layer(a, "const 0.5", "full"), layer(b, "", "full")}, {}},
                         {"looped", "", {layer(b, "", "full", "0")}, {}},
                         spatial,
                     });
    }

    int playingChannels() const
    {
        int playing = 0;
        for (int i = 0; i < device->channelCount(); ++i)
            playing += device->channel(i).playing;
        return playing;
    }

    // Mixes until every one-shot has played out, and lets the device notice.
    void playOut()
    {
        // 64 samples outlast the four-sample tones many times over, but a looped sound would still
        // be playing afterwards.
        mix(64);
        device->update(0.0f);
    }

    SndSFXManager* sfx = SndSFXManager::instance();
    // Belongs to the bank's resource level, not to the fixture, so it must not be used once that
    // level is popped.
    SndAudioScript* bank = nullptr;
};

TEST_F(SFXManagerTest, SoundsAreHeardAtTheLevelsOfTheirVolumesMixGroupsAndCategories)
{
    ASSERT_NE(bank, nullptr);
    ASSERT_EQ(bank->soundCount(), 9);
    // Channel volumes: sound volume x layer volume x 127 to the nearest (halves to even),
    // times the category's volume, truncated.
    const struct
    {
        const char* sound;
        uint32_t volumeA; // tone A's channel, 0 when not played
        uint32_t volumeB;
        bool loops;
    } cases[] = {
        {"PLAIN", 63, 0, false},  // the empty group scales by 0.5
        {"Quiet", 16, 0, false},  // 0.5 x 127 = 63.5 gives 64; crowd 0.25
        {"effect", 88, 0, false}, // sfx 0.7 x 127 = 88.9
        {"loud", 254, 0, false},     {"muted", 0, 0, false},
        {"below", 0, 0, false}, // a negative volume is silence, not a wrapped level
        {"layered", 64, 127, false}, {"looped", 0, 127, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.sound);
        // The bank and sound names differ in case from those loaded, so this also relies on lookup
        // ignoring case.
        sfx->playSound("test.AUDIO", c.sound, nullptr);
        std::vector<int16_t> expected;
        // Eight samples are two passes over a four-sample tone: a one-shot is silent in the
        // second, while the looped tone B starts again, sample 4 being kToneB[0].
        for (size_t i = 0; i < 8; ++i)
        {
            std::vector<std::pair<int16_t, uint32_t>> voices;
            if (c.volumeA && i < 4)
                voices.emplace_back(kToneA[i], c.volumeA);
            if (c.volumeB && (i < 4 || c.loops))
                voices.emplace_back(kToneB[i % 4], c.volumeB);
            expected.push_back(heard(voices));
        }
        EXPECT_EQ(mixLeft(8), expected);
        // Clears the sound channels before the next case, so nothing left playing is added to its
        // mix; channel 0 is passed over.
        for (int i = 1; i < device->channelCount(); ++i)
            device->stopChannel(i);
        device->update(0.0f);
    }
}

TEST_F(SFXManagerTest, TheSameSoundTwiceInOneFrameIsHeardTwice)
{
    sfx->playSound("Test.audio", "plain", nullptr);
    sfx->playSound("Test.audio", "plain", nullptr);
    EXPECT_EQ(playingChannels(), 2);
    std::vector<int16_t> expected;
    for (int16_t sample : kToneA)
        expected.push_back(heard({{sample, 63}, {sample, 63}}));
    EXPECT_EQ(mixLeft(4), expected);
    // Each play made a buffer of its own.
    EXPECT_EQ(device->channel(1).bufferId + 1, device->channel(2).bufferId);
}

TEST_F(SFXManagerTest, AListenerHearsThePlayButNotThePreparation)
{
    RecordingListener listener;
    sfx->playSound("Test.audio", "layered", &listener);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started 1", "started 2"}));
    // Both notifications have arrived by now, so the sound and sample set are those of the last
    // one, layer 1 of the layered sound.
    EXPECT_EQ(listener.sound(), bank->soundAt(6));
    EXPECT_EQ(listener.sampleSet(), bank->soundAt(6)->layer(1));
    device->update(0.0f);
    EXPECT_EQ(listener.updates, 2);
    playOut();
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"started 1", "started 2", "finished 1", "finished 2"}));
}

TEST_F(SFXManagerTest, MissingBanksAreReportedAndMissingSoundsPlayNothing)
{
    // Serves as a format itself: %s takes the word before "sound resource" and %d the reported
    // line.
    const std::string report =
        "Did you forget to request %s sound resource?...\nFile:SndSFXManager.cpp\nLine:%d\n"
        "... pResourceObject != 0\n\nHalt Program?";
    auto expectedReport = [&](const char* which, int line)
    {
        char text[256];
        std::snprintf(text, sizeof text, report.c_str(), which, line);
        // The report keeps its lines.
        return "outputDebugString: BcSystem: " + std::string(text) + "\n\n";
    };
    RecordingListener listener;
    // The line numbers belong to the expected text and differ by call: 123 for playSound, 82 for
    // prepareSound and 56 for prepareAllSounds, so a change in any reported line must be repeated
    // here.
    const struct
    {
        const char* name;
        std::function<void()> call;
        std::string reported; // empty: silent
    } cases[] = {
        {"play", [&] { sfx->playSound("Nope.audio", "plain", &listener); },
         expectedReport("the", 123)},
        {"prepare", [&] { EXPECT_FALSE(sfx->prepareSound("Nope.audio", "plain", &listener)); },
         expectedReport("this", 82)},
        {"prepareAll", [&] { sfx->prepareAllSounds("Nope.audio"); }, expectedReport("this", 56)},
        {"sound", [&] { sfx->playSound("Test.audio", "absent", &listener); }, ""},
        {"prepareSound",
         [&] { EXPECT_FALSE(sfx->prepareSound("Test.audio", "absent", &listener)); }, ""},
        // Spatial sounds are found, but the device keeps no 3-D voices.
        {"spatial", [&] { sfx->playSound("Test.audio", "spatial", &listener); }, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        c.call();
        const std::string out = ::testing::internal::GetCapturedStdout();
        if (c.reported.empty())
            EXPECT_EQ(out.find("Did you forget"), std::string::npos);
        else
            EXPECT_NE(out.find(c.reported), std::string::npos) << out;
        EXPECT_EQ(playingChannels(), 0);
        EXPECT_EQ(mixLeft(4), std::vector<int16_t>(4, 0));
        EXPECT_TRUE(listener.heard.empty());
    }
    // Only the spatial sound was found (and prepared, to no effect).
    EXPECT_EQ(sfx->preparedCount(), 1);
}

TEST_F(SFXManagerTest, NamesFromDataAreNeverFormats)
{
    // These names hold printf conversions, and the play call below asks for them in upper case.
    // Used as a format, %n would write through an argument that was never passed; treated as text,
    // the sound is found and heard at 127, the full level.
    AudioSoundText odd{"%n%s%d", "", {layer("sounds/tone_a.wav", "", "full")}, {}};
    ASSERT_NE(loadBank("%s%n.audio", {odd}), nullptr);
    sfx->playSound("%S%N.audio", "%N%S%D", nullptr);
    std::vector<int16_t> expected;
    for (int16_t sample : kToneA)
        expected.push_back(heard({{sample, 127}}));
    EXPECT_EQ(mixLeft(4), expected);
    ::testing::internal::CaptureStdout();
    sfx->playSound("%n%n%s.audio", "%n", nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Line:123"), std::string::npos);
}

TEST_F(SFXManagerTest, PreparingABankPreparesEverySoundAndFreesItsChannels)
{
    std::vector<AudioSoundText> sounds;
    for (int i = 0; i < 12; ++i)
    {
        std::string name = "s";
        name += std::to_string(i);
        sounds.push_back({name, "", {layer("sounds/tone_a.wav", "", "")}, {}});
    }
    // A second layer in one sound makes 13 layers for 12 sounds, so buffers are seen to be counted
    // per layer and preparations per sound.
    sounds[5].layers.push_back(layer("sounds/tone_b.wav", "", ""));
    SndAudioScript* twelve = loadBank("Twelve.audio", sounds);
    ASSERT_NE(twelve, nullptr);
    // Taken after loading, so that only buffers made by the preparation enter the difference.
    const int32_t before = device->staticBufferCount();
    sfx->prepareAllSounds("twelve.audio");
    EXPECT_EQ(sfx->preparedCount(), 12);
    EXPECT_EQ(device->staticBufferCount() - before, 13);
    // Preparing must leave no channel reserved, or later sounds would find fewer to play on.
    for (int i = 0; i < device->channelCount(); ++i)
        EXPECT_EQ(device->channel(i).reserved, 0);
    for (int i = 0; i < 12; ++i)
        for (int l = 0; l < twelve->soundAt(i)->layerCount(); ++l)
            EXPECT_NE(device->findRecord(
                          twelve->soundAt(i)->layer(l)->currentEntry()->sample->bufferId()),
                      nullptr);
    sfx->forgetAllSounds();
    EXPECT_EQ(sfx->preparedCount(), 0);
}

TEST_F(SFXManagerTest, APoppedBankIsGoneAndItsSoundsStop)
{
    RecordingListener listener;
    // A looped sound does not end by itself, so the stop reported below can come only from the
    // bank going.
    sfx->playSound("Test.audio", "looped", &listener);
    ASSERT_EQ(playingChannels(), 1);
    BcResourceManager::instance()->popLevel();
    // The layer stopped its channel as it went; the listener was told.
    EXPECT_EQ(playingChannels(), 0);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"started 1", "stopped 1"}));
    EXPECT_EQ(mixLeft(4), std::vector<int16_t>(4, 0));
    ::testing::internal::CaptureStdout();
    sfx->playSound("Test.audio", "looped", nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("Line:123"), std::string::npos);
    // Puts a level back in place of the one popped, leaving the depth as this test found it.
    BcResourceManager::instance()->pushLevel();
}

} // namespace
