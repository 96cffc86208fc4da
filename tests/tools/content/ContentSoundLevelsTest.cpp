#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/MixCapture.h"
#include "tests/tools/content/MixLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string soundPath(const std::string& relative)
{
    return GeneratedContent::instance().path() + "/Resources/Sounds/" + relative;
}

// Every generated sound peaks at -1 dBFS at most: no sample is clipped.
TEST(ContentSoundLevels, NoGeneratedSoundPeaksAboveMinusOneDbfs)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const float ceiling = 32768.0f * 0.8913f;
    int files = 0;
    for (const fs::directory_entry& entry :
         fs::recursive_directory_iterator(GeneratedContent::instance().path()))
    {
        if (entry.path().extension() != ".wav")
            continue;
        const Pcm sound = readPcm16(entry.path().string());
        ASSERT_FALSE(sound.samples.empty()) << entry.path();
        EXPECT_LE(peakOf(sound.samples), ceiling) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 600);
}

// The sounds the game loops run from their end into their start as they run on inside: the
// step across the seam is no larger than the loop's largest step elsewhere, and the crowd's
// murmur does not dip there (no 10 ms within 20 ms of the seam falls more than 6 dB under the
// 400 ms around it; the music's beats rise and fall by design). The music moves from note to
// note and chord to chord without a jump: its largest step between two samples stays small
// next to its level. The murmur runs 30 s or more before it repeats, and its level, second
// by second, swings by no more than 3 dB: no beat a listener hears.
TEST(ContentSoundLevels, LoopsRunOnWithoutADipAndTheMusicWithoutClicks)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const struct
    {
        const char* file;
        bool music;
    } loops[] = {{"Crowd/crowd_1.wav", false}, {"Crowd/crowd_2.wav", false},
                 {"music/FrontEnd.wav", true}, {"music/Intro_1.wav", true},
                 {"music/Intro_2.wav", true},  {"music/Intro_3.wav", true},
                 {"music/Intro_4.wav", true}};
    for (const auto& loop : loops)
    {
        SCOPED_TRACE(loop.file);
        const Pcm sound = readPcm16(soundPath(loop.file));
        const size_t side = sound.rate / 5, tenMs = sound.rate / 100;
        ASSERT_GT(sound.samples.size(), 4 * side);
        // The loop's last 200 ms followed by its first 200 ms, as the player plays them.
        std::vector<float> seam(sound.samples.end() - static_cast<long>(side), sound.samples.end());
        seam.insert(seam.end(), sound.samples.begin(),
                    sound.samples.begin() + static_cast<long>(side));
        const float inside = largestJump(sound.samples, 0, sound.samples.size());
        EXPECT_LE(largestJump(seam, side - 1, side + 1), inside);
        if (loop.music)
        {
            // A click is a step large beside the sound's own level: the music's steps stay
            // under twice its RMS (a walk-on track at -25 dBFS once stepped by at most 1400).
            const double rms = 32768.0 * std::pow(10.0, levelDb(sound.samples, 0, sound.samples.size()) / 20.0);
            EXPECT_LE(inside, 2.0 * rms);
            continue;
        }
        if (std::string(loop.file) == "Crowd/crowd_1.wav")
        {
            EXPECT_GE(sound.samples.size(), 30u * sound.rate);
            const std::vector<double> seconds = levelsOver(sound.samples, 0, sound.samples.size(), sound.rate);
            EXPECT_LE(percentile(seconds, 1.0) - percentile(seconds, 0.0), 3.0);
        }
        const double around = levelDb(seam, 0, seam.size());
        for (size_t from = side - 2 * tenMs; from <= side + tenMs; from += tenMs / 4)
            EXPECT_GT(levelDb(seam, from, from + tenMs), around - 6.0) << "at " << from;
    }
}

} // namespace
