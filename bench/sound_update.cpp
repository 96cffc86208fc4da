// The sound device's per-frame update with 23 playing layers (every effect channel), each
// with a volume, a pan and a pitch controller that the update evaluates at the frame's game
// time. Goal: under 0.05 ms a frame on one core.
#include "base/BcResourceManager.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "sound/SndSampleSet.h"
#include "sound/SndSound.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "tools/AudioScriptWriter.h"
#include "tools/WavWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Times SndDevice::update on a bank of sounds generated for the run. BankFolder writes a sample
// and an audio script and makes their folder the working directory, so the relative names used for
// loading resolve there. The benchmark then opens the device, loads the script through the
// resource manager, starts every sound and advances a game time by hand. A check after the timed
// loop rejects the run if the layers stopped or their controllers had no effect. The folder is the
// first local, so it outlasts the explicit teardown at the end.
constexpr int kLayers = 23;

void writeFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // Without its files the benchmark has nothing to play, so it stops here.
    if (!file)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A bank of 23 looping sounds with their three controllers each, in a temporary folder
// that is the working directory while the benchmark runs.
class BankFolder
{
public:
    // Remembers the working directory before the body changes it, so that the destructor can go
    // back.
    BankFolder() : m_previous(std::filesystem::current_path())
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zezov-bench-sound-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_folder = pattern;
        // Must come before the calls below, whose paths are all relative.
        std::filesystem::current_path(m_folder);
        std::filesystem::create_directories("Scripts/AudioScripts");
        tools::WavFile wav;
        wav.data = tools::pcm16(std::vector<int16_t>(22050, 1000));
        writeFile("loop.wav", tools::writeWav(wav));
        std::vector<tools::AudioSoundText> sounds;
        for (int i = 0; i < kLayers; ++i)
        {
            tools::AudioLayerText layer;
            layer.sample = "loop.wav";
            layer.loop = "forever";
            // The last value cycles through 1, 2 and 3, so neighbouring layers do not share the
            // same volume controller; pan and pitch are alike for all.
            layer.volume = "sin 0.5 0.25 0 " + std::to_string(1 + i % 3);
            layer.pan = "triangle 0 1 0 0.5";
            layer.pitch = "noise 0 100 0 0.25";
            layer.mixGroup = "sfx";
            sounds.push_back({"loop" + std::to_string(i), "", {layer}, {}});
        }
        writeFile("Scripts/AudioScripts/Bench.audio", tools::writeAudioScript(sounds));
    }
    // Leaves the folder before deleting it, so the process does not stay in a removed directory.
    // Errors are ignored because a destructor should not throw.
    ~BankFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_folder;
};

void BM_DeviceUpdate23Layers(benchmark::State& state)
{
    BankFolder folder;
    sys::AudioDevice* audio = nullptr;
    sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(44100), &audio);
    SndDevice* device = SndDevice::instance();
    if (!device->openOn(audio))
        std::abort();
    BcResourceManager* resources = BcResourceManager::instance();
    resources->pushLevel();
    SndSFXManager* sfx = SndSFXManager::instance();
    sfx->requestAudioScript("Bench.audio");
    // The script is only requested above; this load comes before the first playSound.
    resources->loadRequested();
    for (int i = 0; i < kLayers; ++i)
        sfx->playSound("Bench.audio", ("loop" + std::to_string(i)).c_str(), nullptr);

    float gameTime = 0.0f;
    for (auto _ : state)
    {
        gameTime += 0.016f;
        device->update(gameTime);
    }

    // Every layer must still be playing and have its controllers run, or nothing was
    // measured.
    int playing = 0;
    // Counts from channel 1, and only channels that are playing and have an owner.
    for (int channel = 1; channel < device->channelCount(); ++channel)
        playing += device->channel(channel).playing && device->channel(channel).owner;
    const SndSampleSet* layer = SndSFXManager::findBank("Bench.audio")->soundAt(0)->layer(0);
    // Volume and pitch are taken after the last timed update. One more update, 0.1 further on,
    // must change both, which shows that the controllers still run.
    const float volume = layer->volume();
    const int32_t pitch = layer->pitch();
    device->update(gameTime + 0.1f);
    if (playing != kLayers || layer->volume() == volume || layer->pitch() == pitch)
        state.SkipWithError("the layers were not all playing under their controllers");
    state.counters["layers"] = playing;
    // Counts one update per playing layer and iteration: 1,000 iterations make 23,000, reported
    // per second.
    state.counters["layer_updates"] =
        benchmark::Counter(double(state.iterations()) * playing, benchmark::Counter::kIsRate);

    // Matches the pushLevel above and comes before the managers are destroyed; the device goes
    // last.
    resources->popLevel();
    SndSFXManager::destroyInstance();
    BcResourceManager::destroyInstance();
    SndDevice::destroyInstance();
}

} // namespace

BENCHMARK(BM_DeviceUpdate23Layers)->Unit(benchmark::kMicrosecond);
