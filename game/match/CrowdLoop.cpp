/*
 * Drives the volume of one looping sound from its channel's callbacks. Prepared silences the
 * channel, started applies the stored level, and each update steps that level by the timer seconds
 * since the last one.
 */
#include "game/match/CrowdLoop.h"

#include "base/BcTimer.h"
#include "sound/SndDevice.h"

#include <algorithm>

CrowdLoop::CrowdLoop() : lastUpdateTime(static_cast<float>(BcTimer::instance()->seconds())) {}

void CrowdLoop::started(int channel)
{
    SndDevice::instance()->setChannelVolume(channel, static_cast<uint32_t>(level));
}

void CrowdLoop::update(int channel)
{
    const float now = static_cast<float>(BcTimer::instance()->seconds());
    const float dt = now - lastUpdateTime;
    lastUpdateTime = now;
    stepLevel(dt);
    SndDevice* device = SndDevice::instance();
    device->setChannelVolume(channel, static_cast<uint32_t>(level));
    if (stopFlag)
        device->stopChannel(channel);
}

void CrowdLoop::stepLevel(float seconds)
{
    // The step shrinks with the distance: from 2 towards 96 at rate 2, a 0.016 s frame adds 94 * 2
    // * 0.016, about 3.
    const float d = targetLevel - level;
    if (d < 0.0f)
        level += seconds * fallRate * d;
    else if (d > 0.0f)
        level += seconds * riseRate * d;
    level = std::clamp(level, kMinLevel, kMaxLevel);
}

void CrowdLoop::stopped(int)
{
    if (!stopFlag)
        taken = 1;
}

void CrowdLoop::prepared(int channel)
{
    SndDevice::instance()->setChannelVolume(channel, 0);
}

void CrowdLoop::finished(int channel)
{
    // The channel has forgotten its listener by now: passing this loop again keeps it looping.
    SndDevice::instance()->startChannel(channel, nullptr, this);
}
