#pragma once

#include "base/BcPlane.h"
#include "base/BcVector3.h"

class BcMatrix4;

// An axis-aligned box, bounds included. It is empty when its minimum exceeds its maximum on
// any axis; growing an emptied box by points gives the points' bounds.
class BcBox
{
public:
    // Leaves the corners unset.
    BcBox() = default;
    constexpr BcBox(const BcVector3& minimumCorner, const BcVector3& maximumCorner)
        : m_minimum(minimumCorner), m_maximum(maximumCorner)
    {
    }

    BcVector3& minimum() { return m_minimum; }
    const BcVector3& minimum() const { return m_minimum; }
    BcVector3& maximum() { return m_maximum; }
    const BcVector3& maximum() const { return m_maximum; }

    void copyFrom(const BcBox& other) { *this = other; }
    // Copies the other box and returns a copy of the result.
    BcBox assign(const BcBox& other) { return *this = other; }

    // Minimum (1e8, 1e8, 1e8), maximum (-1e8, -1e8, -1e8).
    void setEmpty();
    // Minimum floatMax() on every axis, maximum -floatMax().
    void setEmptyFloatMax();
    // The largest float, 3.4028235e38.
    static float floatMax();
    bool isEmpty() const;

    void addPoint(const BcVector3& point);
    // addPoint of the other's minimum, then of its maximum.
    void addBox(const BcBox& other);
    BcVector3 center() const { return (m_minimum + m_maximum) * 0.5f; }
    bool containsPoint(const BcVector3& point) const;
    // Touching boxes overlap.
    bool overlaps(const BcBox& other) const;
    // Replaces the box by the bounds of its corners transformed by `matrix`.
    void transform(const BcMatrix4& matrix);

    // Corner 0 (min, min, min), 1 (max, min, min), 2 (max, max, min), 3 (min, max, min), 4 ... 7
    // the same at the maximum z. Another index leaves `out` unchanged.
    void corner(int index, BcVector3& out) const;
    // Outward face plane 0 ... 5: -x, +x, -y, +y, -z, +z; (0, 0, 0, 0) for another index.
    BcPlane facePlane(int index) const;

    // Where a segment that starts outside enters the box: the point and, when `fraction` is
    // given, its fraction along p0 -> p1. False when it starts inside, misses or only touches
    // at an end point.
    bool intersectSegment(const BcVector3& p0, const BcVector3& p1, BcVector3& point,
                          float* fraction = nullptr) const;
    // Slab test of origin + t.direction for t in tNear ... tFar: true when the ray crosses the
    // box surface before tFar.
    bool intersectRayRange(const BcVector3& origin, const BcVector3& direction, float tNear,
                           float tFar) const;
    // Separating-axis test of a triangle against the box.
    bool intersectsTriangle(const BcVector3& t0, const BcVector3& t1, const BcVector3& t2) const;

private:
    BcVector3 m_minimum;
    BcVector3 m_maximum;
};

static_assert(sizeof(BcBox) == 24, "BcBox is two BcVector3 corners");
