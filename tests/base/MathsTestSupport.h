/*
 * Gives the maths tests tolerant comparisons that explain a mismatch, evenly spaced angles and
 * repeatable random numbers. The comparisons return an AssertionResult, so EXPECT_TRUE prints the
 * differing values instead of just "false".
 */
#pragma once

#include "base/BcMatrix4.h"
#include "base/BcVector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// Comparisons and sample grids shared by the maths tests.

inline ::testing::AssertionResult vectorsNear(const BcVector3& a, const BcVector3& b,
                                              float tolerance)
{
    // A NaN component makes its <= false, so it counts as a mismatch. A tolerance of 0 asks for
    // equal components.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult matricesNear(const BcMatrix4& a, const BcMatrix4& b,
                                               float tolerance)
{
    for (int i = 0; i < 4; ++i)
    {
        const float da[4] = {a[i].x, a[i].y, a[i].z, a[i].w};
        const float db[4] = {b[i].x, b[i].y, b[i].z, b[i].w};
        for (int j = 0; j < 4; ++j)
            if (!(std::fabs(da[j] - db[j]) <= tolerance))
                return ::testing::AssertionFailure()
                       << "element (" << i << ", " << j << "): " << da[j] << " vs " << db[j];
    }
    return ::testing::AssertionSuccess();
}

// Angles from -limit to +limit (exclusive of the ends) in `steps` even steps.
inline std::vector<float> angleGrid(float limit, int steps)
{
    // Yields steps - 1 angles: a limit of 1.5 in 8 steps runs from -1.125 to 1.125, 0.375 apart.
    // With steps of 1 or less the result is empty.
    std::vector<float> out;
    for (int i = 1; i < steps; ++i)
        out.push_back(-limit + 2.0f * limit * static_cast<float>(i) / static_cast<float>(steps));
    return out;
}

// A small deterministic generator, so that brute-force comparisons see the same cases each run.
class TestRandom
{
public:
    explicit TestRandom(uint32_t seed) : m_state(seed) {}
    float uniform(float low, float high)
    {
        // Unsigned arithmetic wraps modulo 2^32, which keeps the sequence the same on every
        // platform with a 32-bit int.
        m_state = m_state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, and dividing by 2^24 gives a fraction from 0 to
        // just below 1.
        return low + (high - low) * static_cast<float>(m_state >> 8) / 16777216.0f;
    }
    BcVector3 vector(float low, float high)
    {
        // Separate statements fix the order x, y, z; since the draws share one state, another
        // order would change the vectors a seed produces.
        const float x = uniform(low, high);
        const float y = uniform(low, high);
        return {x, y, uniform(low, high)};
    }

private:
    uint32_t m_state;
};
