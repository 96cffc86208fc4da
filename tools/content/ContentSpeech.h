#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{

// Spoken lines through espeak-ng, synthesised in this process (no audio device). One
// speaker at a time: espeak-ng keeps its voice in process-wide state, and it is started on
// first use and left running until the process ends.
class ContentSpeech
{
public:
    // `voice` is an espeak-ng voice name ("en-gb"); `wordsPerMinute` the speaking rate.
    ContentSpeech(const char* voice, int wordsPerMinute);
    ~ContentSpeech();
    ContentSpeech(const ContentSpeech&) = delete;
    ContentSpeech& operator=(const ContentSpeech&) = delete;

    bool ready() const { return m_rate > 0; }
    uint32_t rate() const { return static_cast<uint32_t>(m_rate); }
    // 16-bit mono samples of the text (UTF-8) at rate(), as the synthesizer says it; empty
    // when synthesis failed.
    std::vector<int16_t> speak(const std::string& text);
    // The WAV file of the text, levelled and faded in and out.
    std::string speakWav(const std::string& text);

    // A voice brought to the top of the mix: its loud syllables compressed towards its quiet
    // ones (so that every word carries), then its peak at the level ceiling.
    static std::vector<int16_t> levelled(const std::vector<int16_t>& samples, uint32_t rate);
    // Every stretch of voice rises from silence and falls back to it over its first and last
    // kFadeSeconds. The synthesizer starts and stops its voice in the middle of a waveform, at
    // the file's ends, after the silence some files begin with and around its pauses (runs of
    // zero samples kPauseSeconds long or longer), and a sound that starts or stops away from
    // zero clicks. The first and last samples are 0.
    static std::vector<int16_t> faded(std::vector<int16_t> samples, uint32_t rate);
    static constexpr double kFadeSeconds = 0.005;
    static constexpr double kPauseSeconds = 0.002;

private:
    int m_rate = 0;
};

} // namespace content
