#pragma once

#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "sound/SndAudioScript.h"
#include "sound/SndBufferRecord.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "sound/SndSample.h"
#include "sound/SndVoiceListener.h"
#include "sys/audio/AudioBuffer.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/support/TempDirectory.h"
#include "tools/AudioScriptWriter.h"
#include "tools/WavWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Writes down every notification it hears, as "started 3", "finished 3" and so on.
class RecordingListener : public SndVoiceListener
{
public:
    std::vector<std::string> heard;
    int updates = 0;

    void started(int channel) override { note("started", channel); }
    void update(int) override { ++updates; }
    void stopped(int channel) override { note("stopped", channel); }
    void prepared(int channel) override { note("prepared", channel); }
    void finished(int channel) override { note("finished", channel); }

private:
    void note(const char* what, int channel)
    {
        heard.push_back(std::string(what) + " " + std::to_string(channel));
    }
};

// The sound device opened on a capture output at 8000 frames a second, in a folder of its
// own, with the clock virtual so that channel times move only when the test says.
class SoundTest : public ::testing::Test
{
protected:
    static constexpr uint32_t kRate = 8000;

    SoundTest() : cwd(folder.path())
    {
        sys::HighResolutionClock::setVirtual(true);
        SndDevice::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(kRate),
                                           &audio);
        device = SndDevice::instance();
        device->openOn(audio);
        capture = audio ? audio->captureOutput() : nullptr;
    }
    ~SoundTest() override
    {
        SndDevice::destroyInstance();
        BcResourceManager::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // A WAV of 16-bit mono samples at `rate` written to `name`.
    std::string writeMono16(const std::string& name, const std::vector<int16_t>& samples,
                            uint32_t rate = kRate)
    {
        tools::WavFile file;
        file.samplesPerSecond = rate;
        file.data = tools::pcm16(samples);
        folder.write(name, tools::writeWav(file));
        return name;
    }

    // A loaded sample on a channel, started with `loopCount` at full level.
    int play(SndSample& sample, int loopCount = 1, SndVoiceListener* listener = nullptr)
    {
        const int channel = device->allocateChannel(&sample);
        device->bindSample(channel, &sample, nullptr);
        device->setChannelLoopCount(channel, loopCount);
        device->setChannelCategory(channel, "full");
        device->setCategoryVolume("full", 1.0f);
        device->startChannel(channel, &sample, listener);
        device->setChannelVolume(channel, 256);
        device->releaseChannelRecord(channel);
        return channel;
    }

    // Moves the program's clock on by `ms` milliseconds.
    static void advanceClock(double ms)
    {
        sys::HighResolutionClock::advanceVirtual(
            static_cast<int64_t>(ms * static_cast<double>(sys::HighResolutionClock::frequency()) /
                                 1000.0));
    }

    std::vector<int16_t> mix(uint32_t frames)
    {
        const size_t before = capture->samples().size();
        capture->advance(frames);
        return std::vector<int16_t>(capture->samples().begin() + static_cast<long>(before),
                                    capture->samples().end());
    }

    // The left channel of a mix of `frames`.
    std::vector<int16_t> mixLeft(uint32_t frames)
    {
        const std::vector<int16_t> stereo = mix(frames);
        std::vector<int16_t> left;
        for (size_t i = 0; i < stereo.size(); i += 2)
            left.push_back(stereo[i]);
        return left;
    }

    int32_t bufferVolume(int channel)
    {
        SndBufferRecord* record = device->findRecord(device->channel(channel).bufferId);
        int32_t volume = 1;
        if (record)
            record->buffer->getVolume(&volume);
        return volume;
    }

    // What the run logged so far.
    std::string errorLog() const
    {
        std::ifstream in(folder.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDirectory folder;
    ScopedWorkingDirectory cwd;
    SndDevice* device = nullptr;
    sys::CaptureAudioOutput* capture = nullptr;
};

// Waits (a few seconds at most) until `done` holds; the stream threads work meanwhile.
template <class Predicate> bool eventually(Predicate done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Banks written with the audio-script writer, loaded through the sound-effect manager into a
// resource level of their own; the frame clock starts with the test.
class BankTest : public SoundTest
{
protected:
    BankTest()
    {
        BcFrameClock::destroyInstance();
        BcResourceManager::instance()->pushLevel();
    }
    ~BankTest() override
    {
        SndSFXManager::destroyInstance();
        BcResourceManager::destroyInstance();
        BcFrameClock::destroyInstance();
    }

    // Writes the bank below "Scripts/AudioScripts/" and runs the request pass.
    SndAudioScript* loadBank(const std::string& name,
                             const std::vector<tools::AudioSoundText>& sounds)
    {
        return loadBankText(name, tools::writeAudioScript(sounds));
    }
    SndAudioScript* loadBankText(const std::string& name, const std::string& text)
    {
        folder.write("Scripts/AudioScripts/" + name, text);
        SndSFXManager::instance()->requestAudioScript(name.c_str());
        BcResourceManager::instance()->loadRequested();
        return SndSFXManager::findBank(name.c_str());
    }

    // What the mix makes of `sample` on a channel of `channelVolume` (0-255): the volume in
    // hundredths of a decibel, as a gain.
    static float gainOf(uint32_t channelVolume)
    {
        const double level = std::max(channelVolume / 256.0, 0.0001);
        const double hundredths = std::max(std::trunc(2500.0 * std::log10(level)), -10000.0);
        return hundredths <= -10000.0 ? 0.0f
                                      : std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f);
    }
    // The mixed sum of samples played at their channel volumes, as the output holds it.
    static int16_t heard(const std::vector<std::pair<int16_t, uint32_t>>& voices)
    {
        float sum = 0.0f;
        for (const auto& [sample, volume] : voices)
            sum += static_cast<float>(sample) * gainOf(volume);
        return static_cast<int16_t>(std::lrint(sum));
    }
};
