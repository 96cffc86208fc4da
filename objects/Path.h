#pragma once

#include "base/BcVector3.h"
#include "world/GsMessageTarget.h"

#include <cstdint>
#include <vector>

class GsPathPoint;
class GsWorldObject;

// Points that world objects move along: fixed points, snapshots of an object's placement,
// or live points that follow an object. Straight segments, or a Catmull-Rom spline with
// interpolation 1.
class Path : public GsMessageTarget
{
    BC_DECLARE_CLASS(Path, GsMessageTarget)

public:
    explicit Path(const BcString& name);
    ~Path() override;

    // A live point: the offset in the object's frame, read at every query.
    void addPoint(GsWorldObject* object, const BcVector3& offset);
    // A snapshot: the offset in the object's frame and the object's rotation, taken now.
    void addObjectPoint(GsWorldObject* object, const BcVector3& offset);
    // A ready-made point; the path owns it.
    void addPathPoint(GsPathPoint* point);
    // The level's set-up of a path: each blank-separated word, cut at its first comma,
    // names a world object that becomes a live point (words naming none add nothing); then
    // the interpolation.
    void link(const BcString& pointList, int32_t interpolationKind);

    // The sum of the distances between consecutive points.
    float length() const;
    // The position at t (0 the first point, 1 the last); zero for a path without points.
    BcVector3 pointAt(float t) const;
    // The rotation at t, blended between the ends of the segment t falls in.
    BcVector3 rotationAt(float t) const;
    // Euler angles `fraction` of the way from one rotation to another, the shorter way round.
    static BcVector3 blendRotation(const BcVector3& from, const BcVector3& to, float fraction);

    int32_t pointCount() const { return static_cast<int32_t>(m_points.size()); }
    int32_t interpolation = 0;
    // 1 selects the second way of finding a position.
    int32_t lookupMode = 0;

private:
    std::vector<GsPathPoint*> m_points;
};
