/*
 * Checks quaternion conversions against the matrix class, then axis and angle extraction and
 * slerp. Unit quaternions are built here by a separate half-angle formula, so the class is
 * compared with something other than itself. Round trips compare matrices where the sign of the
 * quaternion is free, and components where it has been settled.
 */
#include "base/BcQuaternion.h"
#include "base/BcMatrix4.h"
#include "tests/base/MathsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265f;

// Normalises the axis first, so a caller may pass one of any non-zero length. A half turn about x
// gives sin(pi/2) = 1 and cos(pi/2) = 0, that is about (1, 0, 0, 0).
BcQuaternion fromAxisAngle(const BcVector3& axis, float angle)
{
    const BcVector3 n = axis.normalised();
    const float s = std::sin(angle * 0.5f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

::testing::AssertionResult quaternionsNear(const BcQuaternion& a, const BcQuaternion& b, float tol)
{
    // Compares component by component, so q and -q count as different although they are the same
    // rotation; a caller that may get either sign must align them first.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol &&
        std::fabs(a.w - b.w) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", "
           << b.y << ", " << b.z << ", " << b.w << ")";
}

TEST(BcQuaternion, TheDefaultIsNotTheIdentity)
{
    // (0, 0, 1, 0) is a half turn about z, so a default quaternion must be assigned before it can
    // stand for no rotation.
    EXPECT_EQ(BcQuaternion(), BcQuaternion(0, 0, 1, 0));
}

TEST(BcQuaternion, ToMatrixMatchesTheAxisRotation)
{
    for (float angle : angleGrid(kPi, 8))
        for (const BcVector3& axis : {BcVector3(1, 0, 0), BcVector3(0, 1, 0), BcVector3(1, -2, 3)})
        {
            BcMatrix4 expected;
            expected.setAxisRotation(axis, angle);
            // toMatrix writes just the 3x3 rotation part, so the matrix starts as identity to give
            // the rest known values.
            BcMatrix4 m = BcMatrix4::identity();
            fromAxisAngle(axis, angle).toMatrix(m);
            EXPECT_TRUE(matricesNear(m, expected, 2e-6f));
        }
}

TEST(BcQuaternion, ToMatrixLeavesRowAndColumnThree)
{
    BcMatrix4 m;
    // The nines mark the rotation part and must all be overwritten; 4, 5, 6 and the last row must
    // survive.
    m.set(9, 9, 9, 4, 9, 9, 9, 5, 9, 9, 9, 6, 1, 2, 3, 7);
    BcQuaternion(0, 0, 0, 1).toMatrix(m);
    EXPECT_EQ(m, BcMatrix4({1, 0, 0, 4}, {0, 1, 0, 5}, {0, 0, 1, 6}, {1, 2, 3, 7}));
}

TEST(BcQuaternion, FromMatrixRoundTripsInEveryBranch)
{
    // Large trace, then each diagonal element the largest (half turns about x, y and z).
    const BcQuaternion branches[] = {
        fromAxisAngle({1, 1, 1}, 0.5f), fromAxisAngle({1, 0.1f, 0.2f}, 3.0f),
        fromAxisAngle({0.1f, 1, 0.2f}, 3.0f), fromAxisAngle({0.2f, 0.1f, 1}, 3.0f)};
    for (const BcQuaternion& q : branches)
    {
        BcMatrix4 m = BcMatrix4::identity();
        q.toMatrix(m);
        BcQuaternion back;
        back.fromMatrix(m);
        BcMatrix4 again = BcMatrix4::identity();
        back.toMatrix(again);
        EXPECT_TRUE(matricesNear(again, m, 2e-6f));
        // Same rotation, possibly the opposite sign.
        const float sign =
            back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z < 0 ? -1.0f : 1.0f;
        // A negative dot product means the two lie on opposite sides, so one is negated before
        // comparing.
        EXPECT_TRUE(quaternionsNear({back.x * sign, back.y * sign, back.z * sign, back.w * sign}, q,
                                    2e-6f));
    }
    // And over a grid of Euler rotations.
    for (float ax : angleGrid(kPi, 6))
        for (float ay : angleGrid(kPi, 6))
            for (float az : angleGrid(kPi, 6))
            {
                BcMatrix4 m;
                m.setEulerRotation({ax, ay, az});
                BcQuaternion q;
                q.fromMatrix(m);
                BcMatrix4 back = BcMatrix4::identity();
                q.toMatrix(back);
                EXPECT_TRUE(matricesNear(back, m, 5e-6f));
            }
}

TEST(BcQuaternion, AxisAndAngle)
{
    BcVector3 axis;
    float angle = -1.0f;
    // The identity has no axis of its own: z is given with angle 0. The angle starts at -1 to show
    // that it is written.
    BcQuaternion(0, 0, 0, 1).toAxisAngle(axis, angle);
    EXPECT_EQ(axis, BcVector3(0, 0, 1));
    EXPECT_EQ(angle, 0.0f);

    for (float a : {0.1f, 1.0f, 2.5f, 3.1f})
    {
        fromAxisAngle({2, -1, 2}, a).toAxisAngle(axis, angle);
        EXPECT_NEAR(angle, a, 1e-5f);
        EXPECT_TRUE(vectorsNear(axis, BcVector3(2, -1, 2).normalised(), 1e-5f));
    }
    EXPECT_EQ(BcQuaternion(0, 0, 0, 1.0000001f).angle(), 0.0f); // w clamped before acos
    // Here w = -2 is clamped to -1, and 2 * acos(-1) is a full turn.
    EXPECT_FLOAT_EQ(BcQuaternion(0, 0, 0, -2.0f).angle(), 2.0f * kPi);
}

TEST(BcQuaternion, SlerpFollowsTheShorterArc)
{
    const BcQuaternion q1 = fromAxisAngle({0, 1, 0}, 0.2f);
    const BcQuaternion q2 = fromAxisAngle({0, 1, 0}, 1.4f);
    BcQuaternion r;
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        BcQuaternion::slerp(r, t, q1, q2);
        // Both ends turn about y, so the angle moves linearly: t = 0.25 gives 0.2 + 0.3 = 0.5.
        EXPECT_TRUE(quaternionsNear(r, fromAxisAngle({0, 1, 0}, 0.2f + 1.2f * t), 1e-6f)) << t;
        // -q2 is the same rotation: the result is the same.
        BcQuaternion flipped;
        BcQuaternion::slerp(flipped, t, q1, {-q2.x, -q2.y, -q2.z, -q2.w});
        EXPECT_TRUE(quaternionsNear(flipped, r, 1e-6f));
        // q2 = -q1 gives q1 for every t.
        BcQuaternion::slerp(r, t, q1, {-q1.x, -q1.y, -q1.z, -q1.w});
        EXPECT_TRUE(quaternionsNear(r, q1, 1e-6f));
    }
    const BcQuaternion odd(0.3f, 0.1f, 0.2f, 5.0f); // not unit: returned unchanged
    BcQuaternion::slerp(r, 0.7f, odd, odd);
    EXPECT_EQ(r, odd);
    // The result may be one of the inputs.
    BcQuaternion a = q1;
    // With the output aliasing q1, writing a component before all inputs are read would spoil the
    // result.
    BcQuaternion::slerp(a, 1.0f, a, q2);
    EXPECT_TRUE(quaternionsNear(a, q2, 1e-6f));
}

} // namespace
