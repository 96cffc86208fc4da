#pragma once

#include "base/BcVector3.h"

class BcBox;
class BcMatrix4;

// A plane a.x + b.y + c.z + d = 0 with the layout of a BcVector4. The signed distance of p is
// a.p.x + b.p.y + c.p.z + d; the positive side is the one the normal (a, b, c) points to.
class BcPlane
{
public:
    // Leaves the coefficients unset.
    BcPlane() = default;
    constexpr BcPlane(float aValue, float bValue, float cValue, float dValue)
        : a(aValue), b(bValue), c(cValue), d(dValue)
    {
    }
    // Through `point` with the normalised `normal`.
    BcPlane(const BcVector3& normal, const BcVector3& point);
    // Through three points; see setFromPoints.
    BcPlane(const BcVector3& p0, const BcVector3& p1, const BcVector3& p2);

    // Normal = normalised((p1 - p0) x (p2 - p1)); d = -normal . p0.
    void setFromPoints(const BcVector3& p0, const BcVector3& p1, const BcVector3& p2);

    BcVector3 normal() const { return {a, b, c}; }
    float distance(const BcVector3& point) const
    {
        return a * point.x + b * point.y + c * point.z + d;
    }

    // Moves the plane by a rotation plus translation: the normal turns by the 3 x 3 part, d
    // follows the translation.
    void transform(const BcMatrix4& matrix);

    // Where the ray origin + t.direction meets the plane, t of either sign. False when the
    // direction is parallel within 0.0001 (the outputs are then left alone).
    bool intersectRay(const BcVector3& origin, const BcVector3& direction, float& t,
                      BcVector3& point) const;
    // intersectRay(p0, p1 - p0), true only when 0 <= t <= 1.
    bool intersectSegment(const BcVector3& p0, const BcVector3& p1, float& t,
                          BcVector3& point) const;
    // The point where the line through p0 and p1 crosses the plane; no parallel test.
    void intersectLine(BcVector3& point, const BcVector3& p0, const BcVector3& p1) const;

    // True when a, b, c and d all differ from the other's by strictly less than `tolerance`.
    bool equalsWithin(const BcPlane& other, float tolerance) const;
    // True when the whole box lies strictly on the positive side.
    bool isBoxInFront(const BcBox& box) const;
    // 1 when the whole box lies below `level`, 0 when wholly above, 2 when the level passes
    // through it.
    int classifyBox(const BcBox& box, float level) const;

    float a;
    float b;
    float c;
    float d;
};

static_assert(sizeof(BcPlane) == 16, "BcPlane has the layout of a BcVector4");
