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
#include <deque>
#include <limits>
#include <map>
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

// The broad phase as the plain algorithm: each axis a list of end points, an end point moved
// by passing its neighbours one at a time (at equal coordinates a minimum stands before a
// maximum), the pair changes it meets queued once each and applied after the update,
// additions first, each addition putting its pair at the head of the pair list and at the end
// of both volumes' links. Registering puts a volume's end points at the low end of each list,
// moves them to the unit box and then to the volume's box. Slow and plain: the order in which
// it makes pairs is the order to match.
class SweptLists
{
public:
    void add(int id, const BcBox& box, uint32_t category, uint32_t mask)
    {
        if (static_cast<std::size_t>(id) >= m_volumes.size())
            m_volumes.resize(static_cast<std::size_t>(id) + 1);
        Volume& v = m_volumes[static_cast<std::size_t>(id)];
        v = Volume();
        v.box = BcBox({-1, -1, -1}, {1, 1, 1});
        v.category = category;
        v.mask = mask;
        for (std::vector<End>& list : m_axes)
        {
            list.insert(list.begin(), End{1, id, kLowest});
            list.insert(list.begin(), End{0, id, kLowest});
        }
        update(id);
        move(id, box);
    }

    void move(int id, const BcBox& box)
    {
        m_volumes[static_cast<std::size_t>(id)].box = box;
        update(id);
    }

    void remove(int id)
    {
        Volume& v = m_volumes[static_cast<std::size_t>(id)];
        for (int other : v.links)
            dropPair(id, other, false);
        v.links.clear();
        for (std::vector<End>& list : m_axes)
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const End& e) { return e.volume == id; }),
                       list.end());
    }

    // The volumes `id` pairs with, in the order of its links.
    const std::vector<int>& links(int id) const
    {
        return m_volumes[static_cast<std::size_t>(id)].links;
    }
    // The pairs, newest first, each as (lower id, higher id).
    const std::deque<std::pair<int, int>>& pairs() const { return m_pairs; }

private:
    static constexpr float kLowest = -3.4028235e38f;
    struct End
    {
        int kind; // 0 minimum, 1 maximum
        int volume;
        float coordinate;
    };
    struct Volume
    {
        BcBox box;
        uint32_t category = 0;
        uint32_t mask = 0;
        std::vector<int> links;
    };

    static float side(const BcBox& box, int kind, int axis)
    {
        const BcVector3& v = kind == 0 ? box.minimum() : box.maximum();
        return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
    }
    static std::pair<int, int> key(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

    void update(int id)
    {
        for (int axis = 0; axis < 3; ++axis)
            for (int kind = 0; kind < 2; ++kind)
                moveEnd(id, axis, kind);
        for (const auto& [a, b] : m_additions)
        {
            m_pairs.push_front({a, b});
            m_volumes[static_cast<std::size_t>(a)].links.push_back(b);
            m_volumes[static_cast<std::size_t>(b)].links.push_back(a);
        }
        for (const auto& [a, b] : m_removals)
            dropPair(a, b, true);
        m_additions.clear();
        m_removals.clear();
    }

    void dropPair(int a, int b, bool fromBoth)
    {
        const auto held = std::find(m_pairs.begin(), m_pairs.end(), key(a, b));
        if (held == m_pairs.end())
            return;
        m_pairs.erase(held);
        for (int side : {a, b})
        {
            if (side == a && !fromBoth)
                continue;
            std::vector<int>& links = m_volumes[static_cast<std::size_t>(side)].links;
            links.erase(std::find(links.begin(), links.end(), side == a ? b : a));
        }
    }

    void queue(std::vector<std::pair<int, int>>& pending, int a, int b)
    {
        if (std::find(pending.begin(), pending.end(), key(a, b)) == pending.end())
            pending.push_back(key(a, b));
    }

    void queueAddition(int a, int b)
    {
        const Volume& va = m_volumes[static_cast<std::size_t>(a)];
        const Volume& vb = m_volumes[static_cast<std::size_t>(b)];
        if ((va.category & vb.mask) != 0 && (va.mask & vb.category) != 0 && va.box.overlaps(vb.box))
            queue(m_additions, a, b);
    }

    void moveEnd(int id, int axis, int kind)
    {
        std::vector<End>& list = m_axes[axis];
        std::size_t i = 0;
        while (list[i].volume != id || list[i].kind != kind)
            ++i;
        End e = list[i];
        const float target = side(m_volumes[static_cast<std::size_t>(id)].box, kind, axis);
        if (target < e.coordinate)
        {
            for (; i > 0; --i)
            {
                const End& p = list[i - 1];
                if (p.coordinate < target || (p.coordinate == target && p.kind < e.kind))
                    break;
                if (p.kind != e.kind && p.volume != id)
                {
                    if (p.kind == 0)
                        queue(m_removals, id, p.volume);
                    else
                        queueAddition(id, p.volume);
                }
                list[i] = p;
            }
        }
        else if (target > e.coordinate)
        {
            for (; i + 1 < list.size(); ++i)
            {
                const End& n = list[i + 1];
                if (target < n.coordinate || (target == n.coordinate && e.kind < n.kind))
                    break;
                if (n.kind != e.kind && n.volume != id)
                {
                    if (e.kind == 0)
                        queue(m_removals, id, n.volume);
                    else
                        queueAddition(id, n.volume);
                }
                list[i] = n;
            }
        }
        e.coordinate = target;
        list[i] = e;
    }

    std::vector<Volume> m_volumes;
    std::vector<End> m_axes[3];
    std::deque<std::pair<int, int>> m_pairs;
    std::vector<std::pair<int, int>> m_additions;
    std::vector<std::pair<int, int>> m_removals;
};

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
        GsCollisionVolume* box =
            addBox({random.uniform(0.5f, 8), random.uniform(0.5f, 8), random.uniform(0.5f, 8)},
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
        v->setPlacement(
            at({random.uniform(-150, 150), random.uniform(-20, 20), random.uniform(-150, 150)}));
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
                                   [&](const auto& v)
                                   { return v.get() == small[std::size_t(i)]; }));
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

// Volumes registered about the unit box (at their place at once, or at the unit box and then
// moved there), moved and removed at random, with many equal coordinates: every volume's
// links and the pair list stand in the order the plain algorithm makes the pairs, and every
// cast answers as its query volume's pairs in that order would: the first floor hit without a
// hit record, with one the nearest, of equal distances the later.
TEST_F(GsCollisionBroadPhaseTest, PairsAndCastsFollowTheOrderOfRegisteringAtTheUnitBoxThenMoving)
{
    TestRandom random(4120);
    SweptLists model;
    constexpr int kQuery = 0;
    std::map<const GsCollisionVolume*, int> ids;
    std::vector<GsCollisionVolume*> byId(1, nullptr);
    std::vector<std::unique_ptr<GsMeshCollisionShape>> floorMeshes;
    for (float h : {1.5f, 2.5f, 4.0f})
    {
        const BcVector3 a(-h, 0, -h), b(h, 0, -h), c(h, 0, h), d(-h, 0, h);
        floorMeshes.push_back(tools::buildCollisionMesh({{{a, d, c}, ""}, {{a, c, b}, ""}}));
    }
    const uint32_t categories[] = {1, 1, 2, 3};
    const uint32_t masks[] = {1, 3, 1, 2};
    const auto whole = [&](float low, float high) { return std::floor(random.uniform(low, high)); };
    const auto place = [&]() { return BcVector3(whole(-7, 8), whole(-2, 3) * 2.0f, whole(-7, 8)); };
    const auto make = [&]()
    {
        const int id = static_cast<int>(byId.size());
        const uint32_t category = categories[id % 4], mask = masks[(id / 4) % 4];
        GsCollisionVolume* v = nullptr;
        if (id % 3 == 0)
            v = addBox({whole(1, 5), whole(1, 5), whole(1, 5)}, place(), category, mask);
        else
        {
            GsCollisionShape* mesh = floorMeshes[std::size_t(id) % floorMeshes.size()].get();
            const BcMatrix4 placement = at(place());
            if (id % 2)
            {
                BcBox box;
                mesh->worldBox(placement, box);
                volumes.push_back(std::make_unique<GsCollisionVolume>(mesh, &owner, category, mask,
                                                                      placement, box));
            }
            else
            {
                volumes.push_back(
                    std::make_unique<GsCollisionVolume>(mesh, &owner, category, mask));
                volumes.back()->setPlacement(placement);
            }
            v = volumes.back().get();
        }
        ids[v] = id;
        byId.push_back(v);
        model.add(id, v->worldBox(), category, mask);
    };
    const auto check = [&](const std::string& when)
    {
        for (const auto& v : volumes)
        {
            std::vector<int> linked;
            for (const GsCollisionPair* pair : v->pairLinks())
                linked.push_back(ids.at(pair->other(v.get())));
            ASSERT_EQ(linked, model.links(ids.at(v.get())))
                << "links of " << ids.at(v.get()) << " " << when;
        }
        std::deque<std::pair<int, int>> held;
        for (const GsCollisionPair* pair = phase().firstPair(); pair; pair = pair->next)
        {
            const int a = ids.at(pair->first), b = ids.at(pair->second);
            held.push_back({std::min(a, b), std::max(a, b)});
        }
        ASSERT_EQ(held, model.pairs()) << when;
    };
    const auto cast = [&](const BcVector3& start, const BcVector3& end, uint32_t mask)
    {
        const BcVector3 delta = end - start;
        const BcVector3 middle = start + delta * 0.5f;
        const BcVector3 half((std::fabs(delta.x) + 1.0f) * 0.5f, (std::fabs(delta.y) + 1.0f) * 0.5f,
                             (std::fabs(delta.z) + 1.0f) * 0.5f);
        model.add(kQuery, BcBox(middle - half, middle + half), mask, 0xFFFFFFFFu);
        const std::vector<int> candidates = model.links(kQuery);
        model.remove(kQuery);
        GsCollisionVolume* first = nullptr;
        GsCollisionVolume* nearest = nullptr;
        float nearestDistance = BcBox::floatMax();
        int equallyNear = 0;
        for (int id : candidates)
        {
            GsCollisionVolume* v = byId[std::size_t(id)];
            const BcMatrix4 toLocal = v->transform().inverse();
            GsCollisionHit local;
            local.distance = delta.length();
            if (!castSegmentAgainstShape(v->shape(), start.transformed(toLocal),
                                         end.transformed(toLocal), &local, false))
                continue;
            first = first ? first : v;
            if (local.distance <= nearestDistance)
            {
                equallyNear = local.distance == nearestDistance ? equallyNear + 1 : 1;
                nearestDistance = local.distance;
                nearest = v;
            }
        }
        EXPECT_EQ(phase().castSegment(start, end, mask, nullptr, false), first);
        GsCollisionHit hit;
        hit.distance = BcBox::floatMax();
        EXPECT_EQ(phase().castSegment(start, end, mask, &hit, false), nearest);
        return equallyNear > 1;
    };

    for (int i = 0; i < 36; ++i)
        make();
    check("after registering");
    int castsOnEqualFloors = 0;
    for (int step = 0; step < 500; ++step)
    {
        SCOPED_TRACE(step);
        const int what = static_cast<int>(random.uniform(0, 10));
        if (what < 5)
        {
            GsCollisionVolume* v =
                volumes[std::size_t(random.uniform(0, float(volumes.size())))].get();
            v->setPlacement(at(place()));
            model.move(ids.at(v), v->worldBox());
        }
        else if (what < 7)
        {
            const std::size_t leaving = std::size_t(random.uniform(0, float(volumes.size())));
            model.remove(ids.at(volumes[leaving].get()));
            volumes.erase(volumes.begin() + std::ptrdiff_t(leaving));
            make();
        }
        else
        {
            // Down through the floors' heights, or slanting, from anywhere about them.
            const BcVector3 start(whole(-14, 15) + 0.25f, 9.0f, whole(-14, 15) + 0.25f);
            const BcVector3 end = what == 9 ? start + BcVector3(whole(-6, 7), -18.0f, whole(-6, 7))
                                            : start - BcVector3(0.0f, 18.0f, 0.0f);
            castsOnEqualFloors += cast(start, end, what == 8 ? 2u : 1u) ? 1 : 0;
        }
        check("after step " + std::to_string(step));
        if (HasFatalFailure())
            return;
    }
    // Enough casts met floors at equal distances, where the order decides.
    EXPECT_GT(castsOnEqualFloors, 10);
}

// Two floors at one height below the unit box on x, overlapping: a query volume moved down x
// from the unit box meets the one of the higher x maximum first, so without a hit record that
// one answers, and with one, of the equal distances, the other (the later).
TEST_F(GsCollisionBroadPhaseTest, FloorsBelowTheUnitBoxAreMetFromTheTopDown)
{
    const float h = 75.0f;
    const BcVector3 a(-h, 0, -h), b(h, 0, -h), c(h, 0, h), d(-h, 0, h);
    std::unique_ptr<GsMeshCollisionShape> mesh =
        tools::buildCollisionMesh({{{a, d, c}, ""}, {{a, c, b}, ""}});
    std::vector<GsCollisionVolume*> floors;
    for (float x : {-225.0f, -175.0f})
    {
        volumes.push_back(std::make_unique<GsCollisionVolume>(mesh.get(), &owner, 1, 1));
        volumes.back()->setPlacement(at({x, 0, 0}));
        floors.push_back(volumes.back().get());
    }
    EXPECT_EQ(phase().castSegment({-200, 2, 0}, {-200, -198, 0}, 1, nullptr, false), floors[1]);
    GsCollisionHit hit;
    hit.distance = BcBox::floatMax();
    EXPECT_EQ(phase().castSegment({-200, 2, 0}, {-200, -198, 0}, 1, &hit, false), floors[0]);
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);
    // Registered there at once, the same.
    volumes.clear();
    floors.clear();
    for (float x : {-225.0f, -175.0f})
    {
        BcBox box;
        mesh->worldBox(at({x, 0, 0}), box);
        volumes.push_back(
            std::make_unique<GsCollisionVolume>(mesh.get(), &owner, 1, 1, at({x, 0, 0}), box));
        floors.push_back(volumes.back().get());
    }
    hit.distance = BcBox::floatMax();
    EXPECT_EQ(phase().castSegment({-200, 2, 0}, {-200, -198, 0}, 1, &hit, false), floors[0]);
    volumes.clear();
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
