/*
 * Does the arithmetic of the effect programs: texture-coordinate transforms, and skinning, where
 * blendPoint sums skinPoint or skinVector results over up to four bones. The transforms write out
 * while still reading their input, so the two arrays must not overlap.
 */
#include "sys/gpu/GpuVertexProgram.h"

#include <cmath>
#include <cstring>

#include <xmmintrin.h>

namespace sys
{

void applyTextureTransform(const float t[8], const float in[2], float out[2])
{
    out[0] = in[0] * t[0] + in[1] * t[1] + t[3];
    out[1] = in[0] * t[4] + in[1] * t[5] + t[7];
}

void skinPoint(const float b[12], const float p[3], float out[3])
{
    for (int c = 0; c < 3; ++c)
        out[c] = p[0] * b[c * 4] + p[1] * b[c * 4 + 1] + p[2] * b[c * 4 + 2] + b[c * 4 + 3];
}

void skinVector(const float b[12], const float n[3], float out[3])
{
    // Leaves out the fourth entry, the translation, as a direction must turn but not move.
    for (int c = 0; c < 3; ++c)
        out[c] = n[0] * b[c * 4] + n[1] * b[c * 4 + 1] + n[2] * b[c * 4 + 2];
}

void blendPoint(const float* palette, uint32_t boneCount, const uint8_t indices[4],
                const float weights[4], const float p[3], bool vector, float out[3])
{
    out[0] = out[1] = out[2] = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        // Skipped weights are not shared out again: with weights 0.5 and 0.5 and one bone out of
        // range, the sum is half the other bone's result.
        if (indices[k] >= boneCount || weights[k] == 0.0f)
            continue;
        float s[3];
        if (vector)
            skinVector(palette + indices[k] * 12, p, s);
        else
            skinPoint(palette + indices[k] * 12, p, s);
        for (int c = 0; c < 3; ++c)
            out[c] += s[c] * weights[k];
    }
}

void normalise(float v[3])
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays as it is rather than being divided by 0.
    if (length > 0.0f)
        for (int c = 0; c < 3; ++c)
            v[c] /= length;
}

} // namespace sys
