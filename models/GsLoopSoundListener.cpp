/*
 * Keeps a looping sound at a bone and ends it on a countdown. Starting voices add their channels
 * to a list, and each update moves one channel's voice to the bone. The object is deleted either
 * by stopAndDelete or by the stopped and finished callbacks, so nothing may touch it after those
 * calls.
 */
#include "models/GsLoopSoundListener.h"

#include "base/BcFrameClock.h"
#include "models/GsBonedMeshInstance.h"
#include "sound/SndDevice.h"

GsLoopSoundListener::GsLoopSoundListener(GsBonedMeshInstance* instance, const BcPooledString& id,
                                         float seconds, int32_t bone)
    : m_instance(instance), m_id(id), m_remaining(seconds), m_bone(bone)
{
    if (m_instance)
        m_instance->bonePosition(m_bone, m_position);
}

void GsLoopSoundListener::started(int channel)
{
    m_channels.push_back(channel);
}

void GsLoopSoundListener::update(int channel)
{
    if (m_instance)
        m_instance->bonePosition(m_bone, m_position);
    SndDevice::instance()->setVoicePosition(channel, m_position);
    // A sound of several layers updates once per channel; the time runs once per frame.
    if (m_channels.empty() || channel != m_channels.front())
        return;
    m_remaining -= BcFrameClock::instance()->deltaSeconds();
    if (m_remaining < 0.0f)
    {
        // stopAndDelete does not tell the instance, so its entry is dropped here first.
        if (m_instance)
            m_instance->forgetLoopSound(this);
        stopAndDelete();
    }
}

void GsLoopSoundListener::stopAndDelete()
{
    if (SndDevice::hasInstance())
    {
        SndDevice* device = SndDevice::instance();
        std::vector<int> playing;
        // A channel may by now serve another listener, so only those still naming this one are
        // gathered, before forgetListener breaks that link.
        for (int channel : m_channels)
            if (channel >= 0 && channel < device->channelCount() &&
                device->channel(channel).listener == this)
                playing.push_back(channel);
        // Forgotten first, so that the stops do not call back into a listener being deleted.
        device->forgetListener(this);
        for (int channel : playing)
            device->stopChannel(channel);
    }
    delete this;
}

void GsLoopSoundListener::end()
{
    if (m_instance)
        m_instance->forgetLoopSound(this);
    delete this;
}
