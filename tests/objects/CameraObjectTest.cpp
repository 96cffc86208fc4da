/*
 * Checks camera objects that are driven by script messages: their animated projection, smoothing,
 * sway, look point and the way the current one takes the view from the camera manager and gives it
 * back. Messages go into an object's queue, frame() steps the game clock, works the queues and
 * then moves the objects, and a test that cares about the final view calls the manager's update()
 * afterwards. An object counts as busy while its queue holds work, so a long \"wait\" message
 * keeps it from falling back to its idle defaults. Current camera, last camera matrix and clocks
 * are shared between tests, and the fixture resets them.
 */
#include "tests/world/WorldTestSupport.h"

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "objects/GsActiveCamera.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCameraObject.h"
#include "objects/GsCameraPoint.h"
#include "objects/GsPathPointFixed.h"
#include "objects/Path.h"
#include "objects/StaticCamera.h"
#include "scene/GsCamera.h"
#include "scene/GsScreenWobbleManager.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

// Adds virtual time, a display camera and the camera singletons to the world fixture. The frame
// clock is recreated after the switch to virtual time, so that game time starts from the virtual
// clock.
class CameraObjectTest : public WorldTest
{
protected:
    CameraObjectTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->reset();
        GsScreenWobbleManager::destroyInstance();
        // The last camera matrix is reached through the class and not through a manager instance,
        // so it is set back by hand to keep an earlier test's view out of this one.
        GsCameraManager::lastCameraMatrix() = BcMatrix4::identity();
        BcDisplaySystem::instance()->setCamera(&m_view);
    }
    ~CameraObjectTest() override
    {
        // The world is unloaded first, while the display camera, the camera manager and the frame
        // clock that its objects work with still exist.
        unload();
        BcDisplaySystem::instance()->setCamera(nullptr);
        GsCameraManager::destroyInstance();
        StaticCamera::destroyInstance();
        GsScreenWobbleManager::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // One frame of `seconds` game time: the targets work their messages, then the world
    // objects take their frame step, as the level's update does.
    void frame(double seconds)
    {
        // Rounded to the nearest tick, because smoothing counts the milliseconds begun in a frame:
        // 0.001 s has to give one step, and a tick too many could begin a second one.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            std::llround(seconds * static_cast<double>(sys::HighResolutionClock::frequency()))));
        // The clock steps before anything else, so messages and objects in this frame work with
        // the new game time.
        BcFrameClock::instance()->step();
        GsMessageTargetRegistry::instance()->updateAll();
        GsWorldObjectManager::instance()->updateAll();
    }

    // Frames of at most 50 ms (the clock caps a frame at 100 ms) until `seconds` have passed;
    // one short frame for 0.
    void run(double seconds)
    {
        // The body runs before the test, so 0 seconds still gives one frame. 0.12 s becomes frames
        // of 0.05, 0.05 and 0.02 s. The small limit at the end keeps a rounding remainder from
        // adding another frame.
        do
        {
            const double step = std::min(seconds, 0.05);
            frame(step);
            seconds -= step;
        } while (seconds > 1e-9);
    }

    void post(GsMessageTarget* target, const char* word, std::vector<const char*> args = {})
    {
        target->postMessage(message(definition(word, std::move(args))));
    }

    // A message that keeps the camera busy for `seconds` of game time.
    void keepBusy(GsMessageTarget* target, const char* seconds = "1000")
    {
        // The default of 1000 s is far longer than any of these tests run, so the object stays
        // busy until its queue is cleared.
        post(target, "wait", {seconds});
    }

    // Replaces what the target still has queued by the word (none for null), followed by a
    // wait of `seconds`, so that the word is worked at the next frame and the target stays
    // busy after it.
    void command(GsMessageTarget* target, const char* word, std::vector<const char*> args = {},
                 const char* seconds = "1000")
    {
        // Without the clearing, a new word would queue up behind the wait of the previous command
        // and not be worked for up to 1000 s. A target may have no queue yet, hence the check.
        if (target->queue())
            target->queue()->clear();
        if (word)
            post(target, word, std::move(args));
        keepBusy(target, seconds);
    }

    // A counted path of one fixed point, as its creators make them.
    Path* pointPath(const char* name, const BcVector3& point)
    {
        Path* path = new Path(name);
        path->addRef();
        path->addPathPoint(new GsPathPointFixed(point, {0.0f, 0.0f, 0.0f}));
        return path;
    }

    // The display system keeps the address of this member, so the destructor unregisters it before
    // members are destroyed.
    GsCamera m_view;
};

void expectNear(const BcVector3& actual, const BcVector3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraObjectTest, ViewAnimationsFollowGameTime)
{
    new GsCameraObject("camera");
    GsCameraObject* shot = new GsCameraObject("shot");
    // The arguments of \"fov\" and \"aspect\" are the end value, the start value and the duration.
    // \"40 70 2\" starts at 70, stands at 55 after 1 s and at 40 after 2 s, and then holds. \"2 1
    // 1\" gives an aspect of 1.25 after 0.25 s. With one argument the value applies at once.
    struct Step
    {
        const char* word;
        std::vector<const char*> args;
        double advance;
        float fieldOfView;
        float aspect;
    };
    // Frames after a message: the value at the frame's game time.
    const Step steps[] = {
        {"fov", {"40"}, 0.02, 40.0f, 1.333f},
        {"fov", {"40", "70", "2"}, 0.0, 70.0f, 1.333f},
        {nullptr, {}, 1.0, 55.0f, 1.333f},
        {nullptr, {}, 1.0, 40.0f, 1.333f},
        {nullptr, {}, 1.5, 40.0f, 1.333f},
        {"aspect", {"2", "1", "1"}, 0.0, 40.0f, 1.0f},
        {nullptr, {}, 0.25, 40.0f, 1.25f},
        {"viewport", {"0.5"}, 1.0, 40.0f, 2.0f},
    };
    keepBusy(shot);
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::string(s.word ? s.word : "frame") + " +" + std::to_string(s.advance));
        // Rows without a word leave the queue alone, so the earlier wait goes on and the animation
        // runs further. A new command replaces the queue but not an animation already under way:
        // the aspect still reaches 2 after \"viewport\" is sent.
        if (s.word)
            command(shot, s.word, s.args);
        run(s.advance);
        EXPECT_NEAR(shot->fieldOfView(), s.fieldOfView, 1e-3f);
        EXPECT_NEAR(shot->aspect(), s.aspect, 1e-3f);
    }
    // A single argument sets start and end alike with no duration, so there is nothing left to
    // animate.
    EXPECT_FLOAT_EQ(shot->viewportAnimation().to, 0.5f);
    EXPECT_FLOAT_EQ(shot->viewportAnimation().from, 0.5f);
    EXPECT_FLOAT_EQ(shot->viewportAnimation().duration, 0.0f);

    // Once idle the defaults come back.
    shot->queue()->clear();
    frame(0.02);
    EXPECT_FLOAT_EQ(shot->fieldOfViewAnimation().to, 70.0f);
    EXPECT_FLOAT_EQ(shot->aspectAnimation().to, 1.333f);
    EXPECT_FLOAT_EQ(shot->viewportAnimation().to, 1.0f);
}

TEST_F(CameraObjectTest, ProjectionDistancesComeFromTheCurrentZone)
{
    GsCameraObject* camera = new GsCameraObject("camera");
    keepBusy(camera);
    frame(0.02);
    EXPECT_FLOAT_EQ(camera->nearDistance(), 6.0f);
    EXPECT_FLOAT_EQ(camera->farDistance(), 80000.0f);

    // The level appears while the camera object is already running. The next frame must take up
    // the zone's distances without any new message.
    StripLevel& level = makeLevel(1);
    level.zoneAt(0)->computeFarDistance();
    const float farDistance = level.zoneAt(0)->farDistance();
    ASSERT_GT(farDistance, 0.0f);
    frame(0.02);
    EXPECT_FLOAT_EQ(camera->farDistance(), farDistance);
    EXPECT_FLOAT_EQ(camera->nearDistance(), farDistance * 0.0000125f * 6.0f);
}

TEST_F(CameraObjectTest, SmoothingMessagesSetFlagAndRate)
{
    GsCameraObject* camera = new GsCameraObject("camera");
    // One camera goes through all rows, so each row builds on the one before. The second argument
    // is a number of steps and the rate is its inverse: 50 gives 0.02, 4 gives 0.25. Zero, a
    // negative number or a third argument leaves the rate as it was, but the flag is still set.
    // 0x18 is both smoothing flags together; 0x14 is the look-at flag with the tracking bit.
    struct Case
    {
        const char* word;
        std::vector<const char*> args;
        uint32_t flags;
        float positionRate;
        float lookAtRate;
    };
    const Case cases[] = {
        {"smoothpos", {"1"}, GsCameraObject::kSmoothPosition, 0.01f, 0.01f},
        {"smoothpos", {"1", "50"}, GsCameraObject::kSmoothPosition, 0.02f, 0.01f},
        {"smoothpos", {"true", "0"}, GsCameraObject::kSmoothPosition, 0.02f, 0.01f},
        {"smoothpos", {"1", "-4"}, GsCameraObject::kSmoothPosition, 0.02f, 0.01f},
        {"smoothpos", {"1", "4", "9"}, GsCameraObject::kSmoothPosition, 0.02f, 0.01f},
        {"smoothlookat", {"1", "4"}, 0x18, 0.02f, 0.25f},
        {"SmoothPos", {"0", "10"}, GsCameraObject::kSmoothLookAt, 0.1f, 0.25f},
        {"trackcamera", {"1"}, 0x14, 0.1f, 0.25f},
        {"trackcamera", {"false"}, GsCameraObject::kSmoothLookAt, 0.1f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.word + std::string(" ") + (c.args.size() > 1 ? c.args[1] : ""));
        post(camera, c.word, c.args);
        // Works the queue directly, without a frame or any passing of time. The queue must be
        // empty afterwards, since these words finish at once.
        camera->processMessages();
        EXPECT_EQ(camera->queue()->count(), 0);
        EXPECT_EQ(camera->flags, c.flags);
        EXPECT_FLOAT_EQ(camera->positionRate(), c.positionRate);
        EXPECT_FLOAT_EQ(camera->lookAtRate(), c.lookAtRate);
    }
}

TEST_F(CameraObjectTest, SmoothingStepsEveryMillisecondOfTheFrame)
{
    new GsCameraObject("camera");
    GsCameraObject* dolly = new GsCameraObject("dolly");
    dolly->setPath(pointPath("rail", {100.0f, 0.0f, 0.0f}));
    // A millisecond that has begun counts as a whole step. 0.0035 s at rate 1/2 leaves 1/16 of the
    // way, so x = 93.75; 0.002 s at rate 1/4 leaves 0.75 * 0.75 = 0.5625, so x = 43.75; 0.0101 s
    // gives 11 steps at rate 1/100, about x = 10.47.
    struct Case
    {
        double frameSeconds;
        const char* steps; // rate 1 / steps
        float expectedX;
    };
    // 0.0035 s is 4 steps of 1 ms, 0.001 s is 1; each step halves what is left at rate 0.5.
    const Case cases[] = {
        {0.0035, "2", 100.0f * (1.0f - 0.0625f)},
        {0.001, "2", 50.0f},
        {0.002, "4", 100.0f * (1.0f - 0.5625f)},
        {0.0101, "100", 100.0f * (1.0f - std::pow(0.99f, 11.0f))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frameSeconds);
        // Back to the origin in each case, so the camera starts 100 units from its one path point
        // again and the expected values do not depend on earlier rows.
        dolly->transform()->position = {0.0f, 0.0f, 0.0f};
        command(dolly, "smoothpos", {"1", c.steps});
        frame(c.frameSeconds);
        EXPECT_NEAR(dolly->transform()->position.x, c.expectedX, 1e-3f);
    }
    // Without smoothing the camera sits on its path point at once.
    command(dolly, "smoothpos", {"0"});
    frame(0.001);
    EXPECT_FLOAT_EQ(dolly->transform()->position.x, 100.0f);
}

TEST_F(CameraObjectTest, BusyCurrentCameraDrivesTheViewAndHandsItBackWhenIdle)
{
    GsCameraObject* camera = new GsCameraObject("camera");
    GsActiveCamera* active = new GsActiveCamera();
    GsCameraObject* overhead = new GsCameraObject("overhead");
    // The path holds the camera at a height of 500 while the static camera's point lies at 20, so
    // the y of the view alone tells who is driving.
    overhead->setPath(pointPath("crane", {0.0f, 500.0f, 0.0f}));

    // The manager's static camera shows a point at (10, 20, 30) while it has the view.
    GsCameraManager* manager = GsCameraManager::instance();
    manager->defaultControllerIndex = 1;
    manager->createControllers();
    GsCameraPoint point;
    point.name = objectId("stand");
    point.position = {10.0f, 20.0f, 30.0f};
    point.active = 1;
    point.range = 1000.0f;
    StaticCamera::instance()->setPoints(point);
    manager->selectController(1);
    GsTransform targetPlace;
    manager->setTargetObject(new GsWorldObject("thrower", &targetPlace));
    // The manager updates after the frames, because it takes over the state that the camera
    // objects have reached in them.
    auto frameWithView = [&](double seconds) {
        run(seconds);
        manager->update();
    };
    frameWithView(0.02);
    EXPECT_FLOAT_EQ(m_view.transform()[3].y, 20.0f);

    ASSERT_TRUE(GsCameraObject::setCurrentByName(objectId("overhead")));
    command(overhead, nullptr, {}, "0.5");
    // The wait of 0.5 s covers the first two rows, which use 0.22 s. The third row replaces it
    // with \"trackcamera\" and a wait of 0.1 s, and the 0.4 s of the last row run past that, which
    // makes the object idle.
    struct Step
    {
        const char* what;
        double advance;
        GsCameraObject* current;
        float viewY;
    };
    const Step steps[] = {
        {"busy: the camera object's view", 0.02, overhead, 500.0f},
        {"still busy", 0.2, overhead, 500.0f},
        {"tracking: the manager's view", 0.0, overhead, 20.0f},
        {"idle: \"camera\" is current again", 0.4, camera, 20.0f},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        // Picks out the tracking row: overhead is still the current camera, but the view belongs
        // to the manager. Being current and driving the view are separate states.
        if (s.viewY == 20.0f && s.current == overhead)
            command(overhead, "trackcamera", {"1"}, "0.1");
        frameWithView(s.advance);
        EXPECT_EQ(currentCameraObject(), s.current);
        // The active camera has no place of its own here: it points at the transform of whichever
        // camera object is current, so it must change over together with it.
        EXPECT_EQ(active->transform(), s.current->transform());
        EXPECT_FLOAT_EQ(m_view.transform()[3].y, s.viewY);
        EXPECT_FLOAT_EQ(GsCameraManager::lastCameraMatrix()[3].y, s.viewY);
    }
    // Going idle also clears the tracking bit that \"trackcamera\" had set.
    EXPECT_EQ(overhead->flags, 0u);
    EXPECT_EQ(GsScriptValue(BcString("overhead active")).value(), 0.0f);
    // The idle current camera stands where the view is.
    frameWithView(0.02);
    expectNear(camera->transform()->position, {10.0f, 20.0f, 30.0f});

    // With the manager's override every camera object takes the display camera's eye.
    manager->override = 1;
    m_view.transform().setTranslation({-5.0f, -6.0f, -7.0f});
    // The manager's update() is left out on purpose, so the translation set by hand is still in
    // the display camera when the objects read it.
    run(0.02);
    expectNear(overhead->transform()->position, {-5.0f, -6.0f, -7.0f});
    expectNear(camera->transform()->position, {-5.0f, -6.0f, -7.0f});
    manager->setTargetObject(nullptr);
}

// The view takes the animated field of view and aspect of the current camera object while
// that object drives it; tracking, idle or not current, the manager's controller sets its
// own (60 degrees at zoom 1, 4:3).
TEST_F(CameraObjectTest, TheDrivingCameraObjectAnimatesTheViewsProjection)
{
    new GsCameraObject("camera");
    new GsActiveCamera();
    GsCameraObject* shot = new GsCameraObject("shot");
    GsCameraManager* manager = GsCameraManager::instance();
    manager->createControllers();
    GsTransform targetPlace;
    manager->setTargetObject(new GsWorldObject("thrower", &targetPlace));
    auto frameWithView = [&](double seconds) {
        run(seconds);
        manager->update();
    };
    frameWithView(0.02);
    EXPECT_FLOAT_EQ(m_view.fieldOfView(), 60.0f);

    ASSERT_TRUE(GsCameraObject::setCurrentByName(objectId("shot")));
    // The projection belongs to the object and outlives a loss of the view. After 2.5 s the field
    // of view has reached 40; while \"camera\" is current the view shows the manager's 60, and
    // once \"shot\" is current again it shows 40 and an aspect of 2 without a new message.
    struct Step
    {
        const char* what;
        const char* current;
        const char* word;
        std::vector<const char*> args;
        double advance;
        float fieldOfView;
        float aspect;
    };
    const Step steps[] = {
        {"driving: from 70", "shot", "fov", {"40", "70", "2"}, 0.0, 70.0f, 1.333f},
        {"driving: halfway to 40", "shot", nullptr, {}, 1.0, 55.0f, 1.333f},
        {"driving: a new aspect at once", "shot", "aspect", {"2"}, 1.5, 40.0f, 2.0f},
        {"busy but not current", "camera", nullptr, {}, 0.02, 60.0f, 1.3333334f},
        {"current again", "shot", nullptr, {}, 0.02, 40.0f, 2.0f},
        {"tracking", "shot", "trackcamera", {"1"}, 0.02, 60.0f, 1.3333334f},
        {"idle", "shot", "", {}, 0.02, 60.0f, 1.3333334f},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        // Set again for each row, because an object that goes idle can lose its place as the
        // current one.
        ASSERT_TRUE(GsCameraObject::setCurrentByName(objectId(s.current)));
        // Three cases: a word is sent as a command, a null word leaves the queue as it is, and an
        // empty word clears the queue so that the object goes idle.
        if (s.word && *s.word)
            command(shot, s.word, s.args);
        else if (s.word)
            shot->queue()->clear();
        frameWithView(s.advance);
        EXPECT_NEAR(m_view.fieldOfView(), s.fieldOfView, 1e-3f);
        // The tight tolerance matters. A camera object's default aspect is 1.333 and the
        // controller's is 1.3333334, about 0.0003 apart, so a looser check could not tell which of
        // them set the view.
        EXPECT_NEAR(m_view.aspect(), s.aspect, 1e-6f);
        // No zone: the default distances, whoever drives.
        EXPECT_FLOAT_EQ(m_view.nearDistance(), 6.0f);
        EXPECT_FLOAT_EQ(m_view.farDistance(), 80000.0f);
    }
    manager->setTargetObject(nullptr);
}

TEST_F(CameraObjectTest, DestroyingCameraObjectsKeepsTheCurrentOneAndActiveCamera)
{
    // Removing another camera must not move the current one, even when the list closes up in front
    // of it. When the current one goes, its successor takes over: deleting index 1 makes index 2
    // current, and deleting the last, index 2, wraps round to index 0.
    struct Case
    {
        const char* what;
        int32_t current;
        int32_t destroyed;
        int32_t expectedCurrent; // index into the three names; -1 none
        bool destroyAll;
    };
    const Case cases[] = {
        {"an earlier one", 2, 0, 2, false},
        {"a later one", 0, 2, 0, false},
        {"the current one in the middle", 1, 1, 2, false},
        {"the current one at the end", 2, 2, 0, false},
        {"every one", 1, 1, -1, true},
    };
    const char* names[] = {"a", "b", "c"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GsCameraObject* cameras[3];
        for (int i = 0; i < 3; ++i)
            cameras[i] = new GsCameraObject(names[i]);
        GsActiveCamera* active = new GsActiveCamera();
        GsCameraObject::setCurrentByName(objectId(names[c.current]));
        delete cameras[c.destroyed];
        // Set to null so that the loops further down can delete the whole array; deleting a null
        // pointer does nothing.
        cameras[c.destroyed] = nullptr;
        if (c.destroyAll)
            for (GsCameraObject*& camera : cameras)
            {
                delete camera;
                camera = nullptr;
            }
        GsCameraObject* expected = c.expectedCurrent < 0 ? nullptr : cameras[c.expectedCurrent];
        EXPECT_EQ(currentCameraObject(), expected);
        // The alias never rests on a freed transform.
        ASSERT_NE(active->transform(), nullptr);
        // Writes through the pointer and does not just compare it, so a transform that was already
        // freed would show up under a memory checker. This also covers the row in which no camera
        // is left.
        active->transform()->position.x += 1.0f;
        if (expected)
        {
            EXPECT_EQ(active->transform(), expected->transform());
        }
        for (GsCameraObject* camera : cameras)
            delete camera;
        delete active;
        // Camera objects take themselves out of the list when they are deleted, and the next row
        // relies on starting with an empty one.
        EXPECT_TRUE(GsCameraObject::cameras().empty());
    }
}

TEST_F(CameraObjectTest, SameNameTakesTheFirstInCreationOrder)
{
    new GsCameraObject("camera");
    GsCameraObject* first = new GsCameraObject("twin");
    new GsCameraObject("twin");
    EXPECT_TRUE(GsCameraObject::setCurrentByName(objectId("twin")));
    EXPECT_EQ(currentCameraObject(), first);
    // A failed lookup returns false and leaves the current camera in place.
    EXPECT_FALSE(GsCameraObject::setCurrentByName(objectId("nobody")));
    EXPECT_EQ(currentCameraObject(), first);
}

TEST_F(CameraObjectTest, LookPointFollowsItsTargetOrLooksAhead)
{
    new GsCameraObject("camera");
    GsCameraObject* shot = new GsCameraObject("shot");
    shot->transform()->position = {1.0f, 2.0f, 3.0f};
    GsTransform place;
    place.position = {0.0f, 0.0f, 50.0f};
    new GsWorldObject("dartboard", &place);
    // The camera stands at (1, 2, 3) and faces +z, so with no target the look point is (1, 2,
    // 103). In the last row the rate is 1/2 and the frame is one step, so the point moves half of
    // the way from (0, 0, 50), to (0.5, 1, 76.5).
    struct Step
    {
        const char* word;
        std::vector<const char*> args;
        double advance;
        BcVector3 lookPoint;
    };
    const Step steps[] = {
        {nullptr, {}, 0.01, {1.0f, 2.0f, 103.0f}}, // no name: 100 ahead along the view
        {"lookat", {"dartboard"}, 0.01, {0.0f, 0.0f, 50.0f}},
        {"lookat", {"nobody"}, 0.01, {0.0f, 0.0f, 50.0f}}, // unknown: the point stays
        {"lookat", {"dartboard"}, 0.0, {0.0f, 0.0f, 50.0f}},
        {"smoothlookat", {"1", "2"}, 0.001, {0.0f, 0.0f, 50.0f}},
        {"lookat", {"End"}, 0.001, {0.5f, 1.0f, 76.5f}}, // halfway to 100 ahead in 1 ms
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.word ? s.word : "frame");
        command(shot, s.word, s.args);
        frame(s.advance);
        expectNear(shot->lookPoint(), s.lookPoint);
    }
    // \"End\" is a keyword and not the name of an object: it drops the target, so the look point
    // goes ahead of the camera again.
    EXPECT_TRUE(shot->lookAtName().isEmpty());
}

TEST_F(CameraObjectTest, SwayStaysWithinHalfItsAmplitude)
{
    new GsCameraObject("camera");
    GsCameraObject* shot = new GsCameraObject("shot");
    shot->transform()->position = {100.0f, 200.0f, 300.0f};
    // Sent with post() and not with command(), which would clear the first sway message before it
    // was worked. The arguments are the switch, the frequency and the amplitude.
    post(shot, "swaypos", {"1", "0.002", "8"});
    post(shot, "swaylookat", {"1", "0.5"});
    keepBusy(shot);
    frame(0.02);
    EXPECT_FLOAT_EQ(shot->swayPositionFrequency(), 0.002f);
    EXPECT_FLOAT_EQ(shot->swayPositionAmplitude(), 8.0f);
    EXPECT_FLOAT_EQ(shot->swayLookAtFrequency(), 0.5f);
    // The message gave no amplitude, so this one keeps its default of 5.
    EXPECT_FLOAT_EQ(shot->swayLookAtAmplitude(), 5.0f);

    // Ten seconds of frames: the eye drifts, but never further than amplitude / 2 per axis.
    float furthest = 0.0f;
    for (int i = 0; i < 500; ++i)
    {
        frame(0.02);
        const BcVector3 offset = shot->transform()->position - BcVector3(100.0f, 200.0f, 300.0f);
        furthest = std::max({furthest, std::fabs(offset.x), std::fabs(offset.y),
                             std::fabs(offset.z)});
    }
    // An amplitude of 8 allows 4 to each side. The lower bound in the next check makes sure that
    // the eye has moved at all, since a camera standing still would pass this one.
    EXPECT_LE(furthest, 4.0f + 1e-3f);
    EXPECT_GT(furthest, 0.1f);

    // Sway off: the eye comes back to its place.
    command(shot, "swaypos", {"0"});
    frame(0.02);
    expectNear(shot->transform()->position, {100.0f, 200.0f, 300.0f});
}

} // namespace
