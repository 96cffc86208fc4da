/*
 * Holds the vector work that needs a square root, a matrix, a curve or a stream. The matrix
 * methods combine the rows of the matrix, and the perpendicular methods build on normalised(),
 * whose zero result for tiny vectors they inherit.
 */
#include "base/BcVector3.h"

#include "base/BcMatrix4.h"
#include "base/BcStream.h"

#include <cmath>

namespace
{
constexpr BcVector3 kZero(0.0f, 0.0f, 0.0f);
}

const BcVector3& BcVector3::zero()
{
    return kZero;
}

float BcVector3::length() const
{
    return std::sqrt(lengthSquared());
}

BcVector3 BcVector3::normalised() const
{
    const float squared = lengthSquared();
    // The limit is on the square, so vectors shorter than about 0.001 give zero instead of a
    // division by almost nothing.
    if (squared < 1e-6f)
        return kZero;
    const float len = std::sqrt(squared);
    return {x / len, y / len, z / len};
}

BcVector3 BcVector3::normalise()
{
    *this = normalised();
    return *this;
}

BcVector3 BcVector3::transformed(const BcMatrix4& m) const
{
    const BcVector4& r0 = m[0];
    const BcVector4& r1 = m[1];
    const BcVector4& r2 = m[2];
    const BcVector4& r3 = m[3];
    // The point counts as having w = 1, so row 3 is added whole; there is no division by a
    // resulting w.
    return {x * r0.x + y * r1.x + z * r2.x + r3.x, x * r0.y + y * r1.y + z * r2.y + r3.y,
            x * r0.z + y * r1.z + z * r2.z + r3.z};
}

BcVector3& BcVector3::transform(const BcMatrix4& matrix)
{
    return *this = transformed(matrix);
}

// The new vector is built completely before it is assigned, so each sum still reads the old x, y
// and z.
BcVector3& BcVector3::rotateBy(const BcMatrix4& m)
{
    const BcVector4& r0 = m[0];
    const BcVector4& r1 = m[1];
    const BcVector4& r2 = m[2];
    *this = {x * r0.x + y * r1.x + z * r2.x, x * r0.y + y * r1.y + z * r2.y,
             x * r0.z + y * r1.z + z * r2.z};
    return *this;
}

BcVector3& BcVector3::rotateByTransposed(const BcMatrix4& m)
{
    const BcVector4& r0 = m[0];
    const BcVector4& r1 = m[1];
    const BcVector4& r2 = m[2];
    *this = {x * r0.x + y * r0.y + z * r0.z, x * r1.x + y * r1.y + z * r1.z,
             x * r2.x + y * r2.y + z * r2.z};
    return *this;
}

bool BcVector3::operator!=(const float* values) const
{
    return x != values[0] || y != values[1] || z != values[2];
}

BcVector3 BcVector3::perpendicular() const
{
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float az = std::fabs(z);
    BcVector3 axis(0.0f, 0.0f, 1.0f);
    // Takes the axis of the smallest component, which is never near parallel to this vector: (3,
    // 1, 2) picks the y axis.
    if (ay >= ax && az >= ax)
        axis = {1.0f, 0.0f, 0.0f};
    else if (ay <= ax && az >= ay)
        axis = {0.0f, 1.0f, 0.0f};
    // Subtracts the part of the axis that lies along this vector; its length comes out right only
    // for a unit vector.
    return (axis - *this * axis.dot(*this)).normalised();
}

void BcVector3::perpendicularBasis(BcVector3& first, BcVector3& second) const
{
    // `first` is written before this vector is read again, so it must not be this same object.
    first = perpendicular();
    second = first.cross(*this);
}

namespace
{
float catmullRom(float u, float p0, float p1, float p2, float p3)
{
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 this gives p1 and at u = 1 it gives p2; p0 and p3 only shape the slopes.
    return p1 + u * (0.5f * p2 - 0.5f * p0) + u2 * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) +
           u3 * (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3);
}
} // namespace

void BcVector3::setCatmullRom(float t, int count, const BcVector3* points)
{
    if (count < 4)
        return;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const int segments = count - 3;
    float u = t * static_cast<float>(segments);
    int first = static_cast<int>(std::floor(u));
    // With six points there are three segments: t = 0.5 gives u = 1.5, halfway from points[2] to
    // points[3]. At t = 1 u is 3, and without this step p[3] would lie past the array; segment 2
    // is used with u = 1 instead.
    if (first > segments - 1)
        first = segments - 1;
    u -= static_cast<float>(first);
    const BcVector3* p = points + first;
    x = catmullRom(u, p[0].x, p[1].x, p[2].x, p[3].x);
    y = catmullRom(u, p[0].y, p[1].y, p[2].y, p[3].y);
    z = catmullRom(u, p[0].z, p[1].z, p[2].z, p[3].z);
}

BcStream& serialiseVector3(BcStream& stream, BcVector3& vector)
{
    stream.serialise(&vector.x, 4);
    stream.serialise(&vector.y, 4);
    stream.serialise(&vector.z, 4);
    return stream;
}
