#pragma once

#include "sys/audio/AudioResampler.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace sys
{

class AudioBuffer;
class AudioOutput;

// Sums the playing buffers into the output's stereo 16-bit mix. Thread-safe: the main
// thread, an output's mixing thread and the stream threads all reach it. One mutex guards
// every buffer's playing state and samples; render() takes it one short block at a time and
// neither allocates nor waits on anything else while holding it.
class AudioMixer
{
public:
    // Frames mixed under one hold of the lock.
    static constexpr uint32_t kBlockFrames = 256;
    // Source frames a resampled buffer reads at a time (see window()).
    static constexpr uint32_t kWindowFrames = 1024;

    explicit AudioMixer(uint32_t outputRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    uint32_t outputRate() const { return m_outputRate; }

    // Mixes `frames` frames into `out` (interleaved left, right). With a null `out` the
    // buffers move on (cursors, ends, notifications) without summing anything.
    void render(int16_t* out, uint32_t frames);

    // Lets a clock-following output mix what is due; see AudioOutput::catchUp.
    void catchUp();
    // The output catchUp() drives (null: none). Waits for a catch-up in progress.
    void setClockedOutput(AudioOutput* output);

    // For AudioBuffer: registration and the lock over every buffer's state.
    void add(AudioBuffer* buffer);
    void remove(AudioBuffer* buffer);
    std::mutex& mutex() { return m_mutex; }
    size_t bufferCount();
    // For AudioBuffer, under the lock: the interpolation kernel, and the two planes (left,
    // right) of kWindowFrames floats a resampled buffer converts its frames into.
    const AudioResampler& resampler() const { return m_resampler; }
    float* window(int channel) { return m_window[channel]; }

private:
    void renderBlock(int16_t* out, uint32_t frames);

    const uint32_t m_outputRate;
    std::mutex m_mutex;
    std::vector<AudioBuffer*> m_buffers;
    float m_accumulator[kBlockFrames * 2] = {};
    const AudioResampler m_resampler;
    float m_window[2][kWindowFrames] = {};

    std::mutex m_outputMutex;
    AudioOutput* m_clockedOutput = nullptr;
};

} // namespace sys
