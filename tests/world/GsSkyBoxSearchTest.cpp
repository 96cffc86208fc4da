/*
 * Holds the sky box search against a plain scan over every sky box, which must give the same
 * farthest corner distance. Random worlds of several sizes are queried with ordinary, empty and
 * non-finite boxes, from several start distances. Each query runs once without a limit, where the
 * result must be equal, and once with a limit that lets the search stop early.
 */
#include "world/GsSkyBoxSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

// What a zone's far distance scan does: the start raised to each sky box's distance.
float scanned(const BcBox& box, float start, const std::vector<BcBox>& skies)
{
    float distance = start;
    // The order of the arguments matters for NaN: std::max keeps its first argument when the
    // comparison is false, so a NaN distance is ignored, while a NaN start survives the whole
    // scan.
    for (const BcBox& sky : skies)
        distance = std::max(distance, GsSkyBoxSearch::farthestCornerDistance(box, sky));
    return distance;
}

// The extents are never negative, so the upper corner does not fall below the lower one.
BcBox randomBox(std::mt19937& random, float spread, float size)
{
    std::uniform_real_distribution<float> at(-spread, spread);
    std::uniform_real_distribution<float> extent(0.0f, size);
    const BcVector3 lo(at(random), at(random), at(random));
    return BcBox(lo, lo + BcVector3(extent(random), extent(random), extent(random)));
}

TEST(GsSkyBoxSearch, FindsWhatAScanOfEverySkyBoxFinds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float big = BcBox::floatMax();
    std::mt19937 random(11);
    // Covers no sky box, a single one, a few, many spread thinly, and many crowded together so
    // that they overlap.
    const struct
    {
        int skies;
        float spread;
        float size;
    } worlds[] = {{0, 100, 10}, {1, 100, 10}, {5, 100, 10}, {120, 1000, 50}, {200, 10, 30}};
    for (const auto& world : worlds)
    {
        std::vector<BcBox> skies;
        for (int i = 0; i < world.skies; ++i)
            skies.push_back(randomBox(random, world.spread, world.size));
        // The count 120 doubles as the marker for this world; changing it in the table without
        // changing it here would drop these boxes from the test.
        if (world.skies == 120)
        {
            // Boxes that no search order may skip: not finite, or the same box twice.
            skies.push_back(BcBox({nan, 0, 0}, {1, 1, 1}));
            skies.push_back(BcBox({-inf, 0, 0}, {1, 1, 1}));
            skies.push_back(skies.front());
        }
        const GsSkyBoxSearch search(skies);
        // Non-finite and repeated boxes are counted too, so this world must report 123.
        EXPECT_EQ(search.skyCount(), skies.size());
        std::vector<BcBox> queries;
        // Queries spread twice as far as the sky boxes, so many of them lie outside the region the
        // boxes fill.
        for (int i = 0; i < 40; ++i)
            queries.push_back(randomBox(random, world.spread * 2.0f, world.size));
        queries.push_back(BcBox({big, big, big}, {-big, -big, -big})); // an empty zone
        queries.push_back(BcBox({nan, 0, 0}, {1, 1, 1}));
        queries.push_back(BcBox({0, 0, 0}, {inf, 1, 1}));
        for (const BcBox& query : queries)
            for (float start : {5.0f, 30.0f, 1.0e6f, nan})
            {
                const float expected = scanned(query, start, skies);
                // An infinite limit is not met by any finite distance, so the search cannot stop
                // early on one.
                const float found = search.farthest(query, start, inf);
                // NaN is not equal to itself, so this case needs its own check.
                if (std::isnan(expected))
                {
                    EXPECT_TRUE(std::isnan(found));
                }
                else
                {
                    EXPECT_EQ(found, expected) << world.skies << " skies, start " << start;
                }
                // With a limit, anything at or above it may come back once the limit is met.
                const float limited = search.farthest(query, start, 100.0f);
                if (expected >= 100.0f)
                {
                    EXPECT_GE(limited, 100.0f);
                }
                else if (!std::isnan(expected))
                {
                    // Below the limit there is nothing to stop for, so the result must be exact
                    // again.
                    EXPECT_EQ(limited, expected);
                }
            }
    }
}

} // namespace
