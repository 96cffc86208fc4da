/*
 * Compares collision answers for boxes, spheres and triangle meshes with hand-written tables and
 * with slow reference routines. Oriented box pairs are checked by testing the edges of each box
 * against the other, and mesh casts by looping over the triangles from which the mesh was built.
 * The random tests throw away cases in which rounding could decide the answer, then check that
 * enough cases remain. The other tests pin down touching contacts, argument order, cast sides, the
 * distance limit in a hit record and a cell walk that makes no progress.
 */
#include "scene/GsBoxCollisionShape.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsCollisionQueries.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsSphereCollisionShape.h"

#include "tests/scene/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace
{

using collisiontest::floorSquare;
using collisiontest::placement;
using collisiontest::randomTriangles;
using collisiontest::translation;

// ---- Brute-force oriented boxes: two boxes meet exactly when an edge of one meets the other.

bool segmentMeetsBox(const BcVector3& p0, const BcVector3& p1, const BcVector3& half)
{
    // Clips the segment, as the range lo to hi of its 0 to 1 parameter, against one pair of box
    // faces at a time; the box is centred on the origin. From (-2, 0, 0) to (2, 0, 0) against half
    // sizes of 1, x leaves 1/4 to 3/4, so they meet. A segment wholly inside keeps 0 to 1 and also
    // meets.
    float lo = 0.0f;
    float hi = 1.0f;
    const float s[3] = {p0.x, p0.y, p0.z};
    const float d[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const float h[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i)
    {
        // A segment parallel to this pair of faces has no step to divide by: it either lies
        // between them for its whole length or misses.
        if (std::fabs(d[i]) < 1e-12f)
        {
            if (s[i] < -h[i] || s[i] > h[i])
                return false;
            continue;
        }
        float t1 = (-h[i] - s[i]) / d[i];
        float t2 = (h[i] - s[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        lo = std::max(lo, t1);
        hi = std::min(hi, t2);
        // Strict, so a segment that only touches the box, with lo equal to hi, still meets it.
        if (lo > hi)
            return false;
    }
    return true;
}

bool edgesOfFirstMeetSecond(const BcVector3& ha, const BcMatrix4& ma, const BcVector3& hb,
                            const BcMatrix4& mb)
{
    // Takes the first box's local space to the world and then into the second's, where the second
    // is an unturned box around the origin, as segmentMeetsBox() needs.
    const BcMatrix4 toB = ma.multiply(mb.inverse());
    for (int c = 0; c < 8; ++c)
        for (int bit : {1, 2, 4})
        {
            // Bits 1, 2 and 4 of a corner number pick the positive side in x, y and z. An edge
            // joins two corners that differ in one bit, and starting only from the corner with
            // that bit clear visits each of the 12 edges once: corner 0 starts three, corner 7
            // none.
            if (c & bit)
                continue;
            const auto corner = [&ha](int i)
            { return BcVector3(i & 1 ? ha.x : -ha.x, i & 2 ? ha.y : -ha.y, i & 4 ? ha.z : -ha.z); };
            if (segmentMeetsBox(corner(c).transformed(toB), corner(c | bit).transformed(toB), hb))
                return true;
        }
    return false;
}

bool bruteBoxes(const BcVector3& ha, const BcMatrix4& ma, const BcVector3& hb, const BcMatrix4& mb)
{
    // Both directions are needed: when a small box lies wholly inside a large one, the large box's
    // edges miss it and only the small box's edges find the overlap.
    return edgesOfFirstMeetSecond(ha, ma, hb, mb) || edgesOfFirstMeetSecond(hb, mb, ha, ma);
}

TEST(GsCollisionShapeTest, WorldBoxesOfBoxAndSphere)
{
    // The constructor takes full sizes, so the half sizes are 1, 2 and 3. The quarter turn about z
    // swaps x and y, giving x from 10 - 2 = 8 and y up to 1.
    GsBoxCollisionShape box({2.0f, 4.0f, 6.0f});
    GsSphereCollisionShape sphere(1.5f);
    EXPECT_EQ(box.kind(), 0);
    EXPECT_EQ(sphere.kind(), 1);
    BcBox out;
    box.worldBox(placement({0.0f, 0.0f, 1.5707964f}, {10.0f, 0.0f, 0.0f}), out);
    EXPECT_NEAR(out.minimum().x, 8.0f, 1e-4f);
    EXPECT_NEAR(out.maximum().y, 1.0f, 1e-4f);
    EXPECT_NEAR(out.maximum().z, 3.0f, 1e-4f);
    sphere.worldBox(translation({1.0f, 2.0f, 3.0f}), out);
    EXPECT_EQ(out.minimum().x, -0.5f);
    EXPECT_EQ(out.maximum().z, 4.5f);
}

TEST(GsCollisionShapeTest, PairEdgeCases)
{
    collisiontest::setUpGroups();
    GsSphereCollisionShape unitSphere(1.0f);
    GsBoxCollisionShape box({2.0f, 2.0f, 2.0f});
    auto mesh = tools::buildCollisionMesh(floorSquare(10.0f, 0.0f));
    auto otherMesh = tools::buildCollisionMesh(floorSquare(10.0f, 0.0f));
    const BcMatrix4 origin = BcMatrix4::identity();
    const BcMatrix4 turned = placement({0.3f, 0.7f, -0.2f}, {0.0f, 0.0f, 0.0f});
    struct Case
    {
        const char* what;
        GsCollisionShape* first;
        BcMatrix4 firstPlacement;
        GsCollisionShape* second;
        BcMatrix4 secondPlacement;
        bool expected;
    };
    // Contact at exactly the limit depends on the pair: spheres of radius 1 at distance 2 do not
    // meet, while a sphere against a box face at distance 1 + 1 = 2 does. Near the corner (1, 1,
    // 1), a sphere at 1.6 on each axis is 0.6 * sqrt(3) = 1.04 away and misses, though the two
    // bounding boxes overlap.
    const Case cases[] = {
        {"touching spheres", &unitSphere, origin, &unitSphere, translation({2, 0, 0}), false},
        {"overlapping spheres", &unitSphere, origin, &unitSphere, translation({1.99f, 0, 0}), true},
        {"sphere touching a box face", &box, origin, &unitSphere, translation({2, 0, 0}), true},
        {"the same, sphere first", &unitSphere, translation({0, -2, 0}), &box, origin, true},
        {"sphere past a box face", &box, origin, &unitSphere, translation({2.01f, 0, 0}), false},
        {"sphere near a box corner", &box, origin, &unitSphere, translation({1.6f, 1.6f, 1.6f}),
         false},
        {"sphere against a turned box", &box, turned, &unitSphere, translation({0, 2.5f, 0}),
         false},
        {"box resting in a floor", &box, translation({3, 0.95f, 2}), mesh.get(), origin, true},
        {"floor first", mesh.get(), origin, &box, translation({3, 0.95f, 2}), true},
        {"box above a floor", &box, translation({3, 1.2f, 2}), mesh.get(), origin, false},
        {"box beside a floor", &box, translation({11.5f, 0.5f, 0}), mesh.get(), origin, false},
        {"box on a moved floor", &box, translation({3, 5.9f, 2}), mesh.get(),
         translation({0, 5, 0}), true},
        {"sphere in a floor", &unitSphere, translation({0, 0.5f, 0}), mesh.get(), origin, true},
        {"sphere over a floor's edge", &unitSphere, translation({10.5f, 0.3f, 0}), mesh.get(),
         origin, true},
        {"sphere off a floor's edge", &unitSphere, translation({11.2f, 0.3f, 0}), mesh.get(),
         origin, false},
        // Reaching less than 0.1 above the plane does not count.
        {"sphere under a floor", &unitSphere, translation({0, -0.95f, 0}), mesh.get(), origin,
         false},
        {"two meshes", mesh.get(), origin, otherMesh.get(), origin, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testShapePair(c.first, c.firstPlacement, c.second, c.secondPlacement), c.expected)
            << c.what;
}

TEST(GsCollisionShapeTest, RandomOrientedBoxesAgreeWithBruteForce)
{
    TestRandom random(1234);
    int tested = 0;
    int touching = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const BcVector3 ha = random.vector(0.2f, 3.0f);
        const BcVector3 hb = random.vector(0.2f, 3.0f);
        const BcMatrix4 ma = placement(random.vector(-3.2f, 3.2f), random.vector(-4.0f, 4.0f));
        const BcMatrix4 mb = placement(random.vector(-3.2f, 3.2f), random.vector(-4.0f, 4.0f));
        // Cases within a hair of touching are left to the edge-case table.
        const bool shrunk = bruteBoxes(ha * 0.998f, ma, hb * 0.998f, mb);
        const bool grown = bruteBoxes(ha * 1.002f, ma, hb * 1.002f, mb);
        // The shrunk and grown boxes share their centres and nest around the real size, so equal
        // answers settle the answer for the real size too.
        if (shrunk != grown)
            continue;
        GsBoxCollisionShape a(ha * 2.0f);
        GsBoxCollisionShape b(hb * 2.0f);
        ASSERT_EQ(testShapePair(&a, ma, &b, mb), shrunk) << "case " << i;
        ASSERT_EQ(testShapePair(&b, mb, &a, ma), shrunk) << "case " << i;
        ++tested;
        touching += shrunk ? 1 : 0;
    }
    // At most 199 of the 4000 cases may be skipped, and each answer has to occur more than 500
    // times, so the test cannot pass on one kind of case.
    EXPECT_GT(tested, 3800);
    EXPECT_GT(touching, 500);
    EXPECT_LT(touching, tested - 500);
}

// ---- Mesh casts against a brute-force loop over the source triangles.

struct BruteHit
{
    float distance;
    BcVector3 normal;
    std::string group;
};

// The nearest crossing; nothing when the case is too close to call (a crossing near an edge,
// near a segment end, nearly parallel, or two different crossings at one distance).
std::optional<std::optional<BruteHit>>
bruteCast(const std::vector<tools::CollisionTriangle>& triangles, const BcVector3& s,
          const BcVector3& e, bool twoSided)
{
    const BcVector3 delta = e - s;
    const float length = delta.length();
    std::optional<BruteHit> best;
    std::vector<BruteHit> hits;
    for (const tools::CollisionTriangle& t : triangles)
    {
        const BcVector3* p = t.corners;
        const BcVector3 n = (p[1] - p[0]).cross(p[2] - p[1]).normalised();
        // A unit normal has squared length 1, so this drops triangles without area.
        if (n.lengthSquared() < 0.5f)
            continue;
        const float along = n.dot(delta) / length;
        // This comes before the range tests, so one nearly parallel triangle anywhere can leave
        // the whole case undecided.
        if (std::fabs(along) < 1e-4f)
            return std::nullopt;
        // A segment running along the normal meets the triangle from behind, which a one-sided
        // cast ignores.
        if (!twoSided && along > 0.0f)
            continue;
        // Fraction of the segment at which it crosses the plane: from y = 10 to y = -10 against a
        // floor at 0 it is -(10 - 0) / -20 = 0.5.
        const float f = -(n.dot(s) - n.dot(p[0])) / n.dot(delta);
        if (f < -1e-4f || f > 1.0f + 1e-4f)
            continue;
        if (f < 1e-4f || f > 1.0f - 1e-4f)
            return std::nullopt;
        const BcVector3 point = s + delta * f;
        // The greatest signed distance past an edge. Edge cross normal points out of the triangle,
        // so a negative value means inside all three edges and one near zero means on the outline.
        // For corners (0, 0, 0), (1, 0, 0), (0, 1, 0) the point (0.25, 0.25, 0) gives -0.25.
        float worst = -1e9f;
        for (int i = 0; i < 3; ++i)
        {
            const BcVector3 edge = p[(i + 1) % 3] - p[i];
            worst = std::max(worst, edge.cross(n).normalised().dot(point - p[i]));
        }
        if (std::fabs(worst) < 1e-3f)
            return std::nullopt;
        if (worst < 0.0f)
            hits.push_back({f * length, n, t.group});
    }
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < hits.size(); ++i)
        if (hits[i].distance < hits[nearest].distance)
            nearest = i;
    // Another crossing at nearly the same distance could win either way.
    for (std::size_t i = 0; i < hits.size(); ++i)
        if (i != nearest && std::fabs(hits[i].distance - hits[nearest].distance) < 1e-3f)
            return std::nullopt;
    if (!hits.empty())
        best = hits[nearest];
    // An empty best is wrapped as it is, so the caller gets a result that has a value but holds no
    // hit. That is a certain miss, unlike the std::nullopt returned for undecided cases.
    return best;
}

TEST(GsCollisionShapeTest, MeshCastsAgreeWithBruteForce)
{
    collisiontest::setUpGroups();
    TestRandom random(77);
    int compared = 0;
    int hits = 0;
    for (int meshIndex = 0; meshIndex < 6; ++meshIndex)
    {
        const auto triangles = randomTriangles(random, 100 + 60 * meshIndex, 25.0f, 8.0f);
        auto mesh = tools::buildCollisionMesh(triangles);
        for (int i = 0; i < 300; ++i)
        {
            const float reach = i % 3 == 0 ? 20.0f : 40.0f;
            const BcVector3 s = random.vector(-reach, reach);
            const BcVector3 e = random.vector(-reach, reach);
            const bool twoSided = i % 2 == 0;
            const auto expected = bruteCast(triangles, s, e, twoSided);
            if (!expected)
                continue;
            // Fresh for each cast, since the distance already in a record limits which crossings
            // count.
            GsCollisionHit hit;
            const bool found = castSegmentAgainstShape(mesh.get(), s, e, &hit, twoSided);
            ASSERT_EQ(found, expected->has_value()) << "mesh " << meshIndex << " case " << i;
            EXPECT_EQ(castSegmentAgainstShape(mesh.get(), s, e, nullptr, twoSided), found);
            ++compared;
            if (!found)
                continue;
            ++hits;
            const BruteHit& want = **expected;
            EXPECT_NEAR(hit.distance, want.distance, 1e-3f)
                << "mesh " << meshIndex << " case " << i;
            EXPECT_NEAR(hit.normal.x, want.normal.x, 1e-4f);
            EXPECT_NEAR(hit.normal.y, want.normal.y, 1e-4f);
            EXPECT_NEAR(hit.normal.z, want.normal.z, 1e-4f);
            EXPECT_EQ(hit.group, want.group.empty()
                                     ? nullptr
                                     : GsVisWorld::instance()->findGroup(want.group.c_str()));
            const BcVector3 along = s + (e - s) * (want.distance / (e - s).length());
            EXPECT_NEAR((hit.point - along).length(), 0.0f, 1e-3f);
        }
    }
    // Of 6 * 300 = 1800 casts, fewer than 300 may be left undecided.
    EXPECT_GT(compared, 1500);
    EXPECT_GT(hits, 300);
}

TEST(GsCollisionShapeTest, CastEdgeCases)
{
    collisiontest::setUpGroups();
    // A floor over a deep mesh, so that the octree has cells to walk.
    auto triangles = floorSquare(20.0f, 0.0f);
    TestRandom random(3);
    for (const auto& t : randomTriangles(random, 200, 18.0f, 3.0f))
    {
        tools::CollisionTriangle below = t;
        // Moves each corner to y = -2 or lower (3 becomes -5), so that the floor at 0 is the first
        // thing met from above and the only thing met going up from -0.5.
        for (auto& corner : below.corners)
            corner.y = -std::fabs(corner.y) - 2.0f;
        triangles.push_back(below);
    }
    auto mesh = tools::buildCollisionMesh(triangles);
    ASSERT_FALSE(mesh->octree()->leaf);
    GsMeshCollisionShape* shape = mesh.get();
    GsCollisionHit hit;

    // From above, starting outside and inside the mesh's box.
    for (float startY : {100.0f, 10.0f})
    {
        hit = GsCollisionHit();
        ASSERT_TRUE(castSegmentAgainstShape(shape, {1.5f, startY, 2.5f},
                                            {1.5f, 0.5f - 200.0f, 2.5f}, &hit, false));
        EXPECT_NEAR(hit.distance, startY, 1e-3f);
        EXPECT_EQ(hit.normal, BcVector3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(hit.group, GsVisWorld::instance()->findGroup("floor"));
    }
    // From below, a one-sided cast passes through the floor; a two-sided one hits it.
    const BcVector3 up0(1.5f, -0.5f, 2.5f);
    const BcVector3 up1(1.5f, 30.0f, 2.5f);
    EXPECT_FALSE(castSegmentAgainstShape(shape, up0, up1, nullptr, false));
    hit = GsCollisionHit();
    EXPECT_TRUE(castSegmentAgainstShape(shape, up0, up1, &hit, true));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-4f);
    // A hit record that accepts less than the crossing gets no hit and stays untouched.
    hit = GsCollisionHit();
    // The crossing is 10 from the start, beyond this limit of 5.
    hit.distance = 5.0f;
    EXPECT_FALSE(
        castSegmentAgainstShape(shape, {1.5f, 10.0f, 2.5f}, {1.5f, -1.0f, 2.5f}, &hit, false));
    EXPECT_EQ(hit.distance, 5.0f);
    EXPECT_EQ(hit.group, nullptr);
    // Only meshes are cast against; a segment missing the mesh's box misses.
    GsBoxCollisionShape box({100.0f, 100.0f, 100.0f});
    EXPECT_FALSE(castSegmentAgainstShape(&box, {0, 10, 0}, {0, -10, 0}, nullptr, true));
    EXPECT_FALSE(castSegmentAgainstShape(shape, {0, 100, 500}, {0, -100, 500}, nullptr, true));
    // A segment without length.
    EXPECT_FALSE(castSegmentAgainstShape(shape, {1, 5, 1}, {1, 5, 1}, nullptr, true));
}

TEST(GsCollisionShapeTest, CellWalkThatCannotLeaveItsCellEnds)
{
    // An interior root without children: a segment through the edge where its octants meet
    // sends the walk back and forth between two octants; it ends without a hit.
    GsMeshCollisionShape mesh;
    auto root = std::make_unique<GsCollisionOctreeNode>();
    root->box = BcBox({0, 0, 0}, {10, 10, 10});
    root->leaf = false;
    mesh.setOctree(std::move(root));
    GsCollisionHit hit;
    // x and z both reach the middle of the box at (5, 1, 5), so the segment changes octant on two
    // axes at once. A walk without an end would hang the test here.
    EXPECT_FALSE(mesh.castSegment({1, 1, 1}, {9, 1, 9}, &hit, true));
    EXPECT_FALSE(mesh.castSegment({1, 1, 1}, {9, 1, 9}, nullptr, false));
}

} // namespace
