/*
 * Moves a sphere's centre, measures the gap between two surfaces, negative when they overlap, and
 * finds where a segment crosses the surface by solving a quadratic in its parameter, 0 at p0 and 1
 * at p1.
 */
#include "base/BcSphere.h"

#include "base/BcMatrix4.h"

#include <cmath>

void BcSphere::transformCentre(const BcMatrix4& matrix)
{
    m_centre.transform(matrix);
}

float BcSphere::gapTo(const BcSphere& other) const
{
    return (m_centre - other.m_centre).length() - m_radius - other.m_radius;
}

bool BcSphere::intersectSegment(const BcVector3& p0, const BcVector3& p1, float& entry,
                                float& exit) const
{
    const BcVector3 delta = p1 - p0;
    const BcVector3 m = p0 - m_centre;
    const float a = delta.dot(delta);
    const float b = m.dot(delta);
    // b is half the usual linear coefficient, so the factors 4 and 2 drop out. For a unit sphere
    // at the origin and x from -2 to 2: a = 16, b = -8, discriminant 16, crossings at 0.25 and
    // 0.75.
    const float discriminant = b * b - (m.dot(m) - m_radius * m_radius) * a;
    if (discriminant < 0.0f)
        return false;
    if (discriminant > 0.0f)
    {
        const float root = std::sqrt(discriminant);
        const float t1 = (-b - root) / a;
        if (t1 > 1.0f)
            return false;
        const float t2 = (root - b) / a;
        if (t2 < 0.0f)
            return false;
        if (t1 < 0.0f)
        {
            // p0 lies inside, so there is no entry crossing; -1 marks that.
            entry = -1.0f;
            exit = t2;
        }
        else if (t2 <= 1.0f)
        {
            entry = t1;
            exit = t2;
        }
        else
        {
            entry = t1;
            exit = -1.0f;
        }
        return true;
    }
    const float t = -b / a;
    // Written negated so that the NaN from a zero-length segment is rejected too.
    if (!(t >= 0.0f && t < 1.0f))
        return false;
    entry = t;
    exit = -1.0f;
    return true;
}

bool BcSphere::intersectsSegment(const BcVector3& p0, const BcVector3& p1) const
{
    float entry;
    float exit;
    return intersectSegment(p0, p1, entry, exit);
}
