/*
 * Checks how tracks of timed nodes set bits in a mask the caller owns. Single tracks are tested
 * first, then lists read from script text, where the fixture keeps one list and writes each text
 * into its folder before reading it. A read either fills the list or fails and leaves it empty, so
 * the list can be reused from case to case.
 */
#include "models/GsSemaphoreList.h"

#include "tests/models/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using animtest::AnimFolder;

TEST(GsSemaphoreTrack, NumbersMapToMaskBits)
{
    // A number n from 1 to 31 gives bit n - 1, so 5 gives 1 << 4. Zero takes bit 31, which none of
    // those numbers reach.
    const struct
    {
        int32_t number;
        uint32_t bit;
    } cases[] = {{1, 1u << 0}, {5, 1u << 4}, {31, 1u << 30}, {0, 1u << 31}};
    for (const auto& c : cases)
        EXPECT_EQ(GsSemaphoreTrack(c.number, {}).bit(), c.bit) << c.number;
}

TEST(GsSemaphoreTrack, FiresWhenANodeLiesInsideTheWindow)
{
    const GsSemaphoreTrack track(2, {100.0f, 200.0f});
    // Both ends of the window count: the node at 200 fires for 200 to 300 and for 150 to 200,
    // while 201 to 300 misses both nodes. A window whose start lies after its end fires nothing,
    // even with both nodes between the two.
    const struct
    {
        float from;
        float to;
        bool fires;
    } cases[] = {{150.0f, 250.0f, true},  {201.0f, 300.0f, false}, {0.0f, 99.0f, false},
                 {100.0f, 100.0f, true},  {200.0f, 300.0f, true},  {150.0f, 200.0f, true},
                 {300.0f, 0.0f, false}};
    for (const auto& c : cases)
    {
        // The mask starts with a bit of another number, so the check also shows that firing adds
        // to the mask: 0x100 becomes 0x102.
        uint32_t mask = 0x100;
        track.fire(mask, c.from, c.to);
        EXPECT_EQ(mask, c.fires ? 0x102u : 0x100u) << c.from << " " << c.to;
    }
}

TEST(GsSemaphoreTrack, ANodeThatIsNoNumberNeverFires)
{
    // Comparisons with NaN are false, so such a node must fail the window test however wide the
    // window is.
    const GsSemaphoreTrack track(1, {NAN});
    uint32_t mask = 0;
    track.fire(mask, 0.0f, 1e9f);
    EXPECT_EQ(mask, 0u);
}

class GsSemaphoreFile : public AnimFolder
{
protected:
    bool readText(const std::string& text)
    {
        const std::string path = m_dir.write("test.sema", text);
        return m_list.read(path.c_str());
    }

    GsSemaphoreList m_list;
};

TEST_F(GsSemaphoreFile, ReadsWhatTheWriterWrote)
{
    const std::string path =
        writeSema("Throw.sema", {{{3, {100.0f, 200.5f}}, {3, {900.0f}}, {0, {5.0f}}}});
    ASSERT_TRUE(m_list.read(path.c_str()));
    ASSERT_EQ(m_list.tracks().size(), 3u);
    EXPECT_EQ(m_list.tracks()[0].number(), 3);
    EXPECT_EQ(m_list.tracks()[0].times(), (std::vector<float>{100.0f, 200.5f}));
    EXPECT_EQ(m_list.tracks()[2].number(), 0);
    // Two tracks of one number set one bit.
    uint32_t mask = 0;
    m_list.fire(mask, 0.0f, 1000.0f);
    EXPECT_EQ(mask, (1u << 2) | (1u << 31));
}

TEST_F(GsSemaphoreFile, NumbersClampAsUnsignedWords)
{
    // The limit is 31. As an unsigned word -1 is a huge value, so it ends at 31 like 40 does, not
    // at 0.
    ASSERT_TRUE(readText("v 1 n 4\n s 40 n 0\n s -1 n 0\n s 99999999999 n 0\n s 7 n 0\n"));
    ASSERT_EQ(m_list.tracks().size(), 4u);
    EXPECT_EQ(m_list.tracks()[0].number(), 31);
    EXPECT_EQ(m_list.tracks()[0].bit(), 1u << 30);
    EXPECT_EQ(m_list.tracks()[1].number(), 31);
    EXPECT_EQ(m_list.tracks()[2].number(), 31);
    EXPECT_EQ(m_list.tracks()[3].number(), 7);
}

TEST_F(GsSemaphoreFile, BadFilesFailWithNoTracks)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* logged;
    } cases[] = {
        {"wrong version", "version 2 tracks 1 s 1 n 0", ""},
        {"empty", "", "ends before its version"},
        {"no track count", "version 1", "ends before its track count"},
        {"more tracks than written", "version 1 tracks 3 s 1 n 0", "track count is reached"},
        {"more nodes than written", "version 1 tracks 1 s 1 n 5 t 10 t 20",
         "node count is reached"},
        {"a node without its time", "version 1 tracks 1 s 1 n 1 t", "a node's time"},
        {"a huge count", "version 1 tracks 2147483647 s 1 n 0", "track count is reached"},
        {"a negative count", "version 1 tracks 1 s 1 n -3", "negative node count"},
    };
    for (const auto& c : cases)
    {
        // A track put in beforehand shows that a failed read empties the list instead of keeping
        // the old content.
        m_list.addTrack(GsSemaphoreTrack(1, {1.0f}));
        EXPECT_FALSE(readText(c.text)) << c.name;
        EXPECT_TRUE(m_list.tracks().empty()) << c.name;
        EXPECT_NE(errorLog().find(c.logged), std::string::npos) << c.name;
        // Several cases expect the same message, so a log left over from one could satisfy the
        // next.
        std::remove("error.log");
    }
    EXPECT_FALSE(m_list.read("missing.sema"));
}

} // namespace
