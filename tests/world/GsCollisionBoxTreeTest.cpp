/*
 * Tests the collision box tree against a plain list searched box by box. The first test keeps a
 * map from each handle to its volume and box, changes map and tree alike, and at intervals
 * compares their answers to random queries. The second feeds the tree boxes in sorted order. Both
 * also bound the height, so a tree that answers correctly but has lost its balance fails too.
 */
#include "world/GsCollisionBoxTree.h"
#include "world/GsCollisionVolume.h"

#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace
{

// Stand-ins for volumes: the tree only hands the pointers back.
GsCollisionVolume* volumeNumber(std::size_t i)
{
    // Gives distinct, non-null addresses 16 apart: number 0 is 16, number 1 is 32. They point at
    // no object and must not be dereferenced.
    return reinterpret_cast<GsCollisionVolume*>(static_cast<uintptr_t>(16 * (i + 1)));
}

// Bounds are inclusive, so boxes that share just a face, an edge or a corner overlap. A comparison
// with not-a-number is false, so a box with such a bound overlaps nothing.
bool overlaps(const BcBox& a, const BcBox& b)
{
    return a.minimum().x <= b.maximum().x && a.maximum().x >= b.minimum().x &&
           a.minimum().y <= b.maximum().y && a.maximum().y >= b.minimum().y &&
           a.minimum().z <= b.maximum().z && a.maximum().z >= b.minimum().z;
}

// A box of whole units, often touching or sharing faces with others; now and then a flat,
// a huge, an inside-out or a not-a-number one.
BcBox someBox(TestRandom& random, int i)
{
    const BcVector3 at(std::floor(random.uniform(-40, 40)), std::floor(random.uniform(-40, 40)),
                       std::floor(random.uniform(-10, 10)));
    // Rounding down can make a half size 0, which leaves the box flat in that direction.
    BcVector3 half(std::floor(random.uniform(0, 5)), std::floor(random.uniform(0, 5)),
                   std::floor(random.uniform(0, 3)));
    // The odd boxes depend on `i` and not on the random numbers, so they are sure to turn up: 7,
    // 48 and 89 are huge, for example.
    switch (i % 41)
    {
    case 7:
        half = {1000.0f, 1000.0f, 1000.0f};
        break;
    case 13:
        return BcBox(at + BcVector3(2, 2, 2), at - BcVector3(2, 2, 2));
    case 29:
        return BcBox({std::nanf(""), at.y, at.z}, at + half);
    case 37:
        return BcBox(at, {at.x + half.x, std::numeric_limits<float>::infinity(), at.z});
    default:
        break;
    }
    return BcBox(at - half, at + half);
}

// The volumes whose boxes overlap `box`, sorted, found the slow way.
std::vector<GsCollisionVolume*>
expected(const std::map<int32_t, std::pair<GsCollisionVolume*, BcBox>>& leaves, const BcBox& box)
{
    std::vector<GsCollisionVolume*> out;
    for (const auto& [leaf, entry] : leaves)
        if (overlaps(entry.second, box))
            out.push_back(entry.first);
    std::sort(out.begin(), out.end());
    return out;
}

// The number of leaves stays at 600 after the adding. A perfect tree of depth 10 has room for
// 1024, hence the height limit of 20.
TEST(GsCollisionBoxTree, QueriesFindExactlyTheOverlappingBoxesThroughAddsMovesAndRemovals)
{
    TestRandom random(77);
    GsCollisionBoxTree tree;
    std::map<int32_t, std::pair<GsCollisionVolume*, BcBox>> leaves;
    std::vector<GsCollisionVolume*> found;
    const auto check = [&](const char* when, int step)
    {
        ASSERT_EQ(tree.leafCount(), leaves.size());
        // Queries use indices 1 to 20, so each check includes a huge box (q = 6) and an inside-out
        // one (q = 12).
        for (int q = 0; q < 20; ++q)
        {
            const BcBox box = someBox(random, q + 1);
            found.clear();
            tree.query(box, found);
            // The tree promises no order, so both sides are sorted before they are compared.
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected(leaves, box)) << when << " " << step << ", query " << q;
        }
    };
    for (int i = 0; i < 600; ++i)
    {
        const BcBox box = someBox(random, i);
        const int32_t leaf = tree.insert(volumeNumber(std::size_t(i)), box);
        ASSERT_EQ(leaves.count(leaf), 0u) << "handle " << leaf << " given twice";
        leaves[leaf] = {volumeNumber(std::size_t(i)), box};
        if (i % 25 == 0)
            check("adding", i);
    }
    // Balanced: a few times the depth of a perfect tree at most.
    EXPECT_LE(tree.height(), 2 * 10);
    for (int step = 0; step < 1500; ++step)
    {
        auto it = leaves.begin();
        std::advance(it, std::ptrdiff_t(random.uniform(0, float(leaves.size()))));
        // Every third step replaces a leaf and the others move one. Volume numbers from 10000 up
        // cannot clash with the first 600.
        if (step % 3 == 2)
        {
            // Both removals come before the insertion, which may hand out the freed handle again;
            // a second removal after it could take the new leaf. The map entry is erased last
            // because `it` supplies the handle.
            tree.remove(it->first);
            // A handle removed names nothing any more.
            tree.remove(it->first);
            leaves.erase(it);
            const BcBox box = someBox(random, step);
            const int32_t leaf = tree.insert(volumeNumber(10000 + std::size_t(step)), box);
            ASSERT_EQ(leaves.count(leaf), 0u);
            leaves[leaf] = {volumeNumber(10000 + std::size_t(step)), box};
        }
        else
        {
            it->second.second = someBox(random, step);
            tree.move(it->first, it->second.second);
        }
        if (step % 50 == 0)
            check("moving", step);
    }
    check("at the end", 0);
    EXPECT_LE(tree.height(), 2 * 10);

    // Handles that name no leaf are ignored; emptied, the tree finds nothing.
    tree.move(-5, BcBox({0, 0, 0}, {1, 1, 1}));
    tree.remove(1 << 20);
    for (const auto& entry : leaves)
        tree.remove(entry.first);
    // The emptied tree reports height -1, and even a query box far larger than the field must find
    // nothing.
    EXPECT_EQ(tree.leafCount(), 0u);
    EXPECT_EQ(tree.height(), -1);
    found.clear();
    tree.query(BcBox({-1e9f, -1e9f, -1e9f}, {1e9f, 1e9f, 1e9f}), found);
    EXPECT_TRUE(found.empty());
}

// Sorted input is the hard case for balance: a tree that never rebalanced could grow into a chain.
// As 4096 is 2 to the power 12, the limit is twice the perfect depth.
TEST(GsCollisionBoxTree, BoxesInsertedInOrderAlongALineKeepTheTreeShallow)
{
    GsCollisionBoxTree tree;
    for (int i = 0; i < 4096; ++i)
        tree.insert(volumeNumber(std::size_t(i)), BcBox({float(i), 0, 0}, {float(i) + 0.5f, 1, 1}));
    EXPECT_LE(tree.height(), 2 * 12);
    std::vector<GsCollisionVolume*> found;
    // Box 100 spans 100 to 100.5 and contains the query's start at 100.2; box 101 begins exactly
    // at its end, 101.0, and counts because touching is overlap. The query is also flat in y and
    // z, lying on the boxes' faces.
    tree.query(BcBox({100.2f, 0, 0}, {101.0f, 0, 0}), found);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<GsCollisionVolume*>{volumeNumber(100), volumeNumber(101)}));
}

} // namespace
