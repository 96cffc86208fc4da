/*
 * Converts rotations between quaternion, matrix and axis-angle form, and blends two of them.
 * fromMatrix and toMatrix share one sign convention, so a round trip returns the same quaternion
 * or its negative, which is the same rotation. Nothing here normalises its input, so the
 * conversions expect unit quaternions.
 */
#include "base/BcQuaternion.h"

#include "base/BcMatrix4.h"

#include <cmath>

namespace
{
constexpr BcQuaternion kDefault(0.0f, 0.0f, 1.0f, 0.0f);

// Element (i, j) of the 3 x 3 part, for the index arithmetic of fromMatrix.
float element(const BcMatrix4& m, int i, int j)
{
    const BcVector4& r = m[i];
    return j == 0 ? r.x : (j == 1 ? r.y : r.z);
}

int largestDiagonal(const BcMatrix4& m)
{
    int i = m[1].y >= m[0].x ? 1 : 0;
    if (m[2].z >= element(m, i, i))
        i = 2;
    return i;
}
} // namespace

BcQuaternion::BcQuaternion() : BcQuaternion(kDefault) {}

void BcQuaternion::fromMatrix(const BcMatrix4& m)
{
    const float trace = m[0].x + m[1].y + m[2].z;
    const float m33 = m[3].w;
    const int i = largestDiagonal(m);
    // The divisor must stay well away from 0, so w is computed first only when the trace beats the
    // largest diagonal element. A half turn about z has diagonal -1, -1, 1 and trace -1: w is 0
    // there, so the code below takes i = 2 and gets z = 0.5 * sqrt(4) = 1.
    if (trace > element(m, i, i))
    {
        w = 0.5f * std::sqrt(trace + m33);
        const float quarter = 4.0f * w;
        x = (m[2].y - m[1].z) / quarter;
        y = (m[0].z - m[2].x) / quarter;
        z = (m[1].x - m[0].y) / quarter;
        return;
    }
    // j and k follow i in cyclic order, which gives the difference for w its right sign.
    const int j = (i + 1) % 3;
    const int k = (i + 2) % 3;
    float q[3];
    q[i] = 0.5f * std::sqrt(element(m, i, i) - element(m, j, j) - element(m, k, k) + m33);
    const float quarter = 4.0f * q[i];
    q[j] = (element(m, i, j) + element(m, j, i)) / quarter;
    q[k] = (element(m, i, k) + element(m, k, i)) / quarter;
    w = (element(m, k, j) - element(m, j, k)) / quarter;
    x = q[0];
    y = q[1];
    z = q[2];
}

void BcQuaternion::toMatrix(BcMatrix4& m) const
{
    BcVector4& r0 = m[0];
    BcVector4& r1 = m[1];
    BcVector4& r2 = m[2];
    r0.x = 1.0f - 2.0f * (y * y + z * z);
    r0.y = 2.0f * (x * y - z * w);
    r0.z = 2.0f * (x * z + y * w);
    r1.x = 2.0f * (x * y + z * w);
    r1.y = 1.0f - 2.0f * (x * x + z * z);
    r1.z = 2.0f * (y * z - x * w);
    r2.x = 2.0f * (x * z - y * w);
    r2.y = 2.0f * (y * z + x * w);
    r2.z = 1.0f - 2.0f * (x * x + y * y);
}

float BcQuaternion::angle() const
{
    // Rounding can push w just past 1, where acos would return NaN.
    const float clamped = w < -1.0f ? -1.0f : (w > 1.0f ? 1.0f : w);
    return 2.0f * std::acos(clamped);
}

void BcQuaternion::toAxisAngle(BcVector3& axis, float& angleOut) const
{
    axis = {x, y, z};
    const float len = axis.length();
    if (len > 0.00001f)
    {
        angleOut = angle();
        axis = {x / len, y / len, z / len};
        return;
    }
    axis = {0.0f, 0.0f, 1.0f};
    angleOut = 0.0f;
}

void BcQuaternion::slerp(BcQuaternion& result, float t, const BcQuaternion& q1,
                         const BcQuaternion& q2)
{
    const BcQuaternion a = q1;
    BcQuaternion b = q2;
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b when the dot product is negative takes the
    // shorter arc.
    if (cosTheta < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    else if (a == b)
    {
        result = b;
        return;
    }
    float k1 = 1.0f - t;
    float k2 = t;
    // For nearly equal inputs sin(theta) nears 0, so the linear weights stand. A cosine rounded
    // above 1 also skips acos this way.
    if (1.0f - cosTheta > 1e-6f)
    {
        const float theta = std::acos(cosTheta);
        const float sinTheta = std::sin(theta);
        k1 = std::sin((1.0f - t) * theta) / sinTheta;
        k2 = std::sin(t * theta) / sinTheta;
    }
    result = {k1 * a.x + k2 * b.x, k1 * a.y + k2 * b.y, k1 * a.z + k2 * b.z, k1 * a.w + k2 * b.w};
}
