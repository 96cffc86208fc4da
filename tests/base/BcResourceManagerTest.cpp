/*
 * Exercises the manager's stack of resource levels and its queue of load requests. Resources are
 * handed over with addResource and belong to a level until that level is popped, they are removed
 * or the manager is destroyed. Requests queue themselves when made, and loadRequested runs and
 * deletes them. The test classes log their deletions and loads, so the tests can check both order
 * and ownership.
 */
#include "base/BcResourceManager.h"
#include "base/BcResource.h"
#include "base/BcResourceRequest.h"

#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{

// Names of the test resources deleted so far, in order.
std::vector<std::string> g_deleted;

class TestBitmap : public BcResource
{
    BC_DECLARE_CLASS(TestBitmap, BcResource)

public:
    explicit TestBitmap(const char* name, bool usable = true) : m_usable(usable) { setName(name); }
    // Copies the name into a string of the log, so the entry outlives the resource; the base part,
    // which holds the name, is still intact here.
    ~TestBitmap() override { g_deleted.push_back(name().c_str()); }
    bool usable() const { return m_usable; }

private:
    bool m_usable;
};

// The sixteen floats make this class larger than TestBitmap, so the memory total comes out right
// only if each object's own size is used.
class TestAnimSet : public BcResource
{
    BC_DECLARE_CLASS(TestAnimSet, BcResource)

public:
    explicit TestAnimSet(const char* name) { setName(name); }
    ~TestAnimSet() override { g_deleted.push_back(name().c_str()); }

private:
    float m_frames[16] = {};
};

// Loads by the usual pattern: reuse a usable resource of that name, replace an unusable
// one, otherwise make and register a new one. Names starting with "missing" fail to load.
class TestBitmapRequest : public BcResourceRequest
{
public:
    // Making a request with new is enough to queue it: the tests keep no pointer, and the manager
    // deletes it after its load. The target and the list of loads must outlive the pass.
    TestBitmapRequest(const char* name, TestBitmap** target, std::vector<std::string>* loads)
        : m_target(target), m_loads(loads)
    {
        setName(name);
    }
    ~TestBitmapRequest() override { ++s_deleted; }

    void load() override
    {
        // Logged before any outcome is known, so failed and reused loads appear in the list too.
        m_loads->push_back(name().c_str());
        BcResourceManager* manager = BcResourceManager::instance();
        // A resource of another class under this name casts to null, and the load then goes on to
        // make a new bitmap.
        if (TestBitmap* found = bcCast<TestBitmap>(manager->find(name())))
        {
            if (found->usable())
            {
                *m_target = found;
                return;
            }
            // This deletes the old bitmap in whichever level holds it, while the replacement below
            // goes to the top level.
            manager->removeResource(found);
        }
        // rfind from position 0 can match only at the start, so this is a prefix test. On failure
        // the caller's pointer keeps the value it had.
        if (std::string(name().c_str()).rfind("missing", 0) == 0)
            return;
        TestBitmap* bitmap = new TestBitmap(name().c_str());
        // The name is set in the constructor, before this call, because the manager finds
        // resources by name. From here on the manager owns the bitmap.
        manager->addResource(bitmap);
        *m_target = bitmap;
    }

    static int s_deleted;

private:
    TestBitmap** m_target;
    std::vector<std::string>* m_loads;
};

int TestBitmapRequest::s_deleted = 0;

// A request whose load asks for one more resource.
class ChainRequest : public TestBitmapRequest
{
public:
    ChainRequest(const char* name, TestBitmap** target, TestBitmap** second,
                 std::vector<std::string>* loads)
        : TestBitmapRequest(name, target, loads), m_second(second), m_loads(loads)
    {
    }

    void load() override
    {
        TestBitmapRequest::load();
        // Queued while the pass is still running, so the same pass has to pick it up after this
        // load returns.
        new TestBitmapRequest("second", m_second, m_loads);
    }

private:
    TestBitmap** m_second;
    std::vector<std::string>* m_loads;
};

// Gives each test a temporary working directory, cleared logs and a manager of its own. m_inside
// is built from m_dir's path, so m_dir must stay declared first; members are destroyed in reverse
// order.
class BcResourceManagerTest : public testing::Test
{
protected:
    BcResourceManagerTest() : m_inside(m_dir.path())
    {
        g_deleted.clear();
        TestBitmapRequest::s_deleted = 0;
    }
    // Runs before the members are destroyed and releases whatever the test left behind, so the
    // next test starts with a new manager.
    ~BcResourceManagerTest() override { BcResourceManager::destroyInstance(); }

    BcResourceManager& manager() { return *BcResourceManager::instance(); }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_inside;
};

TEST_F(BcResourceManagerTest, FindSearchesFromTheBottomLevelIgnoringCase)
{
    manager().pushLevel();
    TestBitmap* lower = new TestBitmap("crowd");
    manager().addResource(lower);
    manager().pushLevel();
    manager().addResource(new TestBitmap("crowd"));
    manager().addResource(new TestBitmap("Board"));
    // Two levels hold a "crowd", and the older one in the lower level wins.
    EXPECT_EQ(manager().find("CROWD"), lower);
    EXPECT_STREQ(manager().find("board")->name().c_str(), "Board");
    EXPECT_EQ(manager().find("crow"), nullptr);
    EXPECT_EQ(manager().find(""), nullptr);
}

// The manager finds resources through an index of their names; through any run of pushes,
// pops, additions and removals it answers as a walk of every level from the bottom up, each
// in the order added, comparing names ignoring case, would.
TEST_F(BcResourceManagerTest, FindAnswersAsAWalkOfTheLevelsThroughEveryChange)
{
    // Three spellings of one name compete for the same answer, "crowds" differs from it in length,
    // and the empty name can be added and found like the others.
    const char* const names[] = {"crowd", "CROWD", "Crowd", "crowds", "board", "Board", ""};
    const char* const asked[] = {"crowd", "CrOwD", "crowds", "crow", "BOARD", "", "hall"};
    std::vector<std::vector<BcResource*>> levels;
    // The reference answer: the first match from the bottom level up, in the order added. The
    // pointers in levels own nothing; the manager deletes the resources.
    const auto walk = [&levels](const char* name) -> BcResource*
    {
        for (const std::vector<BcResource*>& level : levels)
            for (BcResource* resource : level)
                if (resource->name().length() == std::strlen(name) &&
                    resource->name().compareNoCase(name) == 0)
                    return resource;
        return nullptr;
    };
    // A fixed seed makes each run repeat the same sequence, so a failing step number can be
    // reproduced.
    std::mt19937 random(5);
    for (int step = 0; step < 3000; ++step)
    {
        const uint32_t what = random() % 8;
        // An addition needs an open level, so an empty stack forces a push. Otherwise, of eight
        // values, one pushes, one pops, one removes and five add.
        if (what == 0 || levels.empty())
        {
            manager().pushLevel();
            levels.emplace_back();
        }
        else if (what == 1)
        {
            manager().popLevel();
            levels.pop_back();
        }
        else if (what == 2)
        {
            std::vector<BcResource*>& level = levels[random() % levels.size()];
            if (level.empty())
                continue;
            // Taken from any level, not just the top one, since removal must also work lower down.
            BcResource* gone = level[random() % level.size()];
            std::erase(level, gone);
            manager().removeResource(gone);
        }
        else
        {
            auto* added = new TestBitmap(names[random() % std::size(names)]);
            manager().addResource(added);
            levels.back().push_back(added);
        }
        for (const char* name : asked)
            ASSERT_EQ(manager().find(name), walk(name)) << "step " << step << ", " << name;
    }
}

TEST_F(BcResourceManagerTest, PopLevelDeletesOnlyTheTopLevelInOrder)
{
    manager().pushLevel();
    manager().addResource(new TestBitmap("kept"));
    manager().pushLevel();
    manager().addResource(new TestBitmap("first"));
    manager().addResource(new TestAnimSet("second"));
    manager().popLevel();
    // Resources go in the order they were added, not in reverse.
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(manager().find("kept"), nullptr);
    EXPECT_EQ(manager().find("first"), nullptr);
    manager().popLevel();
    EXPECT_EQ(g_deleted.back(), "kept");
    EXPECT_EQ(manager().levelCount(), 0u);
}

TEST_F(BcResourceManagerTest, RemovingALowerLevelResourceUnlinksItThere)
{
    manager().pushLevel();
    TestBitmap* lower = new TestBitmap("lower");
    manager().addResource(lower);
    manager().addResource(new TestBitmap("other"));
    manager().pushLevel();
    manager().addResource(new TestBitmap("upper"));
    manager().removeResource(lower);
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"lower"}));
    EXPECT_EQ(manager().find("lower"), nullptr);
    manager().popLevel();
    manager().popLevel();
    // Deleted once: a second delete of "lower" would show here (and under the sanitiser).
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"lower", "upper", "other"}));
    // Null is accepted, even with no level open.
    manager().removeResource(nullptr);
}

TEST_F(BcResourceManagerTest, PoppingAnEmptyStackLogsAndDoesNothing)
{
    testing::internal::CaptureStdout();
    manager().popLevel();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("popLevel with no resource level open"), std::string::npos);
    EXPECT_EQ(manager().levelCount(), 0u);
    // The count must still be 0 after the failed pop, so that one push brings it to exactly 1.
    manager().pushLevel();
    EXPECT_EQ(manager().levelCount(), 1u);
}

TEST_F(BcResourceManagerTest, AResourceAddedWithNoLevelStillHasAnOwner)
{
    testing::internal::CaptureStdout();
    manager().addResource(new TestBitmap("orphan"));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("\"orphan\" added with no level open"), std::string::npos);
    // The addition opened a level by itself, so popping it deletes the orphan in the usual way.
    EXPECT_EQ(manager().levelCount(), 1u);
    manager().popLevel();
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"orphan"}));
}

TEST_F(BcResourceManagerTest, MemoryUsedSumsTheObjectSizes)
{
    manager().pushLevel();
    manager().addResource(new TestBitmap("bitmap"));
    manager().pushLevel();
    manager().addResource(new TestAnimSet("anims"));
    EXPECT_EQ(manager().memoryUsed(), sizeof(TestBitmap) + sizeof(TestAnimSet));
    testing::internal::CaptureStdout();
    manager().listResources();
    const std::string printed = testing::internal::GetCapturedStdout();
    // Levels are numbered from 0 at the bottom, so the second one is listed as 1.
    EXPECT_NE(printed.find("resource level 1: \"anims\""), std::string::npos) << printed;
}

TEST_F(BcResourceManagerTest, TheRequestPassLoadsRegistersAndDeletesRequests)
{
    std::vector<std::string> loads;
    TestBitmap* board = nullptr;
    TestBitmap* again = nullptr;
    TestBitmap* missing = nullptr;
    manager().pushLevel();
    new TestBitmapRequest("Board", &board, &loads);
    // Differs from the first request only in case, so its load finds the bitmap just made and
    // shares it; one bitmap is deleted at the end.
    new TestBitmapRequest("BOARD", &again, &loads);
    new TestBitmapRequest("missing.tga", &missing, &loads);
    EXPECT_EQ(manager().pendingRequestCount(), 3u);
    manager().loadRequested();
    EXPECT_EQ(loads, (std::vector<std::string>{"Board", "BOARD", "missing.tga"}));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(again, board);
    EXPECT_EQ(missing, nullptr);
    // The request that failed is deleted along with the two that succeeded.
    EXPECT_EQ(TestBitmapRequest::s_deleted, 3);
    EXPECT_EQ(manager().pendingRequestCount(), 0u);
    manager().popLevel();
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"Board"}));
}

TEST_F(BcResourceManagerTest, AnUnusableResourceIsReplaced)
{
    std::vector<std::string> loads;
    manager().pushLevel();
    manager().addResource(new TestBitmap("stale", false));
    manager().pushLevel();
    TestBitmap* fresh = nullptr;
    new TestBitmapRequest("stale", &fresh, &loads);
    manager().loadRequested();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->usable());
    // Only the unusable bitmap has gone so far; its replacement of the same name brings the count
    // to 2 once the levels are popped.
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"stale"}));
    manager().popLevel();
    manager().popLevel();
    EXPECT_EQ(g_deleted.size(), 2u);
}

TEST_F(BcResourceManagerTest, RequestsMadeDuringThePassJoinIt)
{
    std::vector<std::string> loads;
    TestBitmap* first = nullptr;
    TestBitmap* second = nullptr;
    manager().pushLevel();
    new ChainRequest("first", &first, &second, &loads);
    manager().loadRequested();
    EXPECT_EQ(loads, (std::vector<std::string>{"first", "second"}));
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(TestBitmapRequest::s_deleted, 2);
    EXPECT_EQ(manager().pendingRequestCount(), 0u);
}

int g_hookCalls = 0;
void countHook()
{
    ++g_hookCalls;
}

TEST_F(BcResourceManagerTest, ThePassHookRunsBeforeEveryStep)
{
    g_hookCalls = 0;
    manager().setPassHook(countHook);
    manager().loadRequested();
    EXPECT_EQ(g_hookCalls, 1);
    std::vector<std::string> loads;
    TestBitmap* a = nullptr;
    TestBitmap* b = nullptr;
    manager().pushLevel();
    new TestBitmapRequest("a", &a, &loads);
    new TestBitmapRequest("b", &b, &loads);
    manager().loadRequested();
    // A pass over n requests calls the hook n + 1 times: 1 for the empty pass above, then 3 for
    // two requests.
    EXPECT_EQ(g_hookCalls, 4);
}

TEST_F(BcResourceManagerTest, ARequestDeletedBeforeItsPassIsForgotten)
{
    std::vector<std::string> loads;
    TestBitmap* kept = nullptr;
    TestBitmap* dropped = nullptr;
    manager().pushLevel();
    new TestBitmapRequest("kept", &kept, &loads);
    // Deleting a request must take it out of the queue, or the pass would call load on a freed
    // object.
    delete new TestBitmapRequest("dropped", &dropped, &loads);
    manager().loadRequested();
    EXPECT_EQ(loads, (std::vector<std::string>{"kept"}));
    EXPECT_EQ(dropped, nullptr);
}

TEST_F(BcResourceManagerTest, DestroyingTheManagerReleasesWhatItStillHolds)
{
    std::vector<std::string> loads;
    TestBitmap* pending = nullptr;
    manager().pushLevel();
    manager().addResource(new TestBitmap("left"));
    new TestBitmapRequest("pending", &pending, &loads);
    // Requests still queued are deleted without being loaded. The fixture's destructor calls
    // destroyInstance once more, so it must accept that no instance is left.
    BcResourceManager::destroyInstance();
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"left"}));
    EXPECT_EQ(TestBitmapRequest::s_deleted, 1);
    EXPECT_TRUE(loads.empty());
}

TEST(BcResource, ResourcesAndRequestsAreRootsOfTheirOwnChains)
{
    TestAnimSet anims("a");
    EXPECT_EQ(anims.parentClassId(), BcResource::staticClassId());
    EXPECT_TRUE(anims.isKindOf(BcResource::staticClassId()));
    // BcResource begins a chain of its own and is not derived from BcObject's identity.
    EXPECT_FALSE(anims.isKindOf(BcObject::staticClassId()));
    EXPECT_EQ(bcCast<TestBitmap>(static_cast<BcResource*>(&anims)), nullptr);
    EXPECT_EQ(BcResourceRequest::staticParentClassId(), nullptr);
    g_deleted.clear();
}

} // namespace
