/*
 * Checks the commentary script and its sound bank against each other in both directions. Each cue
 * of each named sequence is turned into sound names for all venues and player letters, and each
 * name must be in the bank. The distinct names are collected on the way, and their number must
 * equal the bank's sound count, so a sound no cue uses fails the test too.
 */
#include "game/match/Commentator.h"
#include "sound/SndSFXManager.h"
#include "sound/SndSampleSet.h"
#include "sound/SndSound.h"
#include "tests/game/match/CommentarySequenceNames.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{

class ContentCommentaryReadBack : public BankTest
{
};

// The script names every sequence; every sound a phrase can build, for each player letter
// and each venue, is in the bank, and every sample of the bank loads.
TEST_F(ContentCommentaryReadBack, EverySoundTheScriptCanBuildIsInTheBank)
{
    ScopedWorkingDirectory cwd(GeneratedContent::instance().path());
    std::filesystem::remove("error.log");
    SndSFXManager::instance()->requestAudioScript("Commentary.audio");
    BcResourceManager::instance()->loadRequested();
    // Requested with a capital C and looked up without it, so the lookup has to ignore case.
    SndAudioScript* bank = SndSFXManager::findBank("commentary.audio");
    ASSERT_NE(bank, nullptr);

    Commentator commentator(nullptr);
    commentator.readScript(BcString("Scripts/AudioScripts/Commentator.script"));
    EXPECT_EQ(commentator.sequenceCount(),
              static_cast<int32_t>(std::size(kCommentarySequenceNames)));
    // A set, because many cues, venues and letters can build the same name, which must count once.
    std::set<std::string> used;
    for (const char* name : kCommentarySequenceNames)
    {
        SCOPED_TRACE(name);
        const Commentator::Sequence* sequence = commentator.findSequence(BcString(name));
        ASSERT_NE(sequence, nullptr);
        EXPECT_GE(sequence->phrases.count(), 2);
        for (const Commentator::Phrase* phrase : sequence->phrases)
        {
            EXPECT_GE(phrase->cues.count(), 1);
            // Three venues and twelve letters, 0 to 11, give 36 lookups for each cue. The venue is
            // a field of the commentator, set before soundName is called.
            for (const Commentator::Cue& cue : phrase->cues)
                for (int32_t venue = 0; venue < 3; ++venue)
                {
                    commentator.venue = venue;
                    for (int32_t letter = 0; letter <= 11; ++letter)
                    {
                        const BcString sound = commentator.soundName(cue, letter);
                        used.insert(sound.c_str());
                        EXPECT_TRUE(bank->findSound(sound, nullptr)) << sound.c_str();
                    }
                }
        }
    }
    // Nothing in the bank that no phrase plays; every sample is a loaded wave.
    EXPECT_EQ(bank->soundCount(), static_cast<int32_t>(used.size()));
    // Has to come before the loop, which expects each sound's first sample to be loaded.
    SndSFXManager::instance()->prepareAllSounds("Commentary.audio");
    for (int32_t i = 0; i < bank->soundCount(); ++i)
    {
        const SndSound* sound = bank->soundAt(i);
        ASSERT_EQ(sound->layerCount(), 1) << sound->name().c_str();
        const SndSampleEntry& sample = sound->layer(0)->entries().at(0);
        EXPECT_TRUE(sample.sample && sample.sample->isLoaded()) << sound->name().c_str();
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

} // namespace
