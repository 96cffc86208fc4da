#pragma once

#include "scene/GsCollisionShape.h"

// A sphere centred on its placement's position.
class GsSphereCollisionShape : public GsCollisionShape
{
public:
    explicit GsSphereCollisionShape(float radius) : m_radius(radius) {}

    int kind() const override { return kSphere; }
    // The placement's position minus and plus the radius on each axis.
    void worldBox(const BcMatrix4& placement, BcBox& out) const override;

    float radius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }

private:
    float m_radius;
};
