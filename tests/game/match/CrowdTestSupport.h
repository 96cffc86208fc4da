#pragma once

#include "game/match/CrowdAmbience.h"
#include "tests/sound/SoundTestSupport.h"

#include <string>
#include <vector>

// The crowd's bank written with the audio-script writer: the loop "crowd_1" and every
// reaction variant, each a short WAV of its own named after the cue, in the "crowd"
// category at full volume. Frames step the virtual clock, the frame clock, the output and
// the device.
class CrowdTest : public BankTest
{
protected:
    static constexpr const char* kCues[] = {"crowd_1",     "goodshot011", "goodshot012",
                                            "goodshot013", "poorshot001", "poorshot002",
                                            "miss001",     "miss002"};

    CrowdTest()
    {
        device->setCategoryVolume("crowd", 1.0f);
        std::vector<tools::AudioSoundText> sounds;
        for (const char* cue : kCues)
        {
            tools::AudioLayerText layer;
            layer.sample = "Crowd/" + std::string(cue) + ".wav";
            layer.mixGroup = "crowd";
            writeMono16(layer.sample, std::vector<int16_t>(4000, 1000));
            sounds.push_back({cue, "", {layer}, {}});
        }
        loadBank(CrowdAmbience::kBank, sounds);
    }

    // One frame of `ms`: clock, the crowd's steps when given (as the commentator makes
    // them), output, device.
    void frame(double ms, CrowdAmbience* crowd = nullptr)
    {
        advanceClock(ms);
        BcFrameClock::instance()->step();
        if (crowd)
        {
            crowd->updateApplause();
            crowd->updateLoops();
        }
        mix(static_cast<uint32_t>(ms * kRate / 1000.0));
        device->update(static_cast<float>(BcFrameClock::instance()->gameTime()));
    }

    // The channel the loop follows, or -1.
    int loopChannel(const CrowdLoop& loop) const
    {
        for (int i = 1; i < device->channelCount(); ++i)
            if (device->channel(i).playing && device->channel(i).listener == &loop)
                return i;
        return -1;
    }

    // Channels playing the cue's sample.
    int playingCount(const std::string& cue) const
    {
        int count = 0;
        for (int i = 1; i < device->channelCount(); ++i)
        {
            const SndChannel& ch = device->channel(i);
            if (ch.playing && ch.sample &&
                ch.sample->fileName() == ("crowd/" + cue + ".wav").c_str())
                ++count;
        }
        return count;
    }
};
