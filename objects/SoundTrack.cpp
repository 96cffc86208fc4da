/*
 * Moves a streamed track between silent, playing and fading out, one step per frame. postUpdate()
 * passes the clock values to update(), which claims a stream channel when a start is pending and
 * holds it through the fade-out until stopAndRelease() gives it back.
 */
#include "objects/SoundTrack.h"

#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "sound/SndDevice.h"

#include <cmath>

SoundTrack::SoundTrack(const BcString& name, int32_t loopCount, float rampTime, int32_t on,
                       float initialVolume, SndStream* stream, int32_t zoneIndex)
    : GsSoundObject(name, rampTime, on, initialVolume, zoneIndex), m_stream(stream),
      m_loopCount(loopCount)
{
}

SoundTrack::~SoundTrack()
{
    if (m_playing)
        stopAndRelease();
    m_stream = nullptr;
}

void SoundTrack::postUpdate()
{
    update(BcFrameClock::instance()->deltaSeconds(), timerNow());
}

void SoundTrack::update(float elapsedSeconds, float now)
{
    SndDevice* device = SndDevice::instance();
    auto applyVolume = [&]
    { device->setMusicVolume(m_channel, static_cast<uint32_t>(std::lround(m_appliedVolume))); };
    if (m_on)
    {
        // A track without a stream plays nothing: it does not hold the stream channel,
        // which the music player may want.
        if (!m_playing && m_startPending && m_stream)
        {
            const int channel = device->allocateStreamChannel();
            if (channel >= 0)
            {
                m_channel = channel;
                device->setChannelLoopCount(channel, m_loopCount);
                device->playStream(channel, m_stream, m_listener);
                m_playing = 1;
            }
            // Runs even when no channel was free, so the fade starts from silence whenever one is
            // obtained later.
            m_fadeLevel = 0.0f;
        }
        // m_playing is tested first, so a track still waiting for a channel does not advance its
        // fade.
        if (m_playing && updateVolume(1.0f, elapsedSeconds, now))
            applyVolume();
    }
    else if (m_playing)
    {
        if (updateVolume(0.0f, elapsedSeconds, now))
            applyVolume();
        if (m_fadeLevel <= 0.0f)
            stopAndRelease();
    }
}

void SoundTrack::stopAndRelease()
{
    // Cleared before the device check, so the track counts as stopped even when the device is
    // already gone.
    m_playing = 0;
    if (!SndDevice::hasInstance())
        return;
    SndDevice* device = SndDevice::instance();
    device->stopChannel(m_channel);
    device->releaseChannel(m_channel);
    m_channel = -1;
}
