/*
 * Blends between two stored values by game time; nothing advances per frame, each query computes
 * afresh.
 */
#include "objects/GsViewAnimation.h"

void GsViewAnimation::start(float target, float origin, float seconds, float now)
{
    startTime = now;
    from = origin;
    to = target;
    duration = seconds;
}

float GsViewAnimation::value(float now) const
{
    // Testing the duration first avoids dividing by zero.
    float t = duration > 0.0f ? (now - startTime) / duration : 1.0f;
    if (t > 1.0f)
        t = 1.0f;
    return from + t * (to - from);
}
