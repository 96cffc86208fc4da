#pragma once

#include "base/BcVector3.h"

#include <cstdint>
#include <memory>
#include <vector>

class Cloth;
class GsBitmap;
class GsLineStrip;

// One vertical strand of a cloth: its points from the top (point 0) down, held in
// parallel arrays, simulated by Verlet integration. Positions are in world space. A pin
// position of exactly (0, 0, 0) means the point is free. Constraints only resist
// stretching: points pulled closer than the segment length or the spacing stay put.
class ClothStrand
{
public:
    ClothStrand(Cloth* owner, uint32_t pointCount, float segmentLength, float spacing);

    // Acceleration of every point: the owner's gravity on y, plus its wind along the
    // wind direction scaled by how squarely the point's normal faces it.
    void applyForces();
    // new = x + (x - previous) + dt^2 * acceleration; no damping.
    void integrate(float dt);
    // One pass down the strand: satisfyPoint for every point in order.
    void satisfyConstraints();
    // Point j's pin, the segment to point j + 1, then the spacing to the next strand's
    // point j. It touches points j and j + 1 and the next strand's point j only.
    void satisfyPoint(uint32_t j);
    // Obstruction boxes, then the limits box, for every point.
    void collide();

    // Pulls a and b together by half the excess each when |b - a| exceeds length.
    static void relaxPair(BcVector3& a, BcVector3& b, float length);
    // Pulls only b by the whole excess (a is pinned).
    static void relaxFollower(const BcVector3& a, BcVector3& b, float length);

    // The band between this strand and the next as two triangles a segment, u across
    // and v = point / (count - 1) down; nothing for the last strand. The back side winds
    // the other way and uses the back colours. The caller has opened the batch.
    void drawSurface(float u, float uNext, bool back) const;
    // The strand as one camera-facing strip, each segment in its first point's front colour.
    void drawRope(GsLineStrip& strip, GsBitmap* bitmap, float ropeWidth) const;
    // A separate camera-facing segment from each point to the next strand's point.
    void drawRungs(GsLineStrip& strip, GsBitmap* bitmap, float ropeWidth) const;

    bool isPinned(uint32_t point) const;
    uint32_t pointCount() const { return m_count; }
    float segmentLength() const { return m_segmentLength; }
    float spacing() const { return m_spacing; }

    std::vector<BcVector3> pins;
    std::vector<BcVector3> positions;
    std::vector<BcVector3> previous;
    std::vector<BcVector3> normals;
    std::vector<BcVector3> accelerations;
    // Packed 0x00RRGGBB.
    std::vector<uint32_t> frontColours;
    std::vector<uint32_t> backColours;
    // The strand to the right; null for the last.
    ClothStrand* next = nullptr;

private:
    Cloth* m_owner;
    uint32_t m_count;
    float m_segmentLength;
    float m_spacing;
};
