/*
 * Checks the sphere's defaults, its gap to another sphere and its intersection with a segment.
 * Intersections are given as fractions of the segment, with -1 for an end that lies inside the
 * sphere. Hand-made cases fix the edges, and random ones are compared with a quadratic solved in
 * doubles.
 */
#include "base/BcSphere.h"
#include "base/BcMatrix4.h"
#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

BcSphere sphereAt(const BcVector3& centre, float radius)
{
    BcSphere s;
    s.center() = centre;
    s.setRadius(radius);
    return s;
}

TEST(BcSphere, DefaultsMovesAndGaps)
{
    BcSphere s;
    EXPECT_EQ(s.radius(), 0.5f);
    s.center() = {1, 2, 3};
    EXPECT_EQ(&s.centerTwin(), &s.center());
    BcMatrix4 m;
    m.setEulerTranslation({0, 0, 0}, {10, 0, 0});
    s.transformCentre(m);
    EXPECT_EQ(s.center(), BcVector3(11, 2, 3));
    EXPECT_EQ(s.radius(), 0.5f);

    // Centre distance less both radii: 5 - 1 - 2 = 2. Below, 2 - 1 - 2 = -1, so overlapping
    // spheres give a negative gap.
    EXPECT_FLOAT_EQ(sphereAt({0, 0, 0}, 1).gapTo(sphereAt({5, 0, 0}, 2)), 2.0f);
    EXPECT_FLOAT_EQ(sphereAt({0, 0, 0}, 1).gapTo(sphereAt({2, 0, 0}, 2)), -1.0f);
}

TEST(BcSphere, SegmentFractionCases)
{
    const BcSphere unit = sphereAt({0, 0, 0}, 1);
    const struct
    {
        BcVector3 p0, p1;
        bool hit;
        // Fractions run from 0 at p0 to 1 at p1. From x = -2 to 2 the unit sphere is entered at x
        // = -1, a quarter of the way, and left at x = 1, three quarters.
        float entry, exit;
    } cases[] = {
        {{0, 0, 0}, {4, 0, 0}, true, -1.0f, 0.25f},  // starts at the centre
        {{-2, 0, 0}, {2, 0, 0}, true, 0.25f, 0.75f}, // passes through
        {{-3, 0, 0}, {0, 0, 0}, true, 2.0f / 3, -1}, // ends inside
        {{-2, 1, 0}, {2, 1, 0}, true, 0.5f, -1},     // touches: D = 0
        {{-2, 3, 0}, {2, 3, 0}, false, 0, 0},        // misses
        {{2, 0, 0}, {4, 0, 0}, false, 0, 0},         // sphere behind the start
        {{-4, 0, 0}, {-2, 0, 0}, false, 0, 0},       // sphere beyond the end
        {{5, 5, 5}, {5, 5, 5}, false, 0, 0},         // zero length
    };
    for (const auto& c : cases)
    {
        float entry = 99, exit = 99;
        ASSERT_EQ(unit.intersectSegment(c.p0, c.p1, entry, exit), c.hit);
        EXPECT_EQ(unit.intersectsSegment(c.p0, c.p1), c.hit);
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(entry, c.entry);
            EXPECT_FLOAT_EQ(exit, c.exit);
        }
    }
}

TEST(BcSphere, SegmentFractionsAgreeWithTheQuadraticOverRandomCases)
{
    TestRandom random(41);
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const BcSphere s = sphereAt(random.vector(-2, 2), random.uniform(0.2f, 3));
        const BcVector3 p0 = random.vector(-6, 6);
        const BcVector3 p1 = random.vector(-6, 6);
        // Reference in doubles: |p0 + t.d - c|^2 = r^2.
        const double dx = p1.x - p0.x, dy = p1.y - p0.y, dz = p1.z - p0.z;
        const double mx = p0.x - s.center().x, my = p0.y - s.center().y, mz = p0.z - s.center().z;
        const double a = dx * dx + dy * dy + dz * dz;
        const double b = mx * dx + my * dy + mz * dz;
        const double c = mx * mx + my * my + mz * mz - double(s.radius()) * s.radius();
        const double disc = b * b - c * a;
        // disc / a is the squared radius less the squared distance from centre to line. Near zero
        // the line almost touches, and float and double may disagree on a hit, so such cases are
        // skipped.
        if (std::fabs(disc) < 1e-2 * a)
            continue;
        bool hit = false;
        double t1 = 0, t2 = 0;
        if (disc > 0)
        {
            t1 = (-b - std::sqrt(disc)) / a;
            t2 = (-b + std::sqrt(disc)) / a;
            // Skips crossings very near an end of the segment, where rounding could decide which
            // side they fall on.
            if (std::fabs(t1) < 1e-3 || std::fabs(t1 - 1) < 1e-3 || std::fabs(t2) < 1e-3 ||
                std::fabs(t2 - 1) < 1e-3)
                continue;
            // The line is inside the sphere from t1 to t2, so the segment hits when that span
            // overlaps 0 to 1; a segment wholly inside counts too.
            hit = t1 <= 1 && t2 >= 0;
        }
        float entry = 99, exit = 99;
        ASSERT_EQ(s.intersectSegment(p0, p1, entry, exit), hit) << i;
        if (!hit)
            continue;
        ++hits;
        EXPECT_NEAR(entry, t1 < 0 ? -1.0 : t1, 1e-3);
        EXPECT_NEAR(exit, t2 > 1 ? -1.0 : t2, 1e-3);
    }
    // Makes sure that enough cases got past the skips and misses to test the fractions.
    EXPECT_GT(hits, 300);
}

} // namespace
