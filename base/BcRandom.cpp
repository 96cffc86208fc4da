#include "base/BcRandom.h"

#include <cmath>

namespace
{

constexpr int32_t kModulus = 2147483647;
constexpr int32_t kInitialState = 180371;

// The one generator state of the process, as every draw of the game shares one stream.
int32_t g_state = kInitialState;

// parkMillerStep for a state in 1 .. 2^31 - 2, as the generator's always is: the product in
// 64 bits folded modulo the Mersenne prime, a shorter chain than the division-free 32-bit
// form, as every draw waits on the one before.
inline int32_t mersenneStep(int32_t state)
{
    const uint64_t product = static_cast<uint64_t>(state) * 16807u;
    uint64_t next = (product & static_cast<uint64_t>(kModulus)) + (product >> 31);
    if (next >= static_cast<uint64_t>(kModulus))
        next -= static_cast<uint64_t>(kModulus);
    return static_cast<int32_t>(next);
}

// The state as a fraction in (0, 1), in double so that states near 2^31 stay below 1.
double nextUnit()
{
    g_state = mersenneStep(g_state);
    return static_cast<double>(g_state) / 2147483648.0;
}

} // namespace

int32_t parkMillerStep(int32_t state)
{
    const int32_t q = state / 127773;
    const int32_t r = state % 127773;
    int32_t next = 16807 * r - 2836 * q;
    if (next <= 0)
        next += kModulus;
    return next;
}

void randomSeed(int32_t seed)
{
    // 0 and the modulus are fixed points of the step: they would freeze the generator.
    int32_t state = seed % kModulus;
    if (state < 0)
        state += kModulus;
    if (state == 0)
        state = 1;
    g_state = state;
    for (int i = 0; i < 3; ++i)
        g_state = parkMillerStep(g_state);
}

float randomUnit()
{
    const float u = static_cast<float>(nextUnit());
    // The nearest float to a value just below 1 can be 1 itself.
    return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

float randomRange(float low, float high)
{
    const double u = nextUnit();
    return static_cast<float>(low + u * (static_cast<double>(high) - low));
}

uint32_t randomIntRange(uint32_t low, uint32_t high)
{
    const double u = nextUnit();
    if (high <= low)
        return low;
    const double span = static_cast<double>(high) - low + 1.0;
    const double value = static_cast<double>(low) + std::floor(u * span);
    return value < high ? static_cast<uint32_t>(value) : high;
}

int32_t randomState()
{
    return g_state;
}
