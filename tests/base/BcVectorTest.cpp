/*
 * Checks the vector types against hand-worked values and against each other: in-place operations
 * must agree with those returning a new vector, and a rotation must be undone by its transposed
 * form. Exact comparison is used where the floats come out exactly, and vectorsNear with a small
 * tolerance where rounding is expected. The stream test passes the same serialise functions a
 * writing stream and then a reading one, so both directions must keep one field order.
 */
#include "base/BcMatrix4.h"
#include "base/BcMemoryStream.h"
#include "base/BcVector2.h"
#include "base/BcVector3.h"
#include "base/BcVector4.h"
#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

// The limit applies to the squared length: 0.0005 squared is 2.5e-7 and gives the zero vector,
// while 0.001 squared is about 1e-6 and is still scaled to length 1. The zero vector stays zero
// instead of being divided by its length.
TEST(BcVector3, NormalisedGivesZeroBelowTheSquaredLengthLimit)
{
    struct Case
    {
        BcVector3 in;
        BcVector3 out;
    };
    const Case cases[] = {
        {{0.0005f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.001f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{3.0f, 0.0f, -4.0f}, {0.6f, 0.0f, -0.8f}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(vectorsNear(c.in.normalised(), c.out, 1e-6f));
        BcVector3 v = c.in;
        // EXPECT_EQ takes v by reference, so the comparison sees v after normalising, whichever
        // argument is evaluated first.
        EXPECT_EQ(v.normalise(), v);
        EXPECT_TRUE(vectorsNear(v, c.out, 1e-6f));
    }
    EXPECT_EQ(BcVector3(0.001f, 0.0f, 0.0f).normalised(), BcVector3(1.0f, 0.0f, 0.0f));
}

TEST(BcVector3, ArithmeticAndComparisons)
{
    const BcVector3 a(1.0f, 2.0f, 3.0f);
    const BcVector3 b(-2.0f, 0.5f, 4.0f);
    EXPECT_EQ(a + b, BcVector3(-1.0f, 2.5f, 7.0f));
    EXPECT_EQ(a - b, BcVector3(3.0f, 1.5f, -1.0f));
    EXPECT_EQ(a * 2.0f, BcVector3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(a.negated(), BcVector3(-1.0f, -2.0f, -3.0f));
    EXPECT_FLOAT_EQ(a.dot(b), -2.0f + 1.0f + 12.0f);
    // Right-handed: x cross y = z.
    EXPECT_EQ(BcVector3(1, 0, 0).cross(BcVector3(0, 1, 0)), BcVector3(0, 0, 1));
    // The cross product is (6.5, -10, 4.5), and its dot product with a is 6.5 - 20 + 13.5 = 0,
    // exact in floats.
    EXPECT_EQ(a.cross(b).dot(a), 0.0f);
    BcVector3 c = a;
    c.divideAssign(4.0f);
    EXPECT_EQ(c, BcVector3(0.25f, 0.5f, 0.75f));
    c += a;
    c -= b;
    c *= 2.0f;
    // From (0.25, 0.5, 0.75), adding a gives (1.25, 2.5, 3.75), subtracting b gives (3.25, 2,
    // -0.25), and doubling gives this result.
    EXPECT_EQ(c, BcVector3(6.5f, 4.0f, -0.5f));

    const float same[3] = {1.0f, 2.0f, 3.0f};
    const float other[3] = {1.0f, 2.0f, 3.5f};
    EXPECT_FALSE(a != same);
    EXPECT_TRUE(a != other);
    EXPECT_TRUE(BcVector3(1, 1, 1).isOne());
    // 1.0000001f rounds to the next float above 1, so isOne must compare without a tolerance.
    EXPECT_FALSE(BcVector3(1, 1, 1.0000001f).isOne());
    EXPECT_EQ(BcVector3::zero(), BcVector3(0, 0, 0));
}

TEST(BcVector3, RotationsAndTheTranslationRow)
{
    BcMatrix4 m;
    m.setEulerTranslation({0.3f, -1.1f, 2.0f}, {5.0f, -6.0f, 7.0f});
    const BcVector3 p(1.5f, -2.0f, 0.25f);

    // transformed = rotateBy + translation; rotateByTransposed undoes rotateBy.
    BcVector3 rotated = p;
    rotated.rotateBy(m);
    EXPECT_TRUE(vectorsNear(p.transformed(m), rotated + BcVector3(5.0f, -6.0f, 7.0f), 1e-5f));
    BcVector3 back = rotated;
    back.rotateByTransposed(m);
    EXPECT_TRUE(vectorsNear(back, p, 1e-5f));
    BcVector3 inPlace = p;
    inPlace.transform(m);
    EXPECT_EQ(inPlace, p.transformed(m));

    // With w = 1 the translation row is added once, which is why the four-component product must
    // match transformed.
    const BcVector4 homogeneous = BcVector4(p.x, p.y, p.z, 1.0f).transform(m);
    EXPECT_TRUE(
        vectorsNear({homogeneous.x, homogeneous.y, homogeneous.z}, p.transformed(m), 1e-6f));
    EXPECT_FLOAT_EQ(homogeneous.w, 1.0f);
}

TEST(BcVector3, PerpendicularIsUnitAndOrthogonalOverAGrid)
{
    for (float a : angleGrid(3.1f, 12))
        for (float b : angleGrid(1.5f, 8))
        {
            // Two angles give a vector of length 1, since cos(b) squared times (cos(a) squared +
            // sin(a) squared) plus sin(b) squared is 1. The grids supply 11 and 7 angles, so 77
            // directions are tried.
            const BcVector3 v(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
            BcVector3 first;
            BcVector3 second;
            v.perpendicularBasis(first, second);
            EXPECT_NEAR(first.length(), 1.0f, 1e-5f);
            EXPECT_NEAR(first.dot(v), 0.0f, 1e-5f);
            EXPECT_NEAR(second.dot(v), 0.0f, 1e-5f);
            EXPECT_NEAR(second.dot(first), 0.0f, 1e-5f);
            EXPECT_EQ(first, v.perpendicular());
        }
    // The x axis is picked when x is the smallest component.
    EXPECT_TRUE(vectorsNear(BcVector3(0, 0, 1).perpendicular(), {1, 0, 0}, 0.0f));
}

// A Catmull-Rom segment needs a neighbour on either side, so five points give two segments, from
// points[1] to points[3], and t = 0.5 falls on points[2].
TEST(BcVector3, CatmullRomRunsFromTheSecondToTheLastButOnePoint)
{
    const BcVector3 points[5] = {{0, 0, 0}, {1, 5, -1}, {2, 3, 7}, {4, -2, 2}, {9, 9, 9}};
    BcVector3 v(42, 42, 42);
    v.setCatmullRom(0.0f, 5, points);
    EXPECT_TRUE(vectorsNear(v, points[1], 1e-6f));
    v.setCatmullRom(1.0f, 5, points);
    EXPECT_TRUE(vectorsNear(v, points[3], 1e-5f));
    v.setCatmullRom(0.5f, 5, points);
    EXPECT_TRUE(vectorsNear(v, points[2], 1e-6f));
    v.setCatmullRom(7.0f, 5, points); // clamped to t = 1
    EXPECT_TRUE(vectorsNear(v, points[3], 1e-5f));

    BcVector3 untouched(42, 42, 42);
    // Three points are too few for a segment, and the vector must keep its old value.
    untouched.setCatmullRom(0.5f, 3, points);
    EXPECT_EQ(untouched, BcVector3(42, 42, 42));

    // Evenly spaced points on a line give linear motion between the inner points.
    const BcVector3 line[5] = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}, {4, 8, 0}};
    // t = 0.25 is halfway through the first of two segments, so the result is midway between (1,
    // 2, 0) and (2, 4, 0).
    v.setCatmullRom(0.25f, 5, line);
    EXPECT_TRUE(vectorsNear(v, {1.5f, 3.0f, 0.0f}, 1e-6f));
}

TEST(BcVectorSerialise, VectorsRoundTripThroughAStream)
{
    BcMemoryStream out;
    float x = 1.5f, y = -2.0f;
    BcVector3 v3(3.0f, 4.0f, -0.5f);
    BcVector4 v4(1.0f, 2.0f, 3.0f, 4.0f);
    serialiseVector2(out, x, y);
    serialiseVector3(out, v3);
    serialiseVector4(out, v4);
    // 2 + 3 + 4 floats of 4 bytes make 36. The ASSERT ends the test on a wrong size, before the
    // memcpy below could read past a short buffer.
    ASSERT_EQ(out.bytes().size(), 36u);
    float first;
    std::memcpy(&first, out.bytes().data(), 4);
    EXPECT_EQ(first, 1.5f);

    BcMemoryStream in(out.bytes().data(), out.bytes().size());
    float rx = 0, ry = 0;
    BcVector3 r3(0, 0, 0);
    BcVector4 r4(0, 0, 0, 0);
    // The innermost call runs first and hands the stream on, so the values are read in the order
    // they were written.
    serialiseVector4(serialiseVector3(serialiseVector2(in, rx, ry), r3), r4);
    EXPECT_FALSE(in.failed());
    EXPECT_EQ(rx, x);
    EXPECT_EQ(ry, y);
    EXPECT_EQ(r3, v3);
    EXPECT_EQ(r4, v4);
}

TEST(BcVector2And4, SmallOperations)
{
    BcVector2 a(1.0f, 2.0f);
    a.setY(5.0f);
    const BcVector2 sum = a + BcVector2(0.5f, -1.0f);
    EXPECT_EQ(sum.getX(), 1.5f);
    EXPECT_EQ(sum.getY(), 4.0f);

    BcVector4 out(0, 0, 0, 0);
    const BcVector4 from(0.0f, 10.0f, -4.0f, 1.0f);
    const BcVector4 to(1.0f, 20.0f, 4.0f, 0.0f);
    EXPECT_EQ(&lerpVector4(out, 0.25f, from, to), &out);
    // For y, 10 + 0.25 * (20 - 10) = 12.5; the other components follow the same way.
    EXPECT_EQ(out, BcVector4(0.25f, 12.5f, -2.0f, 0.75f));
}

} // namespace
