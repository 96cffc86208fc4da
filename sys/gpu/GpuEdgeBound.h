#pragma once

#include "sys/gpu/GpuSubPixel.h"

#include <algorithm>
#include <cstdint>

namespace sys
{

// One edge's pixel bound per row, stepped exactly without a division per row: the bound is
// floor(n / divisor) (+1 for a lower bound) with n growing by a fixed step each row, kept as
// quotient and remainder. A triangle too large to be drawn whole is walked row by row between
// its three edges' bounds.
struct GpuEdgeBound
{
    int kind; // -1: lower bound on px, +1: upper bound, 0: horizontal (inside while n > 0)
    int64_t quotient, remainder, divisor, stepQuotient, stepRemainder;

    // At the first row: n, its step per row and the divisor (> 0).
    void start(int64_t n, int64_t step, int64_t d)
    {
        divisor = d;
        quotient = raster::floorDiv(n, d);
        remainder = n - quotient * d;
        stepQuotient = raster::floorDiv(step, d);
        stepRemainder = step - stepQuotient * d;
    }

    // `rows` rows further down at once.
    void advance(int64_t rows)
    {
        if (rows == 0)
            return;
        const int64_t n =
            quotient * divisor + remainder + (stepQuotient * divisor + stepRemainder) * rows;
        quotient = raster::floorDiv(n, divisor);
        remainder = n - quotient * divisor;
    }

    // Narrows the row's pixel range [*lower, *upper] to the edge's inside; false where a
    // horizontal edge leaves the whole row outside.
    bool bound(int64_t* lower, int64_t* upper) const
    {
        if (kind == 0)
            return quotient > 0;
        if (kind < 0)
            *lower = std::max(*lower, quotient + 1);
        else
            *upper = std::min(*upper, quotient);
        return true;
    }

    // One row further down.
    void next()
    {
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= divisor)
        {
            remainder -= divisor;
            ++quotient;
        }
    }
};

} // namespace sys
