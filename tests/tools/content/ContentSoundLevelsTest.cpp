#include "tests/tools/content/ContentTestSupport.h"
#include "tests/tools/content/MixCapture.h"
#include "tests/tools/content/MixLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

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

// The samples the banks play in a loop ("loop" with a count other than 1), as paths below
// the content's folder, in lower case.
std::set<std::string> loopedSamples()
{
    std::set<std::string> looped;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(GeneratedContent::instance().path() + "/Scripts/AudioScripts"))
    {
        if (entry.path().extension() != ".audio")
            continue;
        std::ifstream in(entry.path());
        std::string line, sample;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string key, value;
            words >> key >> value;
            if (key == "sample")
                sample = value;
            else if (key == "loop" && value != "1")
                looped.insert(lowered(sample));
        }
    }
    return looped;
}

// The largest sample with which a stretch of sound starts or ends: the first nonzero sample
// after silence (the sound's start, or 2 ms or more of zero samples) and the last one before it.
float largestEdge(const std::vector<float>& s, uint32_t rate)
{
    const size_t pause = rate / 500;
    float largest = 0.0f;
    size_t zeros = pause; // the start counts as silence
    for (size_t i = 0; i < s.size(); ++i)
    {
        if (s[i] == 0.0f)
        {
            if (++zeros == pause && i + 1 > pause)
                largest = std::max(largest, std::fabs(s[i - pause]));
            continue;
        }
        if (zeros >= pause)
            largest = std::max(largest, std::fabs(s[i]));
        zeros = 0;
    }
    // The end counts as silence too.
    for (size_t i = s.size(); i-- > 0;)
        if (s[i] != 0.0f)
            return std::max(largest, std::fabs(s[i]));
    return largest;
}

// Every generated recording starts and ends without a click. A sound played once starts at
// silence and comes back to it: its first and last samples are 0. The speech (the caller's
// and the commentary's lines) fades in and out wherever its voice starts or stops, as the
// synthesizer starts and stops it in the middle of a waveform (at the file's ends, after the
// silence some files begin with, around its pauses): no stretch of it starts or ends with a
// sample over 1% of its peak. A sound played in a loop (the crowd's beds, and the music the
// player streams round and round) steps from its last sample to its first by no more than it
// steps anywhere inside.
TEST(ContentSoundLevels, EveryRecordingStartsAndEndsWithoutAClick)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const std::string root = GeneratedContent::instance().path();
    const std::set<std::string> looped = loopedSamples();
    int onceFiles = 0, speechFiles = 0, loopFiles = 0;
    float loudestEnd = 0.0f, largestSpeechEdge = 0.0f;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    {
        if (entry.path().extension() != ".wav")
            continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        SCOPED_TRACE(relative);
        const Pcm sound = readPcm16(entry.path().string());
        ASSERT_GT(sound.samples.size(), 2u * sound.rate / 1000);
        const std::vector<float>& s = sound.samples;
        if (looped.count(lowered(relative)) || relative.rfind("Resources/Sounds/music/", 0) == 0)
        {
            ++loopFiles;
            const std::vector<float> seam = {s.back(), s.front()};
            EXPECT_LE(largestJump(seam, 0, 2), largestJump(s, 0, s.size()));
            continue;
        }
        ++onceFiles;
        loudestEnd = std::max({loudestEnd, std::fabs(s.front()), std::fabs(s.back())});
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        if (relative.find("/Announcer/") == std::string::npos &&
            relative.find("/Commentary/") == std::string::npos)
            continue;
        ++speechFiles;
        const float edge = largestEdge(s, sound.rate);
        largestSpeechEdge = std::max(largestSpeechEdge, edge);
        EXPECT_LE(edge, peakOf(s) / 100) << "the voice starts or stops abruptly";
    }
    std::printf("%d sounds played once (%d of them speech), the largest first or last sample "
                "among them %.0f, the largest sample a stretch of speech starts or ends with "
                "%.0f; %d loops\n",
                onceFiles, speechFiles, loudestEnd, largestSpeechEdge, loopFiles);
    EXPECT_GT(speechFiles, 550);
    EXPECT_GT(onceFiles, speechFiles);
    EXPECT_GE(loopFiles, 7);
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
