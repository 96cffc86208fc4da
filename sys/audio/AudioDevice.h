#pragma once

#include "sys/audio/AudioOutput.h"
#include "sys/audio/AudioTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace sys
{

class AudioBuffer;
class AudioMixer;
class CaptureAudioOutput;

// The sound device in IDirectSound's place: makes secondary buffers that its mixer plays
// into one output. Release it when done; buffers still held stay valid but fall silent.
class AudioDevice
{
public:
    // The output chosen from the environment: ZEZOV_AUDIO=null|capture|sdl; unset, SDL2
    // audio when SDL2 is built and a sound device opens, else null. A capture output made
    // this way follows the clock and writes ZEZOV_AUDIO_CAPTURE_FILE ("capture.wav") when
    // the device is released. 0 or a negative code; *device is null on failure.
    static int create(AudioDevice** device);
    // A device on the given output (tests pass a capture output).
    static int createWithOutput(std::unique_ptr<AudioOutput> output, AudioDevice** device);
    static AudioOutputKind chooseOutput(const char* requested, bool sdlBuilt);

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    uint32_t addRef();
    // Stops the output at 0 and deletes the device; returns the new count.
    uint32_t release();

    // Accepted for any window: the outputs need none. Level kAudioCooperativeNormal.
    int setCooperativeLevel(void* window, uint32_t level);
    int createSoundBuffer(const BufferDescription& description, AudioBuffer** buffer);

    AudioOutputKind outputKind() const { return m_output->kind(); }
    // The capture output, or null for the others.
    CaptureAudioOutput* captureOutput() const;
    AudioOutput& output() const { return *m_output; }
    AudioMixer& mixer() const { return *m_mixer; }

private:
    explicit AudioDevice(std::unique_ptr<AudioOutput> output);
    ~AudioDevice();

    std::unique_ptr<AudioOutput> m_output;
    std::shared_ptr<AudioMixer> m_mixer;
    std::atomic<uint32_t> m_references{1};
};

} // namespace sys
