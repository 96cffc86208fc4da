/*
 * Tests how the manager shares particle groups by name and who keeps them alive. A load either
 * finds a registered group or reads the script, then adds the group to the caller's list; manager
 * and lists each hold a counted reference, and the tests follow those counts through clearing,
 * copying and destruction. Lists are local to a test, so they let go before the fixture destroys
 * the manager.
 */
#include "base/BcGraphFactory.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleGroupList.h"
#include "models/GsParticleGroupManager.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <string>

// Groups shared by name through the manager, read from scripts in a temporary folder.
class ParticleGroupManagerTest : public ::testing::Test
{
protected:
    ParticleGroupManagerTest() : cwd(folder.path())
    {
        folder.write("fire.ps", "emitter Flame\n{\nmaxparticles 4\n}\n");
        folder.write("smoke.ps", "emitter flame\n{\nmaxparticles 8\n}\nemitter puff\n{\n}\n");
    }
    ~ParticleGroupManagerTest() override
    {
        GsParticleGroupManager::destroyInstance();
        BcGraphFactory::destroyInstance();
    }

    GsParticleGroupManager& manager() { return *GsParticleGroupManager::instance(); }

    // Declared before `cwd`, which is built from its path. Members are destroyed in reverse, so
    // `cwd` goes while the folder still exists.
    TempDirectory folder;
    ScopedWorkingDirectory cwd;
};

TEST_F(ParticleGroupManagerTest, NamesThatDifferInCaseShareOneGroupUnderTheFirstName)
{
    GsParticleGroupList a;
    GsParticleGroupList b;
    EXPECT_EQ(manager().load("fire.ps", a), 1);
    EXPECT_EQ(manager().load("FIRE.PS", b), 1);
    ASSERT_EQ(a.count(), 1u);
    ASSERT_EQ(b.count(), 1u);
    EXPECT_EQ(a.group(0), b.group(0));
    EXPECT_EQ(a.group(0)->name(), BcString("fire.ps"));
    EXPECT_EQ(manager().groupCount(), 1u);
    // The reference returned by find() is a temporary that is gone by the end of this statement,
    // so it is not in the count below.
    EXPECT_EQ(manager().find("Fire.ps").get(), a.group(0));
    // The manager and both lists hold it.
    EXPECT_EQ(a.group(0)->referenceCount(), 3);
}

TEST_F(ParticleGroupManagerTest, AMissingScriptAddsNothingAndIsNoFailure)
{
    GsParticleGroupList list;
    EXPECT_EQ(manager().load("none.ps", list), 1);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(manager().groupCount(), 0u);
}

// The first load fails at "domain cone" and keeps only emitter "a". The second finds the name
// registered and returns 1 without reading the script again, so success does not mean that the
// group is complete.
TEST_F(ParticleGroupManagerTest, APartlyReadGroupStaysRegisteredAndIsShared)
{
    folder.write("broken.ps", "emitter a\n{\n}\nemitter b\n{\ndomain cone\n}\n");
    GsParticleGroupList first;
    GsParticleGroupList second;
    EXPECT_EQ(manager().load("broken.ps", first), 0);
    EXPECT_EQ(manager().load("broken.ps", second), 1);
    ASSERT_EQ(second.count(), 1u);
    EXPECT_EQ(second.group(0), first.group(0));
    EXPECT_EQ(first.group(0)->emitterCount(), 1u);
}

TEST_F(ParticleGroupManagerTest, AfterClearHoldersKeepTheirGroupsAndALoadReadsAgain)
{
    GsParticleGroupList old;
    manager().load("fire.ps", old);
    manager().clear();
    EXPECT_EQ(manager().groupCount(), 0u);
    ASSERT_EQ(old.count(), 1u);
    EXPECT_EQ(old.group(0)->referenceCount(), 1);
    ASSERT_NE(old.findEmitter("flame"), nullptr);
    EXPECT_EQ(old.findEmitter("flame")->maxParticles(), 4);

    GsParticleGroupList fresh;
    manager().load("fire.ps", fresh);
    ASSERT_EQ(fresh.count(), 1u);
    // Comparing addresses is meaningful because `old` still holds its group, so the new one cannot
    // reuse that memory.
    EXPECT_NE(fresh.group(0), old.group(0));
}

TEST_F(ParticleGroupManagerTest, ListsFindEmittersInTheOrderTheirGroupsWereAdded)
{
    GsParticleGroupList list;
    manager().load("smoke.ps", list);
    manager().load("fire.ps", list);
    ASSERT_NE(list.findEmitter("FLAME"), nullptr);
    // Both scripts define "flame"; 8 is the value from smoke.ps, which was loaded first.
    EXPECT_EQ(list.findEmitter("FLAME")->maxParticles(), 8);
    EXPECT_NE(list.findEmitter("puff"), nullptr);
    EXPECT_EQ(list.findEmitter("smoke"), nullptr);

    // Copies share the groups; assignment lets go of what the target held.
    GsParticleGroupList copy(list);
    // Held by the manager, `list` and `copy`; the assignment below drops the last of these.
    EXPECT_EQ(list.group(0)->referenceCount(), 3);
    GsParticleGroupList other;
    manager().load("fire.ps", other);
    copy = other;
    EXPECT_EQ(list.group(0)->referenceCount(), 2);
    EXPECT_EQ(copy.findEmitter("flame")->maxParticles(), 4);
}

TEST_F(ParticleGroupManagerTest, DestroyingTheManagerNamesEachGroupStillHeld)
{
    GsParticleGroupList list;
    manager().load("fire.ps", list);
    manager().load("smoke.ps", list);
    ::testing::internal::CaptureStdout();
    GsParticleGroupManager::destroyInstance();
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Following particle group not freed: fire.ps"), std::string::npos) << out;
    EXPECT_NE(out.find("Following particle group not freed: smoke.ps"), std::string::npos) << out;
    // The list still holds both.
    EXPECT_EQ(list.group(1)->referenceCount(), 1);
}
