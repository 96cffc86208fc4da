#pragma once

#include "base/BcVector3.h"

#include <memory>
#include <string>
#include <vector>

class GsMeshCollisionShape;
class GsVisWorld;

namespace tools
{

// One triangle of level collision; its face is the side the corners wind anticlockwise
// around. `group` names a vis-world group, or is empty.
struct CollisionTriangle
{
    BcVector3 corners[3];
    std::string group;
};

struct CollisionMeshOptions
{
    // A leaf holding more triangles than this is split while its cells stay large enough.
    std::size_t leafTriangles = 16;
    // No octree cell is made smaller than this on any side: the cast's cell walk steps one
    // unit through each face it leaves, so cells must stay well above one unit.
    float minimumCellSize = 2.0f;
    int maximumDepth = 10;
};

// Builds a collision mesh: shared vertices, one face plane per distinct plane and three
// outward edge planes per triangle, and an octree (over a cube one unit larger than the
// triangles on every side) whose leaves group their triangles by plane into items. Group
// names are looked up in the vis-world singleton; a name it lacks leaves the triangle
// without a group, as reading does. Triangles without area are left out.
std::unique_ptr<GsMeshCollisionShape>
buildCollisionMesh(const std::vector<CollisionTriangle>& triangles,
                   const CollisionMeshOptions& options = {});

// The collision-mesh block of `mesh`, written through the mesh's own write.
std::string writeCollisionMesh(const GsMeshCollisionShape& mesh);
// The collision-mesh block of a floor of two triangles spanning x0..x1, z -50..50 at height
// y, facing up: the test venues' ground.
std::string writeFloorMesh(float x0, float x1, float y = 0.0f);
// The vis-world block of `world`, written through its own write.
std::string writeVisWorld(const GsVisWorld& world);

} // namespace tools
