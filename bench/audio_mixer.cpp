// Mixing a full channel bank (24 voices) into 44.1 kHz stereo: one iteration mixes one second
// of output, so the time per iteration is the share of one core the mix costs (goal: under
// 1%, i.e. under 10 ms); "per_block" is the time of one block of 256 output frames (the
// mixer's hold of its lock). The argument picks the voices' layout.
#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr uint32_t kOutputRate = 44100;
constexpr int kVoices = 24;

enum Layout
{
    gameMix,       // the game's sounds: 22.05 kHz mono effects, 44.1 kHz stereo loops, 8-bit
    sameRateOnly,  // every voice 16-bit stereo at the output rate
    resampledOnly, // every voice 16-bit mono at 22.05 kHz (all of the game's recordings)
    oddRateOnly,   // every voice 16-bit mono at 32 kHz: output frames fall between source frames
};

sys::AudioBuffer* makeVoice(const std::shared_ptr<sys::AudioMixer>& mixer, uint16_t channels,
                            uint16_t bits, uint32_t rate, int seed)
{
    sys::BufferDescription description;
    description.flags = sys::kAudioBufferCtrlVolume;
    description.format.channels = channels;
    description.format.bitsPerSample = bits;
    description.format.samplesPerSecond = rate;
    description.format.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    description.format.averageBytesPerSecond = rate * description.format.blockAlign;
    description.bufferBytes = rate * description.format.blockAlign; // one second
    sys::AudioBuffer* buffer = sys::AudioBuffer::create(description, mixer, nullptr);
    void* part = nullptr;
    uint32_t bytes = 0;
    buffer->lock(0, 0, &part, &bytes, nullptr, nullptr, sys::kAudioLockEntireBuffer);
    auto* data = static_cast<uint8_t*>(part);
    for (uint32_t i = 0; i < bytes; ++i)
        data[i] = static_cast<uint8_t>((i * 2654435761u + seed) >> 13);
    buffer->unlock(part, bytes, nullptr, 0);
    buffer->setVolume(-600 - 100 * seed);
    buffer->play(0, 0, sys::kAudioPlayLooping);
    return buffer;
}

void BM_Mix24Voices(benchmark::State& state)
{
    auto mixer = std::make_shared<sys::AudioMixer>(kOutputRate);
    std::vector<sys::AudioBuffer*> voices;
    for (int v = 0; v < kVoices; ++v)
    {
        switch (static_cast<Layout>(state.range(0)))
        {
        case gameMix:
            if (v % 3 == 0)
                voices.push_back(makeVoice(mixer, 2, 16, 44100, v));
            else if (v % 3 == 1)
                voices.push_back(makeVoice(mixer, 1, 16, 22050, v));
            else
                voices.push_back(makeVoice(mixer, 1, 8, 11025, v));
            break;
        case sameRateOnly:
            voices.push_back(makeVoice(mixer, 2, 16, 44100, v));
            break;
        case resampledOnly:
            voices.push_back(makeVoice(mixer, 1, 16, 22050, v));
            break;
        case oddRateOnly:
            voices.push_back(makeVoice(mixer, 1, 16, 32000, v));
            break;
        }
    }
    // The size of an SDL audio callback.
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state)
    {
        for (uint32_t done = 0; done < kOutputRate; done += 1024)
            mixer->render(out.data(), std::min<uint32_t>(1024, kOutputRate - done));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voice_frames"] = benchmark::Counter(
        double(state.iterations()) * kOutputRate * kVoices, benchmark::Counter::kIsRate);
    state.counters["per_block"] =
        benchmark::Counter(double(state.iterations()) * kOutputRate / sys::AudioMixer::kBlockFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (sys::AudioBuffer* voice : voices)
        voice->release();
}

} // namespace

BENCHMARK(BM_Mix24Voices)
    ->Arg(gameMix)
    ->Arg(sameRateOnly)
    ->Arg(resampledOnly)
    ->Arg(oddRateOnly)
    ->Unit(benchmark::kMillisecond);
