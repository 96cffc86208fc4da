#pragma once

#include "sys/audio/AudioClockPacer.h"
#include "sys/audio/AudioOutput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sys
{

// Keeps what it mixed, for tests and reproducible headless runs. It advances only when
// told: by advance() from a test, or, when made to follow the clock, as the program's
// clock moves on (like the null output). With a file name it writes the mix there as a
// 16-bit stereo WAV when stopped. One thread drives it.
class CaptureAudioOutput : public AudioOutput
{
public:
    explicit CaptureAudioOutput(uint32_t rate = 44100, bool followClock = false,
                                std::string wavPath = std::string());

    AudioOutputKind kind() const override { return AudioOutputKind::capture; }
    int start(AudioMixer* mixer) override;
    void stop() override;
    uint32_t rate() const override { return m_rate; }
    void catchUp() override;
    bool followsClock() const override { return m_followClock; }
    std::string description() const override;

    // Mixes `frames` more frames and keeps them.
    void advance(uint32_t frames);
    // Every frame mixed so far, interleaved left, right.
    const std::vector<int16_t>& samples() const { return m_samples; }
    uint32_t frameCount() const { return static_cast<uint32_t>(m_samples.size() / 2); }
    void clear() { m_samples.clear(); }
    // Writes the samples as a WAV file; false when it cannot be written.
    bool writeWav(const std::string& path) const;

private:
    uint32_t m_rate;
    bool m_followClock;
    std::string m_wavPath;
    AudioClockPacer m_pacer;
    AudioMixer* m_mixer = nullptr;
    std::vector<int16_t> m_samples;
};

} // namespace sys
