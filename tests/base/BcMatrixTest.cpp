/*
 * Checks the 4 x 4 and 3 x 3 matrices through what they do to row vectors: rotations, Euler
 * angles, inverses, products, aiming and reflection. Small builders return matrices by value, and
 * results are compared with hand-worked values or with the same transform composed another way.
 * Products and inverses hand back references into a ring of 16 shared slots, so a test that needs
 * a result for longer copies it. The 3 x 3 products cycle through a separate ring, which the last
 * test confirms.
 */
#include "base/BcMatrix3.h"
#include "base/BcMatrix4.h"
#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

constexpr float kPi = 3.14159265f;

BcMatrix4 rotationX(float a)
{
    BcMatrix4 m;
    m.setRotationX(a);
    return m;
}
BcMatrix4 rotationY(float a)
{
    BcMatrix4 m;
    m.setRotationY(a);
    return m;
}
BcMatrix4 rotationZ(float a)
{
    BcMatrix4 m;
    m.setRotationZ(a);
    return m;
}

// Scales first, then rotates and translates, so the translation is not scaled. The three axis
// scales differ but their product is 2 for any non-zero scale, which keeps the sample invertible
// while its upper 3 x 3 part is no pure rotation. Returning by value copies the product out of the
// shared ring.
BcMatrix4 affineSample(float ax, float ay, float az, const BcVector3& t, float scale)
{
    BcMatrix4 m;
    m.setEulerTranslation({ax, ay, az}, t);
    BcMatrix4 s;
    s.setScale({scale, 1.0f / scale, 2.0f, 1.0f});
    return s.multiply(m);
}

TEST(BcMatrix4, RotationsFollowTheRowVectorConvention)
{
    // A quarter turn about z maps x to -y: row vectors turn by -angle.
    EXPECT_TRUE(vectorsNear(BcVector3(1, 0, 0).transformed(rotationZ(kPi / 2)), {0, -1, 0}, 1e-6f));
    const float a = 0.7f;
    EXPECT_TRUE(matricesNear(rotationX(a),
                             BcMatrix4({1, 0, 0, 0}, {0, std::cos(a), -std::sin(a), 0},
                                       {0, std::sin(a), std::cos(a), 0}, {0, 0, 0, 1}),
                             1e-6f));
    // A rotation about an arbitrary axis leaves the axis fixed and keeps lengths.
    BcMatrix4 m;
    // The axis has length 3, so this also requires an axis that is not normalised to give a pure
    // rotation.
    m.setAxisRotation({1, 2, 2}, 1.2f);
    EXPECT_TRUE(vectorsNear(BcVector3(1, 2, 2).transformed(m), {1, 2, 2}, 1e-5f));
    EXPECT_NEAR(BcVector3(3, -1, 0.5f).transformed(m).length(), BcVector3(3, -1, 0.5f).length(),
                1e-5f);

    // The angle turns about z and the translation is added afterwards: (1, 0, 0) turns to (0, -1,
    // 0), then moves to (1, 1, 3).
    const BcMatrix4 placed(kPi / 2, BcVector3(1, 2, 3));
    EXPECT_TRUE(vectorsNear(BcVector3(1, 0, 0).transformed(placed), {1, 1, 3}, 1e-6f));
    BcMatrix4 made;
    EXPECT_EQ(&made.makeRotationZ(0.3f), &made);
    EXPECT_EQ(made, rotationZ(0.3f));
}

TEST(BcMatrix4, EulerFormsEqualTheirProductsOverAGrid)
{
    for (float ax : angleGrid(kPi, 6))
        for (float ay : angleGrid(kPi, 6))
            for (float az : angleGrid(kPi, 6))
            {
                BcMatrix4 euler;
                euler.setEulerRotation({ax, ay, az});
                // With row vectors the leftmost matrix acts first, so this turns about x, then y,
                // then z. The alternative form below swaps the first two.
                const BcMatrix4 xyz = rotationX(ax).multiply(rotationY(ay)).multiply(rotationZ(az));
                EXPECT_TRUE(matricesNear(euler, xyz, 2e-6f));

                BcMatrix4 alt;
                alt.setEulerRotationAlt({ax, ay, az});
                const BcMatrix4 yxz = rotationY(ay).multiply(rotationX(ax)).multiply(rotationZ(az));
                EXPECT_TRUE(matricesNear(alt, yxz, 2e-6f));
            }
}

TEST(BcMatrix4, EulerAnglesRoundTripOverAGrid)
{
    for (float ax : angleGrid(kPi, 8))
        for (float ay : angleGrid(kPi / 2, 8))
            for (float az : angleGrid(kPi, 8))
            {
                BcMatrix4 m;
                m.setEulerRotation({ax, ay, az});
                BcVector3 angles;
                m.eulerAngles(angles);
                EXPECT_TRUE(vectorsNear(angles, {ax, ay, az}, 2e-5f))
                    << ax << " " << ay << " " << az;

                BcVector3 positive;
                // Only y is moved into the positive range; x and z must match the plain extraction
                // and may still be negative.
                m.eulerAnglesPositive(positive);
                EXPECT_FLOAT_EQ(positive.x, angles.x);
                EXPECT_FLOAT_EQ(positive.z, angles.z);
                EXPECT_GE(positive.y, 0.0f);
                EXPECT_LE(positive.y, 6.2831855f);
            }
}

TEST(BcMatrix4, EulerAnglesKeepTheirSpecialCase)
{
    // With m02 at 1 or -1 the x and z turns act about the same line, so the matrix fixes just
    // their combination. The extraction puts all of it into x and reports z as 0.
    for (float m02 : {1.0f, -1.0f})
    {
        BcMatrix4 m;
        m.set(0, 0, m02, 0, 0.6f, 0.8f, 0, 0, -0.8f, 0.6f, 0, 0, 0, 0, 0, 1);
        BcVector3 angles;
        m.eulerAngles(angles);
        EXPECT_EQ(angles.y, 1.5707964f);
        EXPECT_EQ(angles.z, 0.0f);
        EXPECT_FLOAT_EQ(angles.x, std::atan2(-0.6f, 0.8f));
        m.eulerAnglesPositive(angles);
        EXPECT_EQ(angles.y, 1.5707964f);
        EXPECT_EQ(angles.z, 0.0f);
    }
    BcVector3 identityAngles;
    BcMatrix4::identity().eulerAnglesPositive(identityAngles);
    // A y angle of zero comes back as a full turn, which is why the range check in the grid test
    // includes its upper end.
    EXPECT_EQ(identityAngles.y, 6.2831855f);
}

TEST(BcMatrix4, InverseOfAffineMatricesOverAGrid)
{
    for (float a : angleGrid(kPi, 5))
        for (float b : angleGrid(kPi / 2, 5))
            for (float scale : {0.5f, 1.0f, 3.0f})
            {
                const BcMatrix4 m = affineSample(a, b, a * 0.5f, {a, -3.0f, b * 4.0f}, scale);
                // Copied, since the products below write to the same ring that inverse() returns
                // from.
                const BcMatrix4 inverse = m.inverse();
                // Both orders are checked, so a matrix that undoes the transform from one side
                // alone does not pass.
                EXPECT_TRUE(matricesNear(m.multiply(inverse), BcMatrix4::identity(), 2e-5f));
                EXPECT_TRUE(matricesNear(inverse.multiply(m), BcMatrix4::identity(), 2e-5f));
                const BcVector3 p(1.0f, -2.0f, 0.5f);
                EXPECT_TRUE(vectorsNear(p.transformed(m).transformed(inverse), p, 5e-5f));
            }
}

TEST(BcMatrix4, InverseOfANonAffineMatrixIsTheIdentity)
{
    BcMatrix4 doubled = BcMatrix4::identity();
    doubled[3].w = 2.0f;
    BcMatrix4 projection;
    projection.set(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, -0.1f, 0);
    BcMatrix4 nearlyAffine = affineSample(0.3f, 0.2f, 0.1f, {1, 2, 3}, 1.0f);
    // The fourth column must be (0, 0, 0, 1) within a tolerance near 0.001: an error of 0.0011
    // here is refused, while 1.0009 in the corner further down is accepted. A refused matrix
    // yields the identity, so a caller gets no other sign of failure.
    nearlyAffine[0].w = 0.0011f;
    for (const BcMatrix4& m : {doubled, projection, nearlyAffine})
        EXPECT_EQ(m.inverse(), BcMatrix4::identity());
    BcMatrix4 withinTolerance = affineSample(0.3f, 0.2f, 0.1f, {1, 2, 3}, 1.0f);
    withinTolerance[3].w = 1.0009f;
    EXPECT_FALSE(withinTolerance.inverse() == BcMatrix4::identity());
}

TEST(BcMatrix4, ProductsApplyTheLeftMatrixFirst)
{
    const BcMatrix4 a = affineSample(0.4f, -0.3f, 1.0f, {1, 2, 3}, 2.0f);
    const BcMatrix4 b = affineSample(-1.2f, 0.9f, 0.1f, {-4, 0, 5}, 0.5f);
    const BcVector3 p(0.5f, 1.5f, -2.5f);
    EXPECT_TRUE(vectorsNear(p.transformed(a.multiply(b)), p.transformed(a).transformed(b), 2e-5f));
    BcMatrix4 c = a;
    c.multiplyAssign(b);
    // The comparison is exact, so both forms must give equal elements and not merely close ones.
    EXPECT_EQ(c, a.multiply(b));
    // Multiplying a ring result by itself is safe.
    const BcMatrix4& ring = a.multiply(BcMatrix4::identity());
    // Multiplying by the identity leaves the elements of a unchanged, so exact equality can be
    // asked for. Here both operands are the same ring slot.
    EXPECT_EQ(ring.multiply(ring), a.multiply(a));
}

TEST(BcMatrix4, TheSeventeenthRingResultReusesTheFirstSlot)
{
    const BcMatrix4 a = affineSample(0.1f, 0.2f, 0.3f, {1, 1, 1}, 1.0f);
    const BcMatrix4* first = &a.multiply(a);
    // The slot behind first is overwritten below, so its value has to be copied now.
    const BcMatrix4 firstValue = *first;
    // The first product and these 15 inverses fill all 16 slots, so the next result lands on the
    // first again. A reference therefore survives 15 further results, products and inverses
    // counted together. identity() and zero() must not take a slot, or the count would be off.
    for (int i = 0; i < 15; ++i)
        EXPECT_NE(&a.inverse(), first);
    const BcMatrix4* seventeenth = &BcMatrix4::identity().multiply(BcMatrix4::zero());
    EXPECT_EQ(seventeenth, first);
    EXPECT_EQ(*first, BcMatrix4::zero());
    EXPECT_FALSE(firstValue == BcMatrix4::zero());
}

TEST(BcMatrix4, EqualityIsExactAndNaNIsUnequal)
{
    BcMatrix4 a = BcMatrix4::identity();
    BcMatrix4 b = a;
    EXPECT_TRUE(a == b);
    // c holds a copy of the same NaN, so a bytewise comparison would call the two equal; comparing
    // as floats does not.
    b[2].y = std::numeric_limits<float>::quiet_NaN();
    BcMatrix4 c = b;
    EXPECT_FALSE(b == c);
    b[2].y = 1e-30f;
    EXPECT_FALSE(a == b);
}

TEST(BcMatrix4, SetDirectionPointsTheZAxisWithoutRoll)
{
    BcMatrix4 m = BcMatrix4::identity();
    m.setTranslation({1, 2, 3});
    m.setDirection({0, 0, 1});
    BcMatrix4 expected = BcMatrix4::identity();
    expected.setTranslation({1, 2, 3});
    EXPECT_TRUE(matricesNear(m, expected, 1e-7f));

    for (float a : angleGrid(kPi, 8))
        for (float b : angleGrid(kPi / 2, 6))
        {
            // Built from a heading a and a pitch b with length 3, so setDirection has to normalise
            // it. The same m is reused throughout, and its translation row must survive every
            // call.
            const BcVector3 d(std::cos(b) * std::sin(a) * 3.0f, std::sin(b) * 3.0f,
                              std::cos(b) * std::cos(a) * 3.0f);
            m.setDirection(d);
            EXPECT_TRUE(vectorsNear(m.getZAxis(), d.normalised(), 1e-5f));
            EXPECT_NEAR(m.getXAxis().y, 0.0f, 1e-6f); // no roll: the x axis stays level
            EXPECT_EQ(m[3], BcVector4(1, 2, 3, 1));
        }

    // lookAt aims from the matrix's own translation, so that is set first: (0, 5, -10) - (0, 5, 0)
    // points along -z.
    m.setTranslation({0, 5, 0});
    m.lookAt({0, 5, -10});
    EXPECT_TRUE(vectorsNear(m.getZAxis(), {0, 0, -1}, 1e-6f));
}

TEST(BcMatrix4, ReflectionMirrorsPointsInThePlane)
{
    // The unit normal makes n.dot(p) + d a true distance, and moving p back by twice that distance
    // gives its mirror image.
    const BcVector3 n = BcVector3(1, 2, -2).normalised();
    const float d = -1.5f;
    BcMatrix4 m;
    m.setReflection(n.x, n.y, n.z, d);
    TestRandom random(7);
    for (int i = 0; i < 50; ++i)
    {
        const BcVector3 p = random.vector(-10, 10);
        const float distance = n.dot(p) + d;
        EXPECT_TRUE(vectorsNear(p.transformed(m), p - n * (2.0f * distance), 1e-4f));
    }
}

TEST(BcMatrix4, AxesTranslationScaleAndSet)
{
    BcMatrix4 m;
    m.set(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m.getYAxis(), BcVector3(5, 6, 7));
    BcVector3 t;
    m.translation(t);
    EXPECT_EQ(t, BcVector3(13, 14, 15));
    m.setXAxis({-1, -2, -3});
    m.setTranslation({7, 7, 7});
    // Writing an axis also resets its w from 4 to 0, and writing the translation resets w from 16
    // to 1. setScale then replaces the whole matrix.
    EXPECT_EQ(m.row(0), BcVector4(-1, -2, -3, 0));
    EXPECT_EQ(m[3], BcVector4(7, 7, 7, 1));
    m.setScale({2, 3, 4, 5});
    EXPECT_EQ(m, BcMatrix4({2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 5}));
    EXPECT_EQ(&m.setIdentity(), &m);
    EXPECT_EQ(m, BcMatrix4::identity());
}

TEST(BcMatrix3, ProductsUseARingOfTheirOwn)
{
    BcMatrix3 a;
    a.set(1, 2, 3, 4, 5, 6, 7, 8, 10);
    BcMatrix3 b;
    b.set(0, 1, 0, -1, 0, 0, 0, 0, 2);
    const BcMatrix3 product = a.multiply(b);
    // The first row is 1 * (0, 1, 0) + 2 * (-1, 0, 0) + 3 * (0, 0, 2) = (-2, 1, 6).
    EXPECT_EQ(product, BcMatrix3({-2, 1, 6}, {-5, 4, 12}, {-8, 7, 20}));
    BcMatrix3 c = a;
    c.multiplyAssign(b);
    EXPECT_EQ(c, product);

    const BcMatrix3* first = &a.multiply(b);
    // Twenty is not a multiple of 16, so a shared ring would end up four slots further on and the
    // final address check would fail.
    for (int i = 0; i < 20; ++i) // the 4 x 4 ring does not move the 3 x 3 one
        BcMatrix4::identity().multiply(BcMatrix4::identity());
    for (int i = 0; i < 15; ++i)
        EXPECT_NE(&a.multiply(a), first);
    EXPECT_EQ(&a.multiply(a), first);
}

} // namespace
