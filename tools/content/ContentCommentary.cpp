/*
 * Turns one table of commentary lines into two outputs that have to agree: a script naming the
 * cues and a sound bank holding them spoken. A cue's name comes from its position in the table of
 * sequences and phrases. script() lists the bare names with their kinds, while forEachSound()
 * walks the same table, adds a suffix per player or venue name and feeds both soundNames() and
 * write(). write() puts out the script first, then starts the speech engine and fills the bank.
 */
#include "tools/content/ContentCommentary.h"

#include "tools/content/ContentBank.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentRoster.h"
#include "tools/content/ContentSpeech.h"

#include <cstdio>

namespace content
{

namespace
{

// A cue as written here: its kind ("" plain, "player", "venue") and its text, in which
// "@" stands for the player's or the venue's name.
struct Line
{
    // Chooses the names put in place of "@" and, with them, the suffixes of the sounds; an empty
    // kind gives a single sound with no suffix.
    const char* kind;
    const char* text;
};
using Phrase = std::vector<Line>;

struct Sequence
{
    const char* name;
    // The order counts: a phrase's place here and a cue's place in its phrase become the numbers
    // in the sound names.
    std::vector<Phrase> phrases;
};

// Written for this game: what the commentary box says, sequence by sequence.
const std::vector<Sequence>& lines()
{
    // Built on the first call and shared from then on, so the returned reference stays valid.
    // Putting a phrase in front of others renumbers those behind it, so the script and the bank
    // have to be generated again together.
    static const std::vector<Sequence> all = {
        {"generic_very_positive",
         {{{"", "What a visit that is!"}},
          {{"", "Absolutely magnificent darts!"}},
          {{"player", "@ is on fire tonight!"}}}},
        {"generic_positive",
         {{{"", "Nice darts."}}, {{"", "That's a good one."}}, {{"", "Lovely throwing."}}}},
        {"generic_negative",
         {{{"", "Oh, not what he wanted."}},
          {{"", "That one drifted."}},
          {{"", "A bit loose, that."}}}},
        {"generic_very_negative", {{{"", "Oh dear, oh dear."}}, {{"", "That is a shocker."}}}},
        {"accuracy_bad",
         {{{"", "The doubles are deserting him."}}, {{"player", "@ cannot find the double."}}}},
        {"accuracy_good",
         {{{"", "Right in the bullseye. Superb!"}},
          {{"", "Bullseye finish, what a way to do it!"}}}},
        {"lost_their_chance", {{{"", "He may rue that chance."}}, {{"", "That could be costly."}}}},
        {"uncharacteristic",
         {{{"", "That's not like him at all."}}, {{"player", "Most unlike @."}}}},
        {"drifter",
         {{{"", "Drifting left and right there."}}, {{"", "His grouping has gone wide."}}}},
        {"won_set", {{{"player", "@ takes the set!"}}, {{"", "And that's the set!"}}}},
        {"won_leg",
         {{{"player", "Leg to @."}},
          {{"", "He takes the leg."}},
          {{"", "A good leg of darts, that."}}}},
        {"easy", {{{"", "Made that look easy."}}, {{"", "Never in doubt."}}}},
        {"consistantly_good",
         {{{"", "Consistency personified."}}, {{"player", "@ is right in the groove."}}}},
        {"confident",
         {{{"", "Full of confidence now."}}, {{"", "He looks very comfortable up there."}}}},
        {"average_good",
         {{{"", "That average is outstanding."}}, {{"player", "@ is averaging over a ton."}}}},
        {"average_up", {{{"", "The average is climbing."}}, {{"", "Those numbers are going up."}}}},
        {"average_bad",
         {{{"", "The average is really suffering."}}, {{"", "A tough night for the averages."}}}},
        {"average_down",
         {{{"", "The average has dipped a little."}}, {{"", "Not quite the scoring of earlier."}}}},
        {"random_banter",
         {{{"", "You can feel the tension in here."}},
          {{"", "A great atmosphere tonight."}},
          {{"", "They do love their darts here."}},
          {{"venue", "What a night at @."}}}},
        {"crowd_excited",
         {{{"", "The crowd are on their feet!"}}, {{"", "Listen to this crowd!"}}}},
        {"crowd_cheer", {{{"", "The fans are loving it."}}, {{"", "A big cheer for that."}}}},
        {"crowd_idle", {{{"", "The crowd settle down."}}, {{"", "Quiet in the hall now."}}}},
        {"crowd_tense", {{{"", "You could hear a pin drop."}}, {{"", "Nervous moments here."}}}},
        {"crowd_disappointed",
         {{{"", "A groan from the crowd."}}, {{"", "The fans wanted more than that."}}}},
        {"intro_comment",
         {{{"venue", "Good evening, and welcome to @."}, {"player", "Let's hear it for @!"}},
          {{"", "The players are making their way to the stage."}},
          {{"player", "@ looks ready for this one."}}}},
        {"outro",
         {{{"", "Thank you for joining us. Good night."}},
          {{"", "What a contest that was. Until next time."}}}},
        {"lost", {{{"player", "Hard luck on @."}}, {{"", "A tough one to lose."}}}},
    };
    return all;
}

// The suffixes of a player cue by letter, the ten professionals ("a" to "j" in roster order
// from entry 1), the first and the second human player, with the names said.
struct Variant
{
    std::string suffix;
    std::string spoken;
};

std::vector<Variant> playerVariants()
{
    std::vector<Variant> variants;
    for (int letter = 0; letter < kProfessionals; ++letter)
    {
        const RosterEntry& entry = kRoster[kFirstProfessional + letter];
        variants.push_back({std::string("_") + static_cast<char>('a' + letter),
                            std::string(entry.firstName) + " " + entry.surname});
    }
    // Follows on from the tenth professional's "_j". An eleventh professional would be given "_k"
    // as well and two sounds would share a name, so this suffix depends on kProfessionals.
    variants.push_back({"_k", "player one"});
    variants.push_back({"_mox", "player two"});
    return variants;
}

// Venue kinds 0, 1 and 2: "Environment1v2", "Environment3", "Environment2".
std::vector<Variant> venueVariants()
{
    return {{"_u", "the Studio"}, {"_h", "the Arena"}, {"_v", "the Club"}};
}

// Indices count from 0 but names from 1: phrase 0, cue 1 of "intro_comment" is
// "intro_comment_1_2". script() and forEachSound() both name cues through here, which keeps the
// script and the bank in step.
std::string cueName(const Sequence& sequence, std::size_t phrase, std::size_t cue)
{
    return std::string(sequence.name) + "_" + std::to_string(phrase + 1) + "_" +
           std::to_string(cue + 1);
}

std::string filled(const std::string& text, const std::string& name)
{
    // Only the first "@" is replaced: "Leg to @." with "player one" becomes "Leg to player one.".
    // A text without "@" comes back unchanged.
    const std::size_t at = text.find('@');
    return at == std::string::npos ? text : text.substr(0, at) + name + text.substr(at + 1);
}

// Calls `each(sound name, spoken text)` for every sound of the bank, in script order.
template <class Each> void forEachSound(Each&& each)
{
    for (const Sequence& sequence : lines())
        for (std::size_t p = 0; p < sequence.phrases.size(); ++p)
            for (std::size_t c = 0; c < sequence.phrases[p].size(); ++c)
            {
                const Line& line = sequence.phrases[p][c];
                const std::string name = cueName(sequence, p, c);
                const std::string kind = line.kind;
                if (kind.empty())
                {
                    each(name, std::string(line.text));
                    continue;
                }
                // Such a cue gets no sound under its bare name: "won_leg_1_1" exists as
                // "won_leg_1_1_a" and so on up to "won_leg_1_1_mox". Any kind but "" and "player"
                // takes the venue names, so a new kind needs its own choice here.
                for (const Variant& v : kind == "player" ? playerVariants() : venueVariants())
                    each(name + v.suffix, filled(line.text, v.spoken));
            }
}

} // namespace

std::vector<tools::CommentarySequenceText> ContentCommentary::script()
{
    std::vector<tools::CommentarySequenceText> sequences;
    for (const Sequence& sequence : lines())
    {
        tools::CommentarySequenceText text;
        text.name = sequence.name;
        for (std::size_t p = 0; p < sequence.phrases.size(); ++p)
        {
            tools::CommentaryPhraseText phrase;
            // The name goes out without a suffix and the kind goes with it, because the bank holds
            // a player or venue cue only under suffixed names.
            for (std::size_t c = 0; c < sequence.phrases[p].size(); ++c)
                phrase.cues.push_back({cueName(sequence, p, c), sequence.phrases[p][c].kind});
            text.phrases.push_back(phrase);
        }
        sequences.push_back(text);
    }
    return sequences;
}

std::vector<std::string> ContentCommentary::soundNames()
{
    std::vector<std::string> names;
    // The same walk as in write(), with the spoken text ignored, so the list matches the bank name
    // for name and in the same order.
    forEachSound([&](const std::string& name, const std::string&) { names.push_back(name); });
    return names;
}

// The result tells only whether speech could start. Failed writes are not looked at here:
// ContentGenerator asks out.ok() after each kind.
bool ContentCommentary::write(ContentOutput& out)
{
    out.write(
        "Scripts/AudioScripts/Commentator.script",
        tools::writeCommentatorScript(script(), "// what the commentary box says, by situation\n"));
    ContentSpeech speech("en-gb-x-rp", 165);
    // The script has been handed to the output by now, so a false return means that only the bank
    // was not made.
    if (!speech.ready())
        return false;
    // The commentator's category is 0.6: a layer volume of 2.9 plays it at 368 x 0.6 = 220 of
    // 256 (-1.6 dB), level with the caller (ContentSounds).
    constexpr double kCommentatorVolume = 2.9;
    ContentBank bank(out, "Commentary", "commentator", kCommentatorVolume);
    forEachSound([&](const std::string& name, const std::string& text)
                 { bank.add(name, speech.speakWav(text)); });
    bank.finish();
    return true;
}

} // namespace content
