#include "sys/audio/SdlAudioOutput.h"

#include "sys/audio/AudioMixer.h"
#include "sys/audio/AudioTypes.h"
#include "sys/audio/SdlAlsaErrorSilencer.h"

#include <SDL.h>
#include <unistd.h>

namespace sys
{

namespace
{

// The reason to give a player for SDL's failure: the plain fact when the machine has no sound
// card at all (no sound device nodes), else SDL's message.
std::string failureReason()
{
    if (::access("/dev/snd", F_OK) != 0)
        return "this machine has no sound card";
    return std::string("SDL: ") + SDL_GetError();
}

} // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::tryCreate(std::string& whyNot, uint32_t rate)
{
    whyNot.clear();
    // Without a card ALSA prints its search for one. A failure is said once, by the caller, with
    // the reason left in whyNot.
    const SdlAlsaErrorSilencer quietAlsa;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        whyNot = failureReason();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kAudioOutputChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::callback;
    // The output is made before its user data is known: the callback checks for null.
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput(0, rate));
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0)
    {
        whyNot = failureReason();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->m_device = device;
    return output;
}

SdlAudioOutput::~SdlAudioOutput()
{
    stop();
}

int SdlAudioOutput::start(AudioMixer* mixer)
{
    if (m_device == 0)
        return kAudioNoDriver;
    SDL_LockAudioDevice(m_device);
    m_mixer = mixer;
    SDL_UnlockAudioDevice(m_device);
    SDL_PauseAudioDevice(m_device, 0);
    return kAudioOk;
}

void SdlAudioOutput::stop()
{
    if (m_device == 0)
        return;
    // Closing waits for a callback in progress; none runs afterwards.
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_mixer = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioOutput::description() const
{
    return std::string("sdl (the sound card, through SDL's \"") + driverName() + "\" driver)";
}

const char* SdlAudioOutput::driverName() const
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlAudioOutput::callback(void* self, uint8_t* stream, int bytes)
{
    auto* output = static_cast<SdlAudioOutput*>(self);
    const uint32_t frames = static_cast<uint32_t>(bytes) / (2 * kAudioOutputChannels);
    if (!output->m_mixer)
    {
        SDL_memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    output->m_mixer->render(reinterpret_cast<int16_t*>(stream), frames);
}

} // namespace sys
