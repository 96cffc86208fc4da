#pragma once

#include "sys/audio/AudioClockPacer.h"
#include "sys/audio/AudioOutput.h"

namespace sys
{

// Consumes the mix at the real-time rate of sys::HighResolutionClock and discards it, so
// that statuses and notifications advance without a sound card. The headless default.
class NullAudioOutput : public AudioOutput
{
public:
    explicit NullAudioOutput(uint32_t rate = 44100) : m_rate(rate), m_pacer(rate) {}

    AudioOutputKind kind() const override { return AudioOutputKind::null; }
    int start(AudioMixer* mixer) override;
    void stop() override { m_mixer = nullptr; }
    uint32_t rate() const override { return m_rate; }
    void catchUp() override;
    bool followsClock() const override { return true; }
    std::string description() const override { return "null (nothing is heard)"; }

private:
    uint32_t m_rate;
    AudioClockPacer m_pacer;
    AudioMixer* m_mixer = nullptr;
};

} // namespace sys
