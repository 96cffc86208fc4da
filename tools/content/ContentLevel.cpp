/*
 * Measures and sets the loudness of sounds held as floating-point samples, and converts them from
 * and to 16-bit samples. The plain setters share one pattern: measure the sound, then multiply
 * each sample by the wanted amplitude over the measured one. A sound that measures zero is left
 * alone, which also avoids a division by zero. The setters change the caller's samples in place,
 * while toPcm takes a copy, so its scaling does not reach the caller.
 */
#include "tools/content/ContentLevel.h"

#include <algorithm>
#include <cmath>

namespace content
{

namespace
{

void scale(std::vector<double>& samples, double gain)
{
    for (double& s : samples)
        s *= gain;
}

} // namespace

double ContentLevel::fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

double ContentLevel::toDb(double amplitude)
{
    // The floor keeps the logarithm finite: silence reads -240 dB.
    return 20.0 * std::log10(std::max(amplitude, 1e-12));
}

double ContentLevel::peak(const std::vector<double>& samples)
{
    double peak = 0.0;
    for (double s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

double ContentLevel::rms(const std::vector<double>& samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0.0;
    for (double s : samples)
        sum += s * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double ContentLevel::loudestRms(const std::vector<double>& samples, std::size_t windowFrames)
{
    if (windowFrames == 0 || samples.size() <= windowFrames)
        return rms(samples);
    double loudest = 0.0;
    const std::size_t step = std::max<std::size_t>(1, windowFrames / 2);
    for (std::size_t start = 0; start + windowFrames <= samples.size(); start += step)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + windowFrames; ++i)
            sum += samples[i] * samples[i];
        // Mean squares sort in the same order as their roots, so one root at the end is enough.
        loudest = std::max(loudest, sum / static_cast<double>(windowFrames));
    }
    return std::sqrt(loudest);
}

void ContentLevel::setPeak(std::vector<double>& samples, double db)
{
    const double now = peak(samples);
    if (now > 0.0)
        scale(samples, fromDb(db) / now);
}

void ContentLevel::setRms(std::vector<double>& samples, double db)
{
    const double now = rms(samples);
    if (now > 0.0)
        scale(samples, fromDb(db) / now);
}

void ContentLevel::setRmsUnderCeiling(std::vector<double>& samples, double db)
{
    const std::vector<double> original = samples;
    double gain = 1.0;
    // Each pass raises the gain by what the rounding-off took from the RMS.
    for (int pass = 0; pass < 8; ++pass)
    {
        // Starting from the untouched sound keeps the rounding-off from being applied twice; only
        // the gain carries over.
        samples = original;
        setRms(samples, db);
        scale(samples, gain);
        for (double& s : samples)
            s = kCeiling * std::tanh(s / kCeiling);
        const double now = rms(samples);
        if (now <= 0.0)
            return;
        // A target of 0.2 and a measured 0.16 multiply the gain by 1.25 for the next pass.
        gain *= fromDb(db) / now;
    }
}

void ContentLevel::setLoudestRms(std::vector<double>& samples, std::size_t windowFrames, double db)
{
    const double now = loudestRms(samples, windowFrames);
    if (now > 0.0)
        scale(samples, fromDb(db) / now);
}

std::vector<int16_t> ContentLevel::toPcm(std::vector<double> samples)
{
    const double top = peak(samples);
    if (top > kCeiling)
        scale(samples, kCeiling / top);
    // The ceiling times 32768 is about 29204.5, truncated below to 29204, well inside 16 bits.
    std::vector<int16_t> pcm(samples.size());
    // Rounding towards zero keeps a sample at the ceiling from rounding past it.
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](double s) { return static_cast<int16_t>(std::trunc(s * 32768.0)); });
    return pcm;
}

std::vector<double> ContentLevel::fromPcm(const std::vector<int16_t>& samples)
{
    std::vector<double> values(samples.size());
    std::transform(samples.begin(), samples.end(), values.begin(),
                   [](int16_t s) { return static_cast<double>(s) / 32768.0; });
    return values;
}

} // namespace content
