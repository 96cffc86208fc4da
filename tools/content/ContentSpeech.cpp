#include "tools/content/ContentSpeech.h"

#include "tools/WavWriter.h"
#include "tools/content/ContentLevel.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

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
    file.data = tools::pcm16(faded(levelled(speak(text), rate()), rate()));
    return tools::writeWav(file);
}

std::vector<int16_t> ContentSpeech::faded(std::vector<int16_t> samples, uint32_t rate)
{
    const std::size_t pause =
        std::max<std::size_t>(1, static_cast<std::size_t>(kPauseSeconds * rate));
    const std::size_t fade =
        std::max<std::size_t>(1, static_cast<std::size_t>(kFadeSeconds * rate));
    // Each stretch of voice [from, to) starts and ends at a nonzero sample and is bounded by
    // the file's ends or by a pause.
    std::size_t at = 0;
    while (at < samples.size())
    {
        while (at < samples.size() && samples[at] == 0)
            ++at;
        const std::size_t from = at;
        std::size_t to = at, zeros = 0;
        for (; at < samples.size() && zeros < pause; ++at)
        {
            zeros = samples[at] == 0 ? zeros + 1 : 0;
            if (zeros == 0)
                to = at + 1;
        }
        if (to <= from)
            break;
        // Its first and last n samples rise from and fall to 0 along half a cosine.
        const std::size_t n = std::min(fade, (to - from + 1) / 2);
        for (std::size_t i = 0; i < n; ++i)
        {
            const double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) /
                                                     static_cast<double>(n));
            for (int16_t* sample : {&samples[from + i], &samples[to - 1 - i]})
                *sample = static_cast<int16_t>(std::lround(*sample * gain));
        }
    }
    return samples;
}

std::vector<int16_t> ContentSpeech::levelled(const std::vector<int16_t>& samples, uint32_t rate)
{
    // Above a threshold 14 dB under the voice's peak the level grows at a quarter of the
    // rate. The gain follows the peak seen 2 ms ahead at once and lets go over 60 ms.
    constexpr double kThresholdDb = -14.0;
    constexpr double kRatio = 4.0;
    std::vector<double> voice = ContentLevel::fromPcm(samples);
    const double threshold = ContentLevel::peak(voice) * ContentLevel::fromDb(kThresholdDb);
    if (threshold <= 0.0)
        return samples;
    const std::size_t ahead = std::max<std::size_t>(1, rate / 500);
    const double release = std::exp(-1.0 / (0.06 * rate));
    std::vector<double> envelope(voice.size());
    double held = 0.0;
    for (std::size_t i = 0; i < voice.size(); ++i)
    {
        double coming = 0.0;
        for (std::size_t j = i; j < std::min(voice.size(), i + ahead); ++j)
            coming = std::max(coming, std::fabs(voice[j]));
        held = std::max(coming, held * release);
        envelope[i] = held;
    }
    for (std::size_t i = 0; i < voice.size(); ++i)
        if (envelope[i] > threshold)
            voice[i] *= std::pow(threshold / envelope[i], 1.0 - 1.0 / kRatio);
    ContentLevel::setPeak(voice, ContentLevel::toDb(ContentLevel::kCeiling));
    return ContentLevel::toPcm(voice);
}

} // namespace content
