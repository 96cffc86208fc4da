#include "tools/content/ContentSounds.h"

#include "tools/content/ContentBank.h"
#include "tools/content/ContentLevel.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentRoster.h"
#include "tools/content/ContentSpeech.h"
#include "tools/content/ContentSynth.h"

#include <cstdio>
#include <string>
#include <vector>

namespace content
{

namespace
{

using Bank = ContentBank;
using Signal = ContentSynth::Signal;

// The levels of the mix. The game plays a sound at its bank's layer volume times its category's
// volume (announcer, crowd and music 0.5, commentator 0.6, effects 0.7), on a scale where a
// channel volume v of 256 is full level and v gives 25 log10(v / 256) dB: a layer volume of
// 1.0 at a category of 0.5 is -15 dB. The layer volumes set the mix's loudness (its peaks, the
// speech's, come within 3 dB of full scale), the files' levels its order: the speech over the
// crowd's reactions, the reactions over the crowd's bed, and the walk-on music over the crowd
// of the walk-on (at least 6 dB) and under the speech.
//
// Layer volumes by bank: the speech at about -1.6 dB, the crowd's reactions at -12 dB (the
// crowd's bed follows its own channel level, 96 of 256 at 0.5: -18 dB), the effects at -7 dB.
constexpr double kAnnouncerVolume = 3.5; // 444 x 0.5 = 222 of 256
constexpr double kReactionVolume = 1.3;  // 165 x 0.5 = 82 of 256
constexpr double kEffectVolume = 1.5;    // 190 x 0.7 = 133 of 256
// The bed's level in its file: about -43 dBFS in the mix.
constexpr double kBedRms = -25.0;
// How long the bed runs before it repeats: longer than a listener follows a murmur.
constexpr double kBedSeconds = 40.0;
// Loudest 50 ms of each reaction.
constexpr double kCheerLoudest = -21.0;
constexpr double kGroanLoudest = -23.0;
constexpr double kGaspLoudest = -24.0;
// The music player streams the music at 127 x 0.5 (-15 dB), the walk-on tracks at half that
// (-23 dB): the files are as loud as their peaks allow, rounded off under the ceiling, so that
// a walk-on track stands over the walk-on's crowd.
constexpr double kThemeRms = -12.0;
constexpr double kWalkOnRms = -9.0;
// The effects' peaks: short sounds a little under the ceiling (a dart landing as a line of
// commentary starts stays under the voice), the heartbeat and the footsteps well under them.
constexpr double kEffectPeak = -4.0;
constexpr double kBodyPeak = -10.0;
// A dart landing, in the board or on the wire: the call of a visit's last dart starts as it
// lands, so the landing stays well under the voice.
constexpr double kDartPeak = -10.0;
constexpr std::size_t kLoudestFrames = ContentSynth::kRate / 20;

std::string atPeak(Signal signal, double db)
{
    ContentLevel::setPeak(signal, db);
    return ContentSynth::wav(signal);
}

std::string atRms(Signal signal, double db)
{
    ContentLevel::setRms(signal, db);
    return ContentSynth::wav(signal);
}

std::string atRmsUnderCeiling(Signal signal, double db)
{
    ContentLevel::setRmsUnderCeiling(signal, db);
    return ContentSynth::wav(signal);
}

std::string atLoudest(Signal signal, double db)
{
    ContentLevel::setLoudestRms(signal, kLoudestFrames, db);
    return ContentSynth::wav(signal);
}

void writeOther(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "Other", "sfx", kEffectVolume);
    bank.add("menu_toggle", atPeak(synth.click(1800.0, 0.06), kEffectPeak));
    bank.add("menu_select", atPeak(synth.arpeggio({880.0, 1320.0}, 0.08), kEffectPeak));
    bank.add("menu_cancel", atPeak(synth.arpeggio({660.0, 440.0}, 0.08), kEffectPeak));
    bank.add("heartbeat", atPeak(synth.thud(55.0, 0.35), kBodyPeak));
    // Played by the figures' walks at each footfall, one of the two at random.
    bank.add("footstep_1", atPeak(synth.thud(90.0, 0.12), kBodyPeak));
    bank.add("footstep_2", atPeak(synth.thud(75.0, 0.12), kBodyPeak));
    bank.finish();
}

void writeZezov(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "Zezov", "sfx", kEffectVolume);
    const double thuds[] = {120.0, 135.0, 110.0};
    for (int i = 0; i < 3; ++i)
        bank.add("dart_" + std::to_string(i + 1), atPeak(synth.thud(thuds[i], 0.25), kDartPeak));
    bank.add("wire_1", atPeak(synth.ping(2400.0, 0.4), kDartPeak));
    bank.add("wire_2", atPeak(synth.ping(2900.0, 0.4), kDartPeak));
    bank.finish();
}

void writeCrowd(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "Crowd", "crowd", kReactionVolume);
    bank.add("crowd_1", atRms(synth.crowd(kBedSeconds, 0.0), kBedRms), true);
    bank.add("crowd_2", atRms(synth.crowd(10.0, 0.3), kBedRms), true);
    for (int i = 1; i <= 3; ++i)
        bank.add("goodshot01" + std::to_string(i),
                 atLoudest(synth.cheer(1.6 + 0.3 * i, 0.3 * i), kCheerLoudest));
    for (int i = 1; i <= 2; ++i)
    {
        bank.add("poorshot00" + std::to_string(i),
                 atLoudest(synth.groan(1.3 + 0.2 * i, 380.0 + 60.0 * i), kGroanLoudest));
        bank.add("miss00" + std::to_string(i),
                 atLoudest(synth.gasp(0.9 + 0.15 * i, 330.0 + 50.0 * i), kGaspLoudest));
    }
    bank.finish();
}

void writePartyGames(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "PartyGames", "sfx", kEffectVolume);
    const auto add = [&](const char* name, const Signal& signal)
    { bank.add(name, atPeak(signal, kEffectPeak)); };
    add("party_dart_throw", synth.click(600.0, 0.15));
    add("party_dart_hit", synth.thud(125.0, 0.25));
    add("party_start", synth.arpeggio({523.3, 659.3, 784.0, 1046.5}, 0.15));
    add("party_over", synth.arpeggio({784.0, 659.3, 523.3, 392.0}, 0.2));
    add("party_innings", synth.arpeggio({587.3, 880.0}, 0.2));
    add("party_bonus", synth.arpeggio({1046.5, 1318.5, 1568.0}, 0.1));
    add("party_gains_life", synth.arpeggio({659.3, 987.8}, 0.12));
    add("party_lose_life", synth.arpeggio({493.9, 329.6}, 0.15));
    add("party_becomes_killer", synth.arpeggio({392.0, 392.0, 784.0}, 0.15));
    add("party_elim_generic", synth.arpeggio({440.0, 349.2, 293.7}, 0.15));
    add("party_elim_killer", synth.arpeggio({311.1, 233.1, 155.6}, 0.18));
    add("party_elim_knockout", synth.arpeggio({523.3, 261.6}, 0.2));
    bank.finish();
}

// The front-end theme and the four walk-on tracks, streamed by the music player.
void writeMusic(ContentOutput& out, ContentSynth& synth)
{
    out.write("Resources/Sounds/music/FrontEnd.wav",
              atRmsUnderCeiling(synth.musicLoop(0, 8, 112.0), kThemeRms));
    const double tempos[] = {124.0, 132.0, 118.0, 128.0};
    for (int i = 1; i <= 4; ++i)
        out.write("Resources/Sounds/music/Intro_" + std::to_string(i) + ".wav",
                  atRmsUnderCeiling(synth.musicLoop(i, 4, tempos[i - 1]), kWalkOnRms));
}

const char* const kOrdinals[] = {"first",  "second",   "third",   "fourth",     "fifth",
                                 "sixth",  "seventh",  "eighth",  "ninth",      "tenth",
                                 "eleventh", "twelfth", "thirteenth"};

// The spoken name of a player: the human players' names are read as words.
std::string spokenName(const std::string& name)
{
    if (name == "player1")
        return "Player one";
    if (name == "player2")
        return "Player two";
    return name;
}

// Every cue the announcer builds: scores 000-180 and the three maximums, the requires calls
// for 2-180, the players' names and first-thrower calls, and the game shots.
bool writeAnnouncer(ContentOutput& out)
{
    ContentSpeech speech("en", 150);
    if (!speech.ready())
        return false;
    Bank bank(out, "Announcer", "announcer", kAnnouncerVolume);
    char cue[16];
    for (int score = 0; score <= 180; ++score)
    {
        std::snprintf(cue, sizeof cue, "An_%.3d", score);
        bank.add(cue, speech.speakWav(score == 0 ? "No score!" : std::to_string(score) + "!"));
    }
    const char* const maximums[] = {"One hundred and eighty!", "One hundred, and, eighty!",
                                    "One, hundred, and eighty!"};
    for (int variant = 1; variant <= 3; ++variant)
        bank.add("An_180v" + std::to_string(variant), speech.speakWav(maximums[variant - 1]));
    for (int remaining = 2; remaining <= 180; ++remaining)
        bank.add("yr_" + std::to_string(remaining),
                 speech.speakWav("you require " + std::to_string(remaining)));
    for (const RosterEntry& entry : kRoster)
    {
        for (const char* name : {entry.firstName, entry.surname})
            bank.add(name, speech.speakWav(spokenName(name)));
        bank.add(std::string("tf_") + entry.firstName,
                 speech.speakWav(spokenName(entry.firstName) + " to throw first. Game on!"));
        if (std::string(entry.surname) == "player2")
            bank.add("tf_player2", speech.speakWav("Player two to throw first. Game on!"));
    }
    for (int n = 1; n <= 13; ++n)
    {
        bank.add("gl_" + std::to_string(n),
                 speech.speakWav(std::string("Game shot, and the ") + kOrdinals[n - 1] + " leg,"));
        bank.add("gls_" + std::to_string(n),
                 speech.speakWav(std::string("Game shot, and the ") + kOrdinals[n - 1] + " set,"));
    }
    bank.add("gsm", speech.speakWav("Game shot, and the match,"));
    bank.finish();
    return true;
}

} // namespace

bool ContentSounds::write(ContentOutput& out)
{
    ContentSynth synth(0x5A1E5EEDu);
    writeOther(out, synth);
    writeZezov(out, synth);
    writeCrowd(out, synth);
    writePartyGames(out, synth);
    writeMusic(out, synth);
    return writeAnnouncer(out) && out.ok();
}

} // namespace content
