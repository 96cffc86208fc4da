/*
 * Tests BcBox: growing, overlap, transforms, corners and faces, and the segment, ray and triangle
 * queries. Fixed cases pin exact results, while random ones are compared with separate reference
 * methods: a lattice search for overlap, clipInterval for segments and rays, and
 * clippedTriangleRemains for triangles. The clipping references work in doubles and the box in
 * floats, so cases too close to a surface are skipped, as the two may differ there by rounding.
 * Counters at the end of those tests make sure that enough telling cases were left.
 */
#include "base/BcBox.h"
#include "base/BcMatrix4.h"
#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265f;

// The sides are at least 0.1 long, so the box is never flat or inverted, and it still has room
// after the triangle test shrinks it by 0.001 on each side.
BcBox randomBox(TestRandom& random, float extent, float size)
{
    const BcVector3 lo = random.vector(-extent, extent);
    return {lo, lo + random.vector(0.1f, size)};
}

// Lets the references loop over the axes and widens to double on the way. Any index other than 0
// and 1 gives z.
double axisOf(const BcVector3& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Independent reference: Liang-Barsky clipping of p0 + t.d against the box in doubles.
// Gives the parameter interval [enter, exit] inside the box; false when it is empty.
bool clipInterval(const BcBox& box, const BcVector3& p0, const BcVector3& d, double& enter,
                  double& exit)
{
    // Starts as good as unbounded; each axis can only narrow the interval.
    enter = -1e30;
    exit = 1e30;
    for (int i = 0; i < 3; ++i)
    {
        const double o = axisOf(p0, i), dir = axisOf(d, i);
        const double lo = axisOf(box.minimum(), i), hi = axisOf(box.maximum(), i);
        // Parallel to this pair of faces, so dividing is impossible. The line is either outside
        // them for good, or this axis sets no limit.
        if (dir == 0.0)
        {
            if (o < lo || o > hi)
                return false;
            continue;
        }
        // The parameters at which the line meets the two faces, swapped when it runs towards the
        // minimum. With faces at -1 and 1, start 2 and direction -4, they are 0.75 and 0.25, so
        // the line is between the faces from 0.25 to 0.75.
        double t0 = (lo - o) / dir, t1 = (hi - o) / dir;
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    // The line is in the box only while it is between all three pairs of faces, that is from the
    // latest entry to the earliest exit.
    return enter <= exit;
}

TEST(BcBox, EmptyBoxesGrowToTheirPointsBounds)
{
    BcBox box;
    box.setEmpty();
    EXPECT_TRUE(box.isEmpty());
    // The empty box has its minimum far up the positive side, so the first point added becomes
    // both bounds.
    EXPECT_EQ(box.minimum(), BcVector3(1e8f, 1e8f, 1e8f));
    box.addPoint({1, 2, 3});
    EXPECT_FALSE(box.isEmpty());
    EXPECT_EQ(box.minimum(), BcVector3(1, 2, 3));
    EXPECT_EQ(box.maximum(), BcVector3(1, 2, 3));
    box.addPoint({-1, 5, 0});
    EXPECT_EQ(box.minimum(), BcVector3(-1, 2, 0));
    EXPECT_EQ(box.maximum(), BcVector3(1, 5, 3));

    BcBox wide;
    wide.setEmptyFloatMax();
    EXPECT_TRUE(wide.isEmpty());
    EXPECT_EQ(wide.minimum().x, BcBox::floatMax());
    EXPECT_EQ(BcBox::floatMax(), 3.4028235e38f);
    // Adding a box to an empty one must give exactly that box, with nothing left of the huge
    // starting bounds.
    wide.addBox(box);
    EXPECT_EQ(wide.minimum(), box.minimum());
    EXPECT_EQ(wide.maximum(), box.maximum());
    EXPECT_EQ(box.center(), BcVector3(0, 3.5f, 1.5f));

    BcBox copy;
    copy.copyFrom(box);
    EXPECT_EQ(copy.maximum(), box.maximum());
    BcBox other;
    const BcBox returned = other.assign(box);
    EXPECT_EQ(returned.minimum(), box.minimum());
}

TEST(BcBox, ContainmentAndOverlapAgreeWithLatticePoints)
{
    // Integer boxes: they overlap exactly when some lattice point lies in both.
    TestRandom random(5);
    // Lows run from -3 to 3 and sizes from 0 to 3, so corners stay within -3 to 6, inside the
    // lattice searched below. A size of 0 gives a flat box, which still contains lattice points.
    auto integerBox = [&random]()
    {
        BcVector3 lo(std::floor(random.uniform(-3, 3)), std::floor(random.uniform(-3, 3)),
                     std::floor(random.uniform(-3, 3)));
        return BcBox(lo, lo + BcVector3(std::floor(random.uniform(0, 3)),
                                        std::floor(random.uniform(0, 3)),
                                        std::floor(random.uniform(0, 3))));
    };
    for (int i = 0; i < 300; ++i)
    {
        const BcBox a = integerBox();
        const BcBox b = integerBox();
        bool shared = false;
        for (int x = -4; x <= 6; ++x)
            for (int y = -4; y <= 6; ++y)
                for (int z = -4; z <= 6; ++z)
                {
                    const BcVector3 p(x, y, z);
                    shared = shared || (a.containsPoint(p) && b.containsPoint(p));
                }
        EXPECT_EQ(a.overlaps(b), shared);
        EXPECT_EQ(b.overlaps(a), shared);
    }
    // Sharing one face counts.
    EXPECT_TRUE(BcBox({0, 0, 0}, {1, 1, 1}).overlaps(BcBox({1, 0, 0}, {2, 1, 1})));
}

TEST(BcBox, TransformBoundsTheTransformedCorners)
{
    TestRandom random(9);
    for (int i = 0; i < 200; ++i)
    {
        BcBox box = randomBox(random, 5, 4);
        BcMatrix4 m;
        m.setEulerTranslation(random.vector(-3, 3), random.vector(-10, 10));
        BcMatrix4 scale;
        // The x factor may be negative, which mirrors the box, so transform cannot assume that the
        // old minimum remains the smaller side.
        scale.setScale({random.uniform(-2, 2), random.uniform(0.5f, 2), 1.0f, 1.0f});
        m = scale.multiply(m);

        BcBox expected;
        expected.setEmpty();
        // An affine map takes a box to a parallelepiped whose extremes lie at its corners, so the
        // bounds of the eight mapped corners are the exact answer.
        for (int c = 0; c < 8; ++c)
        {
            BcVector3 corner;
            box.corner(c, corner);
            expected.addPoint(corner.transformed(m));
        }
        box.transform(m);
        EXPECT_TRUE(vectorsNear(box.minimum(), expected.minimum(), 1e-4f));
        EXPECT_TRUE(vectorsNear(box.maximum(), expected.maximum(), 1e-4f));
    }
    BcBox cube({-1, -1, -1}, {1, 1, 1});
    BcMatrix4 quarter;
    // A quarter turn maps this cube onto itself. The small tolerance is for kPi / 2 being rounded,
    // which leaves the cosine not quite 0.
    quarter.setRotationZ(kPi / 2);
    cube.transform(quarter);
    EXPECT_TRUE(vectorsNear(cube.minimum(), {-1, -1, -1}, 1e-6f));
    EXPECT_TRUE(vectorsNear(cube.maximum(), {1, 1, 1}, 1e-6f));
}

TEST(BcBox, CornersAndFacePlanes)
{
    const BcBox box({1, 2, 3}, {4, 5, 6});
    // Corners 0 to 3 go round the face at minimum z, and 4 to 7 repeat that round at maximum z.
    const BcVector3 expected[8] = {{1, 2, 3}, {4, 2, 3}, {4, 5, 3}, {1, 5, 3},
                                   {1, 2, 6}, {4, 2, 6}, {4, 5, 6}, {1, 5, 6}};
    for (int i = 0; i < 8; ++i)
    {
        BcVector3 corner;
        box.corner(i, corner);
        EXPECT_EQ(corner, expected[i]) << i;
    }
    BcVector3 untouched(7, 7, 7);
    // An index outside 0 to 7 must leave the output as it was.
    box.corner(8, untouched);
    box.corner(-1, untouched);
    EXPECT_EQ(untouched, BcVector3(7, 7, 7));

    for (int i = 0; i < 6; ++i)
    {
        const BcPlane face = box.facePlane(i);
        EXPECT_LT(face.distance(box.center()), 0.0f) << i; // outward normals
        // Each face plane must hold exactly four corners. Comparing with 0 exactly works because
        // the coordinates are small whole numbers, which floats represent without rounding.
        int onFace = 0;
        for (const BcVector3& c : expected)
            onFace += face.distance(c) == 0.0f ? 1 : 0;
        EXPECT_EQ(onFace, 4) << i;
    }
    // A face index out of range gives a plane of zeros.
    const BcPlane none = box.facePlane(6);
    EXPECT_TRUE(none.a == 0 && none.b == 0 && none.c == 0 && none.d == 0);
}

TEST(BcBox, SegmentEntryCases)
{
    const BcBox unit({-1, -1, -1}, {1, 1, 1});
    BcVector3 point(9, 9, 9);
    float fraction = -5;
    // The segment is 4 long and meets the face at x = -1 after 1, so the fraction is 1 / 4.
    EXPECT_TRUE(unit.intersectSegment({-2, 0, 0}, {2, 0, 0}, point, &fraction));
    EXPECT_EQ(fraction, 0.25f);
    EXPECT_EQ(point, BcVector3(-1, 0, 0));
    EXPECT_TRUE(unit.intersectSegment({0, 3, 0}, {0, -1, 0}, point)); // fraction optional
    EXPECT_EQ(point, BcVector3(0, 1, 0));
    // Only an entry from outside that happens before the end point counts; the four cases below
    // each miss one part of that.
    EXPECT_FALSE(unit.intersectSegment({0, 0, 0}, {2, 0, 0}, point, &fraction));   // starts inside
    EXPECT_FALSE(unit.intersectSegment({-3, 0, 0}, {-1, 0, 0}, point, &fraction)); // touches at end
    EXPECT_FALSE(unit.intersectSegment({-3, 2, 0}, {3, 2, 0}, point, &fraction));  // passes by
    EXPECT_FALSE(unit.intersectSegment({0, 0, 0}, {0, 0, 0}, point, &fraction));   // zero length
}

TEST(BcBox, SegmentEntryAgreesWithClippingOverRandomCases)
{
    TestRandom random(21);
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const BcBox box = randomBox(random, 1.5f, 3);
        const BcVector3 p0 = random.vector(-4, 4);
        const BcVector3 p1 = random.vector(-4, 4);
        double enter, exit;
        // With p1 - p0 as the direction, parameter 0 is p0 and 1 is p1, so enter compares directly
        // with the returned fraction.
        const bool crosses = clipInterval(box, p0, p1 - p0, enter, exit);
        // Skip grazing cases and ends that lie on the surface.
        if (crosses &&
            (exit - enter < 1e-3 || std::fabs(enter) < 1e-3 || std::fabs(enter - 1) < 1e-3))
            continue;
        // A start inside the box gives a negative enter and so counts as no entry, even though the
        // line crosses the box.
        const bool expected = crosses && enter > 0.0 && enter < 1.0;
        BcVector3 point;
        float fraction = -1;
        ASSERT_EQ(box.intersectSegment(p0, p1, point, &fraction), expected) << i;
        if (expected)
        {
            ++hits;
            EXPECT_NEAR(fraction, enter, 1e-4);
            // The point is checked against the returned fraction, not against enter, so that the
            // two outputs must agree with each other.
            EXPECT_TRUE(vectorsNear(point, p0 + (p1 - p0) * fraction, 1e-5f));
        }
    }
    EXPECT_GT(hits, 200);
}

TEST(BcBox, RayRangeAgreesWithClippingOverRandomCases)
{
    TestRandom random(33);
    int hits = 0;
    for (int i = 0; i < 3000; ++i)
    {
        const BcBox box = randomBox(random, 2, 3);
        const BcVector3 origin = random.vector(-6, 6);
        // Mostly aimed near the box, so that hits and misses both occur.
        const BcVector3 direction = (box.center() + random.vector(-2, 2) - origin) * 0.25f;
        // The direction is a quarter of the way to the aimed point, which thus lies at t = 4. The
        // range starts between -2 and 2 and is up to 15 long, so it sometimes reaches the box and
        // sometimes stops short.
        const float tNear = random.uniform(-2, 2);
        const float tFar = tNear + random.uniform(0, 15);
        double enter, exit;
        const bool crosses = clipInterval(box, origin, direction, enter, exit);
        // Either end of the crossing close to either end of the range could tip the comparison by
        // rounding, and so could a crossing that is very short.
        if (crosses && (exit - enter < 1e-3 || std::fabs(enter - tNear) < 1e-3 ||
                        std::fabs(exit - tNear) < 1e-3 || std::fabs(enter - tFar) < 1e-3 ||
                        std::fabs(exit - tFar) < 1e-3))
            continue;
        // The ray crosses the surface before tFar: it enters after tNear, or starts inside and
        // leaves before tFar.
        bool expected = false;
        // With enter 1 and exit 3, tNear 0 and tFar 2 count because of the entry at 1. From tNear
        // 2 the ray starts inside, so tFar 4 counts and tFar 2.5 does not. A box wholly before
        // tNear never counts.
        if (crosses && exit > tNear)
            expected = enter > tNear ? enter < tFar : exit < tFar;
        EXPECT_EQ(box.intersectRayRange(origin, direction, tNear, tFar), expected) << i;
        hits += expected ? 1 : 0;
    }
    EXPECT_GT(hits, 200);
    const BcBox unit({-1, -1, -1}, {1, 1, 1});
    EXPECT_TRUE(unit.intersectRayRange({0, 0, 0}, {1, 0, 0}, 0, 5));     // leaves at 1
    EXPECT_FALSE(unit.intersectRayRange({0, 0, 0}, {1, 0, 0}, 0, 0.5f)); // still inside at 0.5
    EXPECT_FALSE(unit.intersectRayRange({-5, 2, 0}, {1, 0, 0}, 0, 50));  // parallel, outside
}

// Reference overlap: clip the triangle by the six face planes in doubles; anything left overlaps.
bool clippedTriangleRemains(const BcBox& box, const BcVector3& t0, const BcVector3& t1,
                            const BcVector3& t2)
{
    // Coordinates as an array, so that the clipping can pick the axis by index.
    struct P
    {
        double v[3];
    };
    std::vector<P> poly = {{{t0.x, t0.y, t0.z}}, {{t1.x, t1.y, t1.z}}, {{t2.x, t2.y, t2.z}}};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side)
        {
            const double bound =
                side == 0 ? axisOf(box.minimum(), axis) : axisOf(box.maximum(), axis);
            // The bound itself is inside, so a triangle that merely touches a face is kept.
            auto inside = [&](const P& p)
            { return side == 0 ? p.v[axis] >= bound : p.v[axis] <= bound; };
            std::vector<P> out;
            for (size_t i = 0; i < poly.size(); ++i)
            {
                const P& a = poly[i];
                const P& b = poly[(i + 1) % poly.size()];
                // Goes round the edges a to b, keeping a when it is inside and adding the crossing
                // point when the edge passes through the plane. The order of the vertices is kept,
                // so the result is again a polygon for the next plane.
                if (inside(a))
                    out.push_back(a);
                if (inside(a) != inside(b))
                {
                    // The ends are on different sides of the bound, so the divisor is not 0. From
                    // 0 to 4 with the bound at 1, t is 0.25.
                    const double t = (bound - a.v[axis]) / (b.v[axis] - a.v[axis]);
                    P c;
                    for (int k = 0; k < 3; ++k)
                        c.v[k] = a.v[k] + t * (b.v[k] - a.v[k]);
                    out.push_back(c);
                }
            }
            poly = out;
            if (poly.empty())
                return false;
        }
    return true;
}

// A negative amount shrinks the box instead; twice that amount must stay below its shortest side.
BcBox grown(const BcBox& box, float by)
{
    return {box.minimum() - BcVector3(by, by, by), box.maximum() + BcVector3(by, by, by)};
}

TEST(BcBox, TriangleOverlapAgreesWithClippingOverRandomCases)
{
    TestRandom random(77);
    int overlapping = 0;
    int separate = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const BcBox box = randomBox(random, 1.5f, 2.5f);
        const BcVector3 t0 = random.vector(-3, 3);
        const BcVector3 t1 = t0 + random.vector(-3, 3);
        const BcVector3 t2 = t0 + random.vector(-3, 3);
        // When a slightly larger and a slightly smaller box give the same answer, the true box
        // must give it too, so tight can serve as the expected value.
        const bool loose = clippedTriangleRemains(grown(box, 1e-3f), t0, t1, t2);
        const bool tight = clippedTriangleRemains(grown(box, -1e-3f), t0, t1, t2);
        if (loose != tight)
            continue; // within rounding of the surface
        EXPECT_EQ(box.intersectsTriangle(t0, t1, t2), tight) << i;
        (tight ? overlapping : separate) += 1;
    }
    // Both outcomes need a fair number of cases, or a function that gave one answer for everything
    // could pass.
    EXPECT_GT(overlapping, 300);
    EXPECT_GT(separate, 300);
}

} // namespace
