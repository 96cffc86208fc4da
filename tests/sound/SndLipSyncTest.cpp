/*
 * Checks SndLipSync against track files written by tools::writeLipSync into a temporary working
 * directory. The tests cover the track path derived from a sample path, the level returned for an
 * elapsed time in milliseconds, and what a read leaves behind when the file is missing, short or
 * too long. Failed reads are also followed through error.log, which gathers in the same folder.
 */
#include "sound/SndLipSync.h"
#include "tests/support/TempDirectory.h"
#include "tools/LipSyncWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

class LipSyncTest : public ::testing::Test
{
protected:
    LipSyncTest() : cwd(folder.path()) {}

    // A track of `count` values, value i being i % 256.
    static tools::LipSyncFile ramp(uint32_t count, uint32_t rate)
    {
        tools::LipSyncFile file;
        file.rate = rate;
        for (uint32_t i = 0; i < count; ++i)
            file.amplitudes.push_back(static_cast<uint8_t>(i));
        return file;
    }

    std::string errorLog() const
    {
        // A log that does not exist yet leaves the stream failed and reads as an empty string, so
        // its size counts as 0.
        std::ifstream in(folder.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Must stay declared before cwd, whose initializer takes this folder's path; members are built
    // in declaration order and destroyed in reverse, so cwd ends before the folder does.
    TempDirectory folder;
    ScopedWorkingDirectory cwd;
};

TEST_F(LipSyncTest, TheTrackFileSitsBesideTheSampleWithItsOwnExtension)
{
    const struct
    {
        const char* sample;
        const char* track;
    } cases[] = {
        {"sounds/voice/an_180.wav", "sounds/voice/an_180.lipsync"},
        {"sounds\\an.180\\call.wav", "sounds\\an.180\\call.lipsync"},
        {"hello.wav", "hello.lipsync"},
        {"sounds.old/noext", "sounds.old/noext.lipsync"},
        {"two.dots.wav", "two.dots.lipsync"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(SndLipSync::pathFor(c.sample).c_str(), c.track);
}

TEST_F(LipSyncTest, LevelsFollowTheTrackByElapsedTimeAndHoldTheLastValue)
{
    folder.write("talk.lipsync", tools::writeLipSync(ramp(100, 20)));
    SndLipSync track;
    ASSERT_TRUE(track.read("talk.lipsync"));
    EXPECT_EQ(track.count(), 100u);
    EXPECT_EQ(track.rate(), 20u);
    // At 20 values a second each lasts 50 ms, and the nearest one is taken: 24 ms is 0.48 and
    // gives value 0, 30 ms is 0.6 and gives 1. 10000 ms would be value 200, so the last, 99,
    // holds.
    const struct
    {
        uint32_t ms;
        uint32_t index;
    } cases[] = {{0, 0},     {24, 0},    {30, 1},     {80, 2},
                 {1000, 20}, {4950, 99}, {10000, 99}, {0xFFFFFFFFu, 99}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ms);
        EXPECT_FLOAT_EQ(track.level(c.ms), static_cast<float>(c.index) / 255.0f);
    }
}

TEST_F(LipSyncTest, AmplitudeBytesScaleToOne)
{
    tools::LipSyncFile file;
    file.rate = 1000;
    file.amplitudes = {255, 128, 0};
    folder.write("bytes.lipsync", tools::writeLipSync(file));
    SndLipSync track;
    ASSERT_TRUE(track.read("bytes.lipsync"));
    EXPECT_EQ(track.level(0), 1.0f);
    EXPECT_NEAR(track.level(1), 0.50196f, 1e-5f);
    EXPECT_EQ(track.level(2), 0.0f);
}

TEST_F(LipSyncTest, MissingEmptyAndTruncatedFilesGiveNoTrack)
{
    const std::string whole = tools::writeLipSync(ramp(10, 20));
    tools::LipSyncFile lying = ramp(10, 20);
    lying.count = 0xFFFFFFFFll; // -1 as a signed count
    tools::LipSyncFile shortOne = ramp(10, 20);
    shortOne.count = 11;
    // The values start after 8 bytes, so cutting the file to 13 bytes leaves 5 of the 10
    // announced.
    const struct
    {
        const char* name;
        std::string bytes;
        bool written;
        bool read;
        bool logged;
    } cases[] = {
        {"none", "", false, false, false},
        {"empty", "", true, false, true},
        {"countonly", whole.substr(0, 4), true, false, true},
        {"words", tools::writeLipSync(ramp(0, 30)), true, true, false},
        {"halfvalues", whole.substr(0, 13), true, false, true},
        {"lastmissing", tools::writeLipSync(shortOne), true, false, true},
        {"huge", tools::writeLipSync(lying), true, false, true},
        {"extra", whole + "tail", true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = std::string(c.name) + ".lipsync";
        if (c.written)
            folder.write(path, c.bytes);
        // Cases share one log that may already hold earlier failures, so growth is what counts.
        const size_t logBefore = errorLog().size();
        SndLipSync track;
        EXPECT_EQ(track.read(path.c_str()), c.read);
        EXPECT_EQ(errorLog().size() > logBefore, c.logged);
        if (c.logged)
        {
            EXPECT_NE(errorLog().find(path), std::string::npos);
        }
        // A file without values reads successfully yet gives no track; the extra case is 22 bytes
        // long but still counts 10 values, its tail ignored.
        const bool holdsValues = c.read && c.bytes.size() > 8;
        EXPECT_EQ(track.hasTrack(), holdsValues);
        EXPECT_EQ(track.count(), holdsValues ? 10u : 0u);
        if (!c.read)
        {
            EXPECT_EQ(track.rate(), SndLipSync::kDefaultRate);
        }
        // Values 0 to 9 at 20 a second: 0 ms, 50 ms, 400 ms and long after the end.
        const struct
        {
            uint32_t ms;
            uint32_t value;
        } levels[] = {{0, 0}, {50, 1}, {400, 8}, {100000, 9}};
        for (const auto& l : levels)
            EXPECT_FLOAT_EQ(track.level(l.ms),
                            holdsValues ? static_cast<float>(l.value) / 255.0f : 0.0f);
    }
}

} // namespace
