#pragma once

#include "base/BcBox.h"
#include "scene/GsCollisionOctreeItem.h"

#include <cstdint>
#include <memory>
#include <vector>

class GsMeshCollisionShape;

// A cell of a collision mesh's octree. A leaf holds items; an interior node up to eight
// children, child i covering the octant whose upper half in x is bit 2 of i, in y bit 1 and
// in z bit 0, split at the centre of the node's box.
class GsCollisionOctreeNode
{
public:
    GsCollisionOctreeNode() { box.setEmptyFloatMax(); }

    // The octant of `parent` that child `index` covers.
    static BcBox octant(const BcBox& parent, int index);
    // The child index of the octant holding `point` (upper halves taken strictly).
    int childIndexAt(const BcVector3& point) const;

    bool leaf = true;
    BcBox box;
    // Carried from the file and written back unchanged; the queries do not use it.
    uint32_t spare = 0;
    std::vector<GsCollisionOctreeItem> items;
    GsMeshCollisionShape* mesh = nullptr;
    std::unique_ptr<GsCollisionOctreeNode> children[8];
};
