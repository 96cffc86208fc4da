/*
 * Numbers the octants of a box by one bit per axis, the same way for boxes and points.
 */
#include "scene/GsCollisionOctreeNode.h"

BcBox GsCollisionOctreeNode::octant(const BcBox& parent, int index)
{
    const BcVector3 centre = parent.center();
    BcBox out = parent;
    (index & 4 ? out.minimum().x : out.maximum().x) = centre.x;
    (index & 2 ? out.minimum().y : out.maximum().y) = centre.y;
    (index & 1 ? out.minimum().z : out.maximum().z) = centre.z;
    return out;
}

int GsCollisionOctreeNode::childIndexAt(const BcVector3& point) const
{
    // A coordinate exactly on the centre counts as lower: about centre 0, (1, 0, 2) gives 4 + 0 +
    // 1 = 5.
    const BcVector3 centre = box.center();
    return (point.x > centre.x ? 4 : 0) + (point.y > centre.y ? 2 : 0) +
           (point.z > centre.z ? 1 : 0);
}
