#include "tools/content/ContentSounds.h"

#include "tools/content/ContentBank.h"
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

void writeOther(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "Other", "sfx");
    bank.add("menu_toggle", ContentSynth::wav(synth.click(1800.0, 0.06)));
    bank.add("menu_select", ContentSynth::wav(synth.arpeggio({880.0, 1320.0}, 0.08)));
    bank.add("menu_cancel", ContentSynth::wav(synth.arpeggio({660.0, 440.0}, 0.08)));
    bank.add("heartbeat", ContentSynth::wav(synth.thud(55.0, 0.35)));
    // Played by the figures' walks at each footfall, one of the two at random.
    bank.add("footstep_1", ContentSynth::wav(synth.thud(90.0, 0.12)));
    bank.add("footstep_2", ContentSynth::wav(synth.thud(75.0, 0.12)));
    bank.finish();
}

void writeZezov(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "Zezov", "sfx");
    const double thuds[] = {120.0, 135.0, 110.0};
    for (int i = 0; i < 3; ++i)
        bank.add("dart_" + std::to_string(i + 1), ContentSynth::wav(synth.thud(thuds[i], 0.25)));
    bank.add("wire_1", ContentSynth::wav(synth.ping(2400.0, 0.4)));
    bank.add("wire_2", ContentSynth::wav(synth.ping(2900.0, 0.4)));
    bank.finish();
}

void writeCrowd(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "Crowd", "crowd");
    bank.add("crowd_1", ContentSynth::wav(synth.crowd(10.0, 0.0)), true);
    bank.add("crowd_2", ContentSynth::wav(synth.crowd(10.0, 0.3)), true);
    for (int i = 1; i <= 3; ++i)
        bank.add("goodshot01" + std::to_string(i),
                 ContentSynth::wav(synth.crowd(2.0 + 0.5 * i, 1.0 + 0.3 * i)));
    for (int i = 1; i <= 2; ++i)
    {
        bank.add("poorshot00" + std::to_string(i), ContentSynth::wav(synth.crowd(1.5, 0.2 * i)));
        bank.add("miss00" + std::to_string(i), ContentSynth::wav(synth.crowd(1.2, 0.1 * i)));
    }
    bank.finish();
}

void writePartyGames(ContentOutput& out, ContentSynth& synth)
{
    Bank bank(out, "PartyGames", "sfx");
    bank.add("party_dart_throw", ContentSynth::wav(synth.click(600.0, 0.15)));
    bank.add("party_dart_hit", ContentSynth::wav(synth.thud(125.0, 0.25)));
    bank.add("party_start", ContentSynth::wav(synth.arpeggio({523.3, 659.3, 784.0, 1046.5}, 0.15)));
    bank.add("party_over", ContentSynth::wav(synth.arpeggio({784.0, 659.3, 523.3, 392.0}, 0.2)));
    bank.add("party_innings", ContentSynth::wav(synth.arpeggio({587.3, 880.0}, 0.2)));
    bank.add("party_bonus", ContentSynth::wav(synth.arpeggio({1046.5, 1318.5, 1568.0}, 0.1)));
    bank.add("party_gains_life", ContentSynth::wav(synth.arpeggio({659.3, 987.8}, 0.12)));
    bank.add("party_lose_life", ContentSynth::wav(synth.arpeggio({493.9, 329.6}, 0.15)));
    bank.add("party_becomes_killer", ContentSynth::wav(synth.arpeggio({392.0, 392.0, 784.0}, 0.15)));
    bank.add("party_elim_generic", ContentSynth::wav(synth.arpeggio({440.0, 349.2, 293.7}, 0.15)));
    bank.add("party_elim_killer", ContentSynth::wav(synth.arpeggio({311.1, 233.1, 155.6}, 0.18)));
    bank.add("party_elim_knockout", ContentSynth::wav(synth.arpeggio({523.3, 261.6}, 0.2)));
    bank.finish();
}

// The front-end theme and the four walk-on tracks, streamed by the music player.
void writeMusic(ContentOutput& out, ContentSynth& synth)
{
    out.write("Resources/Sounds/music/FrontEnd.wav", ContentSynth::wav(synth.musicLoop(0, 8, 112.0)));
    const double tempos[] = {124.0, 132.0, 118.0, 128.0};
    for (int i = 1; i <= 4; ++i)
        out.write("Resources/Sounds/music/Intro_" + std::to_string(i) + ".wav",
                  ContentSynth::wav(synth.musicLoop(i, 4, tempos[i - 1])));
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
    Bank bank(out, "Announcer", "announcer");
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
