/*
 * Loads small audio script banks and checks the sounds, layers and samples that come out, along
 * with the errors logged for faulty text. The two helpers fill in plain descriptions, the script
 * writer or the fixture turns these into a file, and loading gives back a bank whose sounds,
 * layers and sample entries are then read in turn. Files that loading itself reads have to be on
 * disk before the bank is loaded, while sample data is read only when a sound is prepared. Banks
 * stay held by the resource level under their name, so a test that loads several gives each its
 * own name.
 */
#include "base/BcEvaluator.h"
#include "sound/SndAudioScriptRequest.h"
#include "sound/SndEffectRequest.h"
#include "sound/SndEffectResource.h"
#include "sound/SndSampleSet.h"
#include "sound/SndSound.h"
#include "tests/sound/SoundTestSupport.h"
#include "tools/LipSyncWriter.h"

#include <functional>

namespace
{

using tools::AudioLayerText;
using tools::AudioSoundText;

// The layer is copied in, so a caller can go on changing its own; spatial and extra lines stay at
// their defaults until the caller sets them on the result.
AudioSoundText soundWith(const std::string& name, const AudioLayerText& layer)
{
    AudioSoundText sound;
    sound.name = name;
    sound.layers.push_back(layer);
    return sound;
}

AudioLayerText layerOf(const std::string& sample)
{
    AudioLayerText layer;
    layer.sample = sample;
    return layer;
}

// Each case adds one line to a layer that already has a sample, loads it in a bank of its own and
// checks the one field that line should change.
TEST_F(BankTest, EveryLayerWordSetsItsField)
{
    writeMono16("tone.wav", {1, 2});
    using Check = std::function<void(const SndSampleSet&)>;
    // Numbers are read leniently: "-3x" gives -3, "high" gives 0 and 99999999999 is held at
    // INT32_MAX, none of them with an error. A priority with no value at all is an error, as the
    // malformed banks below show.
    const struct
    {
        const char* line;
        // Takes the finished layer, so a case can check several fields or look inside its
        // controllers.
        Check check;
    } cases[] = {
        {"priority 7", [](const SndSampleSet& l) { EXPECT_EQ(l.priority(), 7); }},
        {"priority -3x", [](const SndSampleSet& l) { EXPECT_EQ(l.priority(), -3); }},
        {"priority high", [](const SndSampleSet& l) { EXPECT_EQ(l.priority(), 0); }},
        {"priority 99999999999", [](const SndSampleSet& l) { EXPECT_EQ(l.priority(), INT32_MAX); }},
        {"loop 3", [](const SndSampleSet& l) { EXPECT_EQ(l.loopCount(), 3); }},
        {"loop FOREVER", [](const SndSampleSet& l) { EXPECT_EQ(l.loopCount(), -1); }},
        {"loop 0", [](const SndSampleSet& l) { EXPECT_EQ(l.loopCount(), 0); }},
        {"range 10",
         [](const SndSampleSet& l)
         {
             EXPECT_EQ(l.minimumDistance(), 10.0f);
             // Once a range is given, the untouched default of 6400 no longer applies. A maximum
             // is kept only as a lone second number within the limit: 100 stays 100, but no second
             // number, 500, or a third word all give 448.
             EXPECT_EQ(l.maximumDistance(), 448.0f);
         }},
        {"range 10 100", [](const SndSampleSet& l) { EXPECT_EQ(l.maximumDistance(), 100.0f); }},
        {"range 10 500", [](const SndSampleSet& l) { EXPECT_EQ(l.maximumDistance(), 448.0f); }},
        {"range 10 100 7", [](const SndSampleSet& l) { EXPECT_EQ(l.maximumDistance(), 448.0f); }},
        {"mixgroup Crowd", [](const SndSampleSet& l) { EXPECT_EQ(l.mixGroup(), "crowd"); }},
        {"randomstartpos", [](const SndSampleSet& l) { EXPECT_TRUE(l.randomStartPosition()); }},
        {"volume const 0.25",
         [](const SndSampleSet& l)
         {
             // A failed ASSERT leaves only this lambda, which protects the index below; the loop
             // then goes on to the next case.
             ASSERT_EQ(l.controllers().size(), 1u);
             EXPECT_EQ(l.controllers()[0].kind, SndSampleSet::kVolumeController);
             EXPECT_EQ(l.controllers()[0].evaluator->value(), 0.25f);
         }},
        {"pan sin 0 1 0 1",
         [](const SndSampleSet& l)
         {
             ASSERT_EQ(l.controllers().size(), 1u);
             EXPECT_EQ(l.controllers()[0].kind, SndSampleSet::kPanController);
             EXPECT_EQ(l.controllers()[0].evaluator->waveform(), BcEvaluator::kSin);
         }},
        {"Pitch Const 2.6",
         [](const SndSampleSet& l)
         {
             // The capitals in "Pitch Const" show that the word and its graph name are matched
             // whatever their case.
             ASSERT_EQ(l.controllers().size(), 1u);
             EXPECT_EQ(l.controllers()[0].kind, SndSampleSet::kPitchController);
         }},
        {"sample other.wav",
         [](const SndSampleSet& l)
         {
             ASSERT_EQ(l.entries().size(), 1u); // the second sample replaces the first
             EXPECT_EQ(l.entries()[0].fileName, "other.wav");
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        AudioLayerText layer = layerOf("tone.wav");
        layer.extraLines = {c.line};
        // The name comes from the case's position in the table (w0.audio, w1.audio and so on),
        // because a bank already held under a name is kept rather than read again. The subtraction
        // needs c to be a reference into the array, not a copy.
        SndAudioScript* bank = loadBank(std::string("w") + std::to_string(&c - cases) + ".audio",
                                        {soundWith("s", layer)});
        ASSERT_NE(bank, nullptr);
        ASSERT_EQ(bank->soundCount(), 1);
        ASSERT_EQ(bank->soundAt(0)->layerCount(), 1);
        c.check(*bank->soundAt(0)->layer(0));
    }
    // Checked once after all cases, so even the odd values, such as "priority high", must have
    // been accepted silently.
    EXPECT_EQ(errorLog(), "");
}

// Two layers of one sound are compared: one with nothing but a sample, showing the defaults, and
// one whose three controllers replace them.
TEST_F(BankTest, LayersStartWithTheirDefaultsAndControllersDriveThem)
{
    AudioLayerText plain = layerOf("tone.wav");
    AudioLayerText driven = layerOf("tone.wav");
    driven.useLayerWord = true;
    driven.volume = "const 0.25";
    driven.pan = "const -0.5";
    driven.pitch = "const 2.6";
    SndAudioScript* bank =
        loadBank("Defaults.audio", {AudioSoundText{"Two", "", {plain, driven}, {}}});
    ASSERT_NE(bank, nullptr);
    SndSound* sound = bank->soundAt(0);
    ASSERT_EQ(sound->layerCount(), 2);
    // Written as "Two": names are stored in lower case.
    EXPECT_EQ(sound->name(), "two");
    EXPECT_EQ(sound->kind(), SndSound::kPlain);
    EXPECT_EQ(sound->volume(), 1.0f);

    const SndSampleSet& first = *sound->layer(0);
    EXPECT_EQ(first.priority(), 1);
    EXPECT_EQ(first.volume(), 1.0f);
    EXPECT_EQ(first.pan(), 0.0f);
    EXPECT_EQ(first.pitch(), 0);
    EXPECT_EQ(first.loopCount(), 1);
    EXPECT_EQ(first.minimumDistance(), 50.0f);
    EXPECT_EQ(first.maximumDistance(), 6400.0f);
    EXPECT_FALSE(first.randomStartPosition());
    EXPECT_EQ(first.mixGroup(), "");
    EXPECT_EQ(first.variantRate(), 0.0f);
    EXPECT_TRUE(first.controllers().empty());
    ASSERT_NE(first.currentEntry(), nullptr);
    EXPECT_NE(first.currentEntry()->sample, nullptr);
    EXPECT_FALSE(first.currentEntry()->sample->isLoaded()); // read when first prepared

    SndSampleSet& second = *sound->layer(1);
    // The controllers' values are read from the layer only after this call, which is why the layer
    // is not const here.
    second.selectVariant(3.0f);
    EXPECT_EQ(second.volume(), 0.25f);
    EXPECT_EQ(second.pan(), -0.5f);
    // The constant 2.6 becomes the whole number 3, so pitch is rounded, not cut down to 2.
    EXPECT_EQ(second.pitch(), 3);
    EXPECT_EQ(second.controllers().size(), 3u);
}

// The sound's kind at the moment a layer is read decides whether its entry gets a sample; the file
// name is kept either way.
TEST_F(BankTest, SpatialSoundsKeepNoSamplesAndASoundWithoutBodyEndsTheFile)
{
    AudioSoundText flat = soundWith("flat", layerOf("tone.wav"));
    flat.spatial = "2d";
    AudioSoundText spatial = soundWith("spatial", layerOf("tone.wav"));
    spatial.spatial = "3D";
    // Turned spatial after its layer: the sample was made, but the sound is spatial now.
    AudioSoundText late = soundWith("late", layerOf("tone.wav"));
    late.extraLines = {"spatial 3d"};
    SndAudioScript* bank =
        loadBankText("Spatial.audio", tools::writeAudioScript({flat, spatial, late}) + "lonely\n");
    ASSERT_NE(bank, nullptr);
    // The bare name "lonely" at the end of the file still counts as a fourth sound, with no
    // layers.
    ASSERT_EQ(bank->soundCount(), 4);
    EXPECT_EQ(bank->soundAt(0)->kind(), SndSound::kPlain);
    EXPECT_EQ(bank->soundAt(1)->kind(), SndSound::kSpatial);
    EXPECT_EQ(bank->soundAt(1)->layer(0)->entries()[0].sample, nullptr);
    EXPECT_EQ(bank->soundAt(1)->layer(0)->entries()[0].fileName, "tone.wav");
    EXPECT_EQ(bank->soundAt(2)->kind(), SndSound::kSpatial);
    EXPECT_NE(bank->soundAt(2)->layer(0)->entries()[0].sample, nullptr);
    EXPECT_EQ(bank->soundAt(3)->name(), "lonely");
    EXPECT_EQ(bank->soundAt(3)->layerCount(), 0);
}

TEST_F(BankTest, SoundsAreFoundIgnoringCaseFirstInFileOrder)
{
    SndAudioScript* bank = loadBank("Find.audio", {soundWith("Dart_Hit", layerOf("a.wav")),
                                                   soundWith("other", layerOf("b.wav")),
                                                   soundWith("DART_HIT", layerOf("c.wav"))});
    ASSERT_NE(bank, nullptr);
    // Starts at a value no lookup here returns, so each result must have been written by
    // findSound.
    int32_t index = 7;
    EXPECT_TRUE(bank->findSound("dart_HIT", &index));
    // Sounds 0 and 2 differ only in case, so by name only the first can be reached.
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(bank->findSound("OTHER", &index));
    EXPECT_EQ(index, 1);
    // The whole name must match, not just its beginning, and a failed search sets the index to -1.
    EXPECT_FALSE(bank->findSound("dart", &index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(bank->soundAt(3), nullptr);
    EXPECT_EQ(bank->soundAt(-1), nullptr);

    // A reference keeps a sound beyond its bank.
    BcRefPointer<SndSound> kept = bank->soundReference(1);
    // The bank goes with its level, so from here on only the kept reference may be used, not the
    // bank pointer.
    BcResourceManager::instance()->popLevel();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name(), "other");
}

TEST_F(BankTest, SamplesAndTheirLipSyncTracksAreFoundWhateverTheCaseOnDisk)
{
    writeMono16("Sounds/Voice/An_180.WAV", {1000, 2000});
    tools::LipSyncFile track;
    track.amplitudes = {255, 0, 51};
    // The track has to be written before the bank is loaded: its amplitudes are checked below
    // before any sound is prepared. It is matched to the sample by name, with its own extension.
    folder.write("Sounds/Voice/AN_180.LipSync", tools::writeLipSync(track));
    SndAudioScript* bank =
        loadBank("Voice.audio", {soundWith("an_180", layerOf("Sounds/voice/an_180.wav"))});
    ASSERT_NE(bank, nullptr);
    const SndSampleEntry& entry = bank->soundAt(0)->layer(0)->entries()[0];
    EXPECT_EQ(entry.fileName, "sounds/voice/an_180.wav");
    EXPECT_EQ(entry.lipSync.count(), 3u);
    // The third amplitude, 51 of 255, gives a level of 0.2 at 100.
    EXPECT_FLOAT_EQ(entry.lipSync.level(100), 51.0f / 255.0f);

    // Preparing reads the sample and gives it a buffer on the device. The entry above is a
    // reference into the bank, so it shows the change.
    ASSERT_TRUE(SndSFXManager::instance()->prepareSound("voice.audio", "AN_180", nullptr));
    EXPECT_TRUE(entry.sample->isLoaded());
    EXPECT_NE(device->findRecord(entry.sample->bufferId()), nullptr);
}

TEST_F(BankTest, MalformedBanksStopAtTheirFirstErrorWithFileAndLine)
{
    // A good sound, the faulty one, then a good one that is never read. Line numbers count
    // the writer's lines: "good" takes 1-6, so the faulty sound starts on line 7.
    const struct
    {
        const char* name;
        std::vector<std::string> soundLines; // between the faulty sound's "{" and "}"
        std::string text;                    // the whole faulty sound when set
        int line;
    } cases[] = {
        {"closing", {"{", "sample a.wav", "} now"}, "", 11},
        {"soundclosing", {}, "bad\n{\n} extra\n", 9},
        {"word", {"{", "volum const 1", "}"}, "", 10},
        {"twosamples", {"{", "sample a.wav b.wav", "}"}, "", 10},
        {"priority", {"{", "priority", "}"}, "", 10},
        {"loop", {"{", "loop 1 2", "}"}, "", 10},
        {"random", {"{", "randomstartpos now", "}"}, "", 10},
        {"spatial", {"spatial 4d"}, "", 9},
        {"waveform", {"{", "volume nosuchgraph", "}"}, "", 10},
        {"bare", {"{", "pan", "}"}, "", 10},
        {"layerword", {"layer now"}, "", 9},
        {"layerbrace", {"layer", "sample a.wav"}, "", 10},
        {"body", {"sample a.wav"}, "", 9},
        {"brace", {}, "bad\nsample a.wav\n", 8},
        {"endsinlayer", {}, "bad\n{\n{\nsample a.wav\n", 9},
        {"endsinsound", {}, "bad\n{\n", 8},
    };
    const std::string good = tools::writeAudioScript({soundWith("good", layerOf("a.wav"))});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string faulty = c.text;
        if (faulty.empty())
        {
            faulty = "bad\n{\n";
            for (const std::string& line : c.soundLines)
                faulty += line + "\n";
            faulty += "}\n";
        }
        // Text without any "}" must be the last thing in the file. A good sound after it would be
        // read as part of what was left open, and the case would no longer test the end of the
        // file.
        const bool endsFile = c.text.find('}') == std::string::npos && !c.text.empty();
        const std::string name = std::string(c.name) + ".audio";
        SndAudioScript* bank = loadBankText(name, good + faulty + (endsFile ? "" : good));
        ASSERT_NE(bank, nullptr); // registered all the same
        // Only the sound before the fault is kept: the faulty one is dropped and the good one
        // after it is not reached.
        ASSERT_EQ(bank->soundCount(), 1);
        EXPECT_EQ(bank->soundAt(0)->name(), "good");
        // The bank's name is part of the expected text, so an error logged by an earlier case
        // cannot satisfy this one.
        const std::string expected =
            "\"Scripts/AudioScripts/" + name + "\" line " + std::to_string(c.line) + ":";
        EXPECT_NE(errorLog().find(expected), std::string::npos) << errorLog();
    }
}

TEST_F(BankTest, AMissingScriptIsAnEmptyBankAndARequestLoadsABankOnce)
{
    SndAudioScript* missing = loadBankText("Other.audio", "");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->soundCount(), 0);
    // No file of this name is written here. The request still registers an empty bank, so lookups
    // find something, and the log names the path that was asked for.
    SndAudioScriptRequest::create("Scripts/AudioScripts/Absent.audio");
    BcResourceManager::instance()->loadRequested();
    SndAudioScript* absent = SndSFXManager::findBank("absent.audio");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->soundCount(), 0);
    EXPECT_NE(
        errorLog().find("missing audio bank: Scripts/AudioScripts/Absent.audio (SndAudioScript)"),
        std::string::npos);

    SndAudioScript* bank = loadBank("Once.audio", {soundWith("one", layerOf("a.wav"))});
    ASSERT_NE(bank, nullptr);
    // A second request of the same bank (any case) keeps the one held.
    SndSFXManager::instance()->requestAudioScript("ONCE.audio");
    BcResourceManager::instance()->loadRequested();
    // Comparing pointers shows that the bank was not replaced, so pointers to it stay good after a
    // repeated request.
    EXPECT_EQ(SndSFXManager::findBank("once.AUDIO"), bank);
    // The name keeps the path and case of the first request, though lookups ignore case.
    EXPECT_EQ(bank->name(), "Scripts/AudioScripts/Once.audio");
}

TEST_F(BankTest, EffectRequestsNeverLoadAnEffect)
{
    writeMono16("fx.wav", {1});
    // Any non-null value would do: it is never followed, and only shows that the request itself
    // sets the pointer to null.
    SndEffectResource* out = reinterpret_cast<SndEffectResource*>(this);
    SndEffectRequest* request = SndEffectRequest::create();
    request->set("fx.wav", &out);
    BcResourceManager::instance()->loadRequested();
    EXPECT_EQ(out, nullptr);
    // The file exists, so nothing being registered under its name is the request's doing, not a
    // failed read.
    EXPECT_EQ(BcResourceManager::instance()->find("fx.wav"), nullptr);
}

} // namespace
