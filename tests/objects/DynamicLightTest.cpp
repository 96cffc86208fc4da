/*
 * Tests two kinds of switchable light, one that changes radius and brightness over time and one
 * that changes its radius only, by moving a virtual clock and reading the light back. omni() makes
 * a light, puts it in its start state and shows it; send() passes it script words, and frames()
 * advances the clock and then updates the objects. Lights are updated only while shown, so the
 * loops that step time hide each light before making the next. Expected levels follow from elapsed
 * time divided by the grow, shrink or fade time.
 */
#include "tests/objects/ModelObjectTestSupport.h"

#include "objects/DynamicOmniLight.h"
#include "objects/DynamicPlaneLight.h"
#include "render/RcShader.h"
#include "tools/ShaderScriptWriter.h"
#include "world/GsProximitySet.h"

namespace
{

// Grow, shrink, fade-in and fade-out times in seconds.
struct Times
{
    float grow = 1.0f, shrink = 1.0f, fadeIn = 1.0f, fadeOut = 1.0f;
};

// Lights in a two-zone level on the virtual clock.
class DynamicLightTest : public ModelObjectTest
{
protected:
    DynamicLightTest()
    {
        GsProximitySet::destroyInstance();
        // Zero has to mean no limit on a frame's length here: the tests take steps of 0.5 and 1
        // second and expect them to count in full.
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        makeLevel(2);
    }
    ~DynamicLightTest() override
    {
        // Unload while the proximity set still exists, since lights that are still shown are
        // listed in it.
        unload();
        GsProximitySet::destroyInstance();
    }

    // A light of radius 100 and brightness 2, put in its start state and shown.
    DynamicOmniLight* omni(int32_t mode, int32_t on, Times times = Times(), int32_t kind = 1,
                           const char* shader = "")
    {
        // The counter is raised for each light, giving omni1, omni2 and so on, so several lights
        // can live in one test under distinct names.
        auto* light = new DynamicOmniLight(
            BcString().format("omni%d", ++m_count), {1.0f, 2.0f, 3.0f}, 100.0f, mode,
            {1.0f, 0.5f, 0.25f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}, kind,
            times.grow, times.shrink, times.fadeIn, times.fadeOut, GsScriptValue(2.0f), on,
            BcString(shader), 0);
        // Radius and alpha are set from the mode and the on flag first, so the light already has
        // its start values when it is shown.
        light->applyStartState();
        light->setZoneHidden(false);
        return light;
    }

    // One frame clock step of exactly `seconds`.
    static void step(double seconds)
    {
        // The cast drops the fraction, so 0.5 is added to round to the nearest tick. Without it a
        // step such as 0.1 s could come out one tick short.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            seconds * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
    }
    static void frames(int count, double seconds)
    {
        for (int i = 0; i < count; ++i)
        {
            // The clock moves first, so that the update sees the time of this frame and not of the
            // one before.
            step(seconds);
            GsWorldObjectManager::instance()->updateAll();
        }
    }

    int m_count = 0;
};

TEST_F(DynamicLightTest, StartStateAndFirstFramesFollowModeAndOnFlag)
{
    struct Case
    {
        int32_t mode, on;
        float startRadius, startAlpha;
        // After one 0.25 s frame with 1 s grow and fade times.
        float radius, brightness;
    };
    // The brightness of 2 is scaled by the fade: 0.25 s of a 1 s fade gives 0.25 x 2 = 0.5. A
    // light that starts on shows alpha 1 at first, but its fade still begins at 0, so the first
    // update lowers it to 0.5.
    const Case cases[] = {
        {0, 0, 0.0f, 0.0f, 0.0f, 0.0f},
        {0, 1, 100.0f, 1.0f, 100.0f, 0.5f},   // full radius at once, brightness fades in
        {3, 1, 100.0f, 1.0f, 100.0f, 0.5f},   // any mode but 1 and 2 switches both
        {1, 0, 0.0f, 1.0f, 0.0f, 2.0f},       // radius only: always full brightness
        {1, 1, 100.0f, 1.0f, 100.0f, 2.0f},
        {2, 0, 100.0f, 0.0f, 100.0f, 0.0f},   // brightness only: always full radius
        {2, 1, 100.0f, 1.0f, 100.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        DynamicOmniLight* light = omni(c.mode, c.on);
        EXPECT_FLOAT_EQ(light->light().radius, c.startRadius) << c.mode << " " << c.on;
        EXPECT_FLOAT_EQ(light->light().colour.a, c.startAlpha) << c.mode << " " << c.on;
        frames(1, 0.25);
        EXPECT_FLOAT_EQ(light->light().radius, c.radius) << c.mode << " " << c.on;
        EXPECT_FLOAT_EQ(light->light().brightness, c.brightness) << c.mode << " " << c.on;
        // After an update alpha carries the brightness itself and is not held to 1: it reads 2 in
        // the radius-only mode.
        EXPECT_FLOAT_EQ(light->light().colour.a, c.brightness) << c.mode << " " << c.on;
        light->setZoneHidden(true);
    }
}

TEST_F(DynamicLightTest, ZeroOrNegativeTimesCompleteTheirChangeInOneFrame)
{
    struct Case
    {
        Times times;
        bool switchOn; // else switched off after reaching full
        float radius, fade;
    };
    // Values after one frame of 0.01 s. A grow time of 1 s gives 100 x 0.01 = 1. In the last case
    // shrinking over 2 s takes off 0.5, leaving 99.5, and fading over 4 s takes off 0.0025,
    // leaving 0.9975.
    const Case cases[] = {
        {{0.0f, 1.0f, 1.0f, 1.0f}, true, 100.0f, 0.01f},
        {{1.0f, 1.0f, 0.0f, 1.0f}, true, 1.0f, 1.0f},
        {{-2.0f, 1.0f, -1.0f, 1.0f}, true, 100.0f, 1.0f},
        {{1.0f, 0.0f, 1.0f, 0.0f}, false, 0.0f, 0.0f},
        {{1.0f, -3.0f, 1.0f, -3.0f}, false, 0.0f, 0.0f},
        {{1.0f, 2.0f, 1.0f, 4.0f}, false, 99.5f, 0.9975f},
    };
    for (const Case& c : cases)
    {
        DynamicOmniLight* light = omni(0, c.switchOn ? 0 : 1, c.times);
        if (!c.switchOn)
        {
            // A light that starts on has its full radius at once but fades in from 0, so it needs
            // these frames before switching off can be measured from full.
            frames(1, 0.1);
            frames(1, 0.1);
            // Every case here has reached full by 2 s of 1 s times.
            frames(20, 0.1);
            ASSERT_FLOAT_EQ(light->fadeLevel(), 1.0f);
        }
        EXPECT_EQ(send(light, "switch", {c.switchOn ? "1" : "0"}), 0);
        frames(1, 0.01);
        EXPECT_NEAR(light->light().radius, c.radius, 1e-3f) << c.times.grow << " " << c.switchOn;
        EXPECT_NEAR(light->fadeLevel(), c.fade, 1e-4f) << c.times.fadeIn << " " << c.switchOn;
        // The tolerance above would accept a radius slightly under zero; this does not.
        EXPECT_GE(light->light().radius, 0.0f);
        light->setZoneHidden(true);
    }
}

TEST_F(DynamicLightTest, SwitchReversesTheFadeFromItsCurrentLevelAndReadsAsOn)
{
    DynamicOmniLight* light = omni(0, 0, {1.0f, 1.0f, 1.0f, 0.5f});
    const BcPooledString on = GsObjectRegistry::instance()->properties().on;
    send(light, "switch", {"1"});
    EXPECT_FLOAT_EQ(light->getProperty(on, BcString()).number(), 1.0f);
    frames(6, 0.1); // fade 0.6
    EXPECT_NEAR(light->fadeLevel(), 0.6f, 1e-4f);
    send(light, "switch", {"0"});
    EXPECT_FLOAT_EQ(light->getProperty(on, BcString()).number(), 0.0f);
    // The fade-out time of 0.5 s doubles the rate, so 0.1 s takes 0.2 off 0.6. The radius shrinks
    // over its own 1 s and loses only 10.
    frames(1, 0.1); // fades out at 2 per second
    EXPECT_NEAR(light->fadeLevel(), 0.4f, 1e-4f);
    EXPECT_NEAR(light->light().radius, 50.0f, 1e-3f); // 60 grown, 10 shrunk
    send(light, "switch", {"1"});
    // Rises from where it stood, 0.4 + 0.1 = 0.5, and the brightness is 0.5 x 2 = 1.
    frames(1, 0.1);
    EXPECT_NEAR(light->fadeLevel(), 0.5f, 1e-4f);
    EXPECT_NEAR(light->light().brightness, 1.0f, 1e-4f);
    // The word reports the last argument as an integer; other words reach the movement.
    send(light, "switch", {"3"});
    EXPECT_FLOAT_EQ(light->getProperty(on, BcString()).number(), 3.0f);
    // A number past the integers saturates rather than overflowing.
    send(light, "switch", {"99999999999"});
    // As a float the largest 32-bit integer rounds to 2147483648, on both sides of the comparison.
    EXPECT_FLOAT_EQ(light->getProperty(on, BcString()).number(), 2147483647.0f);
    // The light stands at x = 1, below both bounds, so one frame moves it up to the lower one, 7.
    send(light, "clamp", {"x", "7", "8"});
    frames(1, 0.1);
    EXPECT_FLOAT_EQ(light->light().position.x, 7.0f);
}

TEST_F(DynamicLightTest, KindSetsTheLightTypeAndOnlyKindOneGoesWithoutAShader)
{
    // Written before any light is made, because the lights look the shader up on creation. They
    // ask for it with capitals and a backslash and must still find lights/glow.
    write("lights/glow.shader",
          tools::writeShaderScript({{"lights/glow", {}, {{{"map textures/white.tga"}}}}}));
    // The type is not simply the kind: 0 becomes 3. Kind 1 is given the same valid shader name and
    // still ends up without a shader.
    const struct
    {
        int32_t kind, type;
        bool shader;
    } cases[] = {{0, 3, true}, {1, 1, false}, {2, 2, true}};
    for (const auto& c : cases)
    {
        DynamicOmniLight* light = omni(0, 1, {}, c.kind, "Lights\\Glow");
        EXPECT_EQ(light->light().type, c.type) << c.kind;
        EXPECT_EQ(light->light().shader() != nullptr, c.shader) << c.kind;
        if (c.shader)
        {
            EXPECT_EQ(light->light().shader()->name(), "lights/glow");
        }
    }
    // A missing shader leaves the light without one.
    EXPECT_EQ(omni(0, 1, {}, 0, "lights/none.shader")->light().shader(), nullptr);
}

TEST_F(DynamicLightTest, LightsOfHiddenZonesLeaveTheProximitySetAndStopUpdating)
{
    DynamicOmniLight* light = omni(0, 1);
    GsProximitySet* set = GsProximitySet::instance();
    EXPECT_TRUE(set->contains(&light->light()));
    EXPECT_TRUE(zone(0).containsObject(light));
    frames(1, 0.5);
    EXPECT_NEAR(light->fadeLevel(), 0.5f, 1e-4f);
    light->setZoneHidden(true);
    EXPECT_FALSE(set->contains(&light->light()));
    frames(1, 0.5);
    EXPECT_NEAR(light->fadeLevel(), 0.5f, 1e-4f);
    light->setZoneHidden(false);
    // The half second spent hidden is not made up later: 0.5 + 0.2 = 0.7.
    frames(1, 0.2);
    EXPECT_NEAR(light->fadeLevel(), 0.7f, 1e-4f);
    // The set's box follows the grown light.
    const BcBox& box = light->light().box();
    // Twice the radius of 100.
    EXPECT_FLOAT_EQ(box.maximum().x - box.minimum().x, 200.0f);
}

TEST_F(DynamicLightTest, PlaneLightGrowsAndShrinksItsRadiusOnly)
{
    // Made directly and not through omni(), so no start state is applied by hand. At x = 150 it
    // falls in the second zone.
    auto* light = new DynamicPlaneLight("plane", 1, {150.0f, 0.0f, 0.0f},
                                        {0.5f, 0.5f, 0.5f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}, 80.0f,
                                        {1, 2, 3, 4, 5}, 2.0f, 0.0f, {0.0f, 1.0f, 0.0f}, 0);
    EXPECT_TRUE(zone(1).containsObject(light));
    EXPECT_FLOAT_EQ(light->light().radius, 0.0f);
    light->setZoneHidden(false);
    // Being shown is not enough to grow; the light is still switched off.
    frames(1, 0.5);
    EXPECT_FLOAT_EQ(light->light().radius, 0.0f);
    send(light, "switch", {"1"});
    const struct
    {
        double seconds;
        float radius;
    } steps[] = {{0.5, 20.0f}, {1.0, 60.0f}, {1.0, 80.0f}};
    // A radius of 80 over 2 s grows by 40 a second: 20, then 60, then 100 held to 80.
    for (const auto& s : steps)
    {
        frames(1, s.seconds);
        EXPECT_NEAR(light->light().radius, s.radius, 1e-3f) << s.seconds;
    }
    EXPECT_FLOAT_EQ(light->light().position.x, 150.0f);
    EXPECT_FLOAT_EQ(
        light->getProperty(GsObjectRegistry::instance()->properties().on, BcString()).number(),
        1.0f);
    send(light, "switch", {"0"}); // shrink time 0: gone in one frame
    frames(1, 0.01);
    EXPECT_FLOAT_EQ(light->light().radius, 0.0f);
    light->setZoneHidden(true);
    // Hiding also takes the light off the manager's list, which is why hidden lights stand still.
    EXPECT_FALSE(GsWorldObjectManager::instance()->contains(light));
}

} // namespace
