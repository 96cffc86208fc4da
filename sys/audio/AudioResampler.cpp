#include "sys/audio/AudioResampler.h"

#include <cmath>
#include <numbers>

namespace sys
{
namespace
{

constexpr double kKaiserBeta = 7.0;

// The modified Bessel function of the first kind, order 0, by its power series.
double besselI0(double x)
{
    const double quarterSquare = x * x / 4.0;
    double term = 1.0;
    double sum = 1.0;
    for (int k = 1; term > sum * 1e-17; ++k)
    {
        term *= quarterSquare / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// The windowed sinc at `t` frames from the position.
double kernelAt(double t)
{
    constexpr double half = AudioResampler::kHalfTaps;
    const double x = t / half;
    if (std::abs(x) >= 1.0)
        return 0.0;
    // Exactly 1 at the position and 0 on every other whole frame.
    if (t == std::round(t))
        return t == 0.0 ? 1.0 : 0.0;
    const double window = besselI0(kKaiserBeta * std::sqrt(1.0 - x * x)) / besselI0(kKaiserBeta);
    return std::sin(std::numbers::pi * t) / (std::numbers::pi * t) * window;
}

} // namespace

AudioResampler::AudioResampler() : m_weights((kPhases + 1) * kTaps)
{
    for (uint32_t phase = 0; phase <= kPhases; ++phase)
    {
        const double fraction = static_cast<double>(phase) / kPhases;
        double row[kTaps];
        double sum = 0.0;
        for (uint32_t k = 0; k < kTaps; ++k)
        {
            // Tap k reads the frame k - (kHalfTaps - 1) from the position's frame.
            const double frame = static_cast<double>(k) - (kHalfTaps - 1);
            row[k] = kernelAt(frame - fraction);
            sum += row[k];
        }
        for (uint32_t k = 0; k < kTaps; ++k)
            m_weights[phase * kTaps + k] = static_cast<float>(row[k] / sum);
    }
}

} // namespace sys
