#pragma once

#include <cstdint>

// The process-wide random numbers: one Park-Miller minimal-standard generator (modulus
// 2^31 - 1, multiplier 16807) shared by every user, so any extra draw changes every later
// draw. The state starts at 180371 and always stays in 1 ... 2147483646. Main thread only.

// Seeds the generator: the seed modulo 2147483647 (0 taken as 1), then three steps.
void randomSeed(int32_t seed);
// A value in (0, 1): never 1.0.
float randomUnit();
// A value between low and high.
float randomRange(float low, float high);
// Every value from low to high inclusive, each about equally likely; low when high < low.
uint32_t randomIntRange(uint32_t low, uint32_t high);

// The generator's current state.
int32_t randomState();
// One generator step from `state` (Schrage's method: nothing overflows 32 bits).
int32_t parkMillerStep(int32_t state);
