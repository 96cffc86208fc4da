#include "tools/content/ContentSynth.h"

#include "tools/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content
{

namespace
{

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::size_t frames(double seconds)
{
    return static_cast<std::size_t>(seconds * ContentSynth::kRate);
}

int16_t toSample(double value)
{
    return static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32000.0));
}

std::vector<int16_t> toSamples(const std::vector<double>& values)
{
    std::vector<int16_t> samples(values.size());
    std::transform(values.begin(), values.end(), samples.begin(), toSample);
    return samples;
}

} // namespace

double ContentSynth::noise()
{
    // A 32-bit xorshift: the same numbers on every machine and library.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state) / 2147483648.0 - 1.0;
}

std::vector<int16_t> ContentSynth::click(double frequency, double seconds)
{
    std::vector<double> out(frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::exp(-t * 60.0);
        out[i] = envelope * (0.6 * std::sin(kTwoPi * frequency * t) + 0.15 * noise());
    }
    return toSamples(out);
}

std::vector<int16_t> ContentSynth::thud(double frequency, double seconds)
{
    std::vector<double> out(frames(seconds));
    double phase = 0.0, low = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * frequency * (1.0 + 1.5 * std::exp(-t * 40.0)) / kRate;
        low += 0.2 * (noise() - low);
        out[i] = std::exp(-t * 18.0) * (0.8 * std::sin(phase) + 0.5 * low);
    }
    return toSamples(out);
}

std::vector<int16_t> ContentSynth::ping(double frequency, double seconds)
{
    std::vector<double> out(frames(seconds));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double tone = std::sin(kTwoPi * frequency * t) +
                            0.5 * std::sin(kTwoPi * frequency * 2.76 * t) * std::exp(-t * 8.0) +
                            0.25 * std::sin(kTwoPi * frequency * 5.4 * t) * std::exp(-t * 15.0);
        out[i] = 0.45 * std::exp(-t * 6.0) * tone * std::min(1.0, t * 2000.0);
    }
    return toSamples(out);
}

std::vector<int16_t> ContentSynth::arpeggio(const std::vector<double>& frequencies,
                                            double noteSeconds)
{
    std::vector<int16_t> out;
    for (double frequency : frequencies)
    {
        const std::vector<int16_t> note = ping(frequency, noteSeconds);
        out.insert(out.end(), note.begin(), note.end());
    }
    return out;
}

std::vector<int16_t> ContentSynth::crowd(double seconds, double cheer)
{
    std::vector<double> out(frames(seconds));
    double murmur = 0.0, band = 0.0;
    const double swells = std::max(1.0, std::round(seconds / 2.5)); // whole swells: loops cleanly
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        murmur += 0.05 * (noise() - murmur);       // low voices
        band += 0.35 * (noise() - band);           // brighter chatter
        const double swell = 0.7 + 0.3 * std::sin(kTwoPi * swells * t / seconds);
        const double roar = cheer * std::sin(std::numbers::pi * t / seconds);
        out[i] = swell * (2.2 * murmur + 0.5 * band) + roar * 0.9 * band;
    }
    // Fades of 20 ms at both ends keep the loop point quiet.
    const std::size_t fade = std::min(out.size() / 2, frames(0.02));
    for (std::size_t i = 0; i < fade; ++i)
    {
        const double gain = static_cast<double>(i) / static_cast<double>(fade);
        out[i] *= gain;
        out[out.size() - 1 - i] *= gain;
    }
    return toSamples(out);
}

std::vector<int16_t> ContentSynth::musicLoop(int style, int bars, double beatsPerMinute)
{
    // Chord roots (semitones above A2) of four-bar progressions, one per style.
    static const int kProgressions[5][4] = {
        {0, 5, 7, 5}, {0, 8, 3, 10}, {0, 3, 5, 7}, {0, 7, 9, 5}, {0, 10, 8, 7}};
    const int* progression = kProgressions[((style % 5) + 5) % 5];
    const bool minor = style % 2 == 1;
    const double beat = 60.0 / beatsPerMinute;
    const std::size_t total = frames(beat * 4.0 * bars);
    std::vector<double> out(total);
    for (std::size_t i = 0; i < total; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const int beatIndex = static_cast<int>(t / beat);
        const double inBeat = t - beatIndex * beat;
        const int root = progression[(beatIndex / 4) % 4];
        const double base = 110.0 * std::pow(2.0, root / 12.0);
        const double third = base * std::pow(2.0, (minor ? 3 : 4) / 12.0);
        const double fifth = base * std::pow(2.0, 7.0 / 12.0);
        const double bass = 0.35 * std::sin(kTwoPi * base / 2.0 * t) * std::exp(-inBeat * 3.0);
        const double chord = 0.12 * (std::sin(kTwoPi * base * 2.0 * t) +
                                     std::sin(kTwoPi * third * 2.0 * t) +
                                     std::sin(kTwoPi * fifth * 2.0 * t));
        const double kick = 0.5 * std::sin(kTwoPi * 55.0 * inBeat) * std::exp(-inBeat * 25.0);
        const double hat = beatIndex % 2 == 1 ? 0.08 * noise() * std::exp(-inBeat * 40.0) : 0.0;
        out[i] = bass + chord + kick + hat;
    }
    return toSamples(out);
}

std::string ContentSynth::wav(const std::vector<int16_t>& samples)
{
    tools::WavFile file;
    file.samplesPerSecond = kRate;
    file.data = tools::pcm16(samples);
    return tools::writeWav(file);
}

} // namespace content
