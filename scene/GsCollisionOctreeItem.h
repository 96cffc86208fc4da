#pragma once

#include "base/BcBox.h"

#include <cstdint>
#include <vector>

class GsCollisionOctreeNode;

// The triangles of one octree leaf that lie in one plane, with their box within the leaf.
struct GsCollisionOctreeItem
{
    GsCollisionOctreeNode* node = nullptr;
    uint32_t plane = 0;
    std::vector<uint32_t> triangles;
    BcBox box{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};
