#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "sound/SndAudioScript.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "sound/SndSound.h"
#include "sound/SndSoundQueue.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "tests/fuzz/FuzzFiles.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tools/AudioScriptWriter.h"
#include "tools/LipSyncWriter.h"
#include "tools/WavWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Arbitrary ".audio" banks through the sound-effect manager: the bank is requested and
// loaded, every sound is prepared and played, all of them are queued and played one after
// another for a few frames, and the bank's level is popped.
//
// The bytes up to the first zero are the bank, written as they are except that 0xFF
// followed by a byte n stands for the word kWords[n % count] with a blank after it. The
// bytes after the zero are the track "a.lipsync" beside the sample "a.wav".

namespace
{

const char* const kWords[] = {
    "{",      "}",      "\n",    "layer",    "spatial",  "2d",          "3d",
    "sample", "a.wav",  "A.WAV", "b.wav",    "priority", "loop",        "forever",
    "range",  "volume", "pan",   "pitch",    "mixgroup", "crowd",       "randomstartpos",
    "sin",    "random", "const", "graph",    "0",        "0.5",         "-1",
    "1e30",   "nan",    "2",     "#include", "##",       "99999999999",
};

sys::CaptureAudioOutput* g_capture = nullptr;

std::vector<std::string> seeds()
{
    tools::AudioLayerText layer;
    layer.sample = "a.wav";
    layer.priority = "2";
    layer.loop = "3";
    layer.range = "10 100";
    layer.volume = "random 0.5 0.5";
    layer.pan = "sin 0 1 0 1";
    layer.pitch = "const 2";
    layer.mixGroup = "crowd";
    layer.randomStartPos = true;
    tools::AudioLayerText second;
    second.sample = "b.wav";
    second.useLayerWord = true;
    second.loop = "forever";
    tools::LipSyncFile track;
    track.amplitudes = {1, 2, 3};
    return {
        tools::writeAudioScript({{"one", "2d", {layer, second}, {}}, {"two", "3d", {layer}, {}}}) +
            std::string(1, '\0') + tools::writeLipSync(track),
        "alone\n{\n{\nsample a.wav\n}\n}\nlast\n",
    };
}

void playEverything(SndAudioScript& bank)
{
    SndSFXManager* sfx = SndSFXManager::instance();
    SndSoundQueue queue;
    for (int32_t i = 0; i < bank.soundCount(); ++i)
    {
        const BcString name = bank.soundAt(i)->name();
        sfx->playSound("fuzz.audio", name, nullptr);
        queue.push("fuzz.audio", name, i % 2);
    }
    queue.start(1, 0.0f);
    SndDevice* device = SndDevice::instance();
    for (int frame = 0; frame < 4; ++frame)
    {
        BcFrameClock::instance()->step();
        queue.update();
        g_capture->advance(256);
        device->update(static_cast<float>(frame) * 0.25f);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    seedFuzzCorpus(*argc, *argv, seeds());
    enterFuzzScratchFolder(argc, argv);
    sys::AudioDevice* audio = nullptr;
    sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(8000), &audio);
    SndDevice::instance()->openOn(audio);
    g_capture = audio ? audio->captureOutput() : nullptr;
    SndDevice::instance()->setCategoryVolume("crowd", 1.0f);
    tools::WavFile wav;
    wav.samplesPerSecond = 8000;
    wav.data = tools::pcm16({1000, -1000, 2000, -2000, 3000});
    writeFuzzFile("a.wav", tools::writeWav(wav));
    wav.channels = 2;
    wav.bitsPerSample = 8;
    wav.data = tools::pcm8({0, 255, 128, 128});
    writeFuzzFile("b.wav", tools::writeWav(wav));
    std::filesystem::create_directories("Scripts/AudioScripts");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t textSize = split ? static_cast<size_t>(split - data) : size;
    writeFuzzFile("Scripts/AudioScripts/fuzz.audio", expandFuzzWords(data, textSize, kWords));
    writeFuzzFile("a.lipsync",
                  split ? std::string(reinterpret_cast<const char*>(split + 1), size - textSize - 1)
                        : std::string());

    BcResourceManager* resources = BcResourceManager::instance();
    resources->pushLevel();
    SndSFXManager::instance()->requestAudioScript("fuzz.audio");
    resources->loadRequested();
    if (SndAudioScript* bank = SndSFXManager::findBank("fuzz.audio"))
        playEverything(*bank);
    resources->popLevel();
    SndSFXManager::instance()->forgetAllSounds();
    SndDevice::instance()->releaseAllSounds();
    g_capture->clear();
    std::remove("error.log");
    return 0;
}
