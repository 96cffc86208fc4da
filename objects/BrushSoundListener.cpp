#include "objects/BrushSoundListener.h"

#include "objects/Brush.h"
#include "sound/SndDevice.h"

BrushSoundListener::~BrushSoundListener()
{
    stop();
}

void BrushSoundListener::started(int channel)
{
    m_channel = channel;
    m_finished = 0;
}

void BrushSoundListener::update(int channel)
{
    m_channel = channel;
    if (stopRequest)
    {
        stop();
        return;
    }
    // Following the brush (Brush::soundPosition) is for 3-D voices, which the device does
    // not keep: nothing to move.
}

void BrushSoundListener::stopped(int)
{
    m_channel = -1;
    m_finished = 1;
}

void BrushSoundListener::finished(int)
{
    // A sound that plays out ends as surely as one that is stopped: a waiting "moving"
    // sound may start.
    m_channel = -1;
    m_finished = 1;
}

void BrushSoundListener::stop()
{
    m_channel = -1;
    if (m_finished || !SndDevice::hasInstance())
        return;
    // Every channel the sound's layers play on.
    SndDevice* device = SndDevice::instance();
    for (int channel = 0; channel < device->channelCount(); ++channel)
        if (device->channel(channel).listener == this && device->channel(channel).playing)
            device->stopChannel(channel);
    m_finished = 1;
}
