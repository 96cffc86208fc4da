/*
 * Checks how a Commentator reads its script and turns a sequence into queued cues. Apart from the
 * test of sound names, each test writes a script to disk, loads it with readScript() and looks at
 * the parsed sequences, the cue queue or the printed preload output. Reading puts the phrases of a
 * sequence in random order, so a test either predicts the order by replaying the seed or checks
 * relations that hold in any order. Time comes from a virtual clock that a test advances itself.
 */
#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "game/match/Commentator.h"
#include "game/match/CrowdAmbience.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/game/match/MatchTestSupport.h"
#include "tools/CommentatorScriptWriter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using tools::CommentaryCueText;
using tools::CommentaryPhraseText;
using tools::CommentarySequenceText;

// A phrase as "cue/kind cue/kind ...", for comparing whole sequences at a glance.
using PhraseCues = std::string;

// Kinds appear as numbers: a plain cue ends in /0, a player cue in /1, a venue cue in /2 and a
// versus cue in /3.
std::string describe(const Commentator::Phrase& phrase)
{
    std::string text;
    for (const Commentator::Cue& cue : phrase.cues)
        text += (text.empty() ? "" : " ") + std::string(cue.name.c_str()) + "/" +
                std::to_string(cue.kind);
    return text;
}

// A missing sequence and one without phrases both give an empty list, so a test that must tell
// them apart also checks findSequence().
std::vector<PhraseCues> phrasesOf(const Commentator& c, const char* name)
{
    std::vector<PhraseCues> out;
    if (const Commentator::Sequence* s = c.findSequence(name))
        for (const Commentator::Phrase* phrase : s->phrases)
            out.push_back(describe(*phrase));
    return out;
}

// The order phrases read in file order end up in: each new one goes before the phrase at a
// random position of those already there.
std::vector<PhraseCues> shuffledOrder(const std::vector<PhraseCues>& fileOrder)
{
    // This has to match the reader draw for draw. The first phrase takes no draw; each later one
    // goes in front of a phrase already there, so the first phrase read stays last. Four phrases
    // draw from 1, 2 and 3 places, which makes six possible orders.
    std::vector<PhraseCues> out;
    for (const PhraseCues& phrase : fileOrder)
    {
        if (out.empty())
            out.push_back(phrase);
        else
            out.insert(out.begin() + randomIntRange(0, static_cast<uint32_t>(out.size() - 1)),
                       phrase);
    }
    return out;
}

class CommentatorScriptTest : public MatchTest
{
protected:
    // The virtual clock is a static switch, so the destructor turns it off again for the tests
    // that follow.
    CommentatorScriptTest() { sys::HighResolutionClock::setVirtual(true); }
    ~CommentatorScriptTest() override { sys::HighResolutionClock::setVirtual(false); }

    void writeScript(const std::string& text) { m_dir.write(Commentator::kScriptPath, text); }
};

TEST_F(CommentatorScriptTest, ScriptsInAnyCaseParseIntoShuffledSequences)
{
    // The last line of the preamble has the keyword but no name. It must not start a sequence, or
    // the count of 3 below would be off.
    const std::string preamble = "// the commentary box\n"
                                 "/* a block\nof comment\n*/\n"
                                 "stray words between sequences\n"
                                 "sequence\n";
    // The extra lines in these phrases must not become cues: a sound line without a name, one with
    // too many words, an unknown keyword and a comment. The word shouting is no known kind, so
    // loud ends up plain.
    CommentaryPhraseText first{{{"WL_One", ""}, {"Name", "Player"}}, {"volume 3", "sound"}};
    CommentaryPhraseText second{{{"wl_two", "VENUE"}}, {"sound a b c"}};
    CommentaryPhraseText third{{{"vs", "versus"}, {"loud", "shouting"}}, {}};
    CommentaryPhraseText again{{{"wl_three", ""}}, {"// a comment inside"}};
    CommentaryPhraseText last{{{"wl_four", "player"}}, {}};
    // Won_Leg comes here and once more in lower case below. Both blocks feed one sequence of four
    // phrases, so the file gives three sequences and not four.
    const std::string shouted = tools::writeCommentatorScript(
        {{"Won_Leg", {first, second}, {"junk line"}}, {"Intro_Comment", {third}, {}}}, preamble,
        true);
    const std::string plain =
        tools::writeCommentatorScript({{"won_leg", {again, last}, {}}, {"empty", {}, {}}});
    writeScript(shouted + plain);

    const std::vector<PhraseCues> wonLegFileOrder = {"wl_one/0 name/1", "wl_two/2", "wl_three/0",
                                                     "wl_four/1"};
    std::vector<std::vector<PhraseCues>> orders;
    for (int32_t seed : {1, 2, 3, 4, 5, 6})
    {
        SCOPED_TRACE(seed);
        randomSeed(seed);
        // The order is predicted, the seed set again and the script loaded, so the reader repeats
        // the same draws. won_leg is the only sequence with more than one phrase; a second one
        // read between its two blocks would use up draws and shift the prediction.
        const std::vector<PhraseCues> expected = shuffledOrder(wonLegFileOrder);
        randomSeed(seed);
        Commentator c(nullptr);
        c.readScript(Commentator::kScriptPath);
        EXPECT_EQ(c.sequenceCount(), 3);
        EXPECT_EQ(phrasesOf(c, "won_leg"), expected);
        EXPECT_EQ(phrasesOf(c, "intro_comment"), std::vector<PhraseCues>{"vs/3 loud/0"});
        ASSERT_NE(c.findSequence("empty"), nullptr);
        EXPECT_EQ(c.findSequence("empty")->phrases.count(), 0);
        EXPECT_EQ(c.findSequence("Won_Leg"), nullptr) << "names are lower-cased";
        orders.push_back(phrasesOf(c, "won_leg"));
    }
    // Each load shuffles anew.
    EXPECT_NE(std::count(orders.begin(), orders.end(), orders.front()),
              static_cast<long>(orders.size()));
}

// sequences lists all that the read must keep. Its size is compared with sequenceCount(), so a
// sequence too many fails as well as a missing one.
struct DamagedRow
{
    const char* what;
    std::string text;
    std::vector<std::pair<const char*, std::vector<PhraseCues>>> sequences;
};

TEST_F(CommentatorScriptTest, StrayLinesAndUnclosedBlocksEndTheReadWithWhatWasRead)
{
    const std::string good = tools::writeCommentatorScript({{"good", {{{{"g1", ""}}, {}}}, {}}});
    // A sequence line with more than one name is passed over, while "sequence lone" counts without
    // a block and gives an empty sequence. If the text ends inside a phrase, the cues read so far
    // are kept, here t1 and t2. Without its brace, bare stays empty and the reader still finds the
    // good block after it.
    const std::vector<DamagedRow> rows = {
        {"nothing but stray lines", "hello world\n}\n{\nphrase\nsound x\n", {}},
        {"a stray line after a sequence",
         good + "sequence with three words\nmore\n",
         {{"good", {"g1/0"}}}},
        {"a name on the last line", good + "sequence lone\n", {{"good", {"g1/0"}}, {"lone", {}}}},
        {"an open sequence at the end",
         good + "sequence open\n{\nphrase\n{\nsound t1\n}\n",
         {{"good", {"g1/0"}}, {"open", {"t1/0"}}}},
        {"an open phrase at the end",
         "sequence open\n{\nphrase\n{\nsound t1\nsound t2 player\n",
         {{"open", {"t1/0 t2/1"}}}},
        {"a sequence without its brace",
         "sequence bare\nphrase\n" + good,
         {{"bare", {}}, {"good", {"g1/0"}}}},
        {"an empty file", "", {}},
    };
    for (const DamagedRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        writeScript(row.text);
        Commentator c(nullptr);
        c.readScript(Commentator::kScriptPath);
        EXPECT_EQ(c.sequenceCount(), static_cast<int32_t>(row.sequences.size()));
        for (const auto& [name, phrases] : row.sequences)
        {
            EXPECT_NE(c.findSequence(name), nullptr) << name;
            EXPECT_EQ(phrasesOf(c, name), phrases) << name;
        }
    }
}

struct NameRow
{
    int32_t kind;
    int32_t letter;
    int32_t venue;
    const char* expected;
};

TEST_F(CommentatorScriptTest, SoundNamesFollowTheLetterAndTheVenue)
{
    // For player cues the letters 0, 9 and 10 count on from a to give a, j and k, while 11 gives
    // the ending mox. A venue cue takes its ending from the venue: 0, 1 and 2 give u, h and v.
    // Plain and versus cues keep their bare name.
    const NameRow rows[] = {
        {Commentator::kPlayer, 0, 0, "cue_a"},  {Commentator::kPlayer, 9, 0, "cue_j"},
        {Commentator::kPlayer, 10, 2, "cue_k"}, {Commentator::kPlayer, 11, 1, "cue_mox"},
        {Commentator::kVenue, 4, 0, "cue_u"},   {Commentator::kVenue, 4, 1, "cue_h"},
        {Commentator::kVenue, 4, 2, "cue_v"},   {Commentator::kPlain, 11, 2, "cue"},
        {Commentator::kVersus, 3, 1, "cue"},
    };
    Commentator c(nullptr);
    for (const NameRow& row : rows)
    {
        c.venue = row.venue;
        EXPECT_EQ(c.soundName({"cue", row.kind}, row.letter), row.expected)
            << "kind " << row.kind << " letter " << row.letter << " venue " << row.venue;
    }
}

TEST_F(CommentatorScriptTest, SayQueuesOnePhraseAtATimeRoundRobin)
{
    // Eleven cues are one more than may be waiting when the next line is asked for.
    std::vector<CommentaryCueText> many;
    for (int i = 0; i < 11; ++i)
        many.push_back({"m" + std::to_string(i), ""});
    writeScript(tools::writeCommentatorScript(
        {{"greet", {{{{"hello", "player"}, {"hall", "venue"}, {"them", "versus"}}, {}}}, {}},
         {"pair", {{{{"p1", ""}}, {}}, {{{"p2", ""}}, {}}}, {}},
         {"many", {{many, {}}}, {}}}));
    Commentator c(nullptr);
    c.readScript(Commentator::kScriptPath);
    c.venue = 2;
    c.event = Commentator::kNoEvent;
    // Frames until the queued line has played out (no bank is loaded, so each cue is
    // skipped at once).
    auto drain = [&]
    {
        BcFrameClock::instance()->step();
        for (int i = 0; i < 50 && (c.queue().isArmed() || c.queue().isActive()); ++i)
        {
            // The virtual clock moves on by a tenth of a second before step() reads it, so each
            // frame has a length. Fifty frames cap the wait at five seconds.
            sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 10);
            BcFrameClock::instance()->step();
            c.onEvent();
        }
        ASSERT_FALSE(c.queue().isArmed() || c.queue().isActive());
    };

    c.banterTimer = 0.0f;
    // One line covers three kinds: hello takes the letter's ending, hall the ending for venue 2,
    // and them stays bare. Speaking also pushes the banter timer from 0 to 30, so banter does not
    // follow at once.
    c.say("greet", Commentator::kSecondHumanLetter);
    ASSERT_EQ(c.queue().cueCount(), 3);
    EXPECT_EQ(c.queue().cue(0).first, Commentator::kBank);
    EXPECT_EQ(c.queue().cue(0).second, "hello_mox");
    EXPECT_EQ(c.queue().cue(1).second, "hall_v");
    EXPECT_EQ(c.queue().cue(2).second, "them");
    EXPECT_EQ(c.banterTimer, 30.0f);
    EXPECT_TRUE(c.queue().isArmed());
    EXPECT_LE(c.queue().delay(), 0.25f);

    // A second line in the same frame is dropped, not queued behind.
    c.say("pair", 0);
    EXPECT_EQ(c.queue().cueCount(), 3);
    drain();

    // Phrases take turns.
    const Commentator::Sequence* pair = c.findSequence("pair");
    ASSERT_NE(pair, nullptr);
    std::vector<std::string> heard;
    // Which phrase comes first depends on the shuffle at load, and no seed is set here. The turns
    // are therefore compared with each other: the third repeats the first and the fourth the
    // second.
    for (int i = 0; i < 4; ++i)
    {
        c.say("pair", 0);
        ASSERT_EQ(c.queue().cueCount(), 1);
        heard.push_back(c.queue().cue(0).second.c_str());
        drain();
    }
    EXPECT_NE(heard[0], heard[1]);
    EXPECT_EQ(heard[0], heard[2]);
    EXPECT_EQ(heard[1], heard[3]);

    // Missing and empty sequences say nothing.
    c.say("nothing_like_it", 0);
    EXPECT_EQ(c.queue().cueCount(), 0);
    EXPECT_FALSE(c.queue().isArmed());

    // More than ten cues waiting are dropped at the next line.
    c.say("many", 0);
    EXPECT_EQ(c.queue().cueCount(), 11);
    // This call clears the eleven cues and does not queue its own line either, so the count is 0
    // and not the 3 cues of greet.
    c.say("greet", 0);
    EXPECT_EQ(c.queue().cueCount(), 0);
}

TEST_F(CommentatorScriptTest, PreloadPreparesTheNextTwoPhrasesOnly)
{
    writeScript(tools::writeCommentatorScript(
        {{"one", {{{{"solo", "player"}}, {}}}, {}},
         {"three", {{{{"a1", ""}}, {}}, {{{"a2", ""}}, {}}, {{{"a3", ""}}, {}}}, {}},
         {"none", {}, {}}}));
    Commentator c(nullptr);
    c.readScript(Commentator::kScriptPath);
    // preload() answers 0 when there is no phrase to prepare, whether the sequence is missing or
    // empty.
    EXPECT_EQ(c.preload("missing", 0), 0);
    EXPECT_EQ(c.preload("none", 0), 0);
    // What was prepared can be seen from the text preload() prints. Each capture has to be closed
    // by GetCapturedStdout() before the next one starts.
    testing::internal::CaptureStdout();
    // Letter 3 gives the ending d, so the printed solo_d is the finished sound name and not the
    // name in the script.
    EXPECT_EQ(c.preload("one", 3), 1);
    const std::string one = testing::internal::GetCapturedStdout();
    EXPECT_NE(one.find("PRELOAD Commentary: one: solo_d"), std::string::npos) << one;

    testing::internal::CaptureStdout();
    EXPECT_EQ(c.preload("three", 0), 1);
    const std::string three = testing::internal::GetCapturedStdout();
    // Each phrase of this sequence has one cue, so one printed line stands for one phrase, and two
    // lines mean that the third was left out.
    int lines = 0;
    for (size_t at = three.find("PRELOAD Commentary: three: "); at != std::string::npos;
         at = three.find("PRELOAD Commentary: three: ", at + 1))
        ++lines;
    EXPECT_EQ(lines, 2) << three;
    // The phrase say plays next is among them.
    const Commentator::Sequence* s = c.findSequence("three");
    ASSERT_NE(s, nullptr);
    // The shuffle hides which of the three phrases is due, so it is looked up through the
    // sequence's own next index. Its cue is plain, so the name in the script and the printed name
    // agree.
    const std::string next =
        s->phrases.nodeAt(static_cast<uint32_t>(s->next))->value->cues.head()->value.name.c_str();
    EXPECT_NE(three.find("three: " + next), std::string::npos) << three;
}

} // namespace
