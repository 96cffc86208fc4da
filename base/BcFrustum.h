#pragma once

#include "base/BcObject.h"
#include "base/BcPlane.h"
#include "base/BcVector3.h"

class BcBox;
class BcMatrix4;

// A view volume: six planes whose positive sides are outside, and its eight corners.
class BcFrustum : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(BcFrustum)

public:
    // Every plane (0, 0, 1, 0); the corners are left unset.
    BcFrustum();
    BcFrustum(const BcFrustum&) = default;
    BcFrustum& operator=(const BcFrustum&) = default;

    // Planes through corner triples (0 1 2), (6 5 4), (7 4 0), (1 5 6), (6 7 3), (0 4 5); the
    // corners are copied. Callers wind the corners so that every normal points outwards.
    void setFromCorners(const BcVector3 corners[8]);
    // Planes of the clip matrix cameraWorld.inverse() x projection (not normalised): x > w,
    // x < -w, y < -w, y > w, z > w, z < -w outside. The corners are not touched.
    void setFromView(const BcMatrix4& cameraWorld, const BcMatrix4& projection);
    // True when the box lies wholly in front of any plane.
    bool isBoxOutside(const BcBox& box) const;

    BcPlane& plane(int index) { return m_planes[index]; }
    const BcPlane& plane(int index) const { return m_planes[index]; }
    const BcVector3& corner(int index) const { return m_corners[index]; }

private:
    BcPlane m_planes[6];
    BcVector3 m_corners[8];
};
