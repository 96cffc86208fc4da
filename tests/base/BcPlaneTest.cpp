/*
 * Checks planes stored as a unit normal and an offset d, where the signed distance of a point is
 * n.p + d. Ray and segment crossings are tried on both sides of their limits, and transforms are
 * judged by the distances of moved points. The box tests are compared with a brute-force pass over
 * the eight corners, followed by hand-picked ties which that pass leaves out.
 */
#include "base/BcPlane.h"
#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

TEST(BcPlane, ConstructionFromANormalAndFromPoints)
{
    // The normal is scaled to length one first, so d is -3 and not -6, and distance() gives 4 - 3
    // = 1 for the point at z = 4.
    const BcPlane p(BcVector3(0, 0, 2), BcVector3(5, 5, 3));
    EXPECT_EQ(p.normal(), BcVector3(0, 0, 1));
    EXPECT_EQ(p.d, -3.0f);
    EXPECT_EQ(p.distance({1, 1, 4}), 1.0f);

    // Winding: (p1 - p0) x (p2 - p1).
    const BcPlane q(BcVector3(0, 0, 1), BcVector3(1, 0, 1), BcVector3(1, 1, 1));
    EXPECT_TRUE(vectorsNear(q.normal(), {0, 0, 1}, 0.0f));
    EXPECT_EQ(q.d, -1.0f);
}

TEST(BcPlane, RayParallelLimit)
{
    const BcPlane p(BcVector3(0, 0, 1), BcVector3(0, 0, 0));
    const struct
    {
        float dz;
        bool hit;
    } cases[] = {{0.00009f, false}, {-0.00009f, false}, {0.0002f, true}, {-0.0002f, true}};
    for (const auto& c : cases)
    {
        // The x part keeps the direction at unit length, so dz alone decides whether the ray
        // counts as parallel. The limit lies between 0.00009 and 0.0002.
        const BcVector3 direction(std::sqrt(1.0f - c.dz * c.dz), 0.0f, c.dz);
        float t = 123.0f;
        BcVector3 point(9, 9, 9);
        EXPECT_EQ(p.intersectRay({0, 0, 1}, direction, t, point), c.hit) << c.dz;
        if (!c.hit)
        {
            // A miss must leave both outputs as they were, which the odd starting values reveal.
            EXPECT_EQ(t, 123.0f);
            EXPECT_EQ(point, BcVector3(9, 9, 9));
        }
        else
            EXPECT_NEAR(point.z, 0.0f, 1e-4f);
    }
    // A plane behind the origin still counts, with a negative t.
    float t;
    BcVector3 point;
    EXPECT_TRUE(p.intersectRay({0, 0, 2}, {0, 0, 1}, t, point));
    EXPECT_EQ(t, -2.0f);
    EXPECT_EQ(point, BcVector3(0, 0, 0));
}

TEST(BcPlane, SegmentCrossingsIncludeBothEnds)
{
    const BcPlane p(BcVector3(0, 1, 0), BcVector3(0, 2, 0));
    const struct
    {
        BcVector3 p0, p1;
        bool hit;
        float t;
    } cases[] = {
        {{0, 0, 0}, {0, 2, 0}, true, 1.0f}, // crossing exactly at p1
        {{0, 2, 0}, {0, 5, 0}, true, 0.0f}, // at p0
        {{1, 0, 0}, {1, 4, 0}, true, 0.5f}, {{0, 0, 0}, {0, 1.9f, 0}, false, 0}, // t > 1
        {{0, 3, 0}, {0, 5, 0}, false, 0},                                        // t < 0
        {{0, 0, 0}, {5, 0, 0}, false, 0},                                        // parallel
    };
    for (const auto& c : cases)
    {
        float t = -9;
        BcVector3 point;
        EXPECT_EQ(p.intersectSegment(c.p0, c.p1, t, point), c.hit);
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(t, c.t);
            EXPECT_NEAR(point.y, 2.0f, 1e-6f);
        }
    }
    BcVector3 crossing;
    p.intersectLine(crossing, {1, -2, 3}, {1, 6, 3});
    EXPECT_TRUE(vectorsNear(crossing, {1, 2, 3}, 1e-6f));
}

TEST(BcPlane, EqualsWithinIsStrict)
{
    const BcPlane p(0, 0, 1, 2);
    EXPECT_TRUE(p.equalsWithin({0.0f, 0.0f, 1.0f, 2.05f}, 0.1f));
    // 2.5 and 2 differ by exactly 0.5 in binary, so the result depends purely on the comparison
    // being strict.
    EXPECT_FALSE(p.equalsWithin({0.0f, 0.0f, 1.0f, 2.5f}, 0.5f));
    EXPECT_FALSE(p.equalsWithin({0.2f, 0.0f, 1.0f, 2.0f}, 0.1f));
}

TEST(BcPlane, TransformMovesThePlaneWithItsPoints)
{
    TestRandom random(11);
    for (int i = 0; i < 40; ++i)
    {
        const BcVector3 n = random.vector(-1, 1);
        // A very short normal would lose accuracy when normalised, so such draws are skipped.
        if (n.lengthSquared() < 0.01f)
            continue;
        const BcVector3 onPlane = random.vector(-5, 5);
        BcPlane p(n, onPlane);
        BcMatrix4 m;
        m.setEulerTranslation(random.vector(-3, 3), random.vector(-10, 10));
        // A point two units out on the normal's side. The matrix only rotates and moves, so the
        // distance must stay +2; a flipped normal would give -2.
        const BcVector3 off = onPlane + n.normalised() * 2.0f;
        p.transform(m);
        EXPECT_NEAR(p.distance(onPlane.transformed(m)), 0.0f, 1e-4f);
        EXPECT_NEAR(p.distance(off.transformed(m)), 2.0f, 1e-4f);
    }
}

TEST(BcPlane, BoxTestsAgreeWithTheCornersOverRandomCases)
{
    TestRandom random(3);
    int checked = 0;
    for (int i = 0; i < 2000; ++i)
    {
        const BcVector3 n = random.vector(-1, 1).normalised();
        const BcPlane p(n, random.vector(-4, 4));
        BcBox box(random.vector(-5, 5), {0, 0, 0});
        // Adding an extent between 0 and 4 keeps the maximum from falling below the minimum.
        box.maximum() = box.minimum() + random.vector(0, 4);
        const float level = random.uniform(-2, 2);

        float lowest = 1e9f;
        float highest = -1e9f;
        for (int c = 0; c < 8; ++c)
        {
            BcVector3 corner;
            box.corner(c, corner);
            lowest = std::min(lowest, p.distance(corner));
            highest = std::max(highest, p.distance(corner));
        }
        // Close to a decision limit, rounding could tip the two methods to different answers, so
        // these cases are left out.
        if (std::fabs(lowest) < 1e-4f || std::fabs(lowest - level) < 1e-4f ||
            std::fabs(highest - level) < 1e-4f)
            continue;
        ++checked;
        EXPECT_EQ(p.isBoxInFront(box), lowest > 0.0f);
        // 1 means the whole box is below the level, 2 that the level is within or touches it, and
        // 0 that the box is wholly above.
        const int expected = highest < level ? 1 : (lowest <= level ? 2 : 0);
        EXPECT_EQ(p.classifyBox(box, level), expected);
    }
    // Guards against the skip above quietly discarding much of the 2000 cases.
    EXPECT_GT(checked, 1900);
}

TEST(BcPlane, ClassifyBoxAtTheBoxsLargestDistanceIsTwo)
{
    const BcPlane p(0, 0, 1, 0);
    const BcBox box({0, 0, 1}, {1, 1, 3});
    // The box spans distances 1 to 3. A level equal to either end still counts as touching and
    // gives 2; 3.5 clears the box and gives 1, and 0.5 gives 0.
    EXPECT_EQ(p.classifyBox(box, 3.0f), 2);
    EXPECT_EQ(p.classifyBox(box, 1.0f), 2);
    EXPECT_EQ(p.classifyBox(box, 3.5f), 1);
    EXPECT_EQ(p.classifyBox(box, 0.5f), 0);
    EXPECT_TRUE(p.isBoxInFront(box));
    EXPECT_FALSE(p.isBoxInFront(BcBox({0, 0, 0}, {1, 1, 1}))); // touching is not in front
}

} // namespace
