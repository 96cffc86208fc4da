/*
 * Runs coronas, flares and lightning through whole frames and checks the numbers they leave
 * behind, such as fade level, sprite size, rotation and segment count. A test creates an object,
 * may change it with a sent message, and for coronas and bolts then calls frame(), which steps the
 * clock, updates the render items and draws. That order matters, because fades, spin and morphs
 * move by the time the last step added. Clock, camera and corona definitions sit in singletons, so
 * the fixture sets them up before a test and clears them after it.
 */
#include "tests/world/WorldTestSupport.h"

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "objects/Corona.h"
#include "objects/CoronaDefinition.h"
#include "objects/Lensflare.h"
#include "objects/Lightning.h"
#include "objects/WorldPos.h"
#include "scene/GsCamera.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsMessageTargetRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{

// Coronas, flares and lightning in a one-zone level, seen by a display camera at the
// origin looking along +z with a 60 degree view, on a virtual clock. Nothing is drawn to a
// device: the objects here have no bitmaps.
class LightObjectTest : public WorldTest
{
protected:
    LightObjectTest()
    {
        makeLevel(1);
        sys::HighResolutionClock::setVirtual(true);
        // The old frame clock goes only after the switch to virtual time, so that the new one
        // takes its first reading from the virtual clock.
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->step();
        // A fixed seed gives the tests that draw random bolt shapes the same sequence on every
        // run.
        randomSeed(7);
        camera.setPerspective(60.0f, 4.0f / 3.0f, 1.0f, 10000.0f);
        camera.setTransform(BcMatrix4::identity());
        BcDisplaySystem::instance()->setCamera(&camera);
    }
    ~LightObjectTest() override
    {
        // The display system holds a plain pointer to the fixture's camera, which is destroyed
        // right after this body, so the pointer is cleared first.
        BcDisplaySystem::instance()->setCamera(nullptr);
        unload();
        // This follows unload() because coronas hold references to their definitions. Definitions
        // that were looked up but never held are still in the table at this point.
        CoronaDefinitionTable::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void step(double ms)
    {
        // Turns milliseconds into clock ticks: 100 ms advances a tenth of frequency(). The cast
        // drops a fraction of a tick.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        BcFrameClock::instance()->step();
    }
    void send(GsWorldObject* object, const char* word, std::vector<const char*> args = {})
    {
        // Posting leaves the message with the target; updateAll() then works the registered
        // targets, so its effect is in place when send() returns.
        object->postMessage(message(definition(word, std::move(args))));
        GsMessageTargetRegistry::instance()->updateAll();
    }
    template <class T> static void frame(T* object, double ms)
    {
        // The clock steps first, so the update and the draw both belong to the new frame. A test
        // that wants time to pass without a draw calls step() itself.
        step(ms);
        object->updateRenderItems();
        object->draw();
    }

    // A definition of its own name with the given fade times.
    static CoronaDefinition* definitionFor(const char* name, float grow, float shrink)
    {
        // The lookup creates a definition when the name is new and otherwise returns the shared
        // one. Callers that need their own fade times must therefore pass a name not used before
        // in the test.
        CoronaDefinition* def = findCoronaDefinition(name);
        def->growtime = grow;
        def->shrinktime = shrink;
        return def;
    }

    GsCamera camera;
};

TEST_F(LightObjectTest, CoronaDefinitionsAreSharedAcrossLetterCaseAndGoWithTheirLastHolder)
{
    CoronaDefinition* def = findCoronaDefinition("Stage Lamp");
    EXPECT_EQ(findCoronaDefinition("STAGE lamp"), def);
    EXPECT_STREQ(def->name.c_str(), "stage lamp");
    EXPECT_TRUE(def->texture.isEmpty());
    // 0.017453292 is pi / 180, one degree in radians.
    EXPECT_FLOAT_EQ(def->SpinSpeed, 0.017453292f);
    EXPECT_EQ(def->Occlude, 1);

    auto* a = new Corona("a", 0, {0, 0, 100}, 1, def, nullptr);
    auto* b = new Corona("b", 0, {0, 0, 200}, 1, findCoronaDefinition("stage LAMP"), nullptr);
    EXPECT_EQ(b->definition(), a->definition());
    // Three lookups have been made by now but only two coronas exist: a reference is counted for a
    // holder, not for a lookup.
    EXPECT_EQ(def->referenceCount(), 2);
    EXPECT_EQ(CoronaDefinitionTable::instance()->count(), 1);
    // From here def points to a deleted definition, so the checks that follow go through the table
    // instead.
    unload();
    // The last holder deleted it and its name left the table: a lookup makes a new one.
    EXPECT_EQ(CoronaDefinitionTable::instance()->count(), 0);
    EXPECT_EQ(findCoronaDefinition("stage lamp")->referenceCount(), 0);
    EXPECT_EQ(CoronaDefinitionTable::instance()->count(), 1);
}

TEST_F(LightObjectTest, CoronaFadesBySightSwitchAndDistance)
{
    struct Case
    {
        const char* label;
        float grow;
        BcVector3 point;
        int32_t on;
        int frames;
        float expected;
    };
    // One 100 ms frame of a 0.17 s fade: 0.1 / 0.17 = 0.588. Three such frames would reach 1.76,
    // which is why the level has to be capped at 1.
    const float partial = 0.1f / 0.17f;
    // The cases behind the camera and beyond the view distance are switched on, so it is position
    // alone that holds them at 0. The camera is set up to 10000, so the limit met at 8001 is a
    // nearer one. With growtime 0 a single counted frame would already show as 1.
    const Case cases[] = {
        {"ahead, one frame", 0.17f, {0, 0, 500}, 1, 1, partial},
        {"ahead, capped at 1", 0.17f, {0, 0, 500}, 1, 3, 1.0f},
        {"beside the camera (c = 0) still fades", 0.17f, {500, 0, 0}, 1, 1, partial},
        {"behind: nothing changes", 0.17f, {0, 0, -500}, 1, 3, 0.0f},
        {"growtime 0: full on the first frame", 0.0f, {0, 0, 500}, 1, 1, 1.0f},
        {"off", 0.17f, {0, 0, 500}, 0, 3, 0.0f},
        {"beyond the view distance", 0.0f, {0, 0, 8001}, 1, 3, 0.0f},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case gets its own definition name, since a shared definition would carry one case's
        // growtime into the next. The index rises only in the corona's name below, so both names
        // carry the same number.
        CoronaDefinition* def =
            definitionFor(BcString().format("fade%d", index).c_str(), c.grow, 0.17f);
        auto* corona = new Corona(BcString().format("c%d", index++), 0, c.point, c.on, def,
                                  nullptr);
        for (int i = 0; i < c.frames; ++i)
            frame(corona, 100.0);
        EXPECT_NEAR(corona->fadeLevel(), c.expected, 1e-5f);
        // The property reports the switch and not the fade: the corona behind the camera answers 1
        // at fade level 0.
        EXPECT_EQ(corona->getProperty(GsObjectRegistry::instance()->properties().on,
                                      BcString())
                      .number(),
                  static_cast<float>(c.on));
    }
}

TEST_F(LightObjectTest, CoronaSwitchedOffFadesOutInPlainViewAndBackOn)
{
    auto* corona = new Corona("c", 0, {0, 0, 500}, 1, definitionFor("switch", 0.0f, 0.17f),
                              nullptr);
    frame(corona, 100.0);
    ASSERT_EQ(corona->fadeLevel(), 1.0f);
    send(corona, "switch", {"0"});
    EXPECT_EQ(corona->isOn(), 0);
    // The first frame takes 0.588 off and leaves 0.412; the second would go below zero and stops
    // at 0.
    const float expected[] = {1.0f - 0.1f / 0.17f, 0.0f, 0.0f};
    for (float e : expected)
    {
        frame(corona, 100.0);
        EXPECT_NEAR(corona->fadeLevel(), e, 1e-5f);
    }
    // Not drawn (the camera turned away): the fade keeps its level.
    send(corona, "switch", {"1"});
    BcMatrix4 away;
    // Half a turn about y makes the camera look along -z, which puts the corona at z = 500 behind
    // it.
    away.setEulerTranslation({0.0f, std::numbers::pi_v<float>, 0.0f}, {0, 0, 0});
    camera.setTransform(away);
    frame(corona, 100.0);
    // With growtime 0 one counted frame would give 1, so 0 shows that the fade did not run.
    EXPECT_EQ(corona->fadeLevel(), 0.0f);
    camera.setTransform(BcMatrix4::identity());
    frame(corona, 100.0);
    EXPECT_EQ(corona->fadeLevel(), 1.0f);
}

TEST_F(LightObjectTest, CoronaSizeFollowsItsRule)
{
    // The tangent of half the 60 degree view, the factor by which the size grows with distance.
    const float tan30 = std::tan(30.0f * std::numbers::pi_v<float> / 180.0f);
    struct Case
    {
        const char* label;
        BcVector3 point;
        int32_t standard;
        float falloff;
        float clamp;
        float expected;
    };
    // Straight ahead at 500, k is 0.57735 x 500 = 288.7 and the size 2.887. The falloff pulls k
    // towards 1: f = 0.25 gives 216.8 and a size of 2.168. The clamp limits the distance that goes
    // into f, so 100 / 2000 = 0.05 replaces 0.25 and the size is 2.743.
    const Case cases[] = {
        {"straight ahead grows with distance", {0, 0, 500}, 0, 0, 0, tan30 * 500 * 0.01f},
        {"standard perspective", {0, 0, 500}, 1, 0, 0, 0.01f},
        // k = tan30 * 500; f = 500 / 2000; k + f (1 - k).
        {"falloff blend", {0, 0, 500}, 0, 2000, 0,
         (tan30 * 500 + 0.25f * (1 - tan30 * 500)) * 0.01f},
        {"falloff clamped", {0, 0, 500}, 0, 2000, 100,
         (tan30 * 500 + 0.05f * (1 - tan30 * 500)) * 0.01f},
        // Off the axis by 45 degrees: c = 0.7071, shrunk by c squared.
        {"screen edge shrink", {500, 0, 500}, 0, 0, 0, tan30 * 707.10678f * 0.01f * 0.5f},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CoronaDefinition* def = definitionFor(BcString().format("size%d", index).c_str(), 0, 0);
        def->UseStandardPerspective = c.standard;
        def->PerspectiveFalloffDist = c.falloff;
        def->FalloffClamp = c.clamp;
        auto* corona =
            new Corona(BcString().format("s%d", index++), 0, c.point, 1, def, nullptr);
        frame(corona, 40.0);
        EXPECT_NEAR(corona->lastSize(), c.expected, 1e-4f);
        // z squared over length squared is the squared cosine of the angle off the axis. At 45
        // degrees it is 0.5, which the lower bound lifts to 0.85, so alpha is 0.595; straight
        // ahead it is 0.7.
        EXPECT_NEAR(corona->sprite().alpha,
                    0.7f * std::clamp(c.point.z * c.point.z / c.point.lengthSquared(), 0.85f, 1.0f),
                    1e-5f);
    }
}

TEST_F(LightObjectTest, CoronaSpinsOneDegreeASecondOnceFadedInOrTurnsWithTheView)
{
    auto* spinning = new Corona("spin", 0, {100, 0, 500}, 1, findCoronaDefinition("default"),
                                nullptr);
    CoronaDefinition* still = findCoronaDefinition("still");
    // A spin speed of 0 selects turning with the view. The camera looks along +z, so its own angle
    // is atan2(0, 1) = 0 and only the corona's direction, atan2(100, 500) = 0.197, is left.
    still->SpinSpeed = 0.0f;
    auto* turning = new Corona("turn", 0, {100, 0, 500}, 1, still, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        frame(spinning, 100.0);
        // A step of 0 ms keeps this second frame from adding time to the loop.
        frame(turning, 0.0);
    }
    ASSERT_EQ(spinning->fadeLevel(), 1.0f);
    // Read only after the fade is full, because the spin starts then; ten frames of 100 ms
    // afterwards make the one second measured.
    const float before = spinning->rotation();
    for (int i = 0; i < 10; ++i)
        frame(spinning, 100.0);
    EXPECT_NEAR(spinning->rotation() - before, 0.017453292f, 1e-5f);
    // Without spin the sprite turns with the view: atan2(F.x, F.z) + atan2(D.x, D.z).
    EXPECT_NEAR(turning->rotation(), std::atan2(100.0f, 500.0f), 1e-5f);
}

TEST_F(LightObjectTest, FlareFillsItsSpriteAndBoxFromItsRecord)
{
    const float colour[3] = {0.25f, 0.5f, 0.75f};
    struct Case
    {
        float size;
        float half;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{40.0f, 10.0f}})
    {
        SCOPED_TRACE(c.size);
        // The first value is the size. The sprite's intensities and parameter() both count from
        // the second, so intensity 6 is 7 and parameter 7 is 8.
        const float parameters[9] = {c.size, 1, 2, 3, 4, 5, 6, 7, 8};
        auto* flare = new Lensflare(BcString().format("f%g", static_cast<double>(c.size)), 0,
                                    {10, 20, 30}, 0.0f, nullptr, colour, parameters);
        EXPECT_EQ(flare->mode, GsCullable::kWithNode);
        EXPECT_EQ(flare->sprite().size, c.size);
        EXPECT_EQ(flare->sprite().colour.g, 0.5f);
        EXPECT_EQ(flare->sprite().colour.a, 1.0f);
        EXPECT_EQ(flare->sprite().intensities[6], 7.0f);
        EXPECT_EQ(flare->parameter(7), 8.0f);
        flare->updateRenderItems();
        // The box reaches a quarter of the size to each side: 40 gives 10, and a size of 0 leaves
        // a box without extent.
        EXPECT_EQ(flare->localBox.maximum(), BcVector3(c.half, c.half, c.half));
        EXPECT_EQ(flare->localBox.minimum(), BcVector3(-c.half, -c.half, -c.half));
        // The qualified name picks the matrix of the cullable base; its fourth row holds the
        // position.
        const BcVector4& at = flare->GsCullable::transform.row(3);
        EXPECT_EQ(BcVector3(at.x, at.y, at.z), BcVector3(10, 20, 30));
    }
}

// Visibility is passed as text, so a test can give a fraction such as 0.5. Until a "from" or "to"
// message names an object, both ends lie at the bolt's own position.
Lightning* lightning(const char* name, const Lightning::Shape& shape, const char* visible = "1",
                     const BcVector3& at = {0, 0, 0})
{
    return new Lightning(name, 0, at, GsScriptValue(BcString(visible)), shape,
                         GsScriptValue(0.1f), GsScriptValue(1.0f), BcPooledString(),
                         BcPooledString(), 1, nullptr);
}

TEST_F(LightObjectTest, LightningCountsBoltsAndSegmentsWithinLimits)
{
    auto shape = [](int32_t kind, int32_t bolts, float pieces)
    {
        Lightning::Shape s;
        s.kind = kind;
        s.boltCount = bolts;
        // Being a float, this can ask for 1.0e9 pieces per 100, or 1.0e10 over a length of 1000.
        // That is more than an int32_t holds, so the cap must apply before the count is narrowed.
        s.piecesPer100 = pieces;
        s.pointsPer100 = 1.0f;
        s.displacement = 20.0f;
        s.jitter = 4.0f;
        return s;
    };
    struct Case
    {
        const char* label;
        Lightning::Shape shape;
        BcVector3 end;
        int32_t bolts;
        int32_t segments;
    };
    // Segments are bolts times pieces, with pieces = length / 100 x piecesPer100 and at least one.
    // Three bolts over 1000 at 2 per 100 make 3 x 20 = 60. The capped bolts have one piece each,
    // so their 64 segments also pin kMaxBolts to 64. Kind 2 keeps its bolt count but produces no
    // segments.
    const Case cases[] = {
        {"spline bolt to itself: one piece", shape(0, 1, 2), {0, 0, 0}, 1, 1},
        {"straight bolt to itself: one piece", shape(1, 1, 2), {0, 0, 0}, 1, 1},
        {"no bolts", shape(0, 0, 2), {0, 0, 1000}, 0, 0},
        {"a negative count is none", shape(0, -5, 2), {0, 0, 1000}, 0, 0},
        {"bolts capped", shape(1, 1000, 1), {0, 0, 100}, Lightning::kMaxBolts, 64},
        {"three spline bolts over 1000", shape(0, 3, 2), {0, 0, 1000}, 3, 60},
        {"straight over 1000", shape(1, 1, 3), {0, 0, 1000}, 1, 30},
        {"pieces capped", shape(1, 1, 1.0e9f), {0, 0, 1000}, 1, Lightning::kMaxPiecesPerBolt},
        {"other kinds draw nothing", shape(2, 2, 2), {0, 0, 1000}, 2, 0},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const BcString name = BcString().format("bolt%d", index);
        const BcString end = BcString().format("end%d", index++);
        // The end is found by name, so an object of that name has to exist when the bolt's frame
        // runs.
        new WorldPos(end, c.end, {0, 0, 0});
        Lightning* bolt = lightning(name.c_str(), c.shape);
        send(bolt, "to", {end.c_str()});
        frame(bolt, 25.0);
        EXPECT_EQ(bolt->boltCount(), c.bolts);
        EXPECT_EQ(bolt->lastSegmentCount(), c.segments);
        EXPECT_EQ(bolt->endPoint(), c.end);
    }
    // The spline bolt's control points: floor(10 x 1) + 4 = 14, ten displaced pairs.
    Lightning* bolt = lightning("pairs", shape(0, 1, 2));
    new WorldPos("far", {0, 0, 1000}, {0, 0, 0});
    send(bolt, "to", {"far"});
    frame(bolt, 25.0);
    EXPECT_EQ(bolt->bolts()[0].offsetCount, 10);
    EXPECT_EQ(bolt->bolts()[0].offsetsA.size(), 10u);
}

TEST_F(LightObjectTest, LightningEndsFollowObjectsAndVisibility)
{
    Lightning::Shape s;
    s.kind = 1;
    Lightning* bolt = lightning("bolt", s, "1", {5, 5, 5});
    new WorldPos("post", {100, 0, 0}, {0, 0, 0});
    send(bolt, "from", {"nobody"});
    frame(bolt, 25.0);
    EXPECT_EQ(bolt->startPoint(), BcVector3(5, 5, 5)); // a missing object: its own position
    send(bolt, "from", {"post"});
    frame(bolt, 25.0);
    EXPECT_EQ(bolt->startPoint(), BcVector3(100, 0, 0));
    EXPECT_EQ(bolt->endPoint(), BcVector3(5, 5, 5));
    EXPECT_EQ(bolt->transform()->position, BcVector3(5, 5, 5));

    // Below 1 every bolt hides and the object stays where it was.
    Lightning* hidden = lightning("hidden", s, "0.5", {1, 2, 3});
    // The ends are still worked out while the bolt is hidden; only its segments are missing.
    send(hidden, "to", {"post"});
    frame(hidden, 25.0);
    EXPECT_EQ(hidden->endPoint(), BcVector3(100, 0, 0));
    EXPECT_EQ(hidden->transform()->position, BcVector3(1, 2, 3));
    EXPECT_EQ(hidden->lastSegmentCount(), 0);

    send(bolt, "switch", {"0"});
    frame(bolt, 25.0);
    EXPECT_EQ(bolt->enabled, 0);
    EXPECT_EQ(bolt->lastSegmentCount(), 0);
    EXPECT_EQ(bolt->getProperty(GsObjectRegistry::instance()->properties().on, BcString())
                  .number(),
              0.0f);
}

TEST_F(LightObjectTest, SplineBoltMorphsOnlyWhileDrawn)
{
    Lightning::Shape s;
    s.kind = 0;
    s.pointsPer100 = 1.0f;
    s.displacement = 10.0f;
    s.morphBase = 2.0f; // half a second from one shape to the next
    Lightning* bolt = lightning("bolt", s, "1");
    new WorldPos("far", {0, 0, 500}, {0, 0, 0});
    send(bolt, "to", {"far"});
    frame(bolt, 100.0); // t starts at 1: a new shape, t = 0
    // A reference, so that the later checks see the bolt's live state after each frame. It relies
    // on the bolt list staying in place between frames.
    const LightningBolt& state = bolt->bolts()[0];
    EXPECT_EQ(state.t, 0.0f);
    EXPECT_FLOAT_EQ(state.morphSpeed, 2.0f);
    frame(bolt, 100.0);
    EXPECT_NEAR(state.t, 0.2f, 1e-5f);
    step(300.0); // not drawn: no morph
    bolt->updateRenderItems();
    EXPECT_NEAR(state.t, 0.2f, 1e-5f);
    // Taken as a copy, because the target shape is replaced during the loop.
    const BcVector2 b = state.offsetsB[0];
    // At 0.2 a frame t climbs from 0.2 to about 1 on the fourth frame, so just one change of shape
    // fits in. Rounding can decide whether the loop ends at 0 or at 0.2, and the bound of 0.25
    // admits both.
    for (int i = 0; i < 5; ++i)
        frame(bolt, 100.0);
    // t passed 1 once: the old target became the start and a new target was drawn.
    EXPECT_LT(state.t, 0.25f);
    EXPECT_EQ(state.offsetsA[0].x, b.x);
    EXPECT_EQ(state.offsetsA[0].y, b.y);
}

} // namespace
