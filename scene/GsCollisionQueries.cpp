/*
 * Answers whether two placed shapes intersect, and casts segments against meshes. The pair test
 * checks both shapes, then uses their kinds to pick a function from a table; that choice is what
 * makes the downcasts inside each function valid. Mixed pairs have one real test each, and the
 * opposite order swaps the arguments and calls it. Mesh work is passed on to the mesh shape
 * itself.
 */
#include "scene/GsCollisionQueries.h"

#include "base/BcMatrix4.h"
#include "scene/GsBoxCollisionShape.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsSphereCollisionShape.h"

#include <cmath>

namespace
{
// Boxes are apart on an axis when the gap exceeds this.
constexpr float kSeparation = 1e-10f;

using PairTest = bool (*)(GsCollisionShape*, const BcMatrix4&, GsCollisionShape*, const BcMatrix4&);

// With row vectors, the first three rows of a placement are the shape's own axes in world space.
BcVector3 axisOf(const BcMatrix4& m, int i)
{
    return {m[i].x, m[i].y, m[i].z};
}

float halfOf(const BcVector3& h, int i)
{
    return i == 0 ? h.x : (i == 1 ? h.y : h.z);
}

// Separating-axis test of two oriented boxes, in the first box's axes: its three face axes,
// the second's three, then the nine edge cross products.
bool boxBox(GsCollisionShape* first, const BcMatrix4& firstPlacement, GsCollisionShape* second,
            const BcMatrix4& secondPlacement)
{
    // The halves are used unscaled and the axes are taken as unit length, so both placements
    // should hold only rotation and translation.
    const BcVector3& a = static_cast<GsBoxCollisionShape*>(first)->halfExtents();
    const BcVector3& b = static_cast<GsBoxCollisionShape*>(second)->halfExtents();
    float r[3][3];
    float absR[3][3];
    BcVector3 offset;
    BcVector3 firstPosition;
    secondPlacement.translation(offset);
    firstPlacement.translation(firstPosition);
    offset -= firstPosition;
    float t[3];
    for (int i = 0; i < 3; ++i)
    {
        const BcVector3 axisA = axisOf(firstPlacement, i);
        t[i] = offset.dot(axisA);
        for (int j = 0; j < 3; ++j)
        {
            // The cosine between axis i of the first box and axis j of the second. One table of
            // these serves all fifteen axes, and the absolute values give the reach of a box along
            // an axis whichever way it points.
            r[i][j] = axisA.dot(axisOf(secondPlacement, j));
            absR[i][j] = std::fabs(r[i][j]);
        }
    }
    const float ha[3] = {a.x, a.y, a.z};
    const float hb[3] = {b.x, b.y, b.z};
    for (int i = 0; i < 3; ++i)
    {
        // The second box's reach along this axis. For two unrotated boxes with halves of 1,
        // centres 3 apart leave a gap of 3 - (1 + 1) = 1 and are separate; 2 apart leave 0, so
        // touching boxes count as intersecting.
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        if (std::fabs(t[i]) - (ha[i] + rb) > kSeparation)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        // Turns the offset, held in the first box's axes, onto axis j of the second.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) - (ra + hb[j]) > kSeparation)
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis is the cross product of edge i and edge j, so it is perpendicular to both
            // and only the other two extents of each box contribute.
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            // Parallel edges give a zero cross product: the distance and both reaches come to
            // zero, so the pair separates nothing and the face axes decide.
            if (std::fabs(tl) - (ra + rb) > kSeparation)
                return false;
        }
    }
    return true;
}

bool boxSphere(GsCollisionShape* box, const BcMatrix4& boxPlacement, GsCollisionShape* sphere,
               const BcMatrix4& spherePlacement)
{
    const BcVector3& half = static_cast<GsBoxCollisionShape*>(box)->halfExtents();
    const float radius = static_cast<GsSphereCollisionShape*>(sphere)->radius();
    BcVector3 centre;
    spherePlacement.translation(centre);
    // In the box's own space the box is axis-aligned about the origin. The radius is not rescaled,
    // so the box placement must not scale.
    centre.transform(boxPlacement.inverse());
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float c = i == 0 ? centre.x : (i == 1 ? centre.y : centre.z);
        const float h = halfOf(half, i);
        // How far the centre lies outside the box on this axis, zero when within. With halves of 1
        // and a centre at (3, 2, 0) the excesses are 2, 1 and 0, and the sum 5 is the squared
        // distance to the nearest point: radius 2 misses (4), radius 3 hits (9).
        const float excess = c > h ? c - h : (c < -h ? -h - c : 0.0f);
        sum += excess * excess;
    }
    return sum <= radius * radius;
}

bool sphereBox(GsCollisionShape* sphere, const BcMatrix4& spherePlacement, GsCollisionShape* box,
               const BcMatrix4& boxPlacement)
{
    return boxSphere(box, boxPlacement, sphere, spherePlacement);
}

bool sphereSphere(GsCollisionShape* first, const BcMatrix4& firstPlacement,
                  GsCollisionShape* second, const BcMatrix4& secondPlacement)
{
    BcVector3 a;
    BcVector3 b;
    firstPlacement.translation(a);
    secondPlacement.translation(b);
    const float reach = static_cast<GsSphereCollisionShape*>(first)->radius() +
                        static_cast<GsSphereCollisionShape*>(second)->radius();
    // Comparing squares avoids a square root. The test is strict: radii 1 and 2 with centres 3
    // apart give 9 > 9, which is false.
    return reach * reach > (a - b).lengthSquared();
}

bool meshBox(GsCollisionShape* mesh, const BcMatrix4& meshPlacement, GsCollisionShape* box,
             const BcMatrix4& boxPlacement)
{
    return static_cast<GsMeshCollisionShape*>(mesh)->intersectsBox(
        meshPlacement, static_cast<GsBoxCollisionShape*>(box)->halfExtents(), boxPlacement);
}

bool boxMesh(GsCollisionShape* box, const BcMatrix4& boxPlacement, GsCollisionShape* mesh,
             const BcMatrix4& meshPlacement)
{
    return meshBox(mesh, meshPlacement, box, boxPlacement);
}

bool meshSphere(GsCollisionShape* mesh, const BcMatrix4& meshPlacement, GsCollisionShape* sphere,
                const BcMatrix4& spherePlacement)
{
    return static_cast<GsMeshCollisionShape*>(mesh)->intersectsSphere(
        meshPlacement, static_cast<GsSphereCollisionShape*>(sphere)->radius(), spherePlacement);
}

bool sphereMesh(GsCollisionShape* sphere, const BcMatrix4& spherePlacement, GsCollisionShape* mesh,
                const BcMatrix4& meshPlacement)
{
    return meshSphere(mesh, meshPlacement, sphere, spherePlacement);
}

// Two meshes have no test of their own; level geometry never collides with itself.
bool meshMesh(GsCollisionShape*, const BcMatrix4&, GsCollisionShape*, const BcMatrix4&)
{
    return false;
}

// Indexed by the first shape's kind times 3 plus the second's.
constexpr PairTest kPairTests[9] = {
    boxBox,    boxSphere,    boxMesh,    //
    sphereBox, sphereSphere, sphereMesh, //
    meshBox,   meshSphere,   meshMesh,
};
} // namespace

bool testShapePair(GsCollisionShape* first, const BcMatrix4& firstPlacement,
                   GsCollisionShape* second, const BcMatrix4& secondPlacement)
{
    if (!first || !second)
        return false;
    const int a = first->kind();
    const int b = second->kind();
    // Keeps the index inside the nine entries; a kind outside 0 to 2 intersects nothing.
    if (a < 0 || a > 2 || b < 0 || b > 2)
        return false;
    // The arguments keep their order, matching the entry's signature: a sphere (1) against a mesh
    // (2) picks entry 5, sphereMesh.
    return kPairTests[a * 3 + b](first, firstPlacement, second, secondPlacement);
}

bool castSegmentAgainstShape(GsCollisionShape* shape, const BcVector3& start, const BcVector3& end,
                             GsCollisionHit* hit, bool twoSided)
{
    // The kind check has to come before the cast to a mesh; on this early return the hit is left
    // untouched.
    if (!shape || shape->kind() != GsCollisionShape::kMesh)
        return false;
    return static_cast<GsMeshCollisionShape*>(shape)->castSegment(start, end, hit, twoSided);
}
