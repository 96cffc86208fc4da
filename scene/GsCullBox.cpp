/*
 * Compares culling boxes and sorts a box against a frustum as outside, inside or cut. The test
 * works on a mask of planes still in question: a plane the box lies wholly behind is cleared, so a
 * caller can pass the remaining mask on to boxes nested in this one. The rejecting plane is kept
 * in startPlane, which is why a test changes the box object though not its bounds.
 */
#include "scene/GsCullBox.h"

#include "base/BcFrustum.h"
#include "scene/GsVisManager.h"

// An empty `other` counts as contained in a box with bounds within 1e8, since its minimum of 1e8
// and maximum of -1e8 pass all six comparisons.
bool GsCullBox::containsBox(const BcBox& other) const
{
    const BcVector3& lo = minimum();
    const BcVector3& hi = maximum();
    const BcVector3& olo = other.minimum();
    const BcVector3& ohi = other.maximum();
    return olo.x >= lo.x && olo.y >= lo.y && olo.z >= lo.z && ohi.x <= hi.x && ohi.y <= hi.y &&
           ohi.z <= hi.z;
}

bool GsCullBox::sameBounds(const BcBox& other) const
{
    return minimum().x == other.minimum().x && minimum().y == other.minimum().y &&
           minimum().z == other.minimum().z && maximum().x == other.maximum().x &&
           maximum().y == other.maximum().y && maximum().z == other.maximum().z;
}

int GsCullBox::testFrustum(const BcFrustum& frustum, uint32_t& mask)
{
    // List 1 selects inward-facing planes; any other value is treated as outward.
    return testFrustum(frustum, mask, GsVisManager::instance()->currentList == 1);
}

int GsCullBox::testFrustum(const BcFrustum& frustum, uint32_t& mask, bool inwards)
{
    const BcVector3& lo = minimum();
    const BcVector3& hi = maximum();
    int tested = 0;
    int inside = 0;
    // The field is public, so a value of 6 or more falls back to plane 0. From start 4 the loop
    // visits planes 4, 5, 0, 1, 2, 3.
    const uint32_t start = startPlane < 6 ? startPlane : 0;
    for (uint32_t step = 0; step < 6; ++step)
    {
        const uint32_t index = (start + step) % 6;
        const uint32_t bit = 1u << index;
        if (!(mask & bit))
            continue;
        ++tested;
        const BcPlane& plane = frustum.plane(static_cast<int>(index));
        // The corner nearest the plane's negative side and the one nearest its positive side.
        const BcVector3 lowest(plane.a > 0.0f ? lo.x : hi.x, plane.b > 0.0f ? lo.y : hi.y,
                               plane.c > 0.0f ? lo.z : hi.z);
        const BcVector3 highest(plane.a > 0.0f ? hi.x : lo.x, plane.b > 0.0f ? hi.y : lo.y,
                                plane.c > 0.0f ? hi.z : lo.z);
        const float lowDistance = plane.distance(lowest);
        const float highDistance = plane.distance(highest);
        // One corner settles it: with outward planes the box is out when even its lowest corner
        // has a positive distance.
        const bool outside = inwards ? highDistance < 0.0f : lowDistance > 0.0f;
        if (outside)
        {
            startPlane = index;
            mask = 0;
            return kOutside;
        }
        const bool whollyInside = inwards ? lowDistance > 0.0f : highDistance < 0.0f;
        if (whollyInside)
        {
            mask &= ~bit;
            ++inside;
        }
    }
    // With an empty mask nothing is tested and 0 == 0 gives kInside. As kOutside also leaves the
    // mask at 0, callers must go by the result and not by the mask.
    return inside == tested ? kInside : kPartly;
}
