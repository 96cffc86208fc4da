/*
 * Pins the scalar helpers to exact or tightly bounded results: square root, rounding, clamping,
 * colour packing, angle conversion, remainder and hash-based noise. Inputs run against literal
 * values or a standard library result, so a changed rounding mode, overflow rule or hash constant
 * shows up as a different number. The integer noise is fixed by a table of hashes, and the smooth
 * noise is then measured against the integer noise at and between whole numbers.
 */
#include "base/BcMaths.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <set>

namespace
{

TEST(BcMaths, FastSqrtTableFollowsItsRule)
{
    for (int i = 0; i < 256; ++i)
    {
        // The low seven bits of i are a fraction and the upper half of the table doubles the
        // value, so i = 64 stands for 1.5 and i = 192 for 3.0. Roots of values in [1, 4) lie in
        // [1, 2) and share one exponent, which is why the entry needs just the 23 mantissa bits.
        const float f = (1.0f + static_cast<float>(i % 128) / 128.0f) * (i >= 128 ? 2.0f : 1.0f);
        const uint32_t nearest = std::bit_cast<uint32_t>(std::sqrt(f));
        EXPECT_EQ(fastSqrtTableEntry(i), nearest & 0x7FFFFFu) << i;
    }
}

TEST(BcMaths, FastSqrtValues)
{
    EXPECT_EQ(fastSqrt(4.0f), 2.0f);
    EXPECT_EQ(fastSqrt(2.0f), 1.4142135f);
    EXPECT_EQ(fastSqrt(1.0f), 1.0f);
    EXPECT_EQ(fastSqrt(0.25f), 0.5f);
    EXPECT_EQ(fastSqrt(1024.0f), 32.0f);
    // Seven mantissa bits of index: within 1/128 relative over the whole normal range.
    for (float v = 1e-30f; v < 1e30f; v *= 1.37f)
    {
        const float exact = std::sqrt(v);
        // Dropping the mantissa bits below the index changes v by less than 1/128, and the root by
        // about half of that, so the bound leaves some room.
        EXPECT_NEAR(fastSqrt(v), exact, exact / 128.0f) << v;
    }
}

TEST(BcMaths, RoundToIntRoundsHalvesToEven)
{
    // Values beyond the int range saturate at its ends, and NaN gives 0.
    const struct
    {
        float in;
        int out;
    } cases[] = {{2.5f, 2},  {3.5f, 4},    {-2.5f, -2}, {-3.5f, -4},      {0.5f, 0},
                 {1.49f, 1}, {-1.51f, -2}, {7.0f, 7},   {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(roundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(roundToInt(std::nanf("")), 0);
}

TEST(BcMaths, SmoothStepAndClamp)
{
    // Inputs outside the range are held at 0 or 1. Inside it the curve is 3t² - 2t³: for 2.5, t =
    // 0.25 and 0.1875 - 0.03125 = 0.15625.
    const struct
    {
        float x, low, high, out;
    } cases[] = {{5, 0, 10, 0.5f}, {10, 0, 10, 1},          {-1, 0, 10, 0},
                 {0, 0, 10, 0},    {2.5f, 0, 10, 0.15625f}, {11, 0, 10, 1}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(smoothStep(c.x, c.low, c.high), c.out) << c.x;
    EXPECT_EQ(clamp(-1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(clamp(3.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(clamp(1.5f, 0.0f, 2.0f), 1.5f);
}

TEST(BcMaths, PackColourTakesEachArgumentModulo256)
{
    EXPECT_EQ(packColour(0x1FF, 1, 2, 3), 0xFF010203u);
    // -1 wraps to 0xFF and 256 to 0x00; the first argument lands in the top byte.
    EXPECT_EQ(packColour(-1, 256, 0x80, 0x7F), 0xFF00807Fu);
}

TEST(BcMaths, DegreesToRadians)
{
    EXPECT_EQ(degreesToRadians(1.0f), 0.017453292f);
    EXPECT_NEAR(degreesToRadians(180.0f), 3.14159265f, 1e-6f);
}

TEST(BcMaths, IntegerNoiseIsRepeatableAndInRange)
{
    std::set<float> seen;
    for (int n = -500; n <= 500; ++n)
    {
        const float v = integerNoise(n);
        EXPECT_EQ(v, integerNoise(n));
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 1.0f);
        seen.insert(v);
    }
    // There are 1001 inputs, so at most ten may repeat a value already seen.
    EXPECT_GT(seen.size(), 990u);
    // The hash, worked out by hand from n ^= n << 13;
    // m = (n (n n 15731 + 789221) - 771171059) & 0x7FFFFFFF in 32-bit arithmetic;
    // value = 1 - m / 2^30.
    const struct
    {
        int32_t n;
        uint32_t m;
        float value;
    } hashes[] = {
        {0, 1376312589, -0.28179097f},         {1, 1316808037, -0.22637305f},
        {2, 758455919, 0.29363289f},           {7, 941604453, 0.12306251f},
        {57, 854329141, 0.20434399f},          {-1, 107238581, 0.90012628f},
        {-57, 1246048997, -0.16047356f},       {5000, 1005677493, 0.063389845f},
        {25000, 100693589, 0.90622181f},       {123456789, 894613773, 0.16682599f},
        {INT_MIN, 1376312589, -0.28179097f},   {INT_MAX, 107238581, 0.90012628f},
    };
    // INT_MIN matches 0 and INT_MAX matches -1 because the hashed inputs differ in the top bit
    // alone, and the 31-bit mask removes its effect.
    for (const auto& h : hashes)
    {
        EXPECT_FLOAT_EQ(integerNoise(h.n), h.value) << h.n;
        // Checks the table against itself, so a mistyped m or value is told apart from a fault in
        // the function.
        EXPECT_FLOAT_EQ(h.value, static_cast<float>(1.0 - h.m / 1073741824.0)) << h.n;
    }
}

TEST(BcMaths, SmoothNoiseMeetsIntegerNoiseAtTheIntegersAndIsContinuous)
{
    for (int i = -20; i <= 20; ++i)
    {
        EXPECT_EQ(smoothNoise1D(static_cast<float>(i)), integerNoise(i));
        const float mid = smoothNoise1D(static_cast<float>(i) + 0.5f);
        EXPECT_NEAR(mid, 0.5f * (integerNoise(i) + integerNoise(i + 1)), 1e-6f);
        // Continuous across the integer.
        EXPECT_NEAR(smoothNoise1D(static_cast<float>(i) - 1e-4f), integerNoise(i), 1e-3f);
    }
    // 3e9 lies beyond the 32-bit integer range, yet the result must still be finite.
    EXPECT_TRUE(std::isfinite(smoothNoise1D(3e9f)));
}

TEST(BcMaths, FastFloorRoundsHalfAMillisecondDownHalvesToEven)
{
    // The results are those of subtracting 0.5 and rounding to nearest: 3.0 becomes 2.5 and goes
    // to the even 2, while 4.0 becomes 3.5 and goes to 4.
    const struct
    {
        float in;
        int32_t out;
    } cases[] = {{2.4f, 2}, {3.0f, 2}, {4.0f, 4}, {0.0f, 0}, {0.6f, 0}, {-0.2f, -1}, {1e10f, INT32_MAX}};
    for (const auto& c : cases)
        EXPECT_EQ(fastFloor(c.in), c.out) << c.in;
    EXPECT_EQ(fastFloor(std::nanf("")), 0);
}

TEST(BcMaths, FloatModKeepsTheSignOfTheDividend)
{
    EXPECT_EQ(floatMod(1500.0f, 1000.0f), 500.0f);
    EXPECT_EQ(floatMod(-1.0f, 1000.0f), -1.0f);
    EXPECT_TRUE(std::isnan(floatMod(1.0f, 0.0f)));
}

TEST(BcMaths, ClampToRangeComparesUnsigned)
{
    EXPECT_EQ(clampToRange(40, 0, 31), 31u);
    // Read as unsigned, -1 is 4294967295, so it ends at the upper bound and not at the lower one.
    EXPECT_EQ(clampToRange(-1, 0, 31), 31u);
    EXPECT_EQ(clampToRange(7, 0, 31), 7u);
    EXPECT_EQ(clampToRange(2, 5, 31), 5u);
}

} // namespace
