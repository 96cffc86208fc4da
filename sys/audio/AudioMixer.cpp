/*
 * Mixes the registered buffers block by block into 16-bit stereo and passes catch-up requests on
 * to the clocked output. m_mutex covers the buffer list and the mixing, m_outputMutex the output
 * pointer. An output that renders from catchUp() takes the first while the second is held, so
 * catchUp() must not be called under m_mutex.
 */
#include "sys/audio/AudioMixer.h"

#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

namespace sys
{

AudioMixer::AudioMixer(uint32_t outputRate) : m_outputRate(std::max<uint32_t>(outputRate, 1))
{
    m_buffers.reserve(64);
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::render(int16_t* out, uint32_t frames)
{
    // 600 frames go as 256, 256 and 88; the lock is free between blocks, so other threads can get
    // in.
    while (frames > 0)
    {
        const uint32_t block = std::min(frames, kBlockFrames);
        renderBlock(out, block);
        if (out)
            out += block * 2;
        frames -= block;
    }
}

void AudioMixer::renderBlock(int16_t* out, uint32_t frames)
{
    std::lock_guard hold(m_mutex);
    float* accumulator = out ? m_accumulator : nullptr;
    if (accumulator)
        std::fill(accumulator, accumulator + frames * 2, 0.0f);
    for (AudioBuffer* buffer : m_buffers)
        buffer->mixInto(accumulator, frames);
    if (!accumulator)
        return;
    for (uint32_t i = 0; i < frames * 2; ++i)
    {
        // Sums stay in float until here, so two buffers at 20000 give 40000 and clip to 32767
        // instead of wrapping.
        const long value = std::lrint(accumulator[i]);
        out[i] = static_cast<int16_t>(std::clamp<long>(value, -32768, 32767));
    }
}

void AudioMixer::catchUp()
{
    std::lock_guard hold(m_outputMutex);
    if (m_clockedOutput)
        m_clockedOutput->catchUp();
}

void AudioMixer::setClockedOutput(AudioOutput* output)
{
    std::lock_guard hold(m_outputMutex);
    m_clockedOutput = output;
}

void AudioMixer::add(AudioBuffer* buffer)
{
    std::lock_guard hold(m_mutex);
    m_buffers.push_back(buffer);
}

void AudioMixer::remove(AudioBuffer* buffer)
{
    std::lock_guard hold(m_mutex);
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
}

size_t AudioMixer::bufferCount()
{
    std::lock_guard hold(m_mutex);
    return m_buffers.size();
}

} // namespace sys
