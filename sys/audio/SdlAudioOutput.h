#pragma once

#include "sys/audio/AudioOutput.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sys
{

// The sound card through SDL2 audio: SDL's callback thread pulls the mix, signed 16-bit
// stereo, converted by SDL to whatever the device takes.
class SdlAudioOutput : public AudioOutput
{
public:
    // Null when SDL has no audio device to open (nothing logged); `whyNot` then says why in
    // words for the player ("this machine has no sound card", or SDL's own reason).
    static std::unique_ptr<SdlAudioOutput> tryCreate(std::string& whyNot, uint32_t rate = 44100);
    ~SdlAudioOutput() override;

    AudioOutputKind kind() const override { return AudioOutputKind::sdl; }
    int start(AudioMixer* mixer) override;
    void stop() override;
    uint32_t rate() const override { return m_rate; }
    std::string description() const override;

    // The SDL audio driver in use ("pulseaudio", "dummy", ...).
    const char* driverName() const;

private:
    SdlAudioOutput(uint32_t device, uint32_t rate) : m_device(device), m_rate(rate) {}
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t m_device;
    uint32_t m_rate;
    AudioMixer* m_mixer = nullptr;
};

} // namespace sys
