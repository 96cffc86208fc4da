#pragma once

#include "base/BcResourceManager.h"
#include "game/party/PartyPlayer.h"
#include "sound/SndDevice.h"
#include "sound/SndSFXManager.h"
#include "sound/SndSample.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "tools/AudioScriptWriter.h"
#include "tools/WavWriter.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace party_test
{

// What the party rules play, heard on the sound device: the device opened on a capture
// output that is never advanced (a sound once started plays until it is stopped), and the
// bank "PartyGames.audio" with a short WAV of its own for each of its sounds, written where
// the party game loads it from as it starts. After every frame (or rule call) collect()
// notes the rule sounds that started, in the order their channels were taken, and stops
// every channel, so that each start is heard once and the channels never run out.
class PartyRuleSounds
{
public:
    static constexpr const char* kRuleSounds[] = {
        PartyPlayer::kGainsLifeSound, PartyPlayer::kBecomesKillerSound, PartyPlayer::kLoseLifeSound,
        PartyPlayer::kKillerOutSound, PartyPlayer::kKnockoutOutSound,   PartyPlayer::kOutSound};

    // `write` puts bytes at a path relative to the working folder.
    explicit PartyRuleSounds(
        const std::function<void(const std::string&, const std::string&)>& write)
    {
        std::vector<tools::AudioSoundText> sounds;
        std::vector<std::string> names(std::begin(kRuleSounds), std::end(kRuleSounds));
        for (const char* other : {"party_dart_throw", "party_dart_hit", "party_innings",
                                  "party_bonus", "party_start", "party_over"})
            names.push_back(other);
        for (const std::string& name : names)
        {
            tools::AudioLayerText layer;
            layer.sample = "Resources/Sounds/PartyGames/" + name + ".wav";
            layer.mixGroup = "sfx";
            tools::WavFile file;
            file.samplesPerSecond = 8000;
            file.data = tools::pcm16(std::vector<int16_t>(800, 1000));
            write(layer.sample, tools::writeWav(file));
            sounds.push_back({name, "2d", {layer}, {}});
        }
        write(std::string("Scripts/AudioScripts/") + PartyPlayer::kSoundBank,
              tools::writeAudioScript(sounds));
        SndDevice::destroyInstance();
        SndSFXManager::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(8000), &audio);
        SndDevice::instance()->openOn(audio);
    }

    // The bank goes with the resource manager before the device does.
    ~PartyRuleSounds()
    {
        BcResourceManager::destroyInstance();
        SndSFXManager::destroyInstance();
        SndDevice::destroyInstance();
    }

    PartyRuleSounds(const PartyRuleSounds&) = delete;
    PartyRuleSounds& operator=(const PartyRuleSounds&) = delete;

    void collect()
    {
        SndDevice* device = SndDevice::instance();
        for (int channel = 1; channel < device->channelCount(); ++channel)
        {
            const SndChannel& ch = device->channel(channel);
            if (!ch.playing)
                continue;
            if (ch.sample)
                for (const char* sound : kRuleSounds)
                    if (ch.sample->fileName() ==
                        ("resources/sounds/partygames/" + std::string(sound) + ".wav").c_str())
                        m_heard.push_back(sound);
            device->stopChannel(channel);
        }
    }

    // The rule sounds collected since the last call, separated by blanks.
    std::string take()
    {
        std::string heard;
        for (const std::string& sound : m_heard)
            heard += (heard.empty() ? "" : " ") + sound;
        m_heard.clear();
        return heard;
    }

private:
    std::vector<std::string> m_heard;
};

} // namespace party_test
