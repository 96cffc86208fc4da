/*
 * Checks an ordered list of collision end points against a std::set that receives the same
 * changes. A seeded run of random insertions and removals drives both, and walks in each direction
 * compare them at intervals and once more at the end. A second test checks the mapping from float
 * coordinates to integers on which that order rests.
 */
#include "world/GsCollisionEndPointList.h"

#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace
{

// Makes a distinct, non-null pointer for each number, so 0 gives address 16 and 1 gives 32. No
// volume lives there: the pointers may be compared but never dereferenced.
GsCollisionVolume* volumeNumber(std::size_t i)
{
    return reinterpret_cast<GsCollisionVolume*>(static_cast<uintptr_t>(16 * (i + 1)));
}

// The end points of one axis kept in order, through additions and removals that split and
// empty its blocks, walked both ways.
TEST(GsCollisionEndPointList, KeepsItsEndPointsInOrderAndFindsEachByItsKey)
{
    TestRandom random(5);
    GsCollisionEndPointList list;
    // The set sorts with the end point's own operator<, so walking it gives the order the list has
    // to reproduce.
    std::set<GsCollisionEndPoint> reference;
    int64_t sequence = 0;
    const auto someEndPoint = [&]
    {
        GsCollisionEndPoint e;
        // Rounding down to whole numbers leaves about a hundred coordinates for well over a
        // thousand insertions, so many end points tie here and the rest of the key must order
        // them.
        e.order = GsCollisionEndPoint::orderOf(std::floor(random.uniform(-50, 50)));
        e.kind = random.uniform(0, 1) < 0.5f ? 0 : 1;
        // The magnitude grows with every call, whichever sign is drawn, so no two end points share
        // a sequence and no insertion is a duplicate.
        e.sequence = random.uniform(0, 1) < 0.5f ? ++sequence : -(++sequence);
        e.volume = volumeNumber(std::size_t(sequence));
        return e;
    };
    const auto expectSame = [&](int step)
    {
        ASSERT_EQ(list.size(), reference.size()) << step;
        auto it = reference.begin();
        GsCollisionEndPointList::Position p = list.begin();
        for (; p != list.end(); p = list.next(p), ++it)
        {
            ASSERT_NE(it, reference.end());
            ASSERT_TRUE(list.at(p).sameKey(*it)) << step;
            ASSERT_EQ(list.at(p).volume, it->volume);
        }
        ASSERT_EQ(it, reference.end());
        // And backwards from the end.
        auto back = reference.rbegin();
        // The end position holds no end point, so this walk steps back first and reads afterwards.
        for (p = list.end(); p != list.begin(); ++back)
        {
            p = list.previous(p);
            ASSERT_TRUE(list.at(p).sameKey(*back)) << step;
        }
    };
    for (int step = 0; step < 3000; ++step)
    {
        if (reference.empty() || random.uniform(0, 1) < 0.6f)
        {
            const GsCollisionEndPoint e = someEndPoint();
            list.insert(e);
            reference.insert(e);
        }
        else
        {
            auto it = reference.begin();
            std::advance(it, std::ptrdiff_t(random.uniform(0, float(reference.size()))));
            const GsCollisionEndPoint key = *it;
            ASSERT_TRUE(list.erase(key));
            ASSERT_FALSE(list.erase(key)) << "erased twice";
            EXPECT_EQ(list.find(key), list.end());
            reference.erase(it);
        }
        if (step % 100 == 0)
            expectSame(step);
    }
    expectSame(-1);
    for (const GsCollisionEndPoint& e : reference)
    {
        const GsCollisionEndPointList::Position p = list.find(e);
        ASSERT_NE(p, list.end());
        EXPECT_EQ(list.at(p).volume, e.volume);
    }
    for (const GsCollisionEndPoint& e : reference)
        ASSERT_TRUE(list.erase(e));
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.begin(), list.end());
}

TEST(GsCollisionEndPoint, OrdersCoordinatesAsNumbersWithNoNumberLast)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> ascending = {-inf, -3e38f, -2.5f, -1e-30f, 0.0f,         1e-30f,
                                          1.0f, 1.5f,   3e38f, inf,     std::nanf("")};
    for (std::size_t i = 0; i + 1 < ascending.size(); ++i)
        EXPECT_LT(GsCollisionEndPoint::orderOf(ascending[i]),
                  GsCollisionEndPoint::orderOf(ascending[i + 1]))
            << ascending[i] << " before " << ascending[i + 1];
    // The two zeros differ in their sign bit but are equal as numbers, so they must share one
    // order value.
    EXPECT_EQ(GsCollisionEndPoint::orderOf(-0.0f), GsCollisionEndPoint::orderOf(0.0f));
}

} // namespace
