/*
 * Answers box, sphere, segment and area queries on the mesh by way of its octree. The shape,
 * collecting and lighting queries work with a mesh-space box and share walkForShape(), which
 * narrows by node, plane, item and triangle before it calls the query's own test; a true answer
 * ends the walk. castSegment() instead steps from cell to cell along the segment and tests the
 * leaves it enters. Each walk starts with a raised m_queryStamp, and the stamps left on planes and
 * triangles carry finished decisions from leaf to leaf.
 */
#include "base/BcMatrix4.h"
#include "base/BcSphere.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsLight.h"
#include "scene/GsMeshCollisionShape.h"

#include <cmath>

namespace
{
// Items are tested only against boxes that reach this far above their plane.
constexpr float kPlaneLevel = 0.1f;
// The cell walk nudges its point this far through the face it leaves.
constexpr float kCellStep = 1.0f;
// More cells than any mesh of the game has along one segment; a walk that takes this many
// steps is stuck (thin cells, a degenerate segment) and reports no hit.
constexpr int kMaxCellSteps = 4096;

float axisValue(const BcVector3& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The triangle test of a box shape: the triangle in the box's own frame against the box.
struct BoxTriangleTest
{
    // Leads from mesh space to the frame in which the box is centred and axis-aligned.
    BcMatrix4 meshToBox;
    BcBox box;
    bool operator()(const GsWorldTriangle& triangle) const
    {
        return box.intersectsTriangle(triangle.vertex(0).transformed(meshToBox),
                                      triangle.vertex(1).transformed(meshToBox),
                                      triangle.vertex(2).transformed(meshToBox));
    }
};

// The triangle test of a sphere shape: near enough to the plane, then within the outline
// or across one of the edges.
struct SphereTriangleTest
{
    BcSphere sphere;
    bool operator()(const GsWorldTriangle& triangle) const
    {
        const BcVector3& centre = sphere.center();
        // The absolute value accepts a centre on either side of the plane. The negated <= also
        // rejects a distance that is not a number.
        if (!(std::fabs(triangle.facePlane().distance(centre)) <= sphere.radius()))
            return false;
        if (triangle.outlineContains(centre))
            return true;
        // Edges run 0-1, 1-2 and 2-0; they catch a sphere whose centre lies beside the outline but
        // which still reaches over it.
        for (int i = 0; i < 3; ++i)
            if (sphere.intersectsSegment(triangle.vertex(i), triangle.vertex((i + 1) % 3)))
                return true;
        return false;
    }
};
// The result list of collectTrianglesInBox; queries do not nest, so one list serves all.
GsWorldTriangle* s_collected[GsMeshCollisionShape::kMaxCollected];
} // namespace

// The caller must raise m_queryStamp first, or entries handled by the previous query would be
// skipped. The box of the starting node is not tested, only those of its children. Returns true as
// soon as the test does.
template <class TriangleTest>
bool GsMeshCollisionShape::walkForShape(const GsCollisionOctreeNode& node, const BcBox& queryBox,
                                        TriangleTest& test)
{
    if (!node.leaf)
    {
        for (const auto& child : node.children)
            if (child && child->box.overlaps(queryBox) && walkForShape(*child, queryBox, test))
                return true;
        return false;
    }
    for (const GsCollisionOctreeItem& item : node.items)
    {
        GsMeshPlane& plane = m_planes[item.plane];
        if (plane.queryStamp == m_queryStamp)
            continue;
        // Any result but 2 rules the plane out for this query box, whichever leaf names it, so the
        // stamp spares later leaves the same test.
        if (plane.plane.classifyBox(queryBox, kPlaneLevel) != 2)
        {
            plane.queryStamp = m_queryStamp;
            continue;
        }
        // This box belongs to the item and not to the plane, so the plane stays unstamped and its
        // items in other leaves still get their turn.
        if (!queryBox.overlaps(item.box))
            continue;
        for (uint32_t index : item.triangles)
        {
            GsWorldTriangle& triangle = m_triangles[index];
            if (triangle.m_queryStamp == m_queryStamp)
                continue;
            if (!queryBox.intersectsTriangle(triangle.vertex(0), triangle.vertex(1),
                                             triangle.vertex(2)))
                continue;
            if (test(triangle))
                return true;
            // Stamped only after the test has answered false: the triangle is settled and a copy
            // of its index in another leaf is skipped.
            triangle.m_queryStamp = m_queryStamp;
        }
    }
    return false;
}

bool GsMeshCollisionShape::intersectsBox(const BcMatrix4& meshPlacement,
                                         const BcVector3& halfExtents,
                                         const BcMatrix4& otherPlacement)
{
    if (!m_octree)
        return false;
    // Leads from the other shape's space through the world into mesh space.
    const BcMatrix4 local = otherPlacement.multiply(meshPlacement.inverse());
    BoxTriangleTest test{local.inverse(), BcBox(halfExtents.negated(), halfExtents)};
    // The transformed box is the axis-aligned hull of a possibly rotated one, so it can be too
    // large. It only preselects triangles; the test decides in the box's own frame.
    BcBox queryBox = test.box;
    queryBox.transform(local);
    ++m_queryStamp;
    return walkForShape(*m_octree, queryBox, test);
}

bool GsMeshCollisionShape::intersectsSphere(const BcMatrix4& meshPlacement, float radius,
                                            const BcMatrix4& otherPlacement)
{
    if (!m_octree)
        return false;
    const BcMatrix4 local = otherPlacement.multiply(meshPlacement.inverse());
    SphereTriangleTest test;
    // Only the position is needed, since rotation does not change a sphere; the radius is taken as
    // given.
    local.translation(test.sphere.center());
    test.sphere.setRadius(radius);
    const BcVector3 reach(radius, radius, radius);
    const BcBox queryBox(test.sphere.center() - reach, test.sphere.center() + reach);
    ++m_queryStamp;
    return walkForShape(*m_octree, queryBox, test);
}

// With a hit record, hit->distance is both the limit on entry and the result, so the caller must
// set it beforehand. It shrinks with each nearer hit. Without a record the first triangle struck
// ends the test.
bool GsMeshCollisionShape::testLeafWithSegment(const GsCollisionOctreeNode& leaf,
                                               const BcVector3& start, const BcVector3& end,
                                               GsCollisionHit* hit, bool twoSided)
{
    const BcVector3 delta = end - start;
    const float length = delta.length();
    const BcVector3 direction = twoSided ? delta : delta.normalised();
    bool found = false;
    for (const GsCollisionOctreeItem& item : leaf.items)
    {
        GsMeshPlane& plane = m_planes[item.plane];
        if (plane.queryStamp == m_queryStamp)
            continue;
        // A positive product means the segment runs along the normal and comes from behind. This
        // is the same in every leaf, so the plane is finished for the query.
        if (!twoSided && plane.plane.normal().dot(direction) > 0.0f)
        {
            plane.queryStamp = m_queryStamp;
            continue;
        }
        float t = 0.0f;
        BcVector3 point;
        // The fraction t becomes a distance from start: t 0.25 on a segment of length 200 is 50,
        // which a limit of 40 rejects. Rejection is final because the limit never grows during a
        // query.
        if (!plane.plane.intersectSegment(start, end, t, point) ||
            (hit && t * length > hit->distance))
        {
            plane.queryStamp = m_queryStamp;
            continue;
        }
        for (uint32_t index : item.triangles)
        {
            GsWorldTriangle& triangle = m_triangles[index];
            if (triangle.m_queryStamp == m_queryStamp)
                continue;
            // The crossing point is the same in every leaf, so one outline test settles the
            // triangle, hit or miss.
            triangle.m_queryStamp = m_queryStamp;
            if (!triangle.outlineContains(point))
                continue;
            if (!hit)
                return true;
            hit->point = point;
            hit->distance = t * length;
            hit->normal = plane.plane.normal();
            hit->group = triangle.m_group;
            found = true;
            // The item's other triangles lie on the same plane and could only give the same
            // distance.
            break;
        }
    }
    return found;
}

// Descends to the leaf holding the point. For an empty octant it returns null but still sets cell
// to that octant's bounds, so the walk can step across it. Needs an octree.
const GsCollisionOctreeNode* GsMeshCollisionShape::cellAt(const BcVector3& point, BcBox& cell) const
{
    const GsCollisionOctreeNode* node = m_octree.get();
    cell = node->box;
    while (!node->leaf)
    {
        const int index = node->childIndexAt(point);
        const BcBox octant = GsCollisionOctreeNode::octant(node->box, index);
        const GsCollisionOctreeNode* child = node->children[index].get();
        if (!child)
        {
            cell = octant;
            return nullptr;
        }
        node = child;
        cell = node->box;
    }
    return node;
}

bool GsMeshCollisionShape::castSegment(const BcVector3& start, const BcVector3& end,
                                       GsCollisionHit* hit, bool twoSided)
{
    ++m_queryStamp;
    if (!m_octree)
        return false;
    if (m_octree->leaf)
        return testLeafWithSegment(*m_octree, start, end, hit, twoSided);

    const BcBox& root = m_octree->box;
    BcVector3 point = start;
    if (!root.containsPoint(start))
    {
        if (!root.intersectSegment(start, end, point))
            return false;
        // An entry height of 0.0004, for instance, becomes exactly 0, so rounding there does not
        // sway the choice of octant.
        if (point.y > -0.001f && point.y < 0.001f)
            point.y = 0.0f;
    }
    // Clipped from the far end backwards, this is where the segment leaves the root box and the
    // walk may stop.
    BcVector3 exitPoint = end;
    if (!root.containsPoint(end) && !root.intersectSegment(end, start, exitPoint))
        return false;

    // Taken from the unclipped segment, so distances count from the caller's start even if that
    // lies outside the root.
    const BcVector3 delta = end - start;
    const float length = delta.length();
    bool found = false;
    for (int step = 0; step < kMaxCellSteps; ++step)
    {
        BcBox cell;
        const GsCollisionOctreeNode* leaf = cellAt(point, cell);
        // The leaf is tested against the whole segment, so a hit may lie beyond this cell; the
        // walk then goes on in case a later cell holds a nearer one.
        if (leaf && testLeafWithSegment(*leaf, start, end, hit, twoSided))
        {
            if (!hit)
                return true;
            found = true;
        }
        // The cell is widened by the length of the nudge, as a step may already have carried the
        // point past the exit.
        BcBox reach(cell.minimum() - BcVector3(kCellStep, kCellStep, kCellStep),
                    cell.maximum() + BcVector3(kCellStep, kCellStep, kCellStep));
        if (reach.containsPoint(exitPoint))
            return found;

        // The face through which the segment leaves the cell.
        float best = 3.4028235e38f;
        int face = -1;
        // On each axis, if the end lies beyond the cell, the fraction of the segment up to that
        // side is found; the smallest is the exit. From x 0 to 100 with a cell of 0 to 25 it is
        // 0.25 through face 1, and the next point has x 26.
        for (int axis = 0; axis < 3; ++axis)
        {
            const float d = axisValue(delta, axis);
            if (d == 0.0f)
                continue;
            const float s = axisValue(start, axis);
            const float e = axisValue(end, axis);
            float fraction;
            int candidate;
            if (e < axisValue(cell.minimum(), axis))
            {
                fraction = std::fabs(s - axisValue(cell.minimum(), axis)) / std::fabs(d);
                candidate = axis * 2;
            }
            else if (e > axisValue(cell.maximum(), axis))
            {
                fraction = std::fabs(s - axisValue(cell.maximum(), axis)) / std::fabs(d);
                candidate = axis * 2 + 1;
            }
            else
                continue;
            if (fraction < best)
            {
                best = fraction;
                face = candidate;
            }
        }
        // The end lies within the cell on every axis that moves, so there is no further cell.
        if (face < 0)
            return found;
        // A hit found so far is the answer once the walk has passed it: nothing in a later
        // cell can be nearer.
        if (found && hit->distance <= best * length)
            return true;
        point = start + delta * best + cell.facePlane(face).normal() * kCellStep;
    }
    return false;
}

int32_t GsMeshCollisionShape::collectTrianglesInBox(const BcBox& box)
{
    int32_t count = 0;
    if (!m_octree)
        return 0;
    // Answering false each time keeps the walk going through all touching triangles.
    auto collect = [&count](GsWorldTriangle& triangle)
    {
        if (count < kMaxCollected)
            s_collected[count++] = &triangle;
        else
            s_collected[kMaxCollected - 1] = &triangle;
        return false;
    };
    ++m_queryStamp;
    walkForShape(*m_octree, box, collect);
    return count;
}

// Only the array bounds are checked, so stay below the count returned by the last collection;
// later slots may hold older results. The pointers lead into the mesh's own array and last only
// until its geometry is replaced.
GsWorldTriangle* GsMeshCollisionShape::collectedTriangle(int32_t index)
{
    return index >= 0 && index < kMaxCollected ? s_collected[index] : nullptr;
}

// A mesh without an octree has no triangle to refuse and so gives true.
bool GsMeshCollisionShape::lightTrianglesInBox(const BcBox& box, GsLight& light)
{
    if (!m_octree)
        return true;
    // The walk stops when the test answers true: here when the light refuses a triangle.
    auto lightOne = [&light](GsWorldTriangle& triangle) { return light.lightTriangle(triangle) == 0; };
    ++m_queryStamp;
    return !walkForShape(*m_octree, box, lightOne);
}
