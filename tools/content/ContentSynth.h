#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{

// Small synthesizers for the sound effects and music, 16-bit mono at kRate. Every random
// choice comes from the synth's own generator, seeded by the caller, so the samples repeat
// exactly.
class ContentSynth
{
public:
    static constexpr uint32_t kRate = 22050;

    explicit ContentSynth(uint32_t seed) : m_state(seed ? seed : 1u) {}

    // A short bright tick (menu moves).
    std::vector<int16_t> click(double frequency, double seconds);
    // A dull knock that falls in pitch: a dart meeting the board, a heartbeat.
    std::vector<int16_t> thud(double frequency, double seconds);
    // A ringing metallic tone with overtones: a dart on the wire, prizes.
    std::vector<int16_t> ping(double frequency, double seconds);
    // A rising or falling run of tones (jingles of the party games).
    std::vector<int16_t> arpeggio(const std::vector<double>& frequencies, double noteSeconds);
    // Filtered noise with slow swells, like a hall full of people; `cheer` adds a roar.
    std::vector<int16_t> crowd(double seconds, double cheer);
    // A loop of `bars` bars of four beats: bass, chords and a drum on a fixed progression
    // chosen by `style`. It ends where it began, so it loops without a click.
    std::vector<int16_t> musicLoop(int style, int bars, double beatsPerMinute);

    // The WAV file of samples at kRate.
    static std::string wav(const std::vector<int16_t>& samples);

private:
    double noise(); // uniform in [-1, 1)
    uint32_t m_state;
};

} // namespace content
