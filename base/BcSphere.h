#pragma once

#include "base/BcVector3.h"

class BcMatrix4;

// A sphere: centre and radius.
class BcSphere
{
public:
    // Radius 0.5; the centre is left unset.
    BcSphere() : m_radius(0.5f) {}

    BcVector3& center() { return m_centre; }
    const BcVector3& center() const { return m_centre; }
    BcVector3& centerTwin() { return m_centre; }
    const BcVector3& centerTwin() const { return m_centre; }
    float radius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }

    // Moves the centre as a point by `matrix` (translation row included); the radius stays.
    void transformCentre(const BcMatrix4& matrix);
    // Distance between the centres minus both radii; negative when the spheres overlap.
    float gapTo(const BcSphere& other) const;

    // Crossing fractions along p0 -> p1. True when the segment meets the sphere; `entry` is -1
    // when the segment starts inside, `exit` is -1 when it ends inside or only touches.
    bool intersectSegment(const BcVector3& p0, const BcVector3& p1, float& entry,
                          float& exit) const;
    bool intersectsSegment(const BcVector3& p0, const BcVector3& p1) const;

private:
    BcVector3 m_centre;
    float m_radius;
};
