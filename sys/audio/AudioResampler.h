#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace sys
{

// The band-limited interpolation the mixer uses for a buffer whose rate is not the output's
// (or a whole multiple of it). Linear interpolation leaves mirror images of everything a
// buffer holds about its own rate (a 7 kHz tone at 22,050 Hz sounds again at 15 kHz only
// about 11 dB lower); this kernel keeps the images of tones up to 0.36 of the buffer's rate
// (8 kHz at 22,050 Hz) 67 dB or more under them, and their level within 0.01 dB. Nearer the
// half rate a tone and its image draw together and no short kernel parts them (9 kHz at
// 22,050 Hz: 29 dB).
//
// The kernel is a sinc whose zeros fall on whole frames, under a Kaiser window (beta 7) of
// kTaps frames, tabulated at kPhases fractions of a frame (and at a whole frame, so that a
// fraction rounding up needs no special case); a position rounds to the nearest of them,
// which leaves an error about 65 dB under the tone at fractions between them. Each row sums
// to exactly 1, so a constant plays constant at every fraction; the row of fraction 0 is a
// single 1, so a position on a whole frame plays that frame unchanged. The table is made
// once, by the constructor, and only read afterwards.
class AudioResampler
{
public:
    // Frames each output frame reads: kFramesBefore before the position's frame, that frame
    // and kHalfTaps after it.
    static constexpr uint32_t kTaps = 16;
    static constexpr uint32_t kHalfTaps = kTaps / 2;
    static constexpr uint32_t kFramesBefore = kHalfTaps - 1;
    static constexpr uint32_t kPhaseBits = 10;
    static constexpr uint32_t kPhases = 1u << kPhaseBits;

    AudioResampler();

    // The row of the table for a position `fraction` / 2^32 of a frame past its frame, to the
    // nearest: 0 to kPhases.
    static uint32_t phaseOf(uint32_t fraction)
    {
        return static_cast<uint32_t>((uint64_t{fraction} + (1u << (31 - kPhaseBits))) >>
                                     (32 - kPhaseBits));
    }

    // The kTaps weights of a row, for the frames from kFramesBefore before the position's
    // frame to kHalfTaps after it. Row 0 is 1 at the position's frame and 0 elsewhere.
    const float* weights(uint32_t phase) const { return m_weights.data() + phase * kTaps; }

    // The sum of kTaps frames times their weights.
    static float apply(const float* weights, const float* frames)
    {
        // Four lanes at a time, in the vector registers every target has.
        using Lanes = float __attribute__((vector_size(16)));
        Lanes sum = {};
        for (uint32_t k = 0; k < kTaps; k += 4)
        {
            Lanes w, x;
            std::memcpy(&w, weights + k, sizeof w);
            std::memcpy(&x, frames + k, sizeof x);
            sum += w * x;
        }
        return (sum[0] + sum[2]) + (sum[1] + sum[3]);
    }

private:
    std::vector<float> m_weights; // (kPhases + 1) rows of kTaps
};

} // namespace sys
