/*
 * Tests two zone effects against a controlled game clock: the settings an atmosphere object
 * derives from its level record, and the spawning, motion and fading of a pool of blims.
 * Atmosphere cases build an object from a Values record, then read its settings back, moving the
 * clock and calling postUpdate where the phase matters. Blim cases go through frame(), which moves
 * the clock before it updates the render items, since spawning and ageing depend on the time that
 * has passed. The pool is then inspected directly through blims() and spawnTimer().
 */
#include "tests/objects/ModelObjectTestSupport.h"

#include "base/BcRandom.h"
#include "objects/Atmosphere.h"
#include "objects/AtmosphereBlims.h"
#include "render/RcShader.h"
#include "tools/ShaderScriptWriter.h"

#include <cmath>

namespace
{

class AtmosphereTest : public ModelObjectTest
{
protected:
    AtmosphereTest()
    {
        makeLevel(2);
        // A fixed seed makes the random spawn positions and velocities the same on each run.
        randomSeed(1234);
    }

    // One frame of `ms` milliseconds of game time in which the zone draws the blims.
    static void frame(AtmosphereBlims* blims, double ms)
    {
        advance(ms / 1000.0);
        blims->updateRenderItems();
    }
    static int activeCount(const AtmosphereBlims* blims)
    {
        // Summing works as a count because active holds 0 or 1.
        int count = 0;
        for (const AtmosphereBlims::Blim& blim : blims->blims())
            count += blim.active;
        return count;
    }
};

TEST_F(AtmosphereTest, SettingsComeFromTheRecordAndSwitchFreezesHeightAndPhase)
{
    write("fx/haze.shader",
          tools::writeShaderScript({{"fx/haze", {}, {{{"map textures/white.tga"}}}}}));
    Atmosphere::Values values;
    values.firstDistance = 50.0f;
    values.secondDistance = 900.0f;
    values.fourthFactor = 7.0f;
    values.thirdFactor = 2.0f;
    values.firstColour = {0.5f, 0.25f, 0.125f, 1.0f};
    values.count = 9;
    values.scrollSpeed = 10.0f;
    values.lastFactor = 0.75f;
    values.on = 1;
    // The setting is the inverse of the record's flag: 0 gives 1, and the non-zero 5 gives 0.
    for (const auto& [flag, enabled] : {std::pair{0, 1}, std::pair{5, 0}})
    {
        values.flag = flag;
        auto* air = new Atmosphere(BcString().format("air%d", flag), 1, {3.0f, 40.0f, 5.0f},
                                   values, "FX\\Haze");
        const GsAtmosphere& s = air->settings();
        EXPECT_EQ(s.flag, enabled) << flag;
        // Only the height, y = 40, of the position reaches this setting.
        EXPECT_FLOAT_EQ(s.setting1, 40.0f);
        EXPECT_FLOAT_EQ(s.setting2, 50.0f);
        EXPECT_FLOAT_EQ(s.setting3, 900.0f);
        // The third and fourth factors have different values, 2 and 7, so swapping them would fail
        // here.
        EXPECT_FLOAT_EQ(s.setting4, 2.0f);
        EXPECT_FLOAT_EQ(s.setting5, 7.0f);
        EXPECT_FLOAT_EQ(s.setting7, 0.75f);
        EXPECT_EQ(s.count, 9u);
        EXPECT_EQ(s.firstColour, values.firstColour);
        ASSERT_NE(s.shader(), nullptr);
        // The name was given as FX\Haze, so case and slash direction are normalised.
        EXPECT_EQ(s.shader()->name(), "fx/haze");
    }
    // The record still carries flag 5 and on = 1 from the loop above.
    auto* air = new Atmosphere("air", 1, {0.0f, 10.0f, 0.0f}, values, "");
    EXPECT_EQ(air->settings().shader(), nullptr);
    struct Step
    {
        double seconds;
        const char* onWord; // null: no message
        int32_t phase;
    };
    // The phase follows the game clock at 10 per second while on and stays when off.
    const Step steps[] = {{0.26, nullptr, 3}, {0.5, "0", 3}, {1.0, nullptr, 3}, {0.0, "1", 18}};
    for (const Step& step : steps)
    {
        advance(step.seconds);
        if (step.onWord)
            send(air, "switch", {step.onWord});
        air->postUpdate();
        EXPECT_EQ(air->settings().phase, step.phase) << step.seconds;
    }
}

TEST_F(AtmosphereTest, TheSpareFactorIsCutToItsSixteenBitWord)
{
    // From a crafted level: far beyond the word, at its ends, NaN, and a fraction.
    const struct
    {
        float spare;
        // Out-of-range values saturate, NaN becomes 0 and fractions are dropped towards zero, so
        // -2.5 gives -2.
        int16_t word;
    } rows[] = {{4.5e27f, 32767},   {-4.8e30f, -32768}, {32767.9f, 32767}, {-32768.5f, -32768},
                {std::nanf(""), 0}, {100.7f, 100},      {-2.5f, -2}};
    int n = 0;
    for (const auto& row : rows)
    {
        Atmosphere::Values values;
        values.spareFactor = row.spare;
        auto* air = new Atmosphere(BcString().format("air%d", n++), 1, {0.0f, 0.0f, 0.0f}, values, "");
        EXPECT_EQ(air->settings().setting6, row.word) << row.spare;
    }
}

TEST_F(AtmosphereTest, TheFirstFrameSpawnsOneBlimAndALongFrameOnePerInterval)
{
    auto* blims = new AtmosphereBlims("motes", 0, {0.0f, 100.0f, 0.0f}, {200.0f, 50.0f, 100.0f},
                                      3, 0.5f, 30, nullptr);
    frame(blims, 10.0);
    EXPECT_EQ(activeCount(blims), 1);
    // The timer runs down from 0 to -10, which spawns one blim, and adding the interval of 30
    // leaves 20.
    EXPECT_EQ(blims->spawnTimer(), 20);
    // 100 ms: intervals end at -80, -50, -20 and 10; the pool holds 3, so two more and one
    // interval skipped.
    frame(blims, 100.0);
    EXPECT_EQ(activeCount(blims), 3);
    EXPECT_EQ(blims->spawnTimer(), 10);
    for (const AtmosphereBlims::Blim& blim : blims->blims())
    {
        // The extents are full widths centred on the position, so each offset is at most half:
        // 100, 25 and 50.
        EXPECT_LE(std::fabs(blim.spawnPosition.x), 100.0f);
        EXPECT_LE(std::fabs(blim.spawnPosition.y - 100.0f), 25.0f);
        EXPECT_LE(std::fabs(blim.spawnPosition.z), 50.0f);
        EXPECT_FLOAT_EQ(blim.size, 0.5f);
        for (float v : {blim.velocity.x, blim.velocity.y, blim.velocity.z})
            EXPECT_LE(std::fabs(v), 0.15f);
        const float t = static_cast<float>(BcFrameClock::instance()->gameTimeMs() - blim.spawnTime);
        // Closed form of one step per millisecond in which the position moves before the velocity
        // grows. For t = 3 the steps add v, v + a and v + 2a, which is 3v + 3a.
        const BcVector3 expected =
            blim.spawnPosition + (blim.velocity + blim.acceleration * ((t - 1.0f) * 0.5f)) * t;
        EXPECT_NEAR((blim.position - expected).length(), 0.0f, 1e-3f);
    }
    // Two spawned in the same frame share its time.
    EXPECT_EQ(blims->blims()[1].spawnTime, blims->blims()[2].spawnTime);
    // Slots fill in order, so slot 0 holds the blim from the first frame.
    EXPECT_GT(blims->blims()[1].spawnTime, blims->blims()[0].spawnTime);
}

TEST_F(AtmosphereTest, ABlimRisesFor625MsAndFadesFor2500Ms)
{
    // One slot and an interval far longer than the test keep a second blim from replacing the one
    // watched.
    auto* blims = new AtmosphereBlims("motes", 0, {0.0f, 0.0f, 0.0f}, {10.0f, 10.0f, 10.0f}, 1,
                                      1.0f, 100000, nullptr);
    // This reference is held across all the frames, so the pool must not be reallocated after
    // construction.
    const AtmosphereBlims::Blim& blim = blims->blims()[0];
    const struct
    {
        int untilMs; // game time since the first frame's start
        float alpha;
        int active;
    } checks[] = {
        {100, 0.08f, 1}, {250, 0.2f, 1}, {600, 0.2f, 1}, {2100, 0.2f, 1},
        {2650, 0.1f, 1}, {3050, 0.02f, 1}, {3250, 0.0f, 0},
    };
    int elapsed = 0;
    for (const auto& check : checks)
    {
        while (elapsed < check.untilMs)
        {
            frame(blims, 25.0);
            elapsed += 25;
        }
        EXPECT_NEAR(blim.alpha, check.alpha, 0.006f) << check.untilMs;
        EXPECT_EQ(blim.active, check.active) << check.untilMs;
    }
    EXPECT_EQ(blim.rising, 0);
}

TEST_F(AtmosphereTest, RecordCountsAndIntervalsAreHeldToSaneValues)
{
    const struct
    {
        uint32_t count;
        int32_t interval;
        size_t pool;
        int32_t heldInterval;
        int activeAfter; // after one 50 ms frame
    } cases[] = {
        {0, 30, 0, 30, 0},
        {5000, 30, AtmosphereBlims::kMaxBlims, 30, 2},
        {4, 0, 4, 1, 4},
        {4, -20, 4, 1, 4},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        auto* blims = new AtmosphereBlims(BcString().format("m%d", index++), 0, {0, 0, 0},
                                          {1, 1, 1}, c.count, 1.0f, c.interval, nullptr);
        EXPECT_EQ(blims->blims().size(), c.pool);
        EXPECT_EQ(blims->spawnInterval(), c.heldInterval);
        frame(blims, 50.0);
        EXPECT_EQ(activeCount(blims), c.activeAfter) << c.count << " " << c.interval;
        // Holds even for an empty pool. An interval of 0 or less could never lift a negative timer
        // above zero, hence the minimum of 1.
        EXPECT_GT(blims->spawnTimer(), 0);
    }
}

} // namespace
