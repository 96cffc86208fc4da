#pragma once

#include "base/BcVector3.h"
#include "scene/GsCollisionShape.h"

// A box centred on its placement.
class GsBoxCollisionShape : public GsCollisionShape
{
public:
    // `size` is the full size on each axis; the shape keeps half of it.
    explicit GsBoxCollisionShape(const BcVector3& size) : m_halfExtents(size * 0.5f) {}

    int kind() const override { return kBox; }
    // The box from -half extents to +half extents transformed by the placement.
    void worldBox(const BcMatrix4& placement, BcBox& out) const override;

    const BcVector3& halfExtents() const { return m_halfExtents; }
    void setHalfExtents(const BcVector3& halfExtents) { m_halfExtents = halfExtents; }

private:
    BcVector3 m_halfExtents;
};
