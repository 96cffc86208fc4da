#pragma once

#include "objects/GsSoundObject.h"

class SndStream;
class SndVoiceListener;

// A streamed track played on the device's stream channel (0), faded in when switched on and
// out when switched off; the channel is given back once the fade-out ends.
class SoundTrack : public GsSoundObject
{
    BC_DECLARE_CLASS(SoundTrack, GsSoundObject)

public:
    SoundTrack(const BcString& name, int32_t loopCount, float rampTime, int32_t on,
               float initialVolume, SndStream* stream, int32_t zoneIndex);
    ~SoundTrack() override;

    void postUpdate() override;

    void setListener(SndVoiceListener* listener) { m_listener = listener; }
    SndVoiceListener* listener() const { return m_listener; }
    SndStream* stream() const { return m_stream; }
    int32_t channel() const { return m_channel; }
    int32_t isPlaying() const { return m_playing; }
    int32_t loopCount() const { return m_loopCount; }

    // One frame with an explicit elapsed time and timer time.
    void update(float elapsedSeconds, float now);

private:
    void stopAndRelease();

    SndStream* m_stream;
    int32_t m_channel = -1;
    int32_t m_playing = 0;
    int32_t m_loopCount;
    SndVoiceListener* m_listener = nullptr;
};
