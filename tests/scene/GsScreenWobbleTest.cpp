/*
 * Steps screen wobbles through a virtual clock and checks how strength and frequency change with
 * time, how distance weakens them, how several add up and when they are dropped. A record is
 * tested either alone, through update() with an eye position, or inside the manager, whose apply()
 * adds the offsets of its records to a point. The tests of fading and removal call frame(), then
 * offset(), and look at the records after that, because apply() is what brings them up to date.
 */
#include "base/BcFrameClock.h"
#include "base/BcMaths.h"
#include "base/BcRandom.h"
#include "scene/GsScreenWobbleManager.h"
#include "sys/os/HighResolutionClock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The frame clock on the virtual counter, 20 ms a frame; a fresh manager; a seeded generator.
class ScreenWobbleTest : public ::testing::Test
{
protected:
    // The counter goes virtual before the frame clock is made anew, so game time starts on the
    // virtual counter. The seed is set before the manager is created, which makes later random
    // draws repeatable.
    ScreenWobbleTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->reset();
        GsScreenWobbleManager::destroyInstance();
        randomSeed(2718);
        manager = GsScreenWobbleManager::instance();
    }
    // The singletons go first and the real counter comes back last, so a later test finds neither
    // a stepped clock nor leftover wobbles.
    ~ScreenWobbleTest() override
    {
        GsScreenWobbleManager::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void frame()
    {
        // A fiftieth of the counter's frequency is 0.02 s; step() then carries the moved counter
        // into game time.
        sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 50);
        BcFrameClock::instance()->step();
    }
    static float now() { return static_cast<float>(BcFrameClock::instance()->gameTime()); }

    // The offset the manager's wobbles give at this frame's time.
    BcVector3 offset()
    {
        // Starting from zero leaves just the sum of the offsets. The call also updates the records
        // and drops ended ones, so count() is read after it.
        BcVector3 point(0.0f, 0.0f, 0.0f);
        manager->apply(point);
        return point;
    }

    GsScreenWobbleManager* manager = nullptr;
};

TEST_F(ScreenWobbleTest, StrongOverTwoSecondsFallsAlongTSquaredAndGoesOneFrameAfter)
{
    frame();
    const float start = now();
    manager->addWobble({0.0f, 0.0f, 0.0f}, "Strong", 2.0f, 0.0f, 1000.0f);
    bool removed = false;
    // The record is due to go in the first frame whose elapsed time exceeds 2 s; 110 frames are
    // 2.2 s and leave room for that.
    for (int i = 0; i < 110 && !removed; ++i)
    {
        frame();
        const float elapsed = now() - start;
        offset();
        if (elapsed > 2.0f)
        {
            EXPECT_EQ(manager->count(), 0) << elapsed;
            removed = true;
            break;
        }
        ASSERT_EQ(manager->count(), 1) << elapsed;
        const float t = elapsed / 2.0f;
        // "Strong" starts at 0.1 and falls to 0: after 1 s t is 0.5 and the strength 0.1 * 0.75 =
        // 0.075.
        EXPECT_NEAR(manager->wobble(0).currentStrength, 0.1f * (1.0f - t * t), 1e-6f) << elapsed;
        EXPECT_FLOAT_EQ(manager->wobble(0).currentFrequency, 5.0f);
    }
    EXPECT_TRUE(removed);
}

TEST_F(ScreenWobbleTest, TheCurvesShapeTheFade)
{
    // At half time curve 1 gives 0.5 squared and curve 2 gives 0.5 to the fourth; curves 3 and 4
    // give one minus those values. Curve 0 and the unknown 9 are linear.
    const struct
    {
        int32_t curve;
        float shapedHalf; // the fade's progress at half the duration
    } cases[] = {{1, 0.25f}, {2, 0.0625f}, {3, 0.75f}, {4, 0.9375f}, {0, 0.5f}, {9, 0.5f}};
    for (const auto& c : cases)
    {
        GsScreenWobble wobble;
        wobble.startStrength = 1.0f;
        wobble.endStrength = 0.0f;
        wobble.startFrequency = 2.0f;
        wobble.endFrequency = 10.0f;
        // Started one second ago with a duration of two, the wobble stands at half time without a
        // clock step.
        wobble.startTime = now() - 1.0f;
        wobble.duration = 2.0f;
        wobble.distanceWeighted = 0;
        wobble.curve = c.curve;
        // The eye is 500 units away, yet nothing is weakened because distanceWeighted is 0. Curve
        // 1 gives strength 1 - 0.25 = 0.75 and frequency 2 + 8 * 0.25 = 4.
        EXPECT_EQ(wobble.update({500.0f, 0.0f, 0.0f}), 0);
        EXPECT_NEAR(wobble.currentStrength, 1.0f - c.shapedHalf, 1e-6f) << c.curve;
        EXPECT_NEAR(wobble.currentFrequency, 2.0f + 8.0f * c.shapedHalf, 1e-5f) << c.curve;
    }
}

TEST_F(ScreenWobbleTest, TheEyesDistanceFadesTheStrengthBetweenTheRadii)
{
    const struct
    {
        float inner;
        float outer;
        float distance;
        float factor;
    } cases[] = {
        {100.0f, 300.0f, 50.0f, 1.0f},  // inside the inner radius
        {100.0f, 300.0f, 200.0f, 0.5f}, // half way
        {100.0f, 300.0f, 300.0f, 0.0f}, // at the outer radius
        {100.0f, 300.0f, 301.0f, 0.0f}, // beyond it
        {50.0f, 50.0f, 50.0f, 1.0f},    // equal radii: full strength up to the radius
        {50.0f, 50.0f, 0.0f, 1.0f},     {50.0f, 50.0f, 51.0f, 0.0f},
        {80.0f, 40.0f, 30.0f, 1.0f}, // crossed radii likewise
        {80.0f, 40.0f, 60.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        GsScreenWobble wobble;
        // Equal start and end strengths take the time fade out, so distance alone decides: at 200
        // between 100 and 300 the factor is (300 - 200) / 200 = 0.5 and the strength 0.2.
        wobble.startStrength = wobble.endStrength = 0.4f;
        wobble.startTime = now();
        wobble.duration = 5.0f;
        wobble.innerRadius = c.inner;
        wobble.outerRadius = c.outer;
        wobble.position = {10.0f, 20.0f, 30.0f};
        EXPECT_EQ(wobble.update({10.0f, 20.0f + c.distance, 30.0f}), 0);
        // With equal radii the fade has no width, and dividing by it must not leave a NaN.
        EXPECT_FALSE(std::isnan(wobble.currentStrength));
        EXPECT_NEAR(wobble.currentStrength, 0.4f * c.factor, 1e-6f)
            << c.inner << " " << c.outer << " " << c.distance;
    }
}

TEST_F(ScreenWobbleTest, ASourceBeyondItsOuterRadiusAddsNothingButStays)
{
    manager->position = {0.0f, 0.0f, 0.0f};
    manager->addWobble({0.0f, 0.0f, 2000.0f}, "violent", 1.0f, 0.0f, 1000.0f);
    // 45 frames are 0.9 s, inside the duration of 1 s. Distance silences the record but does not
    // remove it; time does, once ten more frames make 1.1 s.
    for (int i = 0; i < 45; ++i)
    {
        frame();
        EXPECT_EQ(offset(), BcVector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(manager->count(), 1);
    }
    for (int i = 0; i < 10; ++i)
    {
        frame();
        offset();
    }
    EXPECT_EQ(manager->count(), 0);
}

TEST_F(ScreenWobbleTest, TwoWobblesAddTheirNoiseOffsetsWithSharedPhases)
{
    frame();
    manager->addWobble({0.0f, 0.0f, 0.0f}, "0.5", 0.0f, 0.0f, 1000.0f);
    GsScreenWobble own;
    // Constant strength and frequency without distance weighting make the offset depend on time
    // and phases alone, so it can be worked out below.
    own.startStrength = own.endStrength = 0.3f;
    own.startFrequency = own.endFrequency = 0.02f;
    own.startTime = now();
    own.duration = 0.0f;
    own.distanceWeighted = 0;
    manager->addRecord(own);
    const float* phases = GsScreenWobble::noisePhases();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(phases[i] >= 0.0f && phases[i] < 10000.0f) << phases[i];

    for (int i = 0; i < 20; ++i)
        frame();
    const BcVector3 both = offset();
    ASSERT_EQ(manager->count(), 2); // duration 0: neither ends
    // addWobble's end strength 0 is reached at once and kept.
    EXPECT_EQ(manager->wobble(0).currentStrength, 0.0f);
    const float t = static_cast<float>(BcFrameClock::instance()->gameTimeMs());
    const float f = 0.02f;
    // The noise is read at the time in milliseconds plus the axis's phase, scaled by the
    // frequency. The result is compared for equality, so reordering these float factors could
    // break the test.
    const BcVector3 expected(0.5f * smoothNoise1D((t + phases[0]) * f) * 0.3f,
                             0.5f * smoothNoise1D((t + phases[1]) * f) * 0.3f,
                             0.5f * smoothNoise1D((t + phases[2]) * f) * 0.3f);
    EXPECT_EQ(both, expected);
    EXPECT_NE(both, BcVector3(0.0f, 0.0f, 0.0f));

    // A second wobble like the first doubles the offset: the phases are shared.
    manager->addRecord(own);
    const BcVector3 doubled = offset();
    EXPECT_NEAR(doubled.x, 2.0f * expected.x, 1e-6f);
    EXPECT_NEAR(doubled.y, 2.0f * expected.y, 1e-6f);
    EXPECT_NEAR(doubled.z, 2.0f * expected.z, 1e-6f);
    EXPECT_EQ(GsScreenWobble::noisePhases(), phases);
}

TEST_F(ScreenWobbleTest, AddWobbleFillsTheRecordAndStrengthWords)
{
    frame();
    manager->addWobble({1.0f, 2.0f, 3.0f}, "FIERCE", 4.0f, 10.0f, 500.0f);
    manager->addWobble({0.0f, 0.0f, 0.0f}, "rumble", 1.0f, 0.0f, 1.0f);
    ASSERT_EQ(manager->count(), 2);
    const GsScreenWobble& w = manager->wobble(0);
    EXPECT_FLOAT_EQ(w.startStrength, 0.6f);
    EXPECT_EQ(w.endStrength, 0.0f);
    EXPECT_EQ(w.startFrequency, 5.0f);
    EXPECT_EQ(w.endFrequency, 5.0f);
    EXPECT_EQ(w.startTime, now());
    EXPECT_EQ(w.duration, 4.0f);
    EXPECT_EQ(w.innerRadius, 10.0f);
    EXPECT_EQ(w.outerRadius, 500.0f);
    EXPECT_EQ(w.position, BcVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(w.distanceWeighted, 1);
    EXPECT_EQ(w.curve, 1);
    EXPECT_EQ(manager->wobble(1).startStrength, 1.0f); // an unknown word
    // Index 5 is out of range and changes nothing. Removing index 0 moves the second record down
    // to it, so the reference w must not be used from here on.
    manager->remove(5);
    manager->remove(0);
    ASSERT_EQ(manager->count(), 1);
    EXPECT_EQ(manager->wobble(0).startStrength, 1.0f);
}

} // namespace
