/*
 * Follows the anim library from registration to finished states. Registering a new combination
 * adds an entry and a pending request, the resource manager's pass loads the sets, and
 * buildStateList then makes a state for each entry that has its set, so the tests keep to that
 * order. The library is one shared instance, which is why the fixture clears it after each test.
 */
#include "models/GsAnimLibrary.h"
#include "models/GsAnimSet.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"

#include "base/BcResourceManager.h"
#include "tests/models/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using animtest::AnimFolder;
using animtest::movingAnim;

// Writes two one-bone files that differ in length, Wave with 1000 and Bow with 2000, so a state's
// duration tells which file it came from.
class GsAnimLibraryTest : public AnimFolder
{
protected:
    GsAnimLibraryTest()
    {
        writeAnim("Anims/Wave.anim", movingAnim(1, 1000));
        writeAnim("Anims/Bow.anim", movingAnim(1, 2000));
    }
    // Runs before the base destructor pops the resource level, so the library lets go of its
    // entries while that level still exists.
    ~GsAnimLibraryTest() override { library()->clear(); }

    static GsAnimLibrary* library() { return GsAnimLibrary::instance(); }
    static size_t pending() { return BcResourceManager::instance()->pendingRequestCount(); }
    static void runPass() { BcResourceManager::instance()->loadRequested(); }
};

TEST_F(GsAnimLibraryTest, TheSameRegistrationTwiceKeepsOneEntry)
{
    // Requests are counted from this baseline, so the checks do not depend on the queue being
    // empty at the start.
    const size_t before = pending();
    library()->registerAnim("wave", "anims/wave.anim", 0, GsAnimState::hold());
    library()->registerAnim("WAVE", "Anims/Wave.anim", 0, GsAnimState::hold());
    // The two calls differ only in letter case, which does not count: one entry and one request
    // remain, and the entry gives its name and file in upper case.
    EXPECT_EQ(library()->entryCount(), 1u);
    EXPECT_EQ(pending(), before + 1);
    EXPECT_EQ(library()->entry(0).name, "WAVE");
    EXPECT_EQ(library()->entry(0).file, "ANIMS/WAVE.ANIM");

    // Another marker, flag or file adds a further entry with a request of its own.
    library()->registerAnim("wave", "anims/wave.anim", 0, GsAnimState::loop());
    library()->registerAnim("wave", "anims/wave.anim", 1, GsAnimState::hold());
    library()->registerAnim("wave", "anims/bow.anim", 0, GsAnimState::hold());
    EXPECT_EQ(library()->entryCount(), 4u);
    EXPECT_EQ(pending(), before + 4);
    runPass();
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_NE(library()->set(i), nullptr) << i;
    // Sets are never shared between entries.
    EXPECT_NE(library()->set(0), library()->set(1));
    // Four entries now carry this name; the lookup gives the first one registered.
    EXPECT_EQ(library()->findEntry("Wave"), &library()->entry(0));
}

TEST_F(GsAnimLibraryTest, BuildsOneStateAnEntryOnce)
{
    library()->registerAnim("wave", "anims/wave.anim", 1, GsAnimState::loop());
    library()->registerAnim("bow", "anims/bow.anim", 0, GsAnimState::hold());
    runPass();
    library()->buildStateList();
    ASSERT_TRUE(library()->isBuilt());
    GsAnimStateList* list = library()->stateList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    GsAnimState* wave = library()->findState("WAVE");
    GsAnimState* bow = library()->findState("Bow");
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(wave->nextState(), GsAnimState::loop());
    EXPECT_EQ(bow->nextState(), GsAnimState::hold());
    // The 1 given at registration comes out as the axis mask 5, the 0 as no locked axes.
    EXPECT_EQ(wave->anim()->lockedAxes(), 5u);
    EXPECT_EQ(bow->anim()->lockedAxes(), 0u);
    EXPECT_EQ(bow->anim()->duration(), 2000.0f);

    // A second build without a clear keeps the same list, so state pointers handed out earlier
    // stay good.
    library()->buildStateList();
    EXPECT_EQ(library()->stateList(), list);

    // Clearing drops entries, list and built mark together, and the library can then be filled and
    // built again from nothing.
    library()->clear();
    EXPECT_FALSE(library()->isBuilt());
    EXPECT_EQ(library()->entryCount(), 0u);
    EXPECT_EQ(library()->stateList(), nullptr);
    EXPECT_EQ(library()->findState("wave"), nullptr);
    library()->registerAnim("bow", "anims/bow.anim", 0, GsAnimState::hold());
    runPass();
    library()->buildStateList();
    ASSERT_NE(library()->stateList(), nullptr);
    EXPECT_EQ(library()->stateList()->count(), 1);
}

TEST_F(GsAnimLibraryTest, AnEntryWhoseSetFailedIsSkippedAndLogged)
{
    library()->registerAnim("wave", "anims/wave.anim", 0, GsAnimState::hold());
    library()->registerAnim("lost", "anims/lost.anim", 0, GsAnimState::hold());
    library()->registerAnim("bow", "anims/bow.anim", 0, GsAnimState::loop());
    runPass();
    // The failed entry keeps its slot, so bow is still entry 2, but it gets no state: three
    // entries make two states.
    EXPECT_EQ(library()->set(1), nullptr);
    library()->buildStateList();
    ASSERT_EQ(library()->stateList()->count(), 2);
    EXPECT_EQ(library()->findState("lost"), nullptr);
    ASSERT_NE(library()->findState("bow"), nullptr);
    EXPECT_EQ(library()->findState("bow")->anim()->duration(), 2000.0f);
    EXPECT_NE(errorLog().find("\"LOST\""), std::string::npos);
}

TEST_F(GsAnimLibraryTest, ManyRegistrationsKeepTheirSlotsAndStatesInPlace)
{
    // Past 256 registrations before the pass and past 32 states in the list.
    const int count = 300;
    for (int i = 0; i < count; ++i)
    {
        const std::string name = "anim" + std::to_string(i);
        // Odd numbers take the 2000 file and even ones the 1000 file, so the durations checked
        // below would show up sets that landed in a neighbour's slot.
        library()->registerAnim(name.c_str(), i % 2 ? "anims/bow.anim" : "anims/wave.anim", 0,
                                GsAnimState::hold());
    }
    runPass();
    for (int i = 0; i < count; ++i)
        ASSERT_NE(library()->set(static_cast<uint32_t>(i)), nullptr) << i;
    library()->buildStateList();
    GsAnimState* first = library()->findState("anim0");
    ASSERT_EQ(library()->stateList()->count(), count);
    EXPECT_EQ(library()->stateList()->state(0), first);
    for (int i = 0; i < count; ++i)
    {
        GsAnimState* state = library()->findState(("ANIM" + std::to_string(i)).c_str());
        ASSERT_NE(state, nullptr) << i;
        // State indices match registration order here because no entry failed to load and none was
        // skipped.
        EXPECT_EQ(state->index(), i);
        EXPECT_EQ(state->anim()->duration(), i % 2 ? 2000.0f : 1000.0f);
    }
}

} // namespace
