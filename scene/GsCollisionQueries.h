#pragma once

class BcMatrix4;
class BcVector3;
class GsCollisionShape;
struct GsCollisionHit;

// True when the two shapes at their placements intersect. Two spheres that only touch do
// not; a sphere touching a box does. Two meshes are never tested against each other and
// answer false.
bool testShapePair(GsCollisionShape* first, const BcMatrix4& firstPlacement,
                   GsCollisionShape* second, const BcMatrix4& secondPlacement);

// Casts start -> end, in the shape's own space, against a mesh shape; any other kind
// answers false. See GsMeshCollisionShape::castSegment.
bool castSegmentAgainstShape(GsCollisionShape* shape, const BcVector3& start, const BcVector3& end,
                             GsCollisionHit* hit, bool twoSided);
