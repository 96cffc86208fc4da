/*
 * Builds six planes, either from eight corner points or from a camera and a projection matrix, and
 * tests boxes against them. Both ways put the outside on a plane's positive side, the sign
 * isBoxOutside() depends on.
 */
#include "base/BcFrustum.h"

#include "base/BcBox.h"
#include "base/BcMatrix4.h"

BcFrustum::BcFrustum()
{
    for (BcPlane& p : m_planes)
        p = {0.0f, 0.0f, 1.0f, 0.0f};
}

void BcFrustum::setFromCorners(const BcVector3 corners[8])
{
    const BcVector3* p = corners;
    m_planes[0].setFromPoints(p[0], p[1], p[2]);
    m_planes[1].setFromPoints(p[6], p[5], p[4]);
    m_planes[2].setFromPoints(p[7], p[4], p[0]);
    m_planes[3].setFromPoints(p[1], p[5], p[6]);
    m_planes[4].setFromPoints(p[6], p[7], p[3]);
    m_planes[5].setFromPoints(p[0], p[4], p[5]);
    for (int i = 0; i < 8; ++i)
        m_corners[i] = p[i];
}

namespace
{
BcPlane column(const BcMatrix4& m, int j)
{
    // Points are row vectors here, so each clip coordinate is the dot product of the point with
    // one matrix column.
    auto pick = [j](const BcVector4& r)
    { return j == 0 ? r.x : (j == 1 ? r.y : (j == 2 ? r.z : r.w)); };
    return {pick(m[0]), pick(m[1]), pick(m[2]), pick(m[3])};
}

BcPlane difference(const BcPlane& p, const BcPlane& q)
{
    return {p.a - q.a, p.b - q.b, p.c - q.c, p.d - q.d};
}

BcPlane negatedSum(const BcPlane& p, const BcPlane& q)
{
    return {-(p.a + q.a), -(p.b + q.b), -(p.c + q.c), -(p.d + q.d)};
}
} // namespace

void BcFrustum::setFromView(const BcMatrix4& cameraWorld, const BcMatrix4& projection)
{
    const BcMatrix4 clip = cameraWorld.inverse().multiply(projection);
    const BcPlane c0 = column(clip, 0);
    const BcPlane c1 = column(clip, 1);
    const BcPlane c2 = column(clip, 2);
    const BcPlane c3 = column(clip, 3);
    // Plane 0 is x - w and plane 1 is -(x + w). A point with clip x = 3 and w = 2 gives 1 and -5,
    // so it is outside plane 0 only.
    m_planes[0] = difference(c0, c3);
    m_planes[1] = negatedSum(c0, c3);
    m_planes[2] = negatedSum(c1, c3);
    m_planes[3] = difference(c1, c3);
    m_planes[4] = difference(c2, c3);
    m_planes[5] = negatedSum(c2, c3);
}

bool BcFrustum::isBoxOutside(const BcBox& box) const
{
    // One plane with the whole box in front settles it. A box beyond an edge of the volume can
    // still straddle planes and give false, so false does not prove that it is inside.
    for (const BcPlane& p : m_planes)
        if (p.isBoxInFront(box))
            return true;
    return false;
}
