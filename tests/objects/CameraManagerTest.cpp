/*
 * Checks how the camera manager, its controllers and the static camera with its list of named
 * points decide where the view stands and how it gets there. Points are made with point(), handed
 * to the StaticCamera singleton and chosen by name, by command or by priority and distance. The
 * manager passes selection on to a controller, and its update() carries the controller's result to
 * the display camera. Time is virtual and moves only through advanceSeconds(), so glides can be
 * checked at exact moments. The singletons are shared between tests, so the fixture has to tear
 * them down after each one.
 */
#include "base/BcDisplaySystem.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcStringPool.h"
#include "base/BcTimer.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCamera_Orbital.h"
#include "objects/StaticCamera.h"
#include "scene/GsCamera.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsLevel.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

class CameraTest : public testing::Test
{
protected:
    CameraTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        // A timer left from earlier may have started on real time. Dropping it after the switch
        // means that the next instance is created while the clock is already virtual.
        BcTimer::destroyInstance();
    }
    ~CameraTest() override
    {
        // The manager goes before the static camera, which is one of its controllers, and both go
        // before the registries. World objects made with new in the tests are not deleted there;
        // they are left to releaseObjects(), which has to run while the registries still exist.
        GsCameraManager::destroyInstance();
        StaticCamera::destroyInstance();
        // Tests register a GsCamera that is a local of the test body. That local is gone by the
        // time this destructor runs, so the display system must not keep its address for the next
        // test.
        BcDisplaySystem::instance()->setCamera(nullptr);
        GsObjectRegistry::instance()->releaseObjects();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
        BcTimer::destroyInstance();
        // Restored last, so that nothing torn down above sees the clock change under it, and tests
        // outside this fixture get real time again.
        sys::HighResolutionClock::setVirtual(false);
    }

    static void advanceSeconds(double seconds)
    {
        // The virtual clock counts in ticks, so seconds are scaled by its frequency: 0.25 s
        // becomes a quarter of frequency() ticks. The cast drops a fraction of a tick.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            seconds * static_cast<double>(sys::HighResolutionClock::frequency())));
    }

    // Names come from the fixture's one pool, so a name built again from the same text can be
    // compared with the one stored in a point.
    BcPooledString name(const char* text) { return BcPooledString(m_pool, BcString(text)); }

    GsCameraPoint point(const char* pointName, BcVector3 position, int32_t active = 0)
    {
        // Zone, priority and field of view keep the defaults of GsCameraPoint unless a test sets
        // them. The range of 1000 is larger than any distance used in the selection tests, so a
        // point drops out by range only where a test lowers it.
        GsCameraPoint p;
        p.name = name(pointName);
        p.position = position;
        p.active = active;
        p.range = 1000.0f;
        return p;
    }

    // As a member, the pool is destroyed after the destructor body has run, so it still exists
    // while the static camera and its points with pooled names are taken down.
    BcStringPool m_pool;
};

TEST_F(CameraTest, SelectingTheCurrentControllerOnlyReactivatesAfterALoad)
{
    GsCameraManager* manager = GsCameraManager::instance();
    // Has to be set before createControllers(), which makes the controller at this index current.
    // Index 1 is the static camera; further down, 0 gives the tracking controller.
    manager->defaultControllerIndex = 1;
    manager->createControllers();
    EXPECT_EQ(manager->currentController(), StaticCamera::instance());
    EXPECT_EQ(manager->forceReselect(), 1);

    // Index 1 is already current: the forced first selection still activates it, the second
    // one does nothing; an empty index changes nothing.
    StaticCamera::instance()->setPoints(point("a", {1, 2, 3}));
    // A zeroed matrix serves as a probe. Activation writes the point's position into row 3, so x
    // reads 1 if the controller was activated again and stays 0 if the call did nothing.
    StaticCamera::instance()->viewMatrix() = BcMatrix4::zero();
    manager->selectController(1);
    EXPECT_FLOAT_EQ(StaticCamera::instance()->viewMatrix()[3].x, 1.0f);
    EXPECT_EQ(manager->forceReselect(), 0);
    StaticCamera::instance()->viewMatrix() = BcMatrix4::zero();
    manager->selectController(1);
    EXPECT_FLOAT_EQ(StaticCamera::instance()->viewMatrix()[3].x, 0.0f);
    manager->selectController(7);
    EXPECT_EQ(manager->currentController(), StaticCamera::instance());

    // Each rebuild replaces the owned controllers but keeps the static camera.
    manager->defaultControllerIndex = 0;
    manager->createControllers();
    EXPECT_NE(manager->controller(0), nullptr);
    EXPECT_EQ(manager->controller(0)->kind(), GsCameraController::kTracking);
    EXPECT_EQ(manager->controller(2)->kind(), GsCameraController::kOrbital);
    EXPECT_EQ(manager->currentController(), manager->controller(0));
}

TEST_F(CameraTest, SwitchingControllersDeactivatesTheOldOne)
{
    GsCameraManager* manager = GsCameraManager::instance();
    manager->createControllers();
    manager->selectController(1);
    StaticCamera::instance()->setPoints(point("p", {0, 0, 0}));
    // Gives the static camera a current point before the switch. Without one, its point name could
    // be empty from the start and the check after the switch would prove nothing.
    StaticCamera::instance()->setPointActive(name("p"), 1, 0);
    manager->selectController(0);
    // The static camera forgets its point name when it hands over.
    EXPECT_TRUE(StaticCamera::instance()->currentPointName().isEmpty());
    EXPECT_EQ(manager->currentController(), manager->controller(0));
}

TEST_F(CameraTest, ViewTakesZoomTimesSixtyAtFourToThree)
{
    // manager->update() writes its result into this local camera, which is why it must be
    // registered with the display system before the first update.
    GsCamera display;
    BcDisplaySystem::instance()->setCamera(&display);
    GsCameraManager* manager = GsCameraManager::instance();
    manager->defaultControllerIndex = 1;
    manager->createControllers();
    StaticCamera* camera = StaticCamera::instance();
    // The zoom is the point's field of view in radians, and the view gets zoom * 60 degrees.
    // 57.29578 degrees is 1 radian, which gives 60; 45 degrees is 0.785398 radians, which gives
    // 47.12389. The view's angle therefore differs from the angle that was put into the point.
    struct Case
    {
        float fieldOfViewDegrees;
        float expectedDegrees;
    };
    for (const Case& c : {Case{57.29578f, 60.0f}, Case{45.0f, 47.12389f}})
    {
        SCOPED_TRACE(c.fieldOfViewDegrees);
        camera->clearPoints();
        GsCameraPoint p = point("p", {5, 6, 7});
        p.fieldOfView = c.fieldOfViewDegrees * 0.017453292f;
        camera->setPoints(p);
        // The last argument forces the move, so the view is placed at this round's point whatever
        // the round before left behind.
        camera->setPointActive(p.name, 1, 1);
        manager->update();
        EXPECT_NEAR(display.fieldOfView(), c.expectedDegrees, 1e-3f);
        EXPECT_FLOAT_EQ(display.aspect(), 1.3333334f);
        // Without a level the near and far distances are the defaults.
        EXPECT_FLOAT_EQ(display.nearDistance(), 6.0f);
        EXPECT_FLOAT_EQ(display.farDistance(), 80000.0f);
        EXPECT_FLOAT_EQ(display.transform()[3].z, 7.0f);
        EXPECT_FLOAT_EQ(GsCameraManager::lastCameraMatrix()[3].y, 6.0f);
    }
}

TEST_F(CameraTest, ResolveCollisionInFreeSpaceKeepsTheEnd)
{
    // No level or world object is created here, so nothing lies between start and end, and the end
    // must come back unchanged although the sweep has a radius of 12.
    GsCameraManager* manager = GsCameraManager::instance();
    EXPECT_FLOAT_EQ(manager->collisionRadius(), 12.0f);
    const BcVector3 end = manager->resolveCollision({0, 0, 0}, {30, -4, 100});
    EXPECT_FLOAT_EQ(end.x, 30.0f);
    EXPECT_FLOAT_EQ(end.y, -4.0f);
    EXPECT_FLOAT_EQ(end.z, 100.0f);
}

TEST_F(CameraTest, PointsActivateByNameAndKeepTheirPlaceAsTheListGrows)
{
    StaticCamera* camera = StaticCamera::instance();
    camera->setPoints(point("NULLCam@z1", {1, 0, 0}, 1));
    camera->setPoints(point("Other", {2, 0, 0}, 1));
    GsCameraPoint edit = point("PlayerEditMain@z1", {3, 4, 5});
    edit.rotation = {0.0f, 0.5f, 0.0f};
    edit.roll = 0.25f;
    camera->setPoints(edit);

    // Only the first active point is cleared.
    camera->clearActivePoint();
    EXPECT_EQ(camera->findPoint(name("NULLCam@z1"))->active, 0);
    EXPECT_EQ(camera->findPoint(name("Other"))->active, 1);

    camera->setPointActive(name("PlayerEditMain@z1"), 1, 0);
    BcMatrix4 expected = BcMatrix4::identity();
    expected.setEulerRotation(edit.rotation);
    expected.setTranslation(edit.position);
    BcMatrix4 roll = BcMatrix4::identity();
    roll.setRotationZ(edit.roll);
    // A rotation with a translation and a roll do not commute, so the order of this product is
    // part of what is checked. Swapping the two factors gives a different view.
    expected = roll.multiply(expected);
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_NEAR(camera->viewMatrix()[row].x, expected[row].x, 1e-5f);
        EXPECT_NEAR(camera->viewMatrix()[row].y, expected[row].y, 1e-5f);
        EXPECT_NEAR(camera->viewMatrix()[row].z, expected[row].z, 1e-5f);
    }

    // Already active without force: the view does not jump back; with force it does.
    camera->viewMatrix() = BcMatrix4::zero();
    camera->setPointActive(name("PlayerEditMain@z1"), 1, 0);
    EXPECT_FLOAT_EQ(camera->viewMatrix()[3].x, 0.0f);
    camera->setPointActive(name("PlayerEditMain@z1"), 1, 1);
    EXPECT_FLOAT_EQ(camera->viewMatrix()[3].x, expected[3].x);

    // The current point survives the list's storage moving; a new point makes the first
    // point current again.
    camera->setPointActive(name("Other"), 1, 1);
    // The name is checked before the next point is added. At i = 0 \"Other\" is still current; the
    // first filler makes the front point, \"NULLCam@z1\", current, and it must stay so for the
    // remaining rounds.
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(camera->currentPoint()->name, i == 0 ? name("Other") : name("NULLCam@z1"));
        camera->setPoints(point("filler", {9, 9, 9}));
    }
    // Compares addresses, not names: after the list has grown, the current point must be the
    // element in the present storage and not one in storage already given up.
    EXPECT_EQ(camera->currentPoint(), &camera->points().front());

    EXPECT_EQ(camera->findPoint(name("missing")), nullptr);
    // The fixture does not reset the report, so the test takes the count beforehand and checks the
    // difference. Reading it after findPoint() also keeps that lookup out of the sum.
    const uint32_t reported = BcMissingAssetReport::instance()->count(BcMissingAssetReport::kCameraPoint);
    camera->setPointActive(name("missing"), 1, 1);
    camera->setPointActive(name("MISSING"), 0, 1);
    EXPECT_EQ(BcMissingAssetReport::instance()->count(BcMissingAssetReport::kCameraPoint),
              reported + 1); // once per name, any case
    camera->clearPoints();
    EXPECT_EQ(camera->currentPoint(), nullptr);
    EXPECT_TRUE(camera->points().empty());
}

// Showing a point moves the view there and makes it current, and leaves every active flag
// as it was: a screen gives the view back without choosing points for the others.
TEST_F(CameraTest, ShowingAPointPlacesTheViewAndKeepsTheActiveFlags)
{
    StaticCamera* camera = StaticCamera::instance();
    camera->setPoints(point("FrontEndMain@z1", {0, 150, -350}));
    camera->setPoints(point("PlayerEditMain@z1", {95, 95, -330}, 1));
    camera->setPointActive(name("PlayerEditMain@z1"), 1, 1);
    EXPECT_FLOAT_EQ(camera->viewMatrix()[3].x, 95.0f);
    // Lowers the flag of \"PlayerEditMain@z1\", the one active point. With both flags at 0, the
    // checks below show that showPoint() raises neither of them.
    camera->clearActivePoint();
    camera->showPoint(*camera->findPoint(name("FrontEndMain@z1")));
    EXPECT_EQ(camera->currentPoint(), camera->findPoint(name("FrontEndMain@z1")));
    EXPECT_FLOAT_EQ(camera->viewMatrix()[3].x, 0.0f);
    EXPECT_FLOAT_EQ(camera->viewMatrix()[3].y, 150.0f);
    EXPECT_FLOAT_EQ(camera->viewMatrix()[3].z, -350.0f);
    EXPECT_EQ(camera->findPoint(name("FrontEndMain@z1"))->active, 0);
    EXPECT_EQ(camera->findPoint(name("PlayerEditMain@z1"))->active, 0);
    // An active point stays active when another is shown.
    camera->setPointActive(name("PlayerEditMain@z1"), 1, 1);
    camera->showPoint(*camera->findPoint(name("FrontEndMain@z1")));
    EXPECT_EQ(camera->findPoint(name("PlayerEditMain@z1"))->active, 1);
    camera->clearPoints();
}

TEST_F(CameraTest, SelectPointWeighsPriorityBeforeDistance)
{
    StaticCamera* camera = StaticCamera::instance();
    EXPECT_EQ(camera->selectPoint(0, {0, 0, 0}), nullptr);
    // The two points lie 10 and 50 units from the origin. With priorities 1 and 2 the far one wins
    // in spite of its distance; moved to zone 3 it no longer counts for zone 0, so the near one
    // wins; with a range of 5 the near one, 10 away, drops out.
    struct Case
    {
        const char* what;
        uint32_t nearPriority;
        uint32_t farPriority;
        int32_t farZone;
        float nearRange;
        const char* expected;
    };
    for (const Case& c : {Case{"equal priority: nearer", 1, 1, 0, 1000.0f, "near"},
                          Case{"higher priority beats nearer", 1, 2, 0, 1000.0f, "far"},
                          Case{"other zone ignored", 1, 2, 3, 1000.0f, "near"},
                          Case{"out of range skipped", 1, 1, 0, 5.0f, "far"}})
    {
        SCOPED_TRACE(c.what);
        camera->clearPoints();
        // Closest to the origin and first in the list, yet not active, so it must lose in each
        // round. It is also the point that the fallback after the loop returns.
        camera->setPoints(point("inactive", {0, 0, 1}, 0));
        GsCameraPoint nearPoint = point("near", {0, 0, 10}, 1);
        nearPoint.priority = c.nearPriority;
        nearPoint.range = c.nearRange;
        GsCameraPoint farPoint = point("far", {0, 0, 50}, 1);
        farPoint.priority = c.farPriority;
        farPoint.zoneIndex = c.farZone;
        // The far point goes in first, so a result of \"near\" cannot come from list order alone.
        camera->setPoints(farPoint);
        camera->setPoints(nearPoint);
        EXPECT_EQ(camera->selectPoint(0, {0, 0, 0})->name, name(c.expected));
    }
    // Nothing qualifies: the first point of the list.
    EXPECT_EQ(camera->selectPoint(5, {0, 0, 0})->name, name("inactive"));
}

TEST_F(CameraTest, SmoothChangeGlidesForHalfASecond)
{
    GsTransform placement;
    placement.position = {0, 0, 0};
    GsWorldObject* target = new GsWorldObject("target", &placement);
    GsCameraManager* manager = GsCameraManager::instance();
    manager->setTargetObject(target);
    StaticCamera* camera = StaticCamera::instance();
    // The target stands at the origin, so \"from\" is 100 away and \"to\" is 20 away. Both are
    // active, and distance decides for \"to\".
    GsCameraPoint from = point("from", {0, 0, 100}, 1);
    from.fieldOfView = 1.0f;
    camera->setPoints(from);
    GsCameraPoint to = point("to", {0, 0, 20}, 1);
    to.fieldOfView = 0.5f;
    camera->setPoints(to);
    camera->handleCommand(BcString("setchangemode"), BcString("SMOOTH"));
    EXPECT_EQ(camera->changeMode, 1);

    camera->update(); // the nearer point wins and the transition starts
    ASSERT_TRUE(camera->transitionRunning());
    // Advances add up to 0, 0.25, 0.45 and 0.51 s of a glide of 0.5 s. At 0.25 s half the way is
    // done: z = 100 - 80 * 0.5 = 60 and zoom = 1 - 0.5 * 0.5 = 0.75. At 0.45 s it is nine tenths:
    // z = 28, zoom = 0.55. At 0.51 s the glide is over.
    struct Step
    {
        double advance;
        float z;
        float zoom;
        bool running;
    };
    for (const Step& s : {Step{0.0, 100.0f, 1.0f, true}, Step{0.25, 60.0f, 0.75f, true},
                          Step{0.2, 28.0f, 0.55f, true}, Step{0.06, 20.0f, 0.5f, false}})
    {
        SCOPED_TRACE(s.advance);
        advanceSeconds(s.advance);
        // The first row checks the state left by the update that started the glide, so it must not
        // run another one.
        if (s.advance > 0.0)
            camera->update();
        EXPECT_NEAR(camera->viewMatrix()[3].z, s.z, 0.05f);
        if (s.running)
        {
            EXPECT_NEAR(camera->zoom(), s.zoom, 1e-3f);
        }
        EXPECT_EQ(camera->transitionRunning(), s.running);
    }
    // After the glide the zoom is the point's own.
    EXPECT_FLOAT_EQ(camera->zoom(), 0.5f);
    // The target is taken from the manager while the object still exists; the fixture releases the
    // object later.
    manager->setTargetObject(nullptr);
}

// Two points in one place that face different ways: the glide turns the view over the half
// second and ends facing the new point, which the next frames keep.
TEST_F(CameraTest, ASmoothChangeBetweenPointsInOnePlaceTurns)
{
    GsTransform placement;
    GsCameraManager* manager = GsCameraManager::instance();
    manager->setTargetObject(new GsWorldObject("target", &placement));
    StaticCamera* camera = StaticCamera::instance();
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    GsCameraPoint north = point("north", {0, 0, 50}, 1);
    GsCameraPoint east = point("east", {0, 0, 50}, 1);
    east.rotation = {0.0f, quarter, 0.0f};
    // Both points are equally far from the target, so priority has to decide for \"east\".
    east.priority = 1;
    camera->setPoints(north);
    camera->setPoints(east);
    camera->changeMode = 1;

    // The forward axis (third row) of the view after `seconds`: it starts facing +z.
    auto forwardAfter = [&](double seconds) {
        advanceSeconds(seconds);
        camera->update();
        const BcMatrix4& view = camera->viewMatrix();
        return BcVector3(view[2].x, view[2].y, view[2].z);
    };
    camera->update(); // the higher priority wins and the glide starts
    ASSERT_TRUE(camera->transitionRunning());
    // The turn runs at an even rate: 0.125 s is a quarter of the half second, so a quarter of the
    // 90 degrees is done, and after 0.25 s half of it. The third row passes the end, and the
    // fourth shows that a later frame leaves the heading alone.
    struct Step
    {
        double advance;
        float turned; // radians from +z toward the east point's heading
        bool running;
    };
    BcMatrix4 endMatrix;
    endMatrix.setIdentity();
    endMatrix.setEulerRotation(east.rotation);
    const BcVector3 endForward(endMatrix[2].x, endMatrix[2].y, endMatrix[2].z);
    for (const Step& s : {Step{0.125, quarter / 4.0f, true}, Step{0.125, quarter / 2.0f, true},
                          Step{0.3, quarter, false}, Step{0.1, quarter, false}})
    {
        SCOPED_TRACE(s.advance);
        const BcVector3 forward = forwardAfter(s.advance);
        // The angle from the start heading and from the end heading.
        EXPECT_NEAR(std::acos(std::clamp(forward.z, -1.0f, 1.0f)), s.turned, 1e-3f);
        // The angles to the start and to the end heading must add up to the full quarter turn.
        // That holds only while the view stays on the direct arc between the two. Both dot
        // products are clamped because rounding just past 1 would make acos return NaN.
        EXPECT_NEAR(std::acos(std::clamp(forward.dot(endForward), -1.0f, 1.0f)),
                    quarter - s.turned, 1e-3f);
        EXPECT_NEAR(camera->viewMatrix()[3].z, 50.0f, 1e-4f);
        EXPECT_EQ(camera->transitionRunning(), s.running);
    }
    manager->setTargetObject(nullptr);
}

TEST_F(CameraTest, CommandsSwitchPointsByName)
{
    StaticCamera* camera = StaticCamera::instance();
    camera->handleCommand(BcString("ActivateRandom"), BcString()); // empty list: nothing
    camera->setPoints(point("one", {0, 0, 0}, 1));
    camera->setPoints(point("two", {0, 0, 0}));
    // A point's name works as a command word, matched without regard to case. Switching \"two\" on
    // also clears the flag of \"one\", which was active until then.
    camera->handleCommand(BcString("TWO"), BcString("on"));
    EXPECT_EQ(camera->findPoint(name("one"))->active, 0);
    EXPECT_EQ(camera->findPoint(name("two"))->active, 1);
    camera->handleCommand(BcString("two"), BcString("OFF"));
    EXPECT_EQ(camera->findPoint(name("two"))->active, 0);
    // An unknown mode word leaves changeMode at 0.
    camera->handleCommand(BcString("SetChangeMode"), BcString("sideways"));
    EXPECT_EQ(camera->changeMode, 0);
    // Both flags are 0 by now, so a sum of 1 shows that exactly one point was activated, whichever
    // the random choice was.
    camera->handleCommand(BcString("ActivateRandom"), BcString());
    EXPECT_EQ(camera->findPoint(name("one"))->active + camera->findPoint(name("two"))->active, 1);
}

TEST_F(CameraTest, OrbitalWrapsOnceAndSitsBehindItsTarget)
{
    GsCamera_Orbital orbital;
    // 3.3 lies just above pi and wraps down to about -2.983; -7 wraps up to about -0.717.
    orbital.pitch = 3.3f;
    orbital.yaw = -7.0f;
    orbital.targetPoint = {10, 0, 0};
    orbital.distance = 100.0f;
    orbital.update();
    EXPECT_NEAR(orbital.pitch, 3.3f - 2.0f * std::numbers::pi_v<float>, 1e-5f);
    // Wrapped once only.
    EXPECT_NEAR(orbital.yaw, -7.0f + 2.0f * std::numbers::pi_v<float>, 1e-5f);
    // With both angles at 0 the camera looks along +z, so it stands 100 units back from the target
    // at (10, 0, 0), which is (10, 0, -100).
    orbital.pitch = 0.0f;
    orbital.yaw = 0.0f;
    orbital.update();
    EXPECT_FLOAT_EQ(orbital.viewMatrix()[3].x, 10.0f);
    EXPECT_FLOAT_EQ(orbital.viewMatrix()[3].z, -100.0f);
}

} // namespace

namespace
{

TEST_F(CameraTest, UnloadingALevelForgetsItsCameraPoints)
{
    GsLevel level;
    level.unload(); // the first unload of a level's life has nothing to release
    // Added between the two unloads, because the first has nothing to release and would not show
    // whether the points go.
    StaticCamera::instance()->setPoints(point("old", {0, 0, 0}, 1));
    level.unload();
    EXPECT_TRUE(StaticCamera::instance()->points().empty());
    EXPECT_EQ(StaticCamera::instance()->findPoint(name("old")), nullptr);
}

} // namespace

namespace
{

TEST_F(CameraTest, NearPlaneFollowsTheCurrentZonesFarDistance)
{
    GsCamera display;
    BcDisplaySystem::instance()->setCamera(&display);
    GsLevel level;
    GsZone* zone = new GsZone(BcString("hall"));
    level.addZone(zone);
    // Has to run before the manager's update, which takes the view's far distance from the zone.
    zone->computeFarDistance();
    GsCameraManager* manager = GsCameraManager::instance();
    manager->createControllers();
    manager->update();
    const float farDistance = zone->farDistance();
    ASSERT_GT(farDistance, 0.0f);
    EXPECT_FLOAT_EQ(display.farDistance(), farDistance);
    // The near distance grows in step with the far one. The default pair fits the same formula:
    // 80000 * 0.0000125 * 6 = 6.
    EXPECT_FLOAT_EQ(display.nearDistance(), farDistance * 0.0000125f * 6.0f);
    // display is a local of this test, so the display system lets go of it before it is destroyed.
    BcDisplaySystem::instance()->setCamera(nullptr);
}

} // namespace
