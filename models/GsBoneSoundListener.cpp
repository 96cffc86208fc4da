#include "models/GsBoneSoundListener.h"

#include "models/GsBonedMeshInstance.h"
#include "sound/SndDevice.h"

GsBoneSoundListener::GsBoneSoundListener(GsBonedMeshInstance* instance, int32_t bone)
    : m_instance(instance), m_bone(bone)
{
    if (m_instance)
        m_instance->bonePosition(m_bone, m_position);
}

void GsBoneSoundListener::started(int channel)
{
    m_channels.push_back(channel);
}

void GsBoneSoundListener::update(int channel)
{
    if (m_instance)
        m_instance->bonePosition(m_bone, m_position);
    SndDevice::instance()->setVoicePosition(channel, m_position);
}

bool GsBoneSoundListener::playing() const
{
    if (!SndDevice::hasInstance())
        return false;
    const SndDevice* device = SndDevice::instance();
    for (int channel : m_channels)
        if (channel >= 0 && channel < device->channelCount() &&
            device->channel(channel).listener == this)
            return true;
    return false;
}

// The first of its voices to end ends the listener: the destructor makes the device forget
// it on every other channel.
void GsBoneSoundListener::end()
{
    if (m_instance)
        m_instance->forgetTrackSound(this);
    delete this;
}
