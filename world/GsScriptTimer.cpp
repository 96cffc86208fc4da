/*
 * Advances a timer value by a linearly ramped rate.
 */
#include "world/GsScriptTimer.h"

float GsScriptTimer::rateAt(float t) const
{
    const float s = t - rampStartTime;
    if (s > rampDuration)
        return rampEndRate;
    if (s <= 0.0f)
        return rampStartRate;
    // Reached only with s above 0 and at most rampDuration, so the divisor is positive. From 1 to
    // 3 over 4 seconds, s = 1 gives 1.5.
    return rampStartRate + (rampEndRate - rampStartRate) * s / rampDuration;
}

void GsScriptTimer::step(float t, float deltaSeconds)
{
    value += rateAt(t) * deltaSeconds;
    if (value < minimum)
        value = minimum;
    else if (value > maximum)
        value = maximum;
}
