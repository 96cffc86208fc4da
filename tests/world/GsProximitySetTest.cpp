/*
 * Checks how a transform becomes a matrix, then how the shared proximity set pairs overlapping
 * members and finds the nearest ones. Members are built with flags, type bits and a box, and take
 * part once a test adds them to the set. Lights pair with lit things only, and the nearest search
 * filters by type bits and orders by the gap between bounding spheres. A randomised test holds the
 * incrementally updated pairs against a full comparison of all boxes.
 */
#include "world/GsProximityMember.h"
#include "world/GsProximitySet.h"
#include "world/GsTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace
{

// The last argument is half the edge length, so a cube at x = 2 with half 1 spans 1 to 3.
BcBox cube(float x, float y, float z, float half)
{
    return BcBox(BcVector3(x - half, y - half, z - half), BcVector3(x + half, y + half, z + half));
}

class ProximitySetTest : public testing::Test
{
protected:
    // The set is a singleton that outlives the test. This body runs before m_members is destroyed,
    // so the set lets go of the members while they still exist.
    ~ProximitySetTest() override { GsProximitySet::instance()->removeAll(); }

    // Builds a member but does not add it to the set. The reference stays valid as m_members
    // grows, because the vector moves the pointers and not the members themselves.
    GsProximityMember& make(int32_t flags, const BcBox& box, uint32_t typeBits = 1)
    {
        m_members.push_back(std::make_unique<GsProximityMember>(nullptr, flags, typeBits));
        GsProximityMember& member = *m_members.back();
        // With each member as its own owner, the untyped pointers that the set hands back can be
        // compared directly with member addresses.
        member.setOwner(&member);
        member.setBox(box);
        return member;
    }
    std::vector<std::unique_ptr<GsProximityMember>> m_members;
};

TEST(TransformTest, MatrixCases)
{
    struct Case
    {
        BcVector3 rotation;
        int axis; // -1: the euler rotation
    };
    // A rotation about a single axis is expected to match that axis's own routine; rotations about
    // several axes, or none, are compared with the euler form.
    const Case cases[] = {
        {{0.5f, 0.0f, 0.0f}, 0},  {{0.0f, -0.7f, 0.0f}, 1}, {{0.0f, 0.0f, 2.0f}, 2},
        {{0.5f, 0.5f, 0.0f}, -1}, {{0.1f, 0.2f, 0.3f}, -1}, {{0.0f, 0.0f, 0.0f}, -1},
    };
    for (const Case& c : cases)
    {
        GsTransform transform;
        transform.rotation = c.rotation;
        transform.position.set(1.0f, 2.0f, 3.0f);
        BcMatrix4 m;
        transform.toMatrix(m);
        BcMatrix4 expected;
        expected.setIdentity();
        if (c.axis == 0)
            expected.setRotationX(c.rotation.x);
        else if (c.axis == 1)
            expected.setRotationY(c.rotation.y);
        else if (c.axis == 2)
            expected.setRotationZ(c.rotation.z);
        else
            expected.setEulerRotation(c.rotation);
        for (int r = 0; r < 3; ++r)
        {
            // The comparison is exact on purpose: a single-axis rotation built by another route
            // could differ in rounding and would fail here.
            EXPECT_EQ(m.row(r).x, expected.row(r).x) << r;
            EXPECT_EQ(m.row(r).y, expected.row(r).y) << r;
            EXPECT_EQ(m.row(r).z, expected.row(r).z) << r;
        }
        // The position sits in the fourth row, not in a column.
        EXPECT_EQ(m.row(3).x, 1.0f);
        EXPECT_EQ(m.row(3).z, 3.0f);
    }
}

TEST_F(ProximitySetTest, OnlyLightsPairWithLitThings)
{
    GsProximitySet* set = GsProximitySet::instance();
    GsProximityMember& a = make(GsProximityMember::kLit, cube(0, 0, 0, 1));
    GsProximityMember& b = make(GsProximityMember::kLit, cube(0.5f, 0, 0, 1));
    GsProximityMember& light = make(GsProximityMember::kLight, cube(2, 0, 0, 1));
    // Spans 49 to 51 and reaches nothing, so it adds a member but no pair.
    GsProximityMember& far = make(GsProximityMember::kLight, cube(50, 0, 0, 1));
    set->add(&a);
    set->add(&b);
    set->addItem(&light);
    set->addItem(&far);
    // a touches the light at x = 1 (bounds included); b overlaps it; the lit pair never forms.
    EXPECT_EQ(set->pairCount(), 2);
    // Removing a member also drops the pairs it was part of; here only the pair of a and the light
    // is left.
    set->remove(&b);
    EXPECT_EQ(set->pairCount(), 1);
    set->removeItem(&light);
    EXPECT_EQ(set->pairCount(), 0);
    // a and far remain, so members added with add and with addItem are counted together.
    EXPECT_EQ(set->memberCount(), 2);
}

TEST_F(ProximitySetTest, FindNearest)
{
    GsProximitySet* set = GsProximitySet::instance();
    // Reaches from -100 to 100 on each axis and so overlaps every light created below.
    GsProximityMember& lit = make(GsProximityMember::kLit, cube(0, 0, 0, 100));
    set->add(&lit);
    // Lights at growing distances, added out of order; one of another type.
    const float xs[] = {30.0f, 10.0f, 40.0f, 20.0f};
    std::vector<GsProximityMember*> lights;
    for (float x : xs)
    {
        lights.push_back(&make(GsProximityMember::kLight, cube(x, 0, 0, 1), 1));
        set->addItem(lights.back());
    }
    // This is the closest light of all, so it would come first if the type bits were ignored.
    GsProximityMember& other = make(GsProximityMember::kLight, cube(1, 0, 0, 1), 2);
    set->addItem(&other);

    // Starts with one entry, so that a call that leaves the list alone differs from one that
    // empties it.
    std::vector<void*> results{&lit};
    set->findNearest(&lit, 1, 0, results);
    ASSERT_EQ(results.size(), 1u); // count 0 leaves the list alone
    // The earlier entry is replaced, and the lights at 10, 20 and 30 come back, which are entries
    // 1, 3 and 0 of xs.
    set->findNearest(&lit, 1, 3, results);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], lights[1]);
    EXPECT_EQ(results[1], lights[3]);
    EXPECT_EQ(results[2], lights[0]);
    // The type argument is a bit mask: 3 accepts types 1 and 2, so the light at x = 1 now wins.
    set->findNearest(&lit, 3, 1, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], &other);
    // No light has bit 4. Unlike a count of 0, a search without matches empties the list.
    set->findNearest(&lit, 4, 3, results);
    EXPECT_TRUE(results.empty());

    for (int i = 0; i < 40; ++i)
        set->addItem(&make(GsProximityMember::kLight, cube(5.0f + i, 0, 0, 1), 1));
    // There are now 44 lights of type 1 and 40 are asked for, yet the result stops at 32.
    set->findNearest(&lit, 1, 40, results);
    ASSERT_EQ(results.size(), 32u);
    // Nearest first.
    for (size_t i = 1; i < results.size(); ++i)
    {
        const auto* before = static_cast<GsProximityMember*>(results[i - 1]);
        const auto* after = static_cast<GsProximityMember*>(results[i]);
        // The second batch repeats the positions 10, 20, 30 and 40, so equal gaps occur and a
        // strict comparison would fail.
        EXPECT_LE(lit.boundingSphere().gapTo(before->boundingSphere()),
                  lit.boundingSphere().gapTo(after->boundingSphere()));
    }
}

TEST_F(ProximitySetTest, PairsEqualBruteForceOverRandomMoves)
{
    GsProximitySet* set = GsProximitySet::instance();
    // The fixed seed repeats the same sequence on each run, so a failing frame can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-100.0f, 100.0f);
    std::uniform_real_distribution<float> size(1.0f, 20.0f);
    std::vector<GsProximityMember*> all;
    for (int i = 0; i < 60; ++i)
    {
        // Every fourth member is a light: 15 lights against 45 lit members.
        const int32_t flags = i % 4 == 0 ? GsProximityMember::kLight : GsProximityMember::kLit;
        // Some boxes share coordinates so that touching bounds are tested too.
        const float x = i % 5 == 0 ? 10.0f : place(random);
        all.push_back(&make(flags, cube(x, place(random), place(random), size(random))));
        set->add(all.back());
    }
    for (int frame = 0; frame < 200; ++frame)
    {
        for (int move = 0; move < 5; ++move)
        {
            GsProximityMember* member = all[random() % all.size()];
            // The member is taken out before its box changes and put back afterwards, so the set
            // never holds it while its bounds move.
            set->remove(member);
            member->setBox(cube(place(random), place(random), place(random), size(random)));
            set->add(member);
        }
        // Each pair is stored with the lower address first, because the set may report its two
        // members in either order. std::minmax returns references to temporaries here, so its
        // result has to be used within the same expression.
        std::set<std::pair<const void*, const void*>> expected;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j)
                if (all[i]->flags != all[j]->flags && all[i]->box().overlaps(all[j]->box()))
                    expected.insert(std::minmax<const void*>(all[i], all[j]));
        std::set<std::pair<const void*, const void*>> found;
        // A failed insert means that the set listed the same pair twice.
        for (const GsSweepAndPrune::Pair* pair = set->firstPair(); pair; pair = pair->next)
            EXPECT_TRUE(found.insert(std::minmax<const void*>(pair->first, pair->second)).second);
        EXPECT_EQ(static_cast<std::size_t>(set->pairCount()), found.size());
        // Stops at the first bad frame, since later frames build on the same set and would fail as
        // well.
        ASSERT_EQ(found, expected) << frame;
    }
}

} // namespace
