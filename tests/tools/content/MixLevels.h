#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Levels of captured sound (mono samples on the 16-bit scale, as readPcm16 gives them), in
// dBFS: 0 dB is a full-scale square wave.

struct Stretch
{
    size_t from = 0; // first frame
    size_t to = 0;   // one past the last
};

inline double toDbfs(double meanSquare)
{
    return 10.0 * std::log10(std::max(meanSquare, 1e-12) / (32768.0 * 32768.0));
}

// The mean square of the samples in [from, to).
inline double meanSquare(const std::vector<float>& samples, size_t from, size_t to)
{
    to = std::min(to, samples.size());
    if (from >= to)
        return 0.0;
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return sum / static_cast<double>(to - from);
}

inline double levelDb(const std::vector<float>& samples, size_t from, size_t to)
{
    return toDbfs(meanSquare(samples, from, to));
}

inline double levelDb(const std::vector<float>& samples, const Stretch& s)
{
    return levelDb(samples, s.from, s.to);
}

inline float peakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// The stretches where `sound` is heard: 20 ms windows above `floorDb`, gaps of up to 300 ms
// closed, stretches under 100 ms dropped.
inline std::vector<Stretch> heardStretches(const std::vector<float>& sound, uint32_t rate,
                                           double floorDb)
{
    const size_t window = rate / 50;
    std::vector<Stretch> found;
    for (size_t at = 0; window > 0 && at + window <= sound.size(); at += window)
    {
        if (levelDb(sound, at, at + window) < floorDb)
            continue;
        if (!found.empty() && at - found.back().to <= 15 * window)
            found.back().to = at + window;
        else
            found.push_back({at, at + window});
    }
    std::vector<Stretch> kept;
    for (const Stretch& s : found)
        if (s.to - s.from >= 5 * window)
            kept.push_back(s);
    return kept;
}

// The largest change from one sample to the next in [from, to).
inline float largestJump(const std::vector<float>& samples, size_t from, size_t to)
{
    float largest = 0.0f;
    for (size_t i = from + 1; i < std::min(to, samples.size()); ++i)
        largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    return largest;
}

// The level in `window`-frame steps over [from, to), in dBFS.
inline std::vector<double> levelsOver(const std::vector<float>& samples, size_t from, size_t to,
                                      size_t window)
{
    std::vector<double> levels;
    for (size_t at = from; window > 0 && at + window <= std::min(to, samples.size()); at += window)
        levels.push_back(levelDb(samples, at, at + window));
    return levels;
}

// The value below which `share` (0..1) of the values lie.
inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1,
                               static_cast<size_t>(share * static_cast<double>(values.size())));
    return values[at];
}
