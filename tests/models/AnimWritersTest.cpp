/*
 * Checks what the anim and semaphore writers refuse, and samples of what they write. A refusal
 * shows in two ways, a non-empty text from the problem function and an empty result from the
 * writer; each damaged anim is put to both.
 */
#include "tools/AnimWriter.h"
#include "tools/SemaWriter.h"

#include "tests/models/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using animtest::key;
using animtest::movingAnim;

// The writers refuse what would be no valid file, so fixtures of damaged files are built
// byte by byte instead.
TEST(AnimWriter, RefusesInvalidAnims)
{
    const struct
    {
        const char* name;
        void (*spoil)(tools::AnimFile&);
    } cases[] = {
        {"no length", [](tools::AnimFile& a) { a.endTime = 0; }},
        {"one key", [](tools::AnimFile& a) { a.tracks[0].pop_back(); }},
        {"not from 0", [](tools::AnimFile& a) { a.tracks[0][0].time = 5; }},
        {"not to the end", [](tools::AnimFile& a) { a.tracks[1].back().time = 999; }},
        {"not ascending",
         [](tools::AnimFile& a) { a.tracks[0].insert(a.tracks[0].begin() + 1, key(0, 0, 0, 0)); }},
        {"no rotation", [](tools::AnimFile& a) { a.tracks[0][0].rotation[3] = 0.0f; }},
        {"bad position", [](tools::AnimFile& a) { a.tracks[0][1].position[1] = NAN; }},
    };
    for (const auto& c : cases)
    {
        // A fresh valid anim for each case, checked before it is spoilt, so the refusal can only
        // come from the one change.
        tools::AnimFile anim = movingAnim(2, 1000);
        ASSERT_TRUE(tools::animFileProblem(anim).empty());
        c.spoil(anim);
        EXPECT_FALSE(tools::animFileProblem(anim).empty()) << c.name;
        EXPECT_TRUE(tools::writeAnim(anim).empty()) << c.name;
    }
}

TEST(AnimWriter, WritesUnitRotationsAsFractionsBelow32768)
{
    tools::AnimFile anim = movingAnim(1, 1000);
    anim.tracks[0][0].rotation[3] = 5.0f; // normalised to exactly 1
    const std::string bytes = tools::writeAnim(anim);
    // version, start, end, track count, key count, then the first key's time and position.
    ASSERT_EQ(bytes.size(), 12u + 2u + 2u + 2u * 24u);
    // Skips the 16 header bytes, the key's time (4), its position (12) and three 2-byte rotation
    // parts, which gives 38, the start of the fourth part. The bytes FF 7F there are 32767 in
    // little-endian order: a full 1 must stay below 32768, which a signed 16-bit value cannot
    // hold.
    const size_t w = 16 + 4 + 12 + 6;
    EXPECT_EQ(static_cast<uint8_t>(bytes[w]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[w + 1]), 0x7F);
}

TEST(SemaWriter, RefusesInvalidSemaphores)
{
    // One fault a line: a number too high, a number below 0, a negative time, an infinite time.
    EXPECT_FALSE(tools::semaFileProblem({{{32, {1.0f}}}}).empty());
    EXPECT_FALSE(tools::semaFileProblem({{{-1, {1.0f}}}}).empty());
    EXPECT_FALSE(tools::semaFileProblem({{{1, {-1.0f}}}}).empty());
    EXPECT_FALSE(tools::semaFileProblem({{{1, {INFINITY}}}}).empty());
    EXPECT_TRUE(tools::writeSema({{{40, {}}}}).empty());
    EXPECT_EQ(tools::writeSema({{{3, {0.25f}}}}),
              "version 1\ntracks 1\nsemaphore 3\nnodes 1\ntime 0.25\n");
}

} // namespace
