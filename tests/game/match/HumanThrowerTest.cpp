/*
 * Drives a match's human thrower one frame at a time and checks what it does with mouse and key
 * input. Each simulated frame passes from the mouse and keyboard devices through the input manager
 * to the action map, then the clock is stepped and the thrower updated. Other tests skip the
 * devices and call the stroke, launch or binding methods directly with prepared fields. The input
 * singletons and the static smoothed tension outlive a single thrower, so the fixture resets them
 * both before and after a test.
 */
#include "tests/game/match/MatchSceneSupport.h"

#include "base/BcRandom.h"
#include "game/match/AimOverlay.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "platform/OsApplication.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{

// The human's thrower in a match, fed by a mouse and a keyboard through the input manager
// and the action map: the left button drives "MouseThrow", the return key "FullScreen1".
class HumanThrowerTest : public MatchSceneTest
{
protected:
    // The key code sent to the keyboard device; it has to be the key that the constructor binds
    // under the name "return".
    static constexpr int32_t kReturnKey = 13;

    // Builds the input chain from the devices upwards. The old singletons go first, then the
    // application gets its devices and is handed to the core, and only then is the action map
    // attached as listener and given its bindings. "FullScreen1" is the name that slot 7 gets for
    // player 0 in scheme 0, which is how the return key reaches the close-up after loadBindings(0,
    // 0).
    HumanThrowerTest()
    {
        resetInput();
        m_application.initDevices();
        OsCore::instance()->setApplication(&m_application);
        OsInputManager::instance()->setListener(OsActionMap::instance());
        OsActionMap* actions = OsActionMap::instance();
        actions->bindMouseButton(actions->intern("MouseThrow"), "mbuttonleft",
                                 OsActionMap::kPlain, 1.0f);
        actions->bindKey(actions->intern("FullScreen1"), "return", OsActionMap::kPlain, 1.0f);
        thrower().owner = m_match.get();
        // The aim tests count from this point: their expected values start at x = 0 and y = 170.
        thrower().aimPoint = {0.0f, 170.0f, 1.5f};
        // The value is static, so without this a test would start from the tension the previous
        // one left.
        HumanThrower::smoothedTension = 0.0f;
    }
    ~HumanThrowerTest() override
    {
        // The body runs while m_application still exists, so resetInput can detach the core from
        // it before the member is destroyed.
        HumanThrower::smoothedTension = 0.0f;
        resetInput();
    }

    static void resetInput()
    {
        // The listener and the application pointer are cleared while the core still exists, and
        // the core is destroyed after that. The input manager is destroyed whether or not there
        // was a core.
        if (OsCore::hasInstance())
        {
            OsInputManager::instance()->setListener(nullptr);
            OsCore::instance()->setApplication(nullptr);
            OsCore::destroyInstance();
        }
        OsInputManager::destroyInstance();
    }

    HumanThrower& thrower() { return *m_top->humanThrower; }

    // One frame of `ms` milliseconds with the button held or not, the mouse moved by (x, y)
    // and the close-up key held or not: the thrower's update result.
    int32_t frame(int32_t held, float x, float y, double ms = 20.0, int32_t closeUpKey = 0)
    {
        // Button and key states are fed in before update() so that this frame's pass delivers
        // them. The mouse delta is written after update(), so it is the value standing when the
        // thrower runs. It is cut to whole counts, which is why the test of finer movement calls
        // mouseThrow itself.
        m_application.mouse().onButton(0, 0, held);
        m_application.keyboard().onKey(kReturnKey, closeUpKey);
        OsInputManager::instance()->update();
        OsInputManager::instance()->setMouseDelta(static_cast<int32_t>(x),
                                                  static_cast<int32_t>(y));
        stepClock(ms);
        return thrower().update();
    }

    OsApplication m_application;
};

TEST_F(HumanThrowerTest, ANewVisitAimsAtDoubleOrTreble20WithNoStrokeUnderWay)
{
    HumanThrower& t = thrower();
    // Three distinct non-zero values, so an aim that was reset or zeroed would show.
    const BcVector3 start{1.0f, 2.0f, 3.0f};
    t.owner = nullptr;
    t.aimPoint = start;
    t.resetAim(1); // without a match there is no board to aim at
    EXPECT_EQ(t.aimPoint.x, start.x);
    EXPECT_EQ(t.aimPoint.y, start.y);

    t.owner = m_match.get();
    struct Case
    {
        int32_t needsDouble;
        int32_t multiplier;
    };
    // A visit that needs a double must aim at multiplier 2, the other at multiplier 3. The board
    // itself scores the aim point, so the test holds no board coordinates of its own.
    for (const Case& c : {Case{1, 2}, Case{0, 3}})
    {
        // The stroke fields are dirtied first; otherwise the zeros checked below could simply be
        // left from the start.
        t.power = 0.5f;
        t.drift = 0.3f;
        t.backSwing = 1;
        t.strokeSpeed = t.previousStrokeSpeed = 4.0f;
        t.resetAim(c.needsDouble);
        int32_t number = 0, multiplier = 0;
        m_match->board->scoreAt(t.aimPoint.x, t.aimPoint.y, t.aimPoint.z, number, multiplier);
        EXPECT_EQ(number, 20);
        EXPECT_EQ(multiplier, c.multiplier);
        EXPECT_EQ(t.power, 0.0f);
        EXPECT_EQ(t.drift, 0.0f);
        EXPECT_EQ(t.backSwing, 0);
        EXPECT_EQ(t.strokeSpeed + t.previousStrokeSpeed, 0.0f);
    }
}

// One frame of a stroke and what the thrower stands at after it.
struct StrokeFrame
{
    // The first four fields are the input of the frame, passed to frame(); the rest are what is
    // expected after it.
    int32_t held;
    float x, y;
    double ms;
    // Checked twice: against the result of update() and against the thrower's released field.
    int32_t thrown;
    float power;
    int32_t backSwing;
    int32_t draining;
    float drift;
};

// A sequence of frames that share one stroke: each frame starts from the state the one before
// left, so their order matters.
struct StrokeCase
{
    const char* name;
    int32_t controlOption;
    std::vector<StrokeFrame> frames;
};

TEST_F(HumanThrowerTest, TheStrokeBuildsPowerPausesDrainsAndLetsGo)
{
    // A push of 100 units adds 100 x 0.002 = 0.2, so the first frame goes from 0.1 to 0.3. Four
    // pauses of 80 ms make 320 ms, so the fourth passes 0.3 s: it switches from backSwing to
    // draining with the power still at 0.15. The next 20 ms take off 5 x 0.02 = 0.1 and leave
    // 0.05, and the last frame stops at 0 rather than going negative. A new push of 50 after a
    // pause gives 0.1 + 0.1 = 0.2, not 0.15 + 0.1.
    const StrokeCase cases[] = {
        {"a steady push builds 0.002 a unit from 0.1; reaching 1 lets go at once",
         0,
         {{1, 0, 100, 20, 0, 0.3f, 0, 0, 0},
          {1, 0, 100, 20, 0, 0.5f, 0, 0, 0},
          {1, 0, 100, 20, 0, 0.7f, 0, 0, 0},
          {1, 0, 100, 20, 0, 0.9f, 0, 0, 0},
          {1, 0, 100, 20, 1, 1.0f, 0, 0, 0}}},
        {"a push that stops at 0.3 lets go in that frame",
         0,
         {{1, 0, 100, 20, 0, 0.3f, 0, 0, 0}, {1, 0, 0, 20, 1, 0.3f, 1, 0, 0}}},
        {"a push that stops at 0.15 holds; after 0.3 s of pause it drains at 5 a second",
         0,
         {{1, 0, 25, 20, 0, 0.15f, 0, 0, 0},
          {1, 0, 0, 80, 0, 0.15f, 1, 0, 0},
          {1, 0, 0, 80, 0, 0.15f, 1, 0, 0},
          {1, 0, 0, 80, 0, 0.15f, 1, 0, 0},
          {1, 0, 0, 80, 0, 0.15f, 0, 1, 0},
          {1, 0, 0, 20, 0, 0.05f, 0, 1, 0},
          {1, 0, 0, 20, 0, 0.0f, 0, 0, 0}}},
        {"pushing again after a pause starts a new stroke from 0.1",
         0,
         {{1, 0, 25, 20, 0, 0.15f, 0, 0, 0},
          {1, 0, 0, 20, 0, 0.15f, 1, 0, 0},
          {1, 0, 50, 20, 0, 0.2f, 0, 0, 0}}},
        {"letting the button go drains the power",
         0,
         {{1, 0, 200, 20, 0, 0.5f, 0, 0, 0},
          {0, 0, 0, 20, 0, 0.4f, 0, 1, 0},
          {0, 0, 0, 60, 0, 0.1f, 0, 1, 0},
          {0, 0, 0, 40, 0, 0.0f, 0, 0, 0}}},
        {"sideways movement while held drifts 0.025 a unit, at most 0.5 either way",
         0,
         {{1, 4, 0, 20, 0, 0, 0, 0, 0.1f},
          {1, 12, 0, 20, 0, 0, 0, 0, 0.4f},
          {1, 12, 0, 20, 0, 0, 0, 0, 0.5f},
          {1, -50, 0, 20, 0, 0, 0, 0, -0.5f},
          {0, 7, 0, 20, 0, 0, 0, 0, 0.0f}}},
        {"the second control option drifts 0.01 a unit",
         1,
         {{1, 10, 0, 20, 0, 0, 0, 0, 0.1f}, {1, 60, 0, 20, 0, 0, 0, 0, 0.5f}}},
    };
    for (const StrokeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        HumanThrower& t = thrower();
        // Draining and pauseTime are set by hand after resetAim, so a case does not rely on what
        // resetAim does with them. A pause time carried over from an earlier case would bring the
        // draining forward.
        t.resetAim(0);
        t.draining = 0;
        t.pauseTime = 0.0f;
        t.controlOption = c.controlOption;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "frame " << i + 1);
            const StrokeFrame& f = c.frames[i];
            // The drift cases follow the same running sum: 4 x 0.025 = 0.1, then 12 more units
            // give 0.4, and another 12 would give 0.7 but stop at 0.5. From there -50 units would
            // lead to -0.75 and stop at -0.5, and the frame with the button up returns the drift
            // to 0.
            EXPECT_EQ(frame(f.held, f.x, f.y, f.ms), f.thrown);
            EXPECT_EQ(t.released, f.thrown);
            EXPECT_NEAR(t.power, f.power, 1e-4);
            EXPECT_EQ(t.backSwing, f.backSwing);
            EXPECT_EQ(t.draining, f.draining);
            EXPECT_NEAR(t.drift, f.drift, 1e-5);
            if (f.thrown)
            {
                // A release also clears both stroke speeds, so the next stroke does not begin with
                // the speed of the last one.
                EXPECT_EQ(t.strokeSpeed + t.previousStrokeSpeed, 0.0f);
            }
        }
    }
}

TEST_F(HumanThrowerTest, AStrokeThatSlowsLetsGoOnlyBelow0Point45)
{
    // Finer movement than whole mouse counts, straight into the stroke.
    HumanThrower& t = thrower();
    // The first push sets the stroke going at 0.1 + 100 x 0.002 = 0.3. A movement of 0.5 then
    // marks a back swing without letting go, and 0.44 releases the dart, which places the limit
    // between the two.
    EXPECT_EQ(t.mouseThrow(0.0f, 100.0f, 1, 0.02f), 0);
    EXPECT_EQ(t.mouseThrow(0.0f, 0.5f, 1, 0.02f), 0);
    EXPECT_EQ(t.backSwing, 1);
    EXPECT_EQ(t.mouseThrow(0.0f, 0.44f, 1, 0.02f), 1);
    // The small movements must not add power: 0.5 units at 0.002 each would give 0.001, a hundred
    // times the tolerance.
    EXPECT_NEAR(t.power, 0.3f, 1e-5);
}

// Each axis is limited by itself, x to -22..22 and y to 146..190. For example -300 moves x from -1
// by +30 to 29, which is held at 22, and 500 moves y from 190 by -50 to 140, which is held at 146.
// In the last move x goes from -22 to -12 while y stays on its lower limit.
TEST_F(HumanThrowerTest, TheMouseMovesTheAimOnlyWhileTheButtonIsUpAndNeverOffTheRange)
{
    struct Move
    {
        int32_t held;
        float x, y;
        // The aim expected after the move. The moves build on each other, so a changed entry
        // shifts the ones that follow.
        float aimX, aimY;
    };
    // From (0, 170): the aim moves by -0.1 of the movement.
    const Move moves[] = {
        {0, 10, -20, -1.0f, 172.0f},  {1, 10, -20, -1.0f, 172.0f}, // held: the aim stays
        {0, -300, 0, 22.0f, 172.0f},  {0, 600, 0, -22.0f, 172.0f},
        {0, 0, -400, -22.0f, 190.0f}, {0, 0, 500, -22.0f, 146.0f},
        {0, -100, 100, -12.0f, 146.0f},
    };
    HumanThrower& t = thrower();
    for (size_t i = 0; i < std::size(moves); ++i)
    {
        SCOPED_TRACE(i);
        const Move& m = moves[i];
        frame(m.held, m.x, m.y);
        EXPECT_NEAR(t.aimPoint.x, m.aimX, 1e-4);
        EXPECT_NEAR(t.aimPoint.y, m.aimY, 1e-4);
    }
}

// The expected offsets come down to dx = -5 x drift and dy = 10 x pulse x (power - sweetSpot).
// With power 0.84, sweet spot 0.74 and pulse 2 that is 10 x 2 x 0.1 = 2 upwards.
TEST_F(HumanThrowerTest, TheDartMissesSidewaysByTheDriftAndUpOrDownByTheSweetSpotMiss)
{
    struct Case
    {
        const char* name;
        float power, sweetSpot, pulse, drift;
        // Offsets from the crosshair's centre, not from the aim point; the two differ while the
        // crosshair wobbles.
        float dx, dy;
    };
    const Case cases[] = {
        {"exactly on the sweet spot", 0.74f, 0.74f, 2.0f, 0.0f, 0.0f, 0.0f},
        {"0.1 above it with pulse 2 throws 2 high", 0.84f, 0.74f, 2.0f, 0.0f, 0.0f, 2.0f},
        {"0.1 below it with pulse 1 throws 1 low", 0.6f, 0.7f, 1.0f, 0.0f, 0.0f, -1.0f},
        {"drift 0.2 throws 1 to the left", 0.74f, 0.74f, 1.5f, 0.2f, -1.0f, 0.0f},
        {"drift -0.5 and a full stroke", 1.0f, 0.6f, 2.3f, -0.5f, 2.5f, 0.4f * 1.15f * 20.0f},
    };
    HumanThrower& t = thrower();
    // Both control options must give the same target. They differ only in what launchTarget does
    // to the sweet spot afterwards.
    for (int32_t option : {0, 1})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", control option " << option);
            t.controlOption = option;
            const BcVector3 centre{3.0f, 160.0f, 1.5f};
            t.crosshair->centre = centre;
            // All four inputs are set again for each case, because with option 0 launchTarget
            // replaces sweetSpot as a side effect.
            t.power = c.power;
            t.sweetSpot = c.sweetSpot;
            t.pulse = c.pulse;
            t.drift = c.drift;
            const BcVector3 target = t.launchTarget();
            EXPECT_NEAR(target.x, centre.x + c.dx, 1e-4);
            EXPECT_NEAR(target.y, centre.y + c.dy, 1e-4);
            EXPECT_EQ(target.z, centre.z);
            if (option == 1)
            {
                // Here the sweet spot is tied to the aim height in update(), so a launch must
                // leave it alone.
                EXPECT_EQ(t.sweetSpot, c.sweetSpot);
            }
            else
            {
                // The next throw's sweet spot is drawn afresh.
                EXPECT_GE(t.sweetSpot, 0.55f);
                EXPECT_LT(t.sweetSpot, 0.74f);
            }
        }
    // Fresh draws spread over the range.
    t.controlOption = 0;
    // The starting values lie outside the range of the draws, so the first draw replaces both.
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        t.launchTarget();
        low = std::min(low, t.sweetSpot);
        high = std::max(high, t.sweetSpot);
    }
    // Each of the two end strips is roughly a tenth of the range 0.55 to 0.74, so 200 evenly
    // spread draws are all but certain to land in both.
    EXPECT_LT(low, 0.57f);
    EXPECT_GT(high, 0.72f);
}

// The sweet spot runs in a straight line from 0.55 at height 146 to 0.79 at 190. At 168, half way,
// it is 0.55 + 0.24 / 2 = 0.67, and a height of 100, below the range, gives the same as 146.
TEST_F(HumanThrowerTest, WithTheSecondControlOptionTheSweetSpotFollowsTheAimHeight)
{
    struct Case
    {
        float aimY;
        float sweetSpot;
    };
    HumanThrower& t = thrower();
    for (int32_t option : {0, 1})
        for (const Case& c : {Case{146.0f, 0.55f}, Case{190.0f, 0.79f}, Case{168.0f, 0.67f},
                              Case{100.0f, 0.55f}})
        {
            SCOPED_TRACE(testing::Message() << option << " " << c.aimY);
            t.controlOption = option;
            // A value that none of the heights produces, so the test can tell a sweet spot left
            // untouched with option 0 from one that was recomputed.
            t.sweetSpot = 0.7f;
            t.aimPoint.y = c.aimY;
            frame(0, 0, 0);
            EXPECT_NEAR(t.sweetSpot, option == 1 ? c.sweetSpot : 0.7f, 1e-5);
        }
}

TEST_F(HumanThrowerTest, TheCrosshairPulsesBetween1And2Point3AndWobblesInAFigureOfEight)
{
    HumanThrower& t = thrower();
    const float s = 0.4f;
    // Tension and its smoothed value start equal, so the smoothing has no gap to close and the
    // size of the figure stays constant over the whole run.
    t.tension = s;
    HumanThrower::smoothedTension = s;
    float lowest = 10.0f, highest = 0.0f;
    float left = 0.0f, right = 0.0f, down = 0.0f, up = 0.0f;
    // -1 means not reached yet. The return to 1 is recorded only once the top has been seen, so
    // the pulse of the first frame does not count as a return.
    double reachedTop = -1.0, backAtBottom = -1.0;
    double time = 0.0;
    const float pi = std::numbers::pi_v<float>;
    // 4.8 s: one whole turn of the figure of eight at 75 degrees a second.
    for (int i = 0; i < 240; ++i)
    {
        // Read before the frame, because the update places the centre with the old angle and the
        // angle has moved on by the time the checks run.
        const float angle = t.wobbleAngle;
        const float before = t.pulse;
        frame(0, 0, 0, 20.0);
        time += 0.02;
        if (i == 0)
        {
            EXPECT_EQ(t.pulse, 1.0f); // from 0.75 it turns at 1 and rises
        }
        else if (before < 2.3f && t.pulse == 2.3f && reachedTop < 0)
            reachedTop = time;
        else if (reachedTop > 0 && t.pulse == 1.0f && backAtBottom < 0)
            backAtBottom = time;
        EXPECT_GE(t.pulse, 1.0f);
        EXPECT_LE(t.pulse, 2.3f);
        EXPECT_FLOAT_EQ(t.crosshair->halfSize, t.pulse * 0.5f);
        lowest = std::min(lowest, t.pulse);
        highest = std::max(highest, t.pulse);

        // The centre stands where the angle before this frame puts it on the figure.
        const float theta = angle * pi / 180.0f + pi / 2.0f;
        const BcVector3& c = t.crosshair->centre;
        const float dx = c.x - t.aimPoint.x, dy = c.y - t.aimPoint.y;
        // The sideways part has twice the angle of the vertical one, so the centre swings left and
        // right twice while it goes up and down once. At angle 0 theta is 90 degrees and both
        // parts are 0, so the figure starts on the aim point.
        EXPECT_NEAR(dx, -0.75f * s * std::sin(2.0f * theta), 1e-4);
        EXPECT_NEAR(dy, 0.75f * s * std::cos(theta), 1e-4);
        left = std::min(left, dx);
        right = std::max(right, dx);
        down = std::min(down, dy);
        up = std::max(up, dy);
        EXPECT_GE(t.wobbleAngle, 0.0f);
        EXPECT_LT(t.wobbleAngle, 360.0f);
    }
    EXPECT_EQ(lowest, 1.0f);
    EXPECT_EQ(highest, 2.3f);
    // 2 a second: 0.65 s from 1 up to 2.3 and as long back.
    EXPECT_NEAR(reachedTop, 0.02 + 0.65, 0.021);
    EXPECT_NEAR(backAtBottom - reachedTop, 0.65, 0.021);
    // The figure reaches 0.75 x tension every way.
    for (float extreme : {-left, right, -down, up})
        EXPECT_NEAR(extreme, 0.75f * s, 0.01f);
    // The wobble turned once and wrapped.
    EXPECT_NEAR(t.wobbleAngle, 0.0f, 0.01f);
}

TEST_F(HumanThrowerTest, TheSmoothedTensionFollowsTheTensionOverTime)
{
    HumanThrower& t = thrower();
    t.tension = 0.5f;
    // One frame closes a share of the gap equal to its length in seconds: from 0 towards 0.5, 50
    // ms give 0.5 x 0.05 = 0.025.
    frame(0, 0, 0, 50.0);
    EXPECT_NEAR(HumanThrower::smoothedTension, 0.5f * 0.05f, 1e-5);
    float previous = HumanThrower::smoothedTension;
    for (int i = 0; i < 60; ++i)
    {
        frame(0, 0, 0, 50.0);
        // The value must climb in each frame yet stay below the tension, so a step that overshoots
        // or stalls fails here.
        EXPECT_GT(HumanThrower::smoothedTension, previous);
        EXPECT_LT(HumanThrower::smoothedTension, 0.5f);
        previous = HumanThrower::smoothedTension;
    }
    // 3 s at 1 - 0.95 a frame: within 5 % of the tension.
    EXPECT_GT(previous, 0.475f);
}

TEST_F(HumanThrowerTest, EachSchemeBindsItsActionsForEitherPlayer)
{
    // Rows are schemes and columns are slots 1 to 7, without the player's suffix. Schemes 1 and 3
    // swap the left and right sticks of 0 and 2, and schemes 2 and 3 put "Cross" and "Circle" in
    // the last two slots.
    const char* const schemes[5][7] = {
        {"Action", "AnalogLeftX", "AnalogLeftY", "AnalogRightX", "AnalogRightY", "DoubleSpeed",
         "FullScreen"},
        {"Action", "AnalogRightX", "AnalogRightY", "AnalogLeftX", "AnalogLeftY", "DoubleSpeed",
         "FullScreen"},
        {"Action", "AnalogLeftX", "AnalogLeftY", "AnalogRightX", "AnalogRightY", "Cross",
         "Circle"},
        {"Action", "AnalogRightX", "AnalogRightY", "AnalogLeftX", "AnalogLeftY", "Cross",
         "Circle"},
        // Any other scheme binds as the first.
        {"Action", "AnalogLeftX", "AnalogLeftY", "AnalogRightX", "AnalogRightY", "DoubleSpeed",
         "FullScreen"},
    };
    OsActionMap* actions = OsActionMap::instance();
    HumanThrower& t = thrower();
    // 255 stands for nothing bound yet. It equals none of the schemes or players used here, so the
    // first loadBindings sees a change.
    EXPECT_EQ(t.boundPlayer, 255);
    EXPECT_EQ(t.boundScheme, 255);
    for (int32_t scheme = 0; scheme < 5; ++scheme)
        for (int32_t player : {0, 1})
        {
            SCOPED_TRACE(testing::Message() << "scheme " << scheme << ", player " << player);
            // The fifth row is run with scheme 7, a number without a row of its own, to reach the
            // fallback.
            m_top->controlScheme = scheme == 4 ? 7 : scheme;
            t.loadBindings(player, 0);
            EXPECT_EQ(t.boundPlayer, player);
            EXPECT_EQ(t.boundScheme, m_top->controlScheme);
            for (int32_t slot = 1; slot <= 7; ++slot)
            {
                // Slots count from 1 while the table counts from 0. Player 0 gets the suffix "1"
                // and player 1 the suffix "2".
                const std::string name =
                    std::string(schemes[scheme][slot - 1]) + (player == 0 ? "1" : "2");
                EXPECT_EQ(t.action(slot), actions->intern(name.c_str())) << name;
            }
            // A slot past the seventh gives a default string instead of reading on.
            EXPECT_TRUE(t.action(8) == BcPooledString());
        }
}

TEST_F(HumanThrowerTest, BindingsChangeOnlyWithTheSchemeOrThePlayer)
{
    OsActionMap* actions = OsActionMap::instance();
    HumanThrower& t = thrower();
    // Marked as bound already: the same scheme and player bind nothing.
    m_top->controlScheme = 2;
    // Scheme and player are marked by hand while the slots are still unbound. Slot 1 staying at
    // its default shows that loadBindings returned without binding.
    t.boundScheme = 2;
    t.boundPlayer = 0;
    t.loadBindings(0, 0);
    EXPECT_TRUE(t.action(1) == BcPooledString());
    // A change of player alone is enough to bind, here with the scheme 2 already marked.
    t.loadBindings(1, 0);
    EXPECT_EQ(t.action(6), actions->intern("Cross2"));

    // Keeping the bound player: a new scheme binds for the player bound before.
    m_top->controlScheme = 0;
    // The second argument 1 makes the thrower ignore the player passed in: player 0 is given, but
    // player 1 stays bound and the names end in "2".
    t.loadBindings(0, 1);
    EXPECT_EQ(t.boundPlayer, 1);
    EXPECT_EQ(t.boundScheme, 0);
    EXPECT_EQ(t.action(7), actions->intern("FullScreen2"));

    // A player other than 0 or 1 binds nothing, and a fresh thrower that keeps its unbound
    // player binds nothing either.
    t.loadBindings(5, 0);
    EXPECT_EQ(t.boundPlayer, 5);
    // The slots held the names of player 1 before, so this also shows that an invalid player
    // clears them.
    for (int32_t slot = 1; slot <= 7; ++slot)
        EXPECT_TRUE(t.action(slot) == BcPooledString()) << slot;
    HumanThrower fresh;
    fresh.loadBindings(0, 1);
    EXPECT_EQ(fresh.boundPlayer, 255);
    // The scheme is recorded even though no slot was bound.
    EXPECT_EQ(fresh.boundScheme, 0);
    EXPECT_TRUE(fresh.action(1) == BcPooledString());
}

TEST_F(HumanThrowerTest, TheBoardCameraFollowsTheAimUnlessTheCloseUpIsHeld)
{
    HumanThrower& t = thrower();
    MatchCameraSet& cameras = *m_match->cameras;
    // Needed before the key is used: this binds slot 7 to "FullScreen1", the action that the
    // return key drives.
    t.loadBindings(0, 0);
    cameras.currentView = 0;
    // The movement takes the aim from (0, 170) to (3, 168), and the camera's eye must have those
    // coordinates after the same update.
    frame(0, -30, 20);
    const GsCameraPoint& human = point("BoardCamHuman@z1");
    const GsCamera& board = cameras.view(0)->cameras[0];
    EXPECT_EQ(cameras.view(0)->pointNames[0], human.name);
    const BcVector3 eye = board.eye();
    EXPECT_NEAR(eye.x, 3.0f, 1e-4);
    EXPECT_NEAR(eye.y, 168.0f, 1e-4);
    EXPECT_EQ(eye.z, 100.0f);
    // The named point's orientation is kept.
    MatchCameraSet reference(m_match.get());
    reference.selectCamera(0, 0, "BoardCamHuman@z1");
    const BcMatrix4& expected = reference.view(0)->cameras[0].transform();
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_EQ(board.transform()[row].x, expected[row].x);
        EXPECT_EQ(board.transform()[row].y, expected[row].y);
        EXPECT_EQ(board.transform()[row].z, expected[row].z);
    }

    // Holding the close-up key puts the current view on the close-up point and keeps it there
    // while the aim moves.
    cameras.currentView = 1;
    frame(0, 0, 0, 20.0, 1);
    EXPECT_EQ(t.closeUp, 1);
    const GsCameraPoint& close = point("BoardCamCPU@z1");
    EXPECT_EQ(cameras.view(1)->pointNames[0], close.name);
    // This moves the aim from x = 3 to -2, so a camera that still followed it would leave the
    // close-up point.
    frame(0, 50, 0, 20.0, 1);
    EXPECT_EQ(cameras.view(1)->cameras[0].eye().x, close.position.x);
    EXPECT_EQ(cameras.view(1)->cameras[0].eye().z, close.position.z);

    // Letting it go returns to view 0, which follows the aim again.
    frame(0, 0, 0, 20.0, 0);
    EXPECT_EQ(t.closeUp, 0);
    EXPECT_EQ(cameras.currentView, 0);
    EXPECT_EQ(cameras.view(0)->pointNames[0], human.name);
    // The aim is at -2 by now, so the view has to catch up with the movement made during the
    // close-up.
    EXPECT_NEAR(cameras.view(0)->cameras[0].eye().x, t.aimPoint.x, 1e-4);
    EXPECT_EQ(cameras.view(0)->cameras[0].eye().z, 100.0f);
}

} // namespace
