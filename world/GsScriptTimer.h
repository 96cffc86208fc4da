#pragma once

// The script timer of a message target: a value that grows by a rate that may ramp from a
// start rate to an end rate, kept within a range. The multiplier only scales the value as
// scripts read it.
class GsScriptTimer
{
public:
    // The rate at game time t (seconds).
    float rateAt(float t) const;
    // value += rate(t) * deltaSeconds, then clamped to [minimum, maximum].
    void step(float t, float deltaSeconds);

    float value = 0.0f;
    float rampStartTime = 0.0f;
    float rampDuration = 0.0f;
    float rampStartRate = 1.0f;
    float rampEndRate = 1.0f;
    float multiplier = 1.0f;
    float minimum = -99999.0f;
    float maximum = 99999.0f;
};
