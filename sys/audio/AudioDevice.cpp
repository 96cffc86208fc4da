/*
 * Chooses where the sound goes, starts that output on a mixer running at its rate, and hands out
 * buffers that play through the mixer. create() reads the environment, turns the choice into an
 * output and passes it to createWithOutput(), which callers may also use directly. The device is
 * counted by reference: the caller gets it with a count of 1, and the last release() detaches and
 * stops the output.
 */
#include "sys/audio/AudioDevice.h"

#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioMixer.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "sys/audio/NullAudioOutput.h"
#include "sys/os/SysLog.h"
#ifdef ZEZOV_HAVE_SDL
#include "sys/audio/SdlAudioOutput.h"
#endif

#include <cstdlib>
#include <cstring>
#include <string>

namespace sys
{
namespace
{

#ifdef ZEZOV_HAVE_SDL
constexpr bool sdlBuilt = true;
#else
constexpr bool sdlBuilt = false;
#endif

// A failed SDL open falls through to the null output and changes `kind` to match, so the caller
// gets an output either way.
std::unique_ptr<AudioOutput> makeOutput(AudioOutputKind& kind)
{
    if (kind == AudioOutputKind::capture)
    {
        const char* path = std::getenv("ZEZOV_AUDIO_CAPTURE_FILE");
        return std::make_unique<CaptureAudioOutput>(kAudioDefaultOutputRate, true,
                                                    path && path[0] ? path : "capture.wav");
    }
#ifdef ZEZOV_HAVE_SDL
    if (kind == AudioOutputKind::sdl)
    {
        std::string whyNot;
        if (std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::tryCreate(whyNot))
            return output;
        noticeLine("The game runs without sound: no sound device could be opened (%s). "
                   "ZEZOV_AUDIO=null skips the attempt.",
                   whyNot.c_str());
    }
#endif
    kind = AudioOutputKind::null;
    return std::make_unique<NullAudioOutput>(kAudioDefaultOutputRate);
}

} // namespace

int AudioDevice::create(AudioDevice** device)
{
    if (!device)
        return kAudioInvalidParam;
    *device = nullptr;
    AudioOutputKind kind = chooseOutput(std::getenv("ZEZOV_AUDIO"), sdlBuilt);
    std::unique_ptr<AudioOutput> output = makeOutput(kind);
    return createWithOutput(std::move(output), device);
}

int AudioDevice::createWithOutput(std::unique_ptr<AudioOutput> output, AudioDevice** device)
{
    if (!device)
        return kAudioInvalidParam;
    *device = nullptr;
    if (!output)
        return kAudioNoDriver;
    auto* made = new AudioDevice(std::move(output));
    const int result = made->m_output->start(made->m_mixer.get());
    if (result != kAudioOk)
    {
        // The count is still 1, so this runs the destructor, which calls stop() even though
        // start() failed; an output must accept that.
        made->release();
        return result;
    }
    if (made->m_output->followsClock())
        made->m_mixer->setClockedOutput(made->m_output.get());
    *device = made;
    return kAudioOk;
}

AudioOutputKind AudioDevice::chooseOutput(const char* requested, bool sdlBuilt)
{
    // An empty value counts as unset. Matching is exact, so "SDL" is reported as unknown and gets
    // the default.
    const bool asked = requested && requested[0];
    if (asked && std::strcmp(requested, "null") == 0)
        return AudioOutputKind::null;
    if (asked && std::strcmp(requested, "capture") == 0)
        return AudioOutputKind::capture;
    if (asked && std::strcmp(requested, "sdl") == 0)
    {
        if (sdlBuilt)
            return AudioOutputKind::sdl;
        noticeLine("ZEZOV_AUDIO=sdl: this build has no SDL2; the sound goes to the null output.");
        return AudioOutputKind::null;
    }
    const AudioOutputKind chosen = sdlBuilt ? AudioOutputKind::sdl : AudioOutputKind::null;
    // A value the user gave is never dropped without a word, whatever the log shows.
    if (asked)
        noticeLine("ZEZOV_AUDIO=%s is not a value it takes (null, capture or sdl); using %s.",
                   requested, chosen == AudioOutputKind::sdl ? "sdl" : "null");
    return chosen;
}

// m_output is declared before m_mixer and so is set first; with the members swapped, the rate
// would be read through a pointer not yet set.
AudioDevice::AudioDevice(std::unique_ptr<AudioOutput> output)
    : m_output(std::move(output)),
      m_mixer(std::make_shared<AudioMixer>(m_output->rate()))
{
}

AudioDevice::~AudioDevice()
{
    // Buffers may keep the mixer alive after this, so it must drop its pointer to the output; the
    // call also waits out a catch-up in progress.
    m_mixer->setClockedOutput(nullptr);
    // Members are destroyed in reverse order, the mixer's reference before the output, so pulling
    // must end here first.
    m_output->stop();
}

uint32_t AudioDevice::addRef()
{
    return ++m_references;
}

uint32_t AudioDevice::release()
{
    // Kept in a local because the member is gone after the delete.
    const uint32_t left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

int AudioDevice::setCooperativeLevel(void* /*window*/, uint32_t level)
{
    return level == kAudioCooperativeNormal ? kAudioOk : kAudioInvalidParam;
}

int AudioDevice::createSoundBuffer(const BufferDescription& description, AudioBuffer** buffer)
{
    if (!buffer)
        return kAudioInvalidParam;
    int result = kAudioOk;
    *buffer = AudioBuffer::create(description, m_mixer, &result);
    return result;
}

CaptureAudioOutput* AudioDevice::captureOutput() const
{
    return outputKind() == AudioOutputKind::capture ? static_cast<CaptureAudioOutput*>(m_output.get())
                                              : nullptr;
}

} // namespace sys
