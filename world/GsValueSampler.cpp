/*
 * Takes timed readings of a source into two alternating places, from construction until
 * destruction.
 */
#include "world/GsValueSampler.h"

#include "base/BcFrameClock.h"
#include "world/GsValueSamplerManager.h"

GsValueSampler::GsValueSampler(const Source& source) : source(source)
{
    readingA = readingB = source.currentValue().y;
    timeA = static_cast<float>(BcFrameClock::instance()->gameTime());
    // B starts as the older one: created at 10, the times are 10 and 9, so the first sample
    // replaces B and the next A.
    timeB = timeA - 1.0f;
    GsValueSamplerManager::instance()->add(this);
}

GsValueSampler::~GsValueSampler()
{
    GsValueSamplerManager::instance()->remove(this);
}

void GsValueSampler::sample()
{
    const float value = source.currentValue().y;
    const float now = static_cast<float>(BcFrameClock::instance()->gameTime());
    if (timeA < timeB)
    {
        readingA = value;
        timeA = now;
    }
    else
    {
        readingB = value;
        timeB = now;
    }
}
