#pragma once

class BcBox;
class BcMatrix4;

// The base of the collision shapes: a box, a sphere or a triangle mesh. A placement is a
// row-vector matrix whose fourth row is the position.
class GsCollisionShape
{
public:
    enum Kind
    {
        kBox = 0,
        kSphere = 1,
        kMesh = 2,
    };

    virtual ~GsCollisionShape() = default;
    virtual int kind() const = 0;
    // The shape's axis-aligned world box at `placement`.
    virtual void worldBox(const BcMatrix4& placement, BcBox& out) const = 0;
};
