#pragma once

#include <cstdint>

// The small scalar functions the engine shares. All floats are 32-bit; angles are radians.

// minimum when value < minimum, else maximum when value > maximum, else value.
float clamp(const float& value, const float& minimum, const float& maximum);
// Truncation toward zero without undefined behaviour: NaN gives 0, values beyond the range
// saturate.
int32_t truncateToInt(float value);
// Nearest integer; halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
int roundToInt(float value);
// 0 below low, 1 from high on, else t.t.(3 - 2t) with t = (x - low) / (high - low).
float smoothStep(float x, float low, float high);
// Square root by a 256-entry table and integer arithmetic. Only for positive normal floats:
// zero, negative and denormal inputs give meaningless results.
float fastSqrt(float value);
// The table behind fastSqrt: entry i holds the 23 mantissa bits of the float nearest the
// square root of 1 + (i mod 128) / 128, that value doubled for i >= 128.
uint32_t fastSqrtTableEntry(int index);
// A pseudo-random value in -1 ... 1 that depends only on n.
float integerNoise(int32_t n);
// One-dimensional value noise: integerNoise at the integers, smoothly blended between them.
float smoothNoise1D(float x);
// a.2^24 + r.2^16 + g.2^8 + b, each argument taken modulo 256 (0xAARRGGBB).
uint32_t packColour(int a, int r, int g, int b);
// angle x 0.017453292, the float nearest pi / 180.
float degreesToRadians(float degrees);
// x - 0.5 rounded to the nearest integer, halves to even: 2.4 gives 2, a whole even x gives
// x and a whole odd x gives x - 1 (3.0 gives 2). NaN gives 0; values beyond the range
// saturate.
int32_t fastFloor(float x);
// The floating remainder of a by b with the sign of a (a - b.trunc(a / b)); NaN when b is 0.
float floatMod(float a, float b);
// low when value < low, else the smaller of value and high; compared as unsigned 32-bit
// words, so a negative value counts as very large.
uint32_t clampToRange(int32_t value, uint32_t low, uint32_t high);
