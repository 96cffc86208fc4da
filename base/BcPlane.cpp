/*
 * Keeps a plane as a normal (a, b, c) and an offset d, with a.x + b.y + c.z + d = 0 for points on
 * it. For a unit normal that sum is the signed distance, positive on the normal's side, and the
 * ray and box tests are built on it.
 */
#include "base/BcPlane.h"

#include "base/BcBox.h"
#include "base/BcMatrix4.h"

#include <cmath>

BcPlane::BcPlane(const BcVector3& normalValue, const BcVector3& point)
{
    const BcVector3 n = normalValue.normalised();
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.dot(point);
}

BcPlane::BcPlane(const BcVector3& p0, const BcVector3& p1, const BcVector3& p2)
{
    setFromPoints(p0, p1, p2);
}

void BcPlane::setFromPoints(const BcVector3& p0, const BcVector3& p1, const BcVector3& p2)
{
    // The order of the points picks the side: (0, 0, 0), (1, 0, 0), (0, 1, 0) gives the normal (0,
    // 0, 1), and swapping two of them flips it.
    const BcVector3 n = (p1 - p0).cross(p2 - p1).normalised();
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.dot(p0);
}

void BcPlane::transform(const BcMatrix4& matrix)
{
    BcVector3 n = normal();
    n.rotateBy(matrix);
    a = n.x;
    b = n.y;
    c = n.z;
    BcVector3 t;
    matrix.translation(t);
    // Needs the normal already rotated. Moving the plane z = 5 (d = -5) by 2 along z gives d = -7.
    d -= t.dot(n);
}

bool BcPlane::intersectRay(const BcVector3& origin, const BcVector3& direction, float& t,
                           BcVector3& point) const
{
    const BcVector3 n = normal();
    const float denom = n.dot(direction);
    // The limit grows with the length of direction, so a very short one can count as parallel. t
    // and point are then left unwritten.
    if (std::fabs(denom) < 0.0001f)
        return false;
    // t is in units of direction and may be negative, for a hit behind the origin.
    t = (n.dot(origin) + d) / -denom;
    point = origin + direction * t;
    return true;
}

bool BcPlane::intersectSegment(const BcVector3& p0, const BcVector3& p1, float& t,
                               BcVector3& point) const
{
    if (!intersectRay(p0, p1 - p0, t, point))
        return false;
    // t and point are already written even when the hit lies outside the segment.
    return t >= 0.0f && t <= 1.0f;
}

void BcPlane::intersectLine(BcVector3& point, const BcVector3& p0, const BcVector3& p1) const
{
    const BcVector3 n = normal();
    // The line must not be parallel to the plane, as the divisor would be 0; t is not limited to 0
    // ... 1.
    const float t = (n.dot(p0) + d) / n.dot(p0 - p1);
    point = p0 + (p1 - p0) * t;
}

bool BcPlane::equalsWithin(const BcPlane& other, float tolerance) const
{
    return std::fabs(a - other.a) < tolerance && std::fabs(b - other.b) < tolerance &&
           std::fabs(c - other.c) < tolerance && std::fabs(d - other.d) < tolerance;
}

namespace
{
// The distances of the box corners farthest along and against the normal.
void extremeDistances(const BcPlane& plane, const BcBox& box, float& minDist, float& maxDist)
{
    const BcVector3& lo = box.minimum();
    const BcVector3& hi = box.maximum();
    // The sign of each component picks the corner: with a = -1 and x from 2 to 4, the largest term
    // is -2, from lo.x, and the smallest is -4.
    maxDist = plane.a * (plane.a >= 0.0f ? hi.x : lo.x) +
              plane.b * (plane.b >= 0.0f ? hi.y : lo.y) +
              plane.c * (plane.c >= 0.0f ? hi.z : lo.z) + plane.d;
    minDist = plane.a * (plane.a > 0.0f ? lo.x : hi.x) + plane.b * (plane.b > 0.0f ? lo.y : hi.y) +
              plane.c * (plane.c > 0.0f ? lo.z : hi.z) + plane.d;
}
} // namespace

bool BcPlane::isBoxInFront(const BcBox& box) const
{
    float minDist;
    float maxDist;
    extremeDistances(*this, box, minDist, maxDist);
    // A box that just touches the plane is not in front.
    return minDist > 0.0f;
}

int BcPlane::classifyBox(const BcBox& box, float level) const
{
    float minDist;
    float maxDist;
    extremeDistances(*this, box, minDist, maxDist);
    // 1 means wholly below level, 2 reaching or crossing it, 0 wholly above. Distances -1 ... 3
    // with level 0 give 2.
    if (maxDist < level)
        return 1;
    return minDist <= level ? 2 : 0;
}
