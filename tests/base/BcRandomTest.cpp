#include "base/BcRandom.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

constexpr int64_t kModulus = 2147483647;

// Taken before main, before any test draws: the state the process starts with.
const int32_t g_stateAtStart = randomState();

// a * b modulo the generator's modulus.
int64_t mulMod(int64_t a, int64_t b)
{
    return a * b % kModulus;
}

// The seed whose draw after seeding leaves the generator at `state`: randomSeed takes three
// steps and the draw a fourth, so the state is multiplied by the multiplier's inverse four
// times.
int32_t seedReaching(int64_t state)
{
    constexpr int64_t kInverse = 1407677000; // 16807 * 1407677000 = 1 (mod 2^31 - 1)
    static_assert(16807 * kInverse % kModulus == 1);
    for (int i = 0; i < 4; ++i)
        state = mulMod(state, kInverse);
    return static_cast<int32_t>(state);
}

TEST(BcRandom, TheProcessStartsAt180371)
{
    EXPECT_EQ(g_stateAtStart, 180371);
    // 16807 * 180371 = 3031495397 = 884011750 (mod 2^31 - 1).
    EXPECT_EQ(parkMillerStep(180371), 884011750);
}

TEST(BcRandom, DrawsScaleTheStateByExactlyTwoToTheMinus31)
{
    // A state of 1000064 (a multiple of 128 below 2^24, so every number below is exact).
    const int32_t seed = seedReaching(1000064);
    randomSeed(seed);
    EXPECT_EQ(randomUnit(), 1000064.0f / 2147483648.0f);
    EXPECT_EQ(randomState(), 1000064);
    // low + state * 2^-31 * (high - low) with high - low = 2^31 and low = -state: exactly 0;
    // a scale of 1 / (2^31 - 1) would leave about 0.00047.
    randomSeed(seed);
    EXPECT_EQ(randomRange(-1000064.0f, 2146483584.0f), 0.0f);
    randomSeed(seed);
    EXPECT_EQ(randomRange(0.0f, 2147483648.0f), 1000064.0f);
}

TEST(BcRandom, DrawsFollowTheStep)
{
    for (int32_t seed : {1, 12345, static_cast<int32_t>(kModulus - 5), 2000000000})
    {
        randomSeed(seed);
        int32_t expected = randomState();
        for (int i = 0; i < 2000; ++i)
        {
            randomUnit();
            expected = parkMillerStep(expected);
            ASSERT_EQ(randomState(), expected) << seed << ", draw " << i;
        }
    }
}

TEST(BcRandom, StepIsMultiplicationModuloTheMersennePrime)
{
    for (int64_t state : {int64_t{180371}, int64_t{1}, int64_t{127773}, int64_t{127774},
                          int64_t{1000000007}, kModulus - 1})
    {
        const int32_t next = parkMillerStep(static_cast<int32_t>(state));
        EXPECT_EQ(next, (16807 * state) % kModulus) << state;
        EXPECT_GE(next, 1);
        EXPECT_LT(next, kModulus);
    }
}

TEST(BcRandom, SeedRunsThreeStepsAndNeverFreezes)
{
    randomSeed(12345);
    EXPECT_EQ(randomState(), parkMillerStep(parkMillerStep(parkMillerStep(12345))));
    // 0 and the modulus itself would be fixed points of the step.
    for (int32_t seed : {0, 2147483647, -2147483647})
    {
        randomSeed(seed);
        const int32_t first = randomState();
        EXPECT_NE(first, kModulus) << seed;
        randomUnit();
        EXPECT_NE(randomState(), first) << seed;
    }
    randomSeed(-5);
    EXPECT_EQ(randomState(),
              parkMillerStep(parkMillerStep(parkMillerStep(static_cast<int32_t>(kModulus - 5)))));
}

TEST(BcRandom, TheLargestStateStaysBelowTheUpperBound)
{
    // 16807^4 * 1785685951 = 2147483646 (mod 2^31 - 1): the draw after this seed meets the
    // largest state, whose unit value rounds to 1.0 in single precision.
    randomSeed(1785685951);
    EXPECT_LT(randomUnit(), 1.0f);
    EXPECT_EQ(randomState(), kModulus - 1);
    randomSeed(1785685951);
    EXPECT_EQ(randomIntRange(0, 9), 9u);
    randomSeed(1785685951);
    // The widest range does not wrap: (1 - 2^-30) * 2^32.
    EXPECT_EQ(randomIntRange(0, 0xFFFFFFFFu), 0xFFFFFFFCu);
}

TEST(BcRandom, RangesCoverTheirValues)
{
    randomSeed(99);
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i)
    {
        const uint32_t value = randomIntRange(0, 9);
        ASSERT_LE(value, 9u);
        seen.insert(value);
        EXPECT_EQ(randomIntRange(3, 3), 3u);
        const float f = randomRange(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        const float u = randomUnit();
        ASSERT_GT(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_EQ(seen.size(), 10u);
    const int32_t before = randomState();
    EXPECT_EQ(randomIntRange(7, 2), 7u); // an empty range gives its low end
    EXPECT_NE(randomState(), before);    // and still draws, so the stream stays in step
}

} // namespace
