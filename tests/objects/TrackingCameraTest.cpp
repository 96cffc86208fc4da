#include "tests/world/WorldTestSupport.h"

#include "base/BcEvaluator.h"
#include "base/BcFrameClock.h"
#include "base/BcTokeniser.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCamera_Tracking.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsGameSettings.h"
#include "world/GsTransform.h"
#include "world/GsWorldObject.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace
{

// The tracking camera behind a target, its pitch driven by "PitchTrackCamera" (a key here,
// whose value stands for the pad's axis: 0.5 at rest) and "LookLock" (a mouse button), in
// frames of 10 ms on a virtual clock.
class TrackingCameraTest : public WorldTest
{
protected:
    static constexpr double kFrameSeconds = 0.01;

    TrackingCameraTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->reset();
        GsGameSettings::destroyInstance();
        settings = GsGameSettings::instance();
        OsActionMap::destroyInstance();
        OsActionMap* actions = OsActionMap::instance();
        // Without an application no button name has a code: the devices tell them apart.
        actions->bindKey(actions->intern("PitchTrackCamera"), "space", OsActionMap::kPlain,
                         1.0f);
        actions->bindMouseButton(actions->intern("LookLock"), "left", OsActionMap::kPlain, 1.0f);
        m_place.position = {0.0f, 100.0f, 0.0f};
        GsCameraManager::instance()->setTargetObject(new GsWorldObject("thrower", &m_place));
        camera = std::make_unique<GsCamera_Tracking>();
    }
    ~TrackingCameraTest() override
    {
        camera.reset();
        GsCameraManager::instance()->setTargetObject(nullptr);
        unload();
        GsCameraManager::destroyInstance();
        OsActionMap::destroyInstance();
        GsGameSettings::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    // An evaluator read from "rate <text>".
    static BcEvaluator* evaluator(const std::string& text)
    {
        {
            std::ofstream out("rate.txt");
            out << "rate " << text << "\n";
        }
        BcTokeniser reader("rate.txt");
        auto* made = new BcEvaluator();
        EXPECT_TRUE(made->parse(reader, 0)) << text;
        return made;
    }

    void send(const char* action, float value)
    {
        OsActionMap* actions = OsActionMap::instance();
        const BcPooledString handle = actions->intern(action);
        for (const OsActionMap::Binding& binding : actions->bindings())
            if (binding.action == handle)
                actions->handleEvent(BcInputEvent(0.0f, binding.device, binding.code, value, 0));
    }

    // One frame: the stick at `axis` (0 ... 1), "LookLock" at `lock`, the target moved by
    // `step` along x, then the camera's update.
    void frame(float axis, float lock = 0.0f, float step = 0.0f)
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        send("PitchTrackCamera", axis);
        send("LookLock", lock);
        actions->endInput();
        m_place.position.x += step;
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(std::llround(
            kFrameSeconds * static_cast<double>(sys::HighResolutionClock::frequency()))));
        BcFrameClock::instance()->step();
        camera->update();
    }

    void frames(int count, float axis, float lock = 0.0f, float step = 0.0f)
    {
        for (int i = 0; i < count; ++i)
            frame(axis, lock, step);
    }

    GsGameSettings* settings = nullptr;
    std::unique_ptr<GsCamera_Tracking> camera;
    GsTransform m_place;
};

// The stick turns into a pitch rate through the curve (here 2 radians a second at full
// stick), only with "UseJoystick" on, and the pitch stays within the look-down angle (0.1)
// - 1.5 ... + 1.
TEST_F(TrackingCameraTest, TheStickDrivesThePitchThroughItsRateWithinItsRange)
{
    struct Step
    {
        const char* what;
        int32_t useJoystick;
        bool curve;
        float axis;
        int frames;
        float pitch;
    };
    const Step steps[] = {
        {"no joystick: held at 0", 0, true, 1.0f, 10, 0.0f},
        {"no curve: the stick does nothing", 1, false, 1.0f, 10, 0.0f},
        {"full stick up", 1, true, 1.0f, 10, 0.2f},
        {"half stick down", 1, true, 0.25f, 10, 0.1f},
        {"at rest with the target still: held", 1, true, 0.5f, 10, 0.1f},
        {"held up: stops at the look-down angle + 1", 1, true, 1.0f, 100, 1.1f},
        {"held down: stops at the look-down angle - 1.5", 1, true, 0.0f, 200, -1.4f},
        {"joystick off again: back to 0 at once", 0, true, 0.0f, 1, 0.0f},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.what);
        settings->useJoystick = s.useJoystick;
        camera->setPitchRateEvaluator(s.curve ? evaluator("increment 0 2") : nullptr);
        frames(s.frames, s.axis);
        EXPECT_NEAR(camera->pitch(), s.pitch, 1e-4f);
    }
}

// With the stick at rest the pitch eases back to 0 while the target moves; "LookLock" brings
// it back whatever the stick does and lets go once it is within 0.01 of 0.
TEST_F(TrackingCameraTest, ThePitchComesBackWhileTheTargetMovesOrLookLockIsPressed)
{
    settings->useJoystick = 1;
    camera->setPitchRateEvaluator(evaluator("increment 0 2"));
    frames(25, 1.0f);
    ASSERT_NEAR(camera->pitch(), 0.5f, 1e-4f);

    // At rest and moving: ten 1 ms steps of the downward rate (0.008) a frame, eleven when
    // the frame's float seconds round up.
    frame(0.5f, 0.0f, 5.0f);
    const float eased = camera->pitch();
    EXPECT_LT(eased, 0.5f * std::pow(1.0f - 0.008f, 9.0f));
    EXPECT_GT(eased, 0.5f * std::pow(1.0f - 0.008f, 12.0f));
    // Stopped, it stays.
    frames(3, 0.5f);
    EXPECT_FLOAT_EQ(camera->pitch(), eased);

    // Lowered, it rises back at the upward rate (0.025).
    frames(40, 0.0f);
    const float lowered = camera->pitch();
    ASSERT_LT(lowered, 0.0f);
    frame(0.5f, 0.0f, 5.0f);
    EXPECT_GT(camera->pitch(), lowered * std::pow(1.0f - 0.025f, 9.0f));
    EXPECT_LT(camera->pitch(), lowered * std::pow(1.0f - 0.025f, 12.0f));

    // "LookLock" without a target locks nothing.
    frames(100, 1.0f);
    ASSERT_NEAR(camera->pitch(), 1.1f, 1e-4f);
    GsWorldObject* target = GsCameraManager::instance()->targetObject();
    GsCameraManager::instance()->setTargetObject(nullptr);
    frame(1.0f, 1.0f);
    EXPECT_EQ(camera->pitchLocked(), 0);
    EXPECT_NEAR(camera->pitch(), 1.1f, 1e-4f);
    GsCameraManager::instance()->setTargetObject(target);

    // Locked: back toward 0 at 0.01 a millisecond with the stick still pushed up, until
    // within 0.01 of 0, then the stick has it again.
    frame(1.0f, 1.0f);
    EXPECT_EQ(camera->pitchLocked(), 1);
    EXPECT_LT(camera->pitch(), 1.1f * std::pow(0.99f, 9.0f));
    EXPECT_GT(camera->pitch(), 1.1f * std::pow(0.99f, 12.0f));
    int lockedFrames = 1;
    while (camera->pitchLocked() && lockedFrames < 1000)
    {
        frame(1.0f);
        ++lockedFrames;
    }
    EXPECT_LT(std::fabs(camera->pitch()), 0.01f);
    // ln(0.01 / 1.1) / ln(0.99) ms: about 47 frames.
    EXPECT_GE(lockedFrames, 44);
    EXPECT_LE(lockedFrames, 50);
    const float released = camera->pitch();
    frame(1.0f);
    EXPECT_NEAR(camera->pitch(), released + 0.02f, 1e-4f);
}

// The eye sits behind the target at the set distance, raised by the look-down angle less
// the pitch (seen on a first frame, which places the eye without smoothing).
TEST_F(TrackingCameraTest, TheEyeLooksDownByTheAngleLessThePitch)
{
    settings->useJoystick = 1;
    settings->cameraLookDownAngle = 0.3f;
    for (float axis : {0.5f, 1.0f, 0.0f})
    {
        SCOPED_TRACE(axis);
        camera = std::make_unique<GsCamera_Tracking>();
        camera->setPitchRateEvaluator(evaluator("increment 0 20"));
        frame(axis);
        const float pitch = camera->pitch();
        EXPECT_NEAR(pitch, axis == 0.5f ? 0.0f : (axis - 0.5f) * 2.0f * 20.0f * 0.01f, 1e-4f);
        const BcVector3 offset = camera->eye() - m_place.position;
        ASSERT_NEAR(offset.length(), settings->cameraDistance, 1e-2f);
        EXPECT_NEAR(std::asin(offset.y / offset.length()), 0.3f - pitch, 1e-4f);
        // Behind the target: no sideways offset at yaw 0.
        EXPECT_NEAR(offset.x, 0.0f, 1e-3f);
    }
}

} // namespace
