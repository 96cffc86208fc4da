/*
 * Checks how a path turns a parameter between 0 and 1 into a position or rotation, over fixed
 * points and over points taken from a world object. The tests build a path point by point and read
 * it with pointAt() and rotationAt(); one also puts an object on a path and reads the object's own
 * position. Objects are made with plain new and left to the fixture, which releases them through
 * the shared registry.
 */
#include "objects/GsPathPointFixed.h"
#include "objects/Path.h"
#include "world/GsLevel.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"
#include "world/GsZoneTrackingManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

class PathTest : public testing::Test
{
protected:
    // The objects are released while both registries still exist, and the registries go afterwards
    // so that the next test starts with new ones.
    ~PathTest() override
    {
        GsObjectRegistry::instance()->releaseObjects();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    Path* straight(std::initializer_list<BcVector3> points)
    {
        Path* path = new Path("path");
        for (const BcVector3& p : points)
            path->addPathPoint(new GsPathPointFixed(p, {0.0f, 0.0f, 0.0f}));
        return path;
    }
};

void expectNear(const BcVector3& a, const BcVector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(PathTest, PointsAlongStraightSegments)
{
    Path* path = straight({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    EXPECT_FLOAT_EQ(path->length(), 20.0f);
    struct Case
    {
        float t;
        BcVector3 expected;
    };
    // Both segments are 10 long, so t = 0.25 lies 5 units along the first and 0.75 lies 5 units up
    // the second. A t of 1.5 is past the end and gives the last point.
    for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{0.25f, {5, 0, 0}}, Case{0.5f, {10, 0, 0}},
                          Case{0.75f, {10, 5, 0}}, Case{1.0f, {10, 10, 0}},
                          Case{1.5f, {10, 10, 0}}})
    {
        SCOPED_TRACE(c.t);
        expectNear(path->pointAt(c.t), c.expected);
    }
}

TEST_F(PathTest, DegeneratePaths)
{
    Path* empty = straight({});
    EXPECT_EQ(empty->length(), 0.0f);
    expectNear(empty->pointAt(0.5f), {0, 0, 0});
    expectNear(empty->rotationAt(0.5f), {0, 0, 0});
    // A single point has no segment to interpolate, so both modes must return it for any t.
    for (int32_t interpolation : {0, 1})
    {
        Path* one = straight({{3, 4, 5}});
        one->interpolation = interpolation;
        expectNear(one->pointAt(0.7f), {3, 4, 5});
    }
    // Two points at one place: no division by a zero length.
    Path* doubled = straight({{1, 1, 1}, {1, 1, 1}, {4, 1, 1}});
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        const BcVector3 p = doubled->pointAt(t);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << t;
    }
    expectNear(doubled->pointAt(0.0f), {1, 1, 1});
}

TEST_F(PathTest, SplinePassesThroughItsPoints)
{
    Path* path = straight({{0, 0, 0}, {10, 0, 0}, {20, 5, 0}});
    path->interpolation = 1;
    expectNear(path->pointAt(0.0f), {0, 0, 0});
    const BcVector3 mid = path->pointAt(0.5f);
    EXPECT_TRUE(std::isfinite(mid.x));
    EXPECT_NE(mid.x, 0.0f);
}

TEST_F(PathTest, LivePointsFollowTheirObjectAndSnapshotsDoNot)
{
    GsTransform place;
    place.position.set(1, 2, 3);
    // The object reads its place through this pointer, so writing to the local transform later
    // moves the mover.
    GsWorldObject* mover = new GsWorldObject("mover", &place);
    Path* path = new Path("track");
    // The live point adds the offset at each lookup, so (1, 2, 3) gives (2, 2, 3) and a move to
    // (10, 0, 0) gives (11, 0, 0). The object point works out the sum once and keeps it.
    path->addPoint(mover, {1, 0, 0});
    path->addObjectPoint(mover, {1, 0, 0});
    Path* snapshot = new Path("snap");
    path->addRef(); // as their creators do
    snapshot->addRef();
    snapshot->addObjectPoint(mover, {1, 0, 0});
    expectNear(path->pointAt(0.0f), {2, 2, 3});
    place.position.set(10, 0, 0);
    expectNear(path->pointAt(0.0f), {11, 0, 0});
    expectNear(snapshot->pointAt(0.0f), {2, 2, 3});

    // An object on the path takes its position from the path and keeps it counted.
    GsTransform riderPlace;
    GsWorldObject* rider = new GsWorldObject("rider", &riderPlace);
    rider->setPath(snapshot);
    // One reference is the test's own and one is the rider's. Changing paths gives back the old
    // reference and takes one on the new path.
    EXPECT_EQ(snapshot->references(), 2);
    expectNear(rider->position(), {2, 2, 3});
    rider->setPath(path);
    EXPECT_EQ(snapshot->references(), 1);
    EXPECT_EQ(path->references(), 2);
    struct Case
    {
        const char* parameter;
        BcVector3 expected;
    };
    // The live point sits at (11, 0, 0), the snapshot at (2, 2, 3); the parameter is clamped.
    for (const Case& c : {Case{"0", {11, 0, 0}}, Case{"-3", {11, 0, 0}}, Case{"1", {2, 2, 3}},
                          Case{"7", {2, 2, 3}}})
    {
        SCOPED_TRACE(c.parameter);
        rider->pathParameter.parse(c.parameter);
        expectNear(rider->position(), c.expected);
    }
    rider->setPath(nullptr);
}

TEST_F(PathTest, RotationAtStartIsTheFirstPointsRotation)
{
    Path* path = new Path("turn");
    path->addPathPoint(new GsPathPointFixed({0, 0, 0}, {0.1f, 0.2f, 0.3f}));
    path->addPathPoint(new GsPathPointFixed({10, 0, 0}, {0.0f, 1.0f, 0.0f}));
    const BcVector3 start = path->rotationAt(0.0f);
    // Compared exactly, because t = 0 must return the stored angles without the rounding that
    // interpolation could bring. The end is allowed 1e-4.
    EXPECT_EQ(start.x, 0.1f);
    EXPECT_EQ(start.y, 0.2f);
    EXPECT_EQ(start.z, 0.3f);
    expectNear(path->rotationAt(1.0f), {0.0f, 1.0f, 0.0f});
}

} // namespace
