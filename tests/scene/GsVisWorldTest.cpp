/*
 * Checks that GsVisWorld reads a block of named groups, each holding named entries with string
 * values, and that a read replaces what the world held before. The bytes are built field by field
 * with BinaryWriter or come from writeVisWorld, and readBytes passes them through a memory stream.
 * A refused block must leave no groups at all.
 */
#include "scene/GsVisWorld.h"

#include "base/BcMemoryStream.h"
#include "tests/support/TempDirectory.h"
#include "tools/BinaryWriter.h"
#include "tools/CollisionMeshBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

bool readBytes(GsVisWorld& world, const std::string& bytes)
{
    BcMemoryStream stream(bytes.data(), bytes.size());
    return world.read(stream);
}

TEST(GsVisWorldTest, ReadsTheLayoutGroupsAndEntriesInFileOrder)
{
    tools::BinaryWriter out;
    // Each count precedes the items it counts: 2 groups, then Floor with 1 entry of 2 values, then
    // Glass with 0 entries.
    out.u32(2);
    out.string("Floor").u32(1).string("material").u32(2).string("wood").string("dull");
    out.string("Glass").u32(0);
    GsVisWorld world;
    ASSERT_TRUE(readBytes(world, out.bytes()));
    ASSERT_EQ(world.groups().size(), 2u);
    const GsVisWorldGroup& floor = *world.groups()[0];
    EXPECT_STREQ(floor.name.c_str(), "Floor");
    ASSERT_EQ(floor.entries.size(), 1u);
    EXPECT_STREQ(floor.entries[0]->name.c_str(), "material");
    ASSERT_EQ(floor.entries[0]->values.size(), 2u);
    EXPECT_STREQ(floor.entries[0]->values[1].c_str(), "dull");
    EXPECT_TRUE(world.groups()[1]->entries.empty());
    // Names differing only in case are one pooled name.
    EXPECT_EQ(world.findGroup("FLOOR"), world.groups()[0].get());
    EXPECT_EQ(world.findGroup("metal"), nullptr);
}

TEST(GsVisWorldTest, WriteThenReadGivesTheSameGroups)
{
    GsVisWorld world;
    world.addEntry(world.addGroup("carpet"), "sound", {"thud", "soft"});
    world.addEntry(world.groups()[0].get(), "empty", {});
    world.addGroup("metal");
    world.addGroup("");
    const std::string bytes = tools::writeVisWorld(world);

    GsVisWorld copy;
    // Must be gone after the read: a size of 3 below shows that reading replaces the groups
    // instead of appending to them.
    copy.addGroup("stale");
    ASSERT_TRUE(readBytes(copy, bytes));
    EXPECT_EQ(tools::writeVisWorld(copy), bytes);
    ASSERT_EQ(copy.groups().size(), 3u);
    // An unnamed group is found by the empty name.
    EXPECT_EQ(copy.findGroup(""), copy.groups()[2].get());
    EXPECT_STREQ(copy.groups()[0]->entries[0]->values[0].c_str(), "thud");
}

TEST(GsVisWorldTest, ZeroGroupsLeaveTheWorldEmpty)
{
    GsVisWorld world;
    world.addGroup("old");
    ASSERT_TRUE(readBytes(world, tools::BinaryWriter().u32(0).bytes()));
    EXPECT_TRUE(world.groups().empty());
}

TEST(GsVisWorldTest, DamagedBlocksAreRefusedAndLeaveNoGroup)
{
    TempDirectory dir;
    ScopedWorkingDirectory inside(dir.path());
    GsVisWorld valid;
    valid.addEntry(valid.addGroup("floor"), "material", {"wood"});
    const std::string good = tools::writeVisWorld(valid);
    // The first three promise far more items than the bytes after them can hold; the last two end
    // too early, the empty one before any group count.
    const std::string cases[] = {
        tools::BinaryWriter().u32(0xFFFFFFFFu).bytes(),                // group count
        tools::BinaryWriter().u32(1).string("a").u32(1000000).bytes(), // entry count
        tools::BinaryWriter().u32(1).string("a").u32(1).string("e").u32(70000000).bytes(),
        good.substr(0, good.size() - 2), // cut short
        std::string(),
    };
    for (const std::string& bytes : cases)
    {
        GsVisWorld world;
        // Without an earlier group, the empty list below could not show that a failed read also
        // drops what was there.
        world.addGroup("before");
        EXPECT_FALSE(readBytes(world, bytes));
        EXPECT_TRUE(world.groups().empty());
    }
}

} // namespace
