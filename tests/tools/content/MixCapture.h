#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reading back what the capture output mixed (ZEZOV_AUDIO=capture) and finding known sounds
// in it.

// A 16-bit PCM WAV file as mono samples (channels averaged); empty when it is not one.
struct Pcm
{
    uint32_t rate = 0;
    std::vector<float> samples;
};

inline Pcm readPcm16(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto word = [&](size_t at, size_t size)
    {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        return value;
    };
    Pcm pcm;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return pcm;
    uint32_t channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size();)
    {
        const uint32_t size = word(at + 4, 4);
        const size_t body = at + 8;
        if (size > bytes.size() - body)
            return Pcm();
        if (bytes.compare(at, 4, "fmt ") == 0 && size >= 16)
        {
            channels = word(body + 2, 2);
            pcm.rate = word(body + 4, 4);
            bits = word(body + 14, 2);
        }
        else if (bytes.compare(at, 4, "data") == 0 && channels > 0 && bits == 16)
        {
            const size_t frames = size / (2 * channels);
            pcm.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f)
            {
                float sum = 0.0f;
                for (uint32_t c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(word(body + (f * channels + c) * 2, 2));
                pcm.samples[f] = sum / static_cast<float>(channels);
            }
            return pcm;
        }
        at = body + size + (size & 1);
    }
    return Pcm();
}

// `sound` brought to `rate` by linear interpolation.
inline std::vector<float> resampled(const Pcm& sound, uint32_t rate)
{
    std::vector<float> out;
    if (sound.samples.empty() || sound.rate == 0)
        return out;
    const double step = static_cast<double>(sound.rate) / rate;
    for (double at = 0.0; at < static_cast<double>(sound.samples.size() - 1); at += step)
    {
        const size_t i = static_cast<size_t>(at);
        const float f = static_cast<float>(at - static_cast<double>(i));
        out.push_back(sound.samples[i] * (1.0f - f) + sound.samples[i + 1] * f);
    }
    return out;
}

// How well `sound` matches the mix at its best offset in [from, to): the normalised
// correlation (1 for the sound alone at any level), the offset that gives it and the level
// the sound has there (the least-squares gain: 1 for the sound as it is in its file).
struct Match
{
    double score = 0.0;
    size_t offset = 0;
    double gain = 0.0;
};

inline Match bestMatch(const std::vector<float>& mix, const std::vector<float>& sound, size_t from,
                       size_t to)
{
    Match best;
    double soundEnergy = 0.0;
    for (float s : sound)
        soundEnergy += static_cast<double>(s) * s;
    if (soundEnergy <= 0.0 || mix.size() < sound.size())
        return best;
    to = std::min(to, mix.size() - sound.size());
    for (size_t offset = from; offset < to; ++offset)
    {
        double dot = 0.0, energy = 0.0;
        for (size_t i = 0; i < sound.size(); ++i)
        {
            const double m = mix[offset + i];
            dot += m * sound[i];
            energy += m * m;
        }
        if (energy <= 0.0)
            continue;
        const double score = dot / std::sqrt(soundEnergy * energy);
        if (score > best.score)
            best = {score, offset, dot / soundEnergy};
    }
    return best;
}

// The level of `sound` in steps of `window` frames: the RMS of each step.
inline std::vector<float> envelopeOf(const std::vector<float>& sound, size_t window)
{
    std::vector<float> envelope;
    for (size_t at = 0; window > 0 && at + window <= sound.size(); at += window)
    {
        double sum = 0.0;
        for (size_t i = at; i < at + window; ++i)
            sum += static_cast<double>(sound[i]) * sound[i];
        envelope.push_back(static_cast<float>(std::sqrt(sum / static_cast<double>(window))));
    }
    return envelope;
}

// Where the level of `probe` (an envelope) rises and falls most like the level of `track` (an
// envelope of the same steps), from step `from` on: the correlation of the two with their means
// taken off (1 for the same shape at any level; a word of the same length but another shape
// scores well under it), and the step where it is highest. Comparing levels rather than
// samples is cheap enough for a whole match and does not mind the mixer's resampling. The
// gain is not measured (0).
inline Match bestShapeMatch(const std::vector<float>& track, const std::vector<float>& probe,
                            size_t from)
{
    Match best;
    const size_t n = probe.size();
    if (n < 2 || track.size() < n)
        return best;
    double probeMean = 0.0;
    for (float p : probe)
        probeMean += p;
    probeMean /= static_cast<double>(n);
    double probeVariance = 0.0;
    for (float p : probe)
        probeVariance += (p - probeMean) * (p - probeMean);
    if (probeVariance <= 0.0)
        return best;
    for (size_t offset = from; offset + n <= track.size(); ++offset)
    {
        double sum = 0.0, squares = 0.0, dot = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            const double t = track[offset + i];
            sum += t;
            squares += t * t;
            dot += t * (probe[i] - probeMean);
        }
        const double variance = squares - sum * sum / static_cast<double>(n);
        if (variance <= 1e-9)
            continue;
        const double score = dot / std::sqrt(variance * probeVariance);
        if (score > best.score)
            best = {score, offset, 0.0};
    }
    return best;
}
