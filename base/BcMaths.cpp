/*
 * Scalar helpers for conversion, interpolation, noise and colour packing, none of which keeps
 * changing state. The square root table is computed at compile time by integer arithmetic alone,
 * and fastSqrt adds its entries to a halved exponent. Conversions to int go through truncateToInt,
 * because casting an out-of-range float is undefined.
 */
#include "base/BcMaths.h"

#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace
{
// The integer square root of n rounded to the nearest integer (never a tie: n is not a square
// plus a quarter).
constexpr uint64_t roundedSquareRoot(uint64_t n)
{
    uint64_t low = 0;
    // Throughout the search low squared is at most n and high squared is above it. mid stays below
    // 2^32, so its square fits 64 bits.
    uint64_t high = uint64_t{1} << 32;
    while (high - low > 1)
    {
        const uint64_t mid = (low + high) / 2;
        if (mid * mid <= n)
            low = mid;
        else
            high = mid;
    }
    // Halfway between low and low + 1 the square is low * low + low + 1/4. For n = 7, low is 2 and
    // 3 > 2, so the result is 3.
    return n - low * low > low ? low + 1 : low;
}

// Mantissa bits of the float nearest sqrt(f): with S = 2^23.sqrt(f) rounded, the float is
// S / 2^23 and its mantissa S - 2^23 (sqrt(f) lies in 1 ... 2).
constexpr std::array<uint32_t, 256> makeSquareRootTable()
{
    std::array<uint32_t, 256> table{};
    for (uint64_t i = 0; i < 256; ++i)
    {
        const uint64_t numerator = (128 + (i % 128)) * (i >= 128 ? 2 : 1); // f = numerator / 128
        const uint64_t scaled = numerator << 39;                           // 2^46 . f
        table[i] = static_cast<uint32_t>(roundedSquareRoot(scaled) - (uint64_t{1} << 23));
    }
    return table;
}

constexpr std::array<uint32_t, 256> kSquareRootTable = makeSquareRootTable();
} // namespace

float clamp(const float& value, const float& minimum, const float& maximum)
{
    // A NaN value fails both comparisons and is returned as it is.
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

int32_t truncateToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int roundToInt(float value)
{
    // The default rounding mode rounds halves to even.
    return truncateToInt(std::nearbyint(value));
}

float smoothStep(float x, float low, float high)
{
    if (x < low)
        return 0.0f;
    // Equal bounds return from one of these two tests, so the division below never sees a zero
    // range.
    if (x >= high)
        return 1.0f;
    const float t = (x - low) / (high - low);
    return t * t * (3.0f - 2.0f * t);
}

uint32_t fastSqrtTableEntry(int index)
{
    return kSquareRootTable[static_cast<unsigned>(index) & 255u];
}

float fastSqrt(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const uint32_t unbiased = bits - 0x3F800000u;
    // Seven mantissa bits plus the lowest exponent bit, which selects the doubled half of the
    // table for odd exponents.
    const uint32_t index = ((bits & 0x7FFFFFu) | (unbiased & 0x800000u)) >> 16;
    // The signed shift halves negative exponents too. For 4.0 this gives 0x00800000 and entry 0,
    // hence 0x40000000, which is 2.0.
    const int32_t exponent = static_cast<int32_t>(unbiased & 0xFF000000u) >> 1;
    const uint32_t result = static_cast<uint32_t>(exponent) + 0x3F800000u + kSquareRootTable[index];
    return std::bit_cast<float>(result);
}

float integerNoise(int32_t n)
{
    uint32_t u = static_cast<uint32_t>(n);
    u ^= u << 13;
    // The unsigned products wrap by design; 31 bits divided by 2^30 span 0 to 2.
    const uint32_t m = (u * (u * u * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - static_cast<double>(m) / 1073741824.0);
}

float smoothNoise1D(float x)
{
    const float whole = std::floor(x);
    const int32_t i = truncateToInt(whole);
    float f = x - whole;
    f = f < 0.0f ? 0.0f : (f >= 1.0f ? 1.0f : f);
    const float a = integerNoise(i);
    // Added as unsigned so that the largest int wraps instead of overflowing.
    const float b = integerNoise(static_cast<int32_t>(static_cast<uint32_t>(i) + 1u));
    return a + (b - a) * (f * f * (3.0f - 2.0f * f));
}

uint32_t packColour(int a, int r, int g, int b)
{
    return (static_cast<uint32_t>(a) & 255u) << 24 | (static_cast<uint32_t>(r) & 255u) << 16 |
           (static_cast<uint32_t>(g) & 255u) << 8 | (static_cast<uint32_t>(b) & 255u);
}

float degreesToRadians(float degrees)
{
    return degrees * 0.017453292f;
}

int32_t fastFloor(float x)
{
    return roundToInt(x - 0.5f);
}

float floatMod(float a, float b)
{
    return std::fmod(a, b);
}

uint32_t clampToRange(int32_t value, uint32_t low, uint32_t high)
{
    const uint32_t word = static_cast<uint32_t>(value);
    if (word < low)
        return low;
    return word < high ? word : high;
}
