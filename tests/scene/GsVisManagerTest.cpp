#include "base/BcConsole.h"
#include "base/BcFrameClock.h"
#include "scene/GsVisCommand.h"
#include "scene/GsVisTreeNode.h"
#include "tests/scene/VisTestSupport.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{

using GsVisManagerTest = VisTest;

TEST_F(GsVisManagerTest, VisCommandTokens)
{
    struct Row
    {
        const char* line;
        int32_t before;
        int32_t accepted;
        int32_t after;
    };
    const Row rows[] = {
        {"vis", 1, 1, 1},          {"vis show", 1, 1, 1},     {"vis show 1", 0, 1, 1},
        {"VIS SHOW 1", 0, 1, 1},   {"Vis Show 0", 1, 1, 0},   {"vis show on", 1, 1, 0},
        {"vis off", 1, 0, 1},      {"visible show 1", 0, 0, 0}, {"rcore show 1", 0, 0, 0},
    };
    BcConsole console;
    for (const Row& row : rows)
    {
        manager()->debugDraw = row.before;
        GsVisCommand command;
        command.tokenise(row.line);
        EXPECT_EQ(command.execute(console), row.accepted) << row.line;
        EXPECT_EQ(manager()->debugDraw, row.after) << row.line;
    }
}

TEST_F(GsVisManagerTest, RunsOfOneZoneBeginDrawingOnce)
{
    std::vector<TestZone*> log;
    TestZone* a = zone();
    a->drawLog = &log;
    TestCullable first;
    TestCullable second;
    TestCullable loose;
    TestCullable third;
    first.zone = a;
    second.zone = a;
    third.zone = a;
    GsVisManager* vis = manager();
    vis->addToCurrentList(&first);
    vis->addToCurrentList(&second);
    EXPECT_EQ(vis->drawList(0), 2);
    EXPECT_EQ(log, std::vector<TestZone*>({a}));
    // An entry without a zone between two of zone A begins A twice.
    vis->addToCurrentList(&loose);
    vis->addToCurrentList(&third);
    log.clear();
    EXPECT_EQ(vis->drawList(0), 4);
    EXPECT_EQ(log, std::vector<TestZone*>({a, a}));
    EXPECT_EQ(first.draws, 2);
    EXPECT_EQ(loose.draws, 1);
    EXPECT_EQ(third.draws, 1);
}

TEST_F(GsVisManagerTest, AlwaysVisibleCullablesFollowEveryView)
{
    TestZone* a = zone();
    TestCullable* seen = object(a, {0.0f, 0.0f, 10.0f});
    TestCullable hud;
    TestCullable menu;
    hud.setMode(GsCullable::kAlwaysVisible);
    menu.setMode(GsCullable::kAlwaysVisible);
    menu.setMode(GsCullable::kAlwaysVisible);
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(mainList(), std::vector<GsCullable*>({seen, &hud, &menu, &menu}));

    // Disabled: not drawn but still registered; one removal takes every occurrence.
    hud.enabled = 0;
    manager()->removeAlwaysVisible(&menu);
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(mainList(), std::vector<GsCullable*>({seen}));
    hud.enabled = 1;
    // A level with no current zone walks nothing but still shows the always-visible ones.
    manager()->beginView(0, nullptr, &camera);
    EXPECT_EQ(mainList(), std::vector<GsCullable*>({&hud}));
    EXPECT_EQ(manager()->drawList(0), 1);
    EXPECT_EQ(hud.draws, 1);
}

TEST_F(GsVisManagerTest, ListsAreEmptiedByTheirOwnViewOnlyAndGrowPastTheirSize)
{
    TestZone* a = zone();
    TestCullable* seen = object(a, {0.0f, 0.0f, 10.0f});
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(a->visits, 1);
    // A mirrored camera: its volume's planes face inwards, as the reflection pass takes them.
    camera.applyReflected(BcPlane(1.0f, 0.0f, 0.0f, 0.0f));
    manager()->beginView(1, a, &camera);
    // The reflection pass walks the zone again without visiting it.
    EXPECT_EQ(a->visits, 1);
    EXPECT_EQ(manager()->list(0), std::vector<GsCullable*>({seen}));
    EXPECT_EQ(manager()->list(1), std::vector<GsCullable*>({seen}));
    manager()->beginView(1, a, &camera);
    EXPECT_EQ(manager()->list(1).size(), 1u);
    camera.setTransform(camera.savedTransform());
    camera.apply();

    // More than the list's first size of always-visible entries all arrive.
    std::vector<std::unique_ptr<TestCullable>> many;
    for (uint32_t i = 0; i < GsVisManager::kListCapacity + 40; ++i)
    {
        many.push_back(std::make_unique<TestCullable>());
        many.back()->setMode(GsCullable::kAlwaysVisible);
    }
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(mainList().size(), GsVisManager::kListCapacity + 41);
    EXPECT_EQ(manager()->drawList(0), static_cast<int32_t>(GsVisManager::kListCapacity + 41));
    EXPECT_EQ(many.back()->draws, 1);
    many.clear();
    EXPECT_TRUE(manager()->alwaysVisible.empty());
}

TEST_F(GsVisManagerTest, AZoneSeenByManyViewsInAFrameRunsItsFrameWorkOnce)
{
    // The near zone is the start of every view; the far one is reached through a portal.
    const struct
    {
        const char* name;
        int frames;
        int mainViewsPerFrame;
        bool reflection;
        int visits;
    } cases[] = {
        {"one view a frame", 2, 1, false, 2},
        {"the main view drawn twice", 1, 2, false, 1},
        {"a split view over two frames", 2, 2, false, 2},
        {"a main view and its reflection", 1, 1, true, 1},
        {"four views over three frames", 3, 4, true, 3},
    };
    BcFrameClock* clock = BcFrameClock::instance();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestZone* near = zone();
        TestZone* far = zone();
        facingPortal(near, far, 0.0f, 0.0f, 10.0f, 2.0f);
        for (int frame = 0; frame < c.frames; ++frame)
        {
            clock->step();
            for (int view = 0; view < c.mainViewsPerFrame; ++view)
                manager()->beginView(0, near, &camera);
            if (c.reflection)
                manager()->beginView(1, near, &camera);
        }
        EXPECT_EQ(near->visits, c.visits);
        EXPECT_EQ(far->visits, c.visits);
    }
}

TEST_F(GsVisManagerTest, SixteenCullablesStayInTheRootAndTheSeventeenthSplitsIt)
{
    for (int total : {16, 17})
    {
        TestZone* a = zone();
        for (int i = 0; i < total; ++i)
            object(a, {0.0f, static_cast<float>(i) * 2.0f - 16.0f, 40.0f});
        GsVisTreeNode* root = a->tree.root;
        EXPECT_EQ(root->count, static_cast<uint32_t>(total));
        manager()->beginView(0, a, &camera);
        EXPECT_EQ(mainList().size(), static_cast<size_t>(total)) << total;
        EXPECT_EQ(root->low != nullptr, total == 17) << total;
        if (root->low)
        {
            // Every cullable went down (none straddles the chosen plane, which lies in a gap).
            EXPECT_EQ(root->count, 0u);
            EXPECT_EQ(root->low->count + root->high->count, 17u);
            EXPECT_EQ(root->low->axis, 2);
        }
    }
}

// The split plane is the candidate of least cost, each candidate weighed by the node's
// cullables overlapping the low and the high child box (those across it on both sides):
// counted one by one here, as the rule reads, over crowded, straddling and stacked boxes.
TEST_F(GsVisManagerTest, TheSplitTakesTheCandidateOfLeastCostCountedCullableByCullable)
{
    const auto area = [](const BcBox& b)
    {
        const BcVector3 e = b.maximum() - b.minimum();
        return 2.0f * (e.x * e.y + e.z * (e.x + e.y));
    };
    std::mt19937 random(9);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f);
    std::uniform_real_distribution<float> size(0.1f, 15.0f);
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        TestZone* a = zone();
        const int total = 17 + static_cast<int>(random() % 80);
        for (int i = 0; i < total; ++i)
        {
            // Every third one stacked on the one before it.
            const BcVector4& last = cullables.empty() ? BcVector4(0, 0, 0, 1)
                                                      : cullables.back()->transform[3];
            const BcVector3 at = i % 3 == 2 ? BcVector3(last.x, last.y, last.z)
                                            : BcVector3(place(random), place(random), place(random));
            object(a, at, size(random));
        }
        GsVisTreeNode* root = a->tree.root;
        std::vector<GsCullable*> order(root->objects.begin(), root->objects.end());
        std::stable_sort(order.begin(), order.end(), [](const GsCullable* p, const GsCullable* q)
                         { return p->transform[3].y < q->transform[3].y; });
        float expected = 0.0f;
        float least = 0.0f;
        for (size_t i = 0; i + 1 < order.size(); ++i)
        {
            const BcBox& cur = order[i]->worldBox;
            const BcBox& next = order[i + 1]->worldBox;
            root->split = next.minimum().y > cur.maximum().y
                              ? (cur.maximum().y + next.minimum().y) * 0.5f
                              : (cur.center().y + next.center().y) * 0.5f;
            const GsCullBox low = root->childBox(false);
            const GsCullBox high = root->childBox(true);
            uint32_t lowCount = 0;
            uint32_t highCount = 0;
            for (const GsCullable* c : order)
            {
                lowCount += c->worldBox.overlaps(low) ? 1 : 0;
                highCount += c->worldBox.overlaps(high) ? 1 : 0;
            }
            const float cost = area(low) * static_cast<float>(lowCount) +
                               area(high) * static_cast<float>(highCount);
            if (i == 0 || cost < least)
            {
                least = cost;
                expected = root->split;
            }
        }
        root->split = 0.0f;
        root->splitNode();
        ASSERT_NE(root->low, nullptr);
        EXPECT_EQ(root->split, expected);
    }
}

TEST_F(GsVisManagerTest, ACullableAcrossTheSplitSinksIntoBothChildrenAndIsCollectedOnce)
{
    TestZone* a = zone();
    // Root axis is y: a wide slab of cullables along y, and one tall one across the middle.
    for (int i = 0; i < 17; ++i)
        object(a, {0.0f, static_cast<float>(i) * 2.0f - 17.0f, 60.0f});
    TestCullable* tall = cullables.back().get();
    tall->place(a, placementAt({0.0f, 0.0f, 60.0f}),
                BcBox({-0.5f, -12.0f, -0.5f}, {0.5f, 12.0f, 0.5f}));
    manager()->beginView(0, a, &camera);
    manager()->beginView(0, a, &camera);
    ASSERT_NE(a->tree.root->low, nullptr);
    EXPECT_EQ(tall->nodes.size(), 2u);
    EXPECT_EQ(occurrences(mainList(), tall), 1);
    EXPECT_EQ(mainList().size(), 17u);

    // A cullable as large as the whole tree stays at the root.
    TestCullable* huge = object(a, {0.0f, 0.0f, 60.0f}, 500.0f);
    manager()->beginView(0, a, &camera);
    ASSERT_EQ(huge->nodes.size(), 1u);
    EXPECT_EQ(huge->nodes.front(), a->tree.root);
    EXPECT_EQ(occurrences(mainList(), huge), 1);
}

TEST_F(GsVisManagerTest, ObjectTestsByCentreFrustumAndLensFlareMode)
{
    struct Row
    {
        const char* name;
        BcVector3 centre;
        BcBox box; // local
        int32_t mode;
        bool collected;
    };
    const Row rows[] = {
        {"in view", {0, 0, 10}, cubeAt({0, 0, 0}, 0.5f), GsCullable::kOrdinary, true},
        {"beside the view", {30, 0, 10}, cubeAt({0, 0, 0}, 0.5f), GsCullable::kOrdinary, false},
        {"centre behind, box reaching in", {0, 0, -5}, cubeAt({0, 0, 0}, 8.0f),
         GsCullable::kOrdinary, true},
        {"wholly behind the eye", {0, 0, -5}, cubeAt({0, 0, 0}, 1.0f), GsCullable::kOrdinary,
         false},
        {"lens flare behind the eye", {0, 0, -5}, cubeAt({0, 0, 0}, 1.0f), GsCullable::kWithNode,
         true},
        {"disabled in view", {0, 0, 10}, cubeAt({0, 0, 0}, 0.5f), -1, false},
    };
    TestZone* a = zone();
    std::vector<TestCullable*> made;
    for (const Row& row : rows)
    {
        cullables.push_back(std::make_unique<TestCullable>());
        TestCullable* c = cullables.back().get();
        c->mode = row.mode < 0 ? GsCullable::kOrdinary : row.mode;
        c->enabled = row.mode < 0 ? 0 : 1;
        c->place(a, placementAt(row.centre), row.box);
        made.push_back(c);
    }
    manager()->beginView(0, a, &camera);
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(occurrences(mainList(), made[i]), rows[i].collected ? 1 : 0) << rows[i].name;

    // The centre test alone never accepts a centre behind the eye (W is negative).
    const BcVector4 clip = BcVector4(0, 0, -5, 1).transform(manager()->viewProjection);
    EXPECT_LT(clip.w, 0.0f);
}

TEST_F(GsVisManagerTest, PlacingRefitsInsideTheNodeClimbsOutsideAndReentersAfterAlwaysVisible)
{
    TestZone* a = zone();
    for (int i = 0; i < 17; ++i)
        object(a, {0.0f, static_cast<float>(i) * 4.0f - 32.0f, 60.0f});
    manager()->beginView(0, a, &camera);
    GsVisTreeNode* root = a->tree.root;
    ASSERT_NE(root->low, nullptr);
    TestCullable* mover = cullables.front().get();
    ASSERT_EQ(mover->nodes.size(), 1u);
    GsVisTreeNode* holder = mover->nodes.front();
    ASSERT_NE(holder, root);

    // A move that stays inside the node's box only refits its content box.
    mover->place(a, placementAt({0.0f, -31.0f, 60.0f}), cubeAt({0, 0, 0}, 0.5f));
    ASSERT_EQ(mover->nodes.size(), 1u);
    EXPECT_EQ(mover->nodes.front(), holder);
    EXPECT_FLOAT_EQ(holder->contentBox.minimum().y, -31.5f);

    // Leaving the whole tree climbs to the root, which grows to hold it.
    mover->place(a, placementAt({0.0f, 300.0f, 60.0f}), cubeAt({0, 0, 0}, 0.5f));
    ASSERT_EQ(mover->nodes.size(), 1u);
    EXPECT_EQ(mover->nodes.front(), root);
    EXPECT_GE(root->box.maximum().y, 300.5f);

    // Always visible: out of every node, zone kept; back to ordinary and placed unchanged in
    // the same zone, it enters the tree again.
    mover->setMode(GsCullable::kAlwaysVisible);
    EXPECT_TRUE(mover->nodes.empty());
    EXPECT_EQ(mover->zone, a);
    mover->setMode(GsCullable::kOrdinary);
    mover->place(a, mover->transform, mover->localBox);
    ASSERT_EQ(mover->nodes.size(), 1u);
    EXPECT_EQ(mover->nodes.front(), root);

    // Placed in no zone: out of the tree.
    mover->place(nullptr, mover->transform, mover->localBox);
    EXPECT_TRUE(mover->nodes.empty());
    EXPECT_EQ(mover->zone, nullptr);
}

TEST_F(GsVisManagerTest, AnEmptiedChildlessNodeDisappearsAtItsNextQuery)
{
    TestZone* a = zone();
    for (int i = 0; i < 17; ++i)
        object(a, {0.0f, static_cast<float>(i) * 4.0f - 32.0f, 60.0f});
    // Seen from above, the tree is partly in view, so the query reaches the children (a
    // wholly visible tree is collected without reorganising).
    camera.setTransform(placementAt({0.0f, 40.0f, 0.0f}));
    camera.apply();
    manager()->beginView(0, a, &camera);
    GsVisTreeNode* root = a->tree.root;
    ASSERT_NE(root->low, nullptr);
    ASSERT_EQ(root->state(), GsVisTreeNode::kPartly);
    GsVisTreeNode* lowChild = root->low;
    ASSERT_EQ(lowChild->low, nullptr);
    ASSERT_FALSE(lowChild->objects.empty());
    const std::vector<GsCullable*> held = lowChild->objects;
    for (GsCullable* c : held)
        c->place(nullptr, c->transform, c->localBox);
    ASSERT_TRUE(lowChild->objects.empty());
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(root->low, nullptr);
    EXPECT_NE(root->high, nullptr);

    // The root stays whatever leaves it.
    for (auto& c : cullables)
        c->place(nullptr, c->transform, c->localBox);
    manager()->beginView(0, a, &camera);
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(a->tree.root, root);
    EXPECT_TRUE(mainList().empty());
}

TEST_F(GsVisManagerTest, CullablesLeavingInAnyOrderLeaveTheRestCollectedOnceEach)
{
    // 400 cullables on a grid (all but three in the middle, or every other one, leave), seen from above so that the tree is partly in view (a wholly
    // visible tree is collected without reorganising): rows below y -20 are out of view.
    // Removal orders: from the first, from the last, every
    // other one, and the outermost first (each one bounding its node's content box). Leaves
    // come before the first query (all at the root) and after it (the tree split).
    enum Order
    {
        kFromFirst,
        kFromLast,
        kEveryOther,
        kOutermostFirst
    };
    constexpr int kSide = 20;
    camera.setTransform(placementAt({0.0f, 40.0f, 0.0f}));
    camera.apply();
    const auto inView = [](const GsCullable* c) { return c->transform[3].y > -20.0f; };
    for (bool queriedFirst : {false, true})
        for (Order order : {kFromFirst, kFromLast, kEveryOther, kOutermostFirst})
        {
            SCOPED_TRACE(testing::Message() << "order " << order << ", queried " << queriedFirst);
            cullables.clear();
            TestZone* a = zone();
            for (int i = 0; i < kSide * kSide; ++i)
                object(a, {static_cast<float>(i % kSide) * 4.0f - 38.0f,
                           static_cast<float>(i / kSide) * 4.0f - 38.0f, 60.0f});
            if (queriedFirst)
            {
                manager()->beginView(0, a, &camera);
                manager()->beginView(0, a, &camera);
                ASSERT_EQ(mainList().size(), static_cast<size_t>(kSide * 15));
                ASSERT_NE(a->tree.root->low, nullptr);
            }
            std::vector<TestCullable*> leaving;
            for (size_t i = 0; i < cullables.size(); ++i)
                if (order == kEveryOther ? i % 2 == 0 : (i < 210 || i > 212))
                    leaving.push_back(cullables[i].get());
            if (order == kFromLast)
                std::reverse(leaving.begin(), leaving.end());
            if (order == kOutermostFirst)
                std::stable_sort(leaving.begin(), leaving.end(),
                                 [](const TestCullable* l, const TestCullable* r)
                                 {
                                     const BcVector4& p = l->transform[3];
                                     const BcVector4& q = r->transform[3];
                                     return std::max(std::fabs(p.x), std::fabs(p.y)) >
                                            std::max(std::fabs(q.x), std::fabs(q.y));
                                 });
            for (TestCullable* c : leaving)
                c->place(nullptr, c->transform, c->localBox);

            std::vector<GsCullable*> staying;
            size_t placed = 0;
            for (auto& c : cullables)
                if (!c->nodes.empty())
                {
                    ++placed;
                    if (inView(c.get()))
                        staying.push_back(c.get());
                }
            ASSERT_EQ(placed, cullables.size() - leaving.size());
            ASSERT_FALSE(staying.empty());
            manager()->beginView(0, a, &camera);
            manager()->beginView(0, a, &camera);
            std::vector<GsCullable*> seen = mainList();
            std::sort(seen.begin(), seen.end());
            std::sort(staying.begin(), staying.end());
            EXPECT_EQ(seen, staying);
            // The root's content box shrank to what stays there.
            GsVisTreeNode* root = a->tree.root;
            if (root->count > 0)
            {
                BcBox content;
                content.setEmptyFloatMax();
                for (GsCullable* c : root->objects)
                    if (c)
                        content.addBox(c->worldBox);
                EXPECT_TRUE(GsCullBox(content).sameBounds(root->contentBox));
            }
            // Everyone leaves: the zone's tree collects nothing.
            for (auto& c : cullables)
                c->place(nullptr, c->transform, c->localBox);
            manager()->beginView(0, a, &camera);
            EXPECT_TRUE(mainList().empty());
        }
}

} // namespace
