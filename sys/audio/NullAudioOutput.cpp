/*
 * Renders the frames due by the clock into no buffer, on catchUp() calls made between start() and
 * stop().
 */
#include "sys/audio/NullAudioOutput.h"

#include "sys/audio/AudioMixer.h"
#include "sys/audio/AudioTypes.h"

namespace sys
{

int NullAudioOutput::start(AudioMixer* mixer)
{
    m_mixer = mixer;
    m_pacer.start();
    return kAudioOk;
}

void NullAudioOutput::catchUp()
{
    if (!m_mixer)
        return;
    if (const uint32_t frames = m_pacer.takeDue())
        m_mixer->render(nullptr, frames);
}

} // namespace sys
