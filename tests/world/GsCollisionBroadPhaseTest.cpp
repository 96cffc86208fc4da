#include "world/GsCollisionBroadPhase.h"

#include "scene/GsBoxCollisionShape.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsCollisionQueries.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsSphereCollisionShape.h"
#include "scene/GsVisWorld.h"
#include "tests/base/MathsTestSupport.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollidable.h"
#include "world/GsCollisionVolume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using VolumePair = std::pair<const GsCollisionVolume*, const GsCollisionVolume*>;

VolumePair ordered(const GsCollisionVolume* a, const GsCollisionVolume* b)
{
    return a < b ? VolumePair(a, b) : VolumePair(b, a);
}

BcMatrix4 at(const BcVector3& position)
{
    BcMatrix4 m = BcMatrix4::identity();
    m.setTranslation(position);
    return m;
}

// Each test starts with an empty broad phase of its own.
class GsCollisionBroadPhaseTest : public testing::Test
{
protected:
    GsCollisionBroadPhaseTest() { GsCollisionBroadPhase::destroyInstance(); }
    ~GsCollisionBroadPhaseTest() override
    {
        volumes.clear();
        GsCollisionBroadPhase::destroyInstance();
    }

    GsCollisionBroadPhase& phase() { return *GsCollisionBroadPhase::instance(); }

    GsCollisionVolume* addBox(const BcVector3& size, const BcVector3& position,
                              uint32_t category = 1, uint32_t mask = 1)
    {
        shapes.push_back(std::make_unique<GsBoxCollisionShape>(size));
        // Every other volume registers at its place at once; the rest is moved there.
        if (volumes.size() % 2)
        {
            BcBox box;
            shapes.back()->worldBox(at(position), box);
            volumes.push_back(std::make_unique<GsCollisionVolume>(
                shapes.back().get(), &owner, category, mask, at(position), box));
            return volumes.back().get();
        }
        volumes.push_back(
            std::make_unique<GsCollisionVolume>(shapes.back().get(), &owner, category, mask));
        volumes.back()->setPlacement(at(position));
        return volumes.back().get();
    }

    // The pairs the broad phase holds; fails when one is held twice or the links disagree.
    std::set<VolumePair> heldPairs()
    {
        std::set<VolumePair> out;
        std::size_t count = 0;
        for (const GsCollisionPair* pair = phase().firstPair(); pair; pair = pair->next)
        {
            EXPECT_TRUE(out.insert(ordered(pair->first, pair->second)).second) << "pair twice";
            for (const GsCollisionVolume* v : {pair->first, pair->second})
                EXPECT_EQ(std::count(v->pairLinks().begin(), v->pairLinks().end(), pair), 1);
            ++count;
        }
        EXPECT_EQ(count, phase().pairCount());
        std::size_t links = 0;
        for (const auto& v : volumes)
            links += v->pairLinks().size();
        EXPECT_EQ(links, 2 * count);
        return out;
    }

    static bool isFinite(const BcBox& box)
    {
        for (const BcVector3* v : {&box.minimum(), &box.maximum()})
            if (!std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z))
                return false;
        return true;
    }

    // Every mask-accepted pair of overlapping boxes, found the slow way. A volume whose box
    // is not finite is in no pair.
    std::set<VolumePair> expectedPairs() const
    {
        std::set<VolumePair> out;
        for (std::size_t i = 0; i < volumes.size(); ++i)
            for (std::size_t j = i + 1; j < volumes.size(); ++j)
            {
                const GsCollisionVolume* a = volumes[i].get();
                const GsCollisionVolume* b = volumes[j].get();
                if (a->accepts(*b) && a->worldBox().overlaps(b->worldBox()) &&
                    isFinite(a->worldBox()) && isFinite(b->worldBox()))
                    out.insert(ordered(a, b));
            }
        return out;
    }

    GsCollidable owner;
    std::vector<std::unique_ptr<GsCollisionShape>> shapes;
    std::vector<std::unique_ptr<GsCollisionVolume>> volumes;
};

TEST_F(GsCollisionBroadPhaseTest, PairsFollowOverlapMasksAndMoves)
{
    GsCollisionVolume* a = addBox({2, 2, 2}, {0, 0, 0});
    // Sharing only a face makes a pair.
    GsCollisionVolume* b = addBox({2, 2, 2}, {2, 0, 0});
    EXPECT_EQ(heldPairs(), std::set<VolumePair>({ordered(a, b)}));
    // Categories and masks must accept each other both ways.
    GsCollisionVolume* oneWay = addBox({2, 2, 2}, {0, 0.5f, 0}, 1, 2);
    GsCollisionVolume* other = addBox({2, 2, 2}, {0, -0.5f, 0}, 2, 1);
    EXPECT_EQ(heldPairs(), expectedPairs());
    EXPECT_EQ(heldPairs().count(ordered(a, oneWay)), 0u);
    EXPECT_EQ(heldPairs().count(ordered(oneWay, other)), 1u);
    oneWay->setPlacement(at({0.1f, 0.4f, 0.0f}));
    EXPECT_EQ(heldPairs().count(ordered(a, oneWay)), 0u);
    // Jumping across another volume in one update leaves no pair with it.
    b->setPlacement(at({-50, 0, 0}));
    EXPECT_EQ(heldPairs().count(ordered(a, b)), 0u);
    b->setPlacement(at({50, 0, 0}));
    EXPECT_EQ(heldPairs(), expectedPairs());
    // Registering and removing a volume leaves the pairs as they were.
    const std::set<VolumePair> before = heldPairs();
    addBox({10, 10, 10}, {0, 0, 0});
    EXPECT_GT(heldPairs().size(), before.size());
    volumes.pop_back();
    EXPECT_EQ(heldPairs(), before);
}

TEST_F(GsCollisionBroadPhaseTest, VolumesOutlivingTheBroadPhaseLeaveSafely)
{
    addBox({2, 2, 2}, {0, 0, 0});
    addBox({2, 2, 2}, {1, 0, 0});
    ASSERT_EQ(phase().pairCount(), 1u);
    GsCollisionBroadPhase::destroyInstance();
    EXPECT_TRUE(volumes[0]->pairLinks().empty());
    EXPECT_EQ(phase().volumeCount(), 0u);
    volumes.clear();
    EXPECT_EQ(phase().pairCount(), 0u);
}

TEST_F(GsCollisionBroadPhaseTest, RandomMovesKeepExactlyTheOverlappingPairs)
{
    TestRandom random(2023);
    const uint32_t masks[] = {1, 2, 3, 0xFFFFFFFFu};
    for (int i = 0; i < 60; ++i)
    {
        // Whole-unit sizes and positions make many touching faces.
        const BcVector3 size(float(1 + int(random.uniform(0, 4))),
                             float(1 + int(random.uniform(0, 4))),
                             float(1 + int(random.uniform(0, 4))));
        addBox(size * 2.0f,
               {float(int(random.uniform(-10, 10))), float(int(random.uniform(-10, 10))),
                float(int(random.uniform(-10, 10)))},
               masks[i % 4], masks[(i / 4) % 4]);
        ASSERT_EQ(heldPairs(), expectedPairs()) << "after adding " << i;
    }
    for (int step = 0; step < 1500; ++step)
    {
        GsCollisionVolume* v = volumes[std::size_t(random.uniform(0, float(volumes.size())))].get();
        const float span = step % 5 == 0 ? 40.0f : 3.0f;
        BcVector3 position;
        v->transform().translation(position);
        position += BcVector3(float(int(random.uniform(-span, span))),
                              float(int(random.uniform(-span, span))),
                              float(int(random.uniform(-span, span))));
        position = {std::clamp(position.x, -25.0f, 25.0f), std::clamp(position.y, -25.0f, 25.0f),
                    std::clamp(position.z, -25.0f, 25.0f)};
        v->setPlacement(at(position));
        ASSERT_EQ(heldPairs(), expectedPairs()) << "after step " << step;
        if (step % 100 == 99)
        {
            // A volume leaves and a new one registers among the others.
            volumes.erase(volumes.begin() +
                          std::ptrdiff_t(random.uniform(0, float(volumes.size()))));
            addBox({4, 2, 6},
                   {float(int(random.uniform(-10, 10))), float(int(random.uniform(-10, 10))),
                    float(int(random.uniform(-10, 10)))},
                   masks[step % 4], masks[(step / 7) % 4]);
            ASSERT_EQ(heldPairs(), expectedPairs()) << "after re-registering at step " << step;
        }
        if (step % 50 == 0)
        {
            const std::size_t count = phase().volumeCount();
            phase().castSegment(random.vector(-20, 20), random.vector(-20, 20), 3, nullptr, true);
            EXPECT_EQ(phase().volumeCount(), count);
            ASSERT_EQ(heldPairs(), expectedPairs()) << "after a cast at step " << step;
        }
    }
}

TEST_F(GsCollisionBroadPhaseTest, CollectTouchingRunsTheShapeTests)
{
    GsSphereCollisionShape sphere(1.0f);
    GsCollisionVolume probe(&sphere, &owner, 1, 1);
    probe.setPlacement(at({0, 0, 0}));
    // Its box overlaps both; only the near sphere's shape really touches it.
    GsCollisionVolume* near = addBox({2, 2, 2}, {1.5f, 0, 0});
    addBox({2, 2, 2}, {1.7f, 1.7f, 1.7f});
    EXPECT_EQ(probe.pairLinks().size(), 2u);
    EXPECT_TRUE(phase().collectTouching(&probe));
    ASSERT_EQ(phase().touchingList().size(), 1u);
    EXPECT_EQ(phase().touchingList()[0]->other(&probe), near);
    probe.setPlacement(at({0, -20, 0}));
    EXPECT_FALSE(phase().collectTouching(&probe));
    EXPECT_TRUE(phase().touchingList().empty());
}

TEST_F(GsCollisionBroadPhaseTest, CastsFindTheFirstOrTheNearestMesh)
{
    GsVisWorld::instance()->clear();
    GsVisWorld::instance()->addGroup("floor");
    std::vector<std::unique_ptr<GsMeshCollisionShape>> meshes;
    std::vector<GsCollisionVolume*> floors;
    for (float height : {0.0f, 5.0f})
    {
        const float h = 10.0f;
        const BcVector3 a(-h, 0, -h), b(h, 0, -h), c(h, 0, h), d(-h, 0, h);
        meshes.push_back(tools::buildCollisionMesh({{{a, d, c}, "floor"}, {{a, c, b}, "floor"}}));
        volumes.push_back(std::make_unique<GsCollisionVolume>(meshes.back().get(), &owner, 1, 1));
        volumes.back()->setPlacement(at({0, height, 0}));
        floors.push_back(volumes.back().get());
    }
    addBox({2, 2, 2}, {0, 20, 0}); // a box is never hit by a cast
    const std::size_t pairs = phase().pairCount();

    GsCollisionHit hit;
    hit.distance = 3.4028235e38f;
    EXPECT_EQ(phase().castSegment({1, 30, 1}, {1, -100, 1}, 1, &hit, false), floors[1]);
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 25.0f, 1e-3f);
    EXPECT_EQ(hit.normal, BcVector3(0, 1, 0));
    EXPECT_EQ(hit.group, GsVisWorld::instance()->findGroup("floor"));
    // Without a hit record the first pair hit answers, near or not.
    GsCollisionVolume* first = phase().castSegment({1, 30, 1}, {1, -100, 1}, 1, nullptr, false);
    EXPECT_TRUE(first == floors[0] || first == floors[1]);
    // Below both, upwards: only a two-sided cast hits.
    EXPECT_EQ(phase().castSegment({1, -1, 1}, {1, 50, 1}, 1, nullptr, false), nullptr);
    hit.distance = 3.4028235e38f;
    EXPECT_EQ(phase().castSegment({1, -1, 1}, {1, 50, 1}, 1, &hit, true), floors[0]);
    // A mask the floors' collision masks do not share, and empty space, find nothing.
    EXPECT_EQ(phase().castSegment({1, 30, 1}, {1, -100, 1}, 2, nullptr, false), nullptr);
    EXPECT_EQ(phase().castSegment({100, 30, 1}, {100, -100, 1}, 1, nullptr, false), nullptr);
    // No cast leaves a pair or a volume behind.
    EXPECT_EQ(phase().pairCount(), pairs);
    EXPECT_EQ(phase().volumeCount(), volumes.size());
    volumes.clear();
}

TEST_F(GsCollisionBroadPhaseTest, CastCandidatesComeInOrderOfTheirLowX)
{
    // Two equal floors at one height, the second starting further along x; a third volume
    // lies in the way but is not a mesh.
    const float h = 10.0f;
    const BcVector3 a(-h, 0, -h), b(h, 0, -h), c(h, 0, h), d(-h, 0, h);
    std::vector<std::unique_ptr<GsMeshCollisionShape>> meshes;
    std::vector<GsCollisionVolume*> floors;
    for (float x : {3.0f, 0.0f})
    {
        meshes.push_back(tools::buildCollisionMesh({{{a, d, c}, ""}, {{a, c, b}, ""}}));
        volumes.push_back(std::make_unique<GsCollisionVolume>(meshes.back().get(), &owner, 1, 1));
        volumes.back()->setPlacement(at({x, 0, 0}));
        floors.push_back(volumes.back().get());
    }
    addBox({2, 2, 2}, {1, 10, 1});
    // Without a hit record the lower one in x answers; with one, of the equal distances the
    // later candidate wins.
    EXPECT_EQ(phase().castSegment({1, 30, 1}, {1, -30, 1}, 1, nullptr, false), floors[1]);
    GsCollisionHit hit;
    EXPECT_EQ(phase().castSegment({1, 30, 1}, {1, -30, 1}, 1, &hit, false), floors[0]);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    volumes.clear();
}

// Of floors whose low x is equal, the one whose end point stands first on the x axis is
// the first candidate: an end point moved down stands before the others of its coordinate,
// one moved up after them.
TEST_F(GsCollisionBroadPhaseTest, CandidatesOfEqualLowXComeInTheOrderTheirEndPointsStand)
{
    const float h = 10.0f;
    const BcVector3 a(-h, 0, -h), b(h, 0, -h), c(h, 0, h), d(-h, 0, h);
    std::unique_ptr<GsMeshCollisionShape> mesh =
        tools::buildCollisionMesh({{{a, d, c}, ""}, {{a, c, b}, ""}});
    std::vector<GsCollisionVolume*> floors;
    for (int i = 0; i < 2; ++i)
    {
        volumes.push_back(std::make_unique<GsCollisionVolume>(mesh.get(), &owner, 1, 1));
        volumes.back()->setPlacement(at({0, 0, 0}));
        floors.push_back(volumes.back().get());
    }
    // Each moved down from the unit box to -10: the second now stands before the first.
    EXPECT_EQ(phase().castSegment({1, 5, 1}, {1, -5, 1}, 1, nullptr, false), floors[1]);
    GsCollisionHit hit;
    hit.distance = BcBox::floatMax();
    EXPECT_EQ(phase().castSegment({1, 5, 1}, {1, -5, 1}, 1, &hit, false), floors[0]);
    // Up and down again, the first stands before the second.
    floors[0]->setPlacement(at({5, 0, 0}));
    floors[0]->setPlacement(at({0, 0, 0}));
    EXPECT_EQ(phase().castSegment({1, 5, 1}, {1, -5, 1}, 1, nullptr, false), floors[0]);
    hit.distance = BcBox::floatMax();
    EXPECT_EQ(phase().castSegment({1, 5, 1}, {1, -5, 1}, 1, &hit, false), floors[1]);
    volumes.clear();
}

// Among many volumes, some registered at their place and some moved there, some of sizes no
// world has (endless, not a number): the pairs are exactly the overlapping ones,
// and a cast finds the nearest floor under it, as trying every volume finds it.
TEST_F(GsCollisionBroadPhaseTest, AmongManyVolumesPairsAndCastsMatchTryingEveryVolume)
{
    TestRandom random(99);
    const float h = 3.0f;
    const BcVector3 a(-h, 0, -h), b(h, 0, -h), c(h, 0, h), d(-h, 0, h);
    std::unique_ptr<GsMeshCollisionShape> mesh =
        tools::buildCollisionMesh({{{a, d, c}, ""}, {{a, c, b}, ""}});
    std::vector<GsCollisionVolume*> floors;
    for (int i = 0; i < 1200; ++i)
    {
        const BcVector3 where(random.uniform(-150, 150), random.uniform(-20, 20),
                              random.uniform(-150, 150));
        if (i % 3 == 0)
        {
            volumes.push_back(std::make_unique<GsCollisionVolume>(mesh.get(), &owner, 1, 1));
            volumes.back()->setPlacement(at(where));
            floors.push_back(volumes.back().get());
            continue;
        }
        GsCollisionVolume* box = addBox({random.uniform(0.5f, 8), random.uniform(0.5f, 8),
                                         random.uniform(0.5f, 8)},
                                        where, i % 4 ? 1u : 2u, i % 5 ? 1u : 3u);
        const float inf = std::numeric_limits<float>::infinity();
        if (i % 97 == 1)
            box->setWorldBox(BcBox({std::nanf(""), 0, 0}, {1, 1, 1}));
        else if (i % 97 == 2)
            box->setWorldBox(BcBox({-inf, -1, -1}, {inf, 1, 1}));
        else
            continue;
        phase().updateVolume(box);
    }
    ASSERT_EQ(heldPairs(), expectedPairs());

    int hits = 0;
    for (int k = 0; k < 300; ++k)
    {
        SCOPED_TRACE(k);
        const BcVector3 start(random.uniform(-150, 150), 30, random.uniform(-150, 150));
        const BcVector3 end = start - BcVector3(0, random.uniform(5, 60), 0);
        GsCollisionVolume* nearest = nullptr;
        float nearestDistance = BcBox::floatMax();
        for (GsCollisionVolume* floor : floors)
        {
            const BcMatrix4 toLocal = floor->transform().inverse();
            GsCollisionHit local;
            local.distance = (end - start).length();
            if (castSegmentAgainstShape(floor->shape(), start.transformed(toLocal),
                                        end.transformed(toLocal), &local, false) &&
                local.distance < nearestDistance)
            {
                nearestDistance = local.distance;
                nearest = floor;
            }
        }
        GsCollisionHit hit;
        hit.distance = BcBox::floatMax();
        EXPECT_EQ(phase().castSegment(start, end, 1, &hit, false), nearest);
        if (nearest)
        {
            EXPECT_FLOAT_EQ(hit.distance, nearestDistance);
            ++hits;
        }
    }
    EXPECT_GT(hits, 20) << "the casts met floors";
    // Moved about, they keep exactly the overlapping pairs.
    for (int step = 0; step < 400; ++step)
    {
        GsCollisionVolume* v = volumes[std::size_t(random.uniform(0, float(volumes.size())))].get();
        v->setPlacement(at({random.uniform(-150, 150), random.uniform(-20, 20),
                            random.uniform(-150, 150)}));
    }
    ASSERT_EQ(heldPairs(), expectedPairs());
    volumes.clear();
    EXPECT_EQ(phase().pairCount(), 0u);
    EXPECT_EQ(phase().volumeCount(), 0u);
}

TEST_F(GsCollisionBroadPhaseTest, PairsLeavingKeepTheLinksInTheOrderMade)
{
    GsCollisionVolume* room = addBox({100, 10, 100}, {0, 0, 0});
    std::vector<GsCollisionVolume*> small;
    for (int i = 0; i < 40; ++i)
        small.push_back(addBox({1, 1, 1}, {float(i) * 2.0f - 40.0f, 0, 0}));
    // Every other one leaves, first by moving away, then by being destroyed, so that the
    // room's links get holes and are squeezed.
    for (int i = 0; i < 40; i += 4)
        small[std::size_t(i)]->setPlacement(at({0, 500, 0}));
    for (int i = 2; i < 40; i += 4)
        volumes.erase(std::find_if(volumes.begin(), volumes.end(),
                                   [&](const auto& v) { return v.get() == small[std::size_t(i)]; }));
    EXPECT_EQ(heldPairs(), expectedPairs());
    std::vector<const GsCollisionVolume*> linkedTo;
    for (const GsCollisionPair* pair : room->pairLinks())
        linkedTo.push_back(pair->other(room));
    std::vector<const GsCollisionVolume*> expected;
    for (int i = 1; i < 40; i += 2)
        expected.push_back(small[std::size_t(i)]);
    EXPECT_EQ(linkedTo, expected);
    // A moved-away volume comes back at the end of the room's links.
    small[0]->setPlacement(at({-40, 0, 0}));
    EXPECT_EQ(room->pairLinks().back()->other(room), small[0]);
    EXPECT_EQ(heldPairs(), expectedPairs());
}

// A large volume moved in one update onto hundreds of others, across them, onto them again
// and away: each move queues a pair change per volume it passes (some passed by both its end
// points), and ends with exactly the overlapping, mask-accepted pairs, made in the order the
// end points were passed.
TEST_F(GsCollisionBroadPhaseTest, ALargeVolumeMovedOverManyInOneUpdatePairsWithEachOnce)
{
    // A 20 x 20 grid of small boxes on the floor; every fifth one rejects the large volume's
    // masks, every seventh stands too high for it to reach.
    std::size_t reachable = 0;
    for (int i = 0; i < 400; ++i)
    {
        const bool rejects = i % 5 == 0;
        const float y = i % 7 == 0 ? 30.0f : 0.0f;
        reachable += !rejects && y == 0.0f ? 1 : 0;
        addBox({1, 1, 1}, {float(i % 20) * 3.0f - 30.0f, y, float(i / 20) * 3.0f - 30.0f},
               rejects ? 2 : 1, rejects ? 2 : 1);
    }
    GsCollisionVolume* large = addBox({80, 10, 80}, {0, 200, 0});
    const std::set<VolumePair> among = heldPairs();
    const struct
    {
        const char* what;
        BcVector3 position;
    } moves[] = {
        {"down onto them", {0, 0, 0}},
        {"far across them along x", {500, 0, 0}},
        {"back onto them from the side", {0, 0, 0}},
        {"up and away", {0, 200, 0}},
        {"down across them and below", {0, -200, 0}},
        {"up onto them", {0, 1, 0}},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.what);
        large->setPlacement(at(move.position));
        ASSERT_EQ(heldPairs(), expectedPairs());
        std::size_t pairs = 0;
        for (const GsCollisionPair* pair : large->pairLinks())
        {
            const GsCollisionVolume* other = pair->other(large);
            EXPECT_TRUE(large->accepts(*other));
            EXPECT_TRUE(large->worldBox().overlaps(other->worldBox()));
            ++pairs;
        }
        const bool onto =
            move.position.y < 10.0f && move.position.y > -10.0f && move.position.x == 0.0f;
        EXPECT_EQ(pairs, onto ? reachable : 0u);
        EXPECT_EQ(heldPairs().size(), among.size() + pairs);
    }
}

TEST_F(GsCollisionBroadPhaseTest, VolumesWhoseBoxIsNotFiniteCollideWithNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto mesh = tools::buildCollisionMesh(
        {{{BcVector3(-10, 0, -10), BcVector3(-10, 0, 10), BcVector3(10, 0, 10)}, ""},
         {{BcVector3(-10, 0, -10), BcVector3(10, 0, 10), BcVector3(10, 0, -10)}, ""}});
    GsCollisionVolume* ground = addBox({20, 2, 20}, {0, 0, 0});
    const struct
    {
        BcBox box;
        const char* what;
    } cases[] = {
        {BcBox({nan, nan, nan}, {nan, nan, nan}), "NaN"},
        {BcBox({-1, nan, -1}, {1, 1, 1}), "one NaN"},
        {BcBox({-inf, -1, -1}, {inf, 1, 1}), "infinite"},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        GsCollisionVolume stray(mesh.get(), &owner, 1, 1, BcMatrix4::identity(), c.box);
        const std::string logged = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << c.what; // one line
        EXPECT_NE(logged.find("not finite"), std::string::npos) << c.what;
        EXPECT_TRUE(stray.isParked()) << c.what;
        EXPECT_TRUE(stray.pairLinks().empty()) << c.what;
        EXPECT_EQ(phase().pairCount(), 0u) << c.what;
        EXPECT_EQ(phase().volumeCount(), 2u) << c.what;
        GsCollisionHit hit;
        hit.distance = BcBox::floatMax();
        EXPECT_EQ(phase().castSegment({0, 5, 0}, {0, -5, 0}, 1, &hit, false), nullptr) << c.what;
    }
    // A volume whose box becomes finite takes part again, and leaves when it stops being so.
    GsCollisionVolume stray(mesh.get(), &owner, 1, 1, BcMatrix4::identity(), cases[0].box);
    testing::internal::CaptureStdout();
    stray.setPlacement(BcMatrix4::identity());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(stray.isParked());
    ASSERT_EQ(phase().pairCount(), 1u);
    EXPECT_EQ(phase().firstPair()->other(&stray), ground);
    GsCollisionHit hit;
    hit.distance = BcBox::floatMax();
    EXPECT_EQ(phase().castSegment({0, 5, 0}, {0, -5, 0}, 1, &hit, false), &stray);
    testing::internal::CaptureStdout();
    stray.setWorldBox(cases[2].box);
    phase().updateVolume(&stray);
    phase().updateVolume(&stray); // still not finite: no second line
    const std::string logged = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2);
    EXPECT_TRUE(stray.isParked());
    EXPECT_EQ(phase().pairCount(), 0u);
    EXPECT_TRUE(ground->pairLinks().empty());
}

} // namespace
