#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{

// Small synthesizers for the sound effects, the crowd and the music, mono at kRate, as
// floating-point samples (1.0 full scale) that ContentLevel brings to their levels. Every
// random choice comes from the synth's own generator, seeded by the caller, so the samples
// repeat exactly. One-shot sounds start and end at silence, and the loops end where they
// begin, so that nothing clicks.
class ContentSynth
{
public:
    static constexpr uint32_t kRate = 22050;
    using Signal = std::vector<double>;

    explicit ContentSynth(uint32_t seed) : m_state(seed ? seed : 1u) {}

    // A short bright tick (menu moves).
    Signal click(double frequency, double seconds);
    // A dull knock that falls in pitch: a dart meeting the board, a heartbeat.
    Signal thud(double frequency, double seconds);
    // A ringing metallic tone with overtones: a dart on the wire, prizes.
    Signal ping(double frequency, double seconds);
    // A rising or falling run of tones (jingles of the party games).
    Signal arpeggio(const std::vector<double>& frequencies, double noteSeconds);
    // The murmur of a hall full of people, drifting slowly in level without a beat; `cheer`
    // adds a roar that rises and falls once. Its end runs on into its start, so that it loops
    // without a seam.
    Signal crowd(double seconds, double cheer);
    // The crowd's cheer and applause after a good shot: it swells in a fifth of a second and
    // dies away over the rest; `brightness` (0..1) lifts the voices.
    Signal cheer(double seconds, double brightness);
    // The crowd's groan at a poor shot: a falling "oh" around `pitch` Hz.
    Signal groan(double seconds, double pitch);
    // The crowd's "ooh" at a near miss: a short rising and falling vowel around `pitch` Hz.
    Signal gasp(double seconds, double pitch);
    // A loop of `bars` bars of four beats: bass, chords and a drum on a fixed progression
    // chosen by `style`. Every note swells in and dies out, so chord changes do not click,
    // and the loop ends where it began.
    Signal musicLoop(int style, int bars, double beatsPerMinute);

    // The WAV file of the samples at kRate (16-bit, never above the level ceiling).
    static std::string wav(const Signal& samples);

private:
    double noise(); // uniform in [-1, 1)
    uint32_t m_state;
};

} // namespace content
