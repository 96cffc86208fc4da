#pragma once

#include <cstdint>
#include <vector>

namespace sys
{

// The band-limited interpolation the mixer uses for a buffer whose rate is not the output's
// (or a whole multiple of it). Linear interpolation leaves mirror images of everything a
// buffer holds above its own half rate (a 7 kHz tone at 22,050 Hz sounds again at 15 kHz only
// about 13 dB lower); a windowed sinc of kTaps frames keeps those images about 65-80 dB under
// tones up to 8 kHz at 22,050 Hz (0.36 of the buffer's rate), and tones up to there keep their
// level within 0.01 dB.
//
// The kernel is a sinc whose zeros fall on whole frames, under a Kaiser window (beta 7) of
// kTaps frames, tabulated at kPhases fractions of a frame (and at a whole frame, so that a
// fraction rounding up needs no special case). Each row sums to exactly 1, so a constant
// plays constant at every fraction; the row of fraction 0 is a single 1, so a position on a
// whole frame plays that frame unchanged. The table is made once, by the constructor; it is
// only read afterwards.
class AudioResampler
{
public:
    // Frames each output frame reads: kHalfTaps - 1 before the position's frame, that frame
    // and kHalfTaps after it.
    static constexpr uint32_t kTaps = 16;
    static constexpr uint32_t kHalfTaps = kTaps / 2;
    static constexpr uint32_t kFramesBefore = kHalfTaps - 1;
    static constexpr uint32_t kPhaseBits = 10;
    static constexpr uint32_t kPhases = 1u << kPhaseBits;

    AudioResampler();

    // The kTaps weights for a position `fraction` / 2^32 of a frame past its frame, for the
    // frames from kHalfTaps - 1 before that frame to kHalfTaps after it.
    const float* weights(uint32_t fraction) const
    {
        const uint64_t rounded =
            (uint64_t{fraction} + (1u << (31 - kPhaseBits))) >> (32 - kPhaseBits);
        return m_weights.data() + rounded * kTaps;
    }

    // The sum of kTaps frames times their weights.
    static float apply(const float* weights, const float* frames)
    {
        // Four running sums the compiler keeps in one vector register.
        float sums[4] = {};
        for (uint32_t k = 0; k < kTaps; k += 4)
            for (uint32_t lane = 0; lane < 4; ++lane)
                sums[lane] += weights[k + lane] * frames[k + lane];
        return (sums[0] + sums[2]) + (sums[1] + sums[3]);
    }

private:
    std::vector<float> m_weights; // (kPhases + 1) rows of kTaps
};

} // namespace sys
