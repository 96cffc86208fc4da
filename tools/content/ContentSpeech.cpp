#include "tools/content/ContentSpeech.h"

#include "tools/WavWriter.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>

namespace content
{

namespace
{

int collect(short* samples, int count, espeak_EVENT* events)
{
    auto* out = static_cast<std::vector<int16_t>*>(events ? events->user_data : nullptr);
    if (out && samples && count > 0)
        out->insert(out->end(), samples, samples + count);
    return 0;
}

// espeak-ng starts once per process: after espeak_Terminate a second start hangs in its
// synthesis, so the library stays up until the process ends.
int startEspeak()
{
    static const int rate =
        espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    return rate;
}

} // namespace

ContentSpeech::ContentSpeech(const char* voice, int wordsPerMinute)
{
    m_rate = startEspeak();
    if (m_rate <= 0)
    {
        std::fprintf(stderr, "zezov_content: espeak-ng could not start\n");
        m_rate = 0;
        return;
    }
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName(voice) != EE_OK)
        std::fprintf(stderr, "zezov_content: espeak-ng has no voice \"%s\"\n", voice);
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
}

ContentSpeech::~ContentSpeech() = default;

std::vector<int16_t> ContentSpeech::speak(const std::string& text)
{
    std::vector<int16_t> samples;
    if (m_rate <= 0)
        return samples;
    // Synchronous output: the callback has had every sample when espeak_Synth returns.
    if (espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, &samples) != EE_OK)
    {
        std::fprintf(stderr, "zezov_content: espeak-ng could not say \"%s\"\n", text.c_str());
        samples.clear();
    }
    return samples;
}

std::string ContentSpeech::speakWav(const std::string& text)
{
    tools::WavFile file;
    file.samplesPerSecond = rate();
    file.data = tools::pcm16(speak(text));
    return tools::writeWav(file);
}

} // namespace content
