/*
 * Works out one camera shake from the game clock: update sets the current strength and frequency,
 * and apply turns them into an offset on a point. Since apply only reads those current values,
 * update has to run first in each frame. Wobbles differ in strength, frequency and timing but
 * share the same noise phases.
 */
#include "scene/GsScreenWobble.h"

#include "base/BcFrameClock.h"
#include "base/BcMaths.h"
#include "base/BcRandom.h"

#include <algorithm>

namespace
{

// Maps linear progress to curved progress. At t = 0.5 curves 1 to 4 give 0.25, 0.0625, 0.75 and
// 0.9375, so 1 and 2 change slowly at first and 3 and 4 quickly.
float shaped(float t, int32_t curve)
{
    const float s = 1.0f - t;
    switch (curve)
    {
    case 1:
        return t * t;
    case 2:
        return t * t * t * t;
    case 3:
        return 1.0f - s * s;
    case 4:
        return 1.0f - s * s * s * s;
    default:
        return t;
    }
}

} // namespace

int32_t GsScreenWobble::update(const BcVector3& eye)
{
    const float elapsed = static_cast<float>(BcFrameClock::instance()->gameTime()) - startTime;
    // Without a positive duration, progress stays at 1: the end values apply from the first update
    // and the division is never reached.
    float t = 1.0f;
    if (duration > 0.0f)
    {
        if (elapsed > duration)
            return 1;
        t = elapsed / duration;
    }
    t = shaped(std::min(t, 1.0f), curve);
    currentStrength = startStrength + (endStrength - startStrength) * t;
    currentFrequency = startFrequency + (endFrequency - startFrequency) * t;
    if (distanceWeighted)
    {
        const float d = (position - eye).length();
        // Inside the inner radius the strength is untouched. With radii 100 and 300, an eye at
        // distance 200 keeps half of it.
        if (d > outerRadius)
            currentStrength = 0.0f;
        // Equal (or crossed) radii give full strength up to the outer radius, not 0 / 0.
        else if (d >= innerRadius && outerRadius > innerRadius)
            currentStrength *= 1.0f - (d - innerRadius) / (outerRadius - innerRadius);
    }
    return 0;
}

const float* GsScreenWobble::noisePhases()
{
    // A function-local static is initialised once, so later calls return the same three numbers.
    // Separate phases keep the axes from moving in step.
    static const float phases[3] = {randomRange(0.0f, 10000.0f), randomRange(0.0f, 10000.0f),
                                    randomRange(0.0f, 10000.0f)};
    return phases;
}

void GsScreenWobble::apply(BcVector3& point) const
{
    const float* phases = noisePhases();
    const float t = static_cast<float>(BcFrameClock::instance()->gameTimeMs());
    const float f = currentFrequency;
    const float s = currentStrength;
    point.x += 0.5f * smoothNoise1D((t + phases[0]) * f) * s;
    point.y += 0.5f * smoothNoise1D((t + phases[1]) * f) * s;
    point.z += 0.5f * smoothNoise1D((t + phases[2]) * f) * s;
}
