/*
 * Checks that level files written record by record come back as live world objects holding the
 * values that were written. The fixture gathers records in one writer; loadLevel turns it into a
 * level file and a geometry file on disk and loads them through GsLevel. A test therefore adds its
 * records first, loads once, and then looks the objects up by name. Tests of damaged files,
 * crafted venues and budget totals write their own files instead, and unload the level and reset
 * the world after each load. The last tests stay on the writing side and check record bytes, field
 * errors, shared texts and layouts without loading a level.
 */
#include "base/BcDisplacementMap.h"
#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "models/GsParticleCensus.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleEmitterInstance.h"
#include "objects/AnimatingModel.h"
#include "objects/Atmosphere.h"
#include "objects/AtmosphereBlims.h"
#include "objects/BonePos.h"
#include "objects/Cloth.h"
#include "objects/ClothStrand.h"
#include "objects/Corona.h"
#include "objects/DynamicOmniLight.h"
#include "objects/DynamicPlaneLight.h"
#include "objects/GsCameraPoint.h"
#include "objects/GsEditorObjectTypes.h"
#include "objects/GsRenderBrush.h"
#include "objects/Lensflare.h"
#include "objects/Lightning.h"
#include "objects/MessageDispatcher.h"
#include "objects/Offset.h"
#include "objects/ParticleEmitter.h"
#include "objects/Path.h"
#include "objects/PickupContainer.h"
#include "objects/PlayerStub.h"
#include "objects/Portal.h"
#include "objects/SoundFX.h"
#include "objects/SoundTrack.h"
#include "objects/StaticCamera.h"
#include "objects/Trigger_AxisBox.h"
#include "objects/Trigger_DamageBox.h"
#include "objects/WorldPos.h"
#include "scene/GsBitmap.h"
#include "scene/GsBoxCollisionShape.h"
#include "scene/GsObjectCullable.h"
#include "tests/objects/ModelObjectTestSupport.h"
#include "tools/AnimWriter.h"
#include "tools/CraftedLevels.h"
#include "tools/CraftedParticleScripts.h"
#include "tools/DispatchScriptWriter.h"
#include "tools/GeometryWriter.h"
#include "tools/LevelWriter.h"
#include "world/GsCollisionVolume.h"
#include "world/GsDispatchScript.h"
#include "world/GsDispatchScriptInstance.h"
#include "world/GsEditorObjectTypeRegistry.h"
#include "world/GsZone.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{

// A field value as the test writes it: a word or float, or a text.
struct FieldValue
{
    // Tells which of the three value members below is meaningful. The writer picks its setter by
    // it, and lookups match on it as well as on the name.
    enum Kind
    {
        kWord,
        kFloat,
        kText,
    };
    // The constructors are implicit so that a field can be written as a plain pair, and the
    // literal's type picks the kind: 7u is a word, 7.0f a float and "7" a text. A bare 7 does not
    // compile, because it converts equally well to the word and to the float.
    FieldValue(uint32_t value) : kind(kWord), word(value) {}
    FieldValue(float value) : kind(kFloat), real(value) {}
    FieldValue(const char* value) : kind(kText), text(value) {}

    Kind kind;
    uint32_t word = 0;
    float real = 0.0f;
    // Borrowed, not copied: the characters must outlive every lookup. The default keeps t() valid
    // when a failed lookup hands back a value of another kind.
    const char* text = "";
};

// One field of a record as a test lists it. The name is a borrowed pointer too, so tables of names
// are built from literals.
struct NamedField
{
    const char* name;
    FieldValue value;
};

// The fields a case wrote, looked up by name in its checks.
struct Written
{
    std::string name;
    BcVector3 position;
    BcVector3 rotation;
    std::vector<NamedField> fields;

    // The value written to `field` as `kind`; a failure when there is none of that kind.
    FieldValue at(const char* field, FieldValue::Kind kind) const
    {
        // The first entry that matches in both name and kind wins. A field written as a float is
        // not found when asked for as a word, so a check that mistakes the kind fails instead of
        // comparing against a zero.
        for (const NamedField& written : fields)
            if (std::string(written.name) == field && written.value.kind == kind)
                return written.value;
        // The failure is not fatal: the check runs on with the value returned below, which reads
        // as 0, 0.0 or an empty text depending on the accessor. One wrong field name can therefore
        // be followed by a second failure from the comparison itself.
        ADD_FAILURE() << name << " wrote no field " << field << " of kind " << kind;
        return FieldValue(0u);
    }
    uint32_t u(const char* field) const { return at(field, FieldValue::kWord).word; }
    // Records hold unsigned words while many objects report signed integers. The cast lets the two
    // be compared without a sign mismatch; 0xFFFFFFFF comes back as -1.
    int32_t i(const char* field) const { return static_cast<int32_t>(u(field)); }
    float f(const char* field) const { return at(field, FieldValue::kFloat).real; }
    std::string t(const char* field) const { return at(field, FieldValue::kText).text; }
    BcVector3 v(const char* x, const char* y, const char* z) const
    {
        // Records store a vector as three separate float fields, so the caller names each
        // component.
        return BcVector3(f(x), f(y), f(z));
    }
};

// Levels written by the level writer, field by field by name, and loaded from the test's
// folder: each record's fields must reach the object its description builds.
class ObjectDescriptionTest : public ModelObjectTest
{
protected:
    ObjectDescriptionTest()
    {
        // The static camera is one instance shared by the whole process. It is dropped here and
        // again in the destructor, so that camera points from one test are not found by the next.
        StaticCamera::destroyInstance();
        load("arm", armScript());
        // These animations hold nothing but an end time, which is enough for them to load as
        // states. Tests that want a failing load name a file outside this set.
        for (const char* name : {"still", "raise", "lower"})
        {
            tools::AnimFile file;
            file.endTime = 1000;
            write(std::string("Anims/") + name + ".anim", tools::writeAnim(file));
        }
        // Zone order matters: "Hall" becomes zone 0, where add puts records by default, and "Yard"
        // becomes zone 1, which the portal case expects as its target.
        tools::LevelZone zone;
        zone.name = "Hall";
        level.addZone(zone);
        tools::LevelZone yard;
        yard.name = "Yard";
        level.addZone(yard);
    }
    ~ObjectDescriptionTest() override
    {
        // Null in tests that never call loadLevel, such as those that build a GsLevel of their
        // own. The level is unloaded while it still exists, and only then destroyed.
        if (m_loaded)
            m_loaded->unload();
        m_loaded.reset();
        StaticCamera::destroyInstance();
    }

    // Zone 0 holds render brush 5 and collision brush 6.
    GsLevel& loadLevel()
    {
        // One triangle lying flat at height 0 is the smallest mesh that gives collision brush 6
        // some content.
        std::vector<tools::CollisionTriangle> triangles(1);
        triangles[0].corners[0] = {0.0f, 0.0f, 0.0f};
        triangles[0].corners[1] = {0.0f, 0.0f, 1.0f};
        triangles[0].corners[2] = {1.0f, 0.0f, 0.0f};
        tools::GeometryWriter geometry;
        // The numbers 5 and 6 are what the records put in their brushId fields. Changing one here
        // without the records leaves the brush without its render or collision part, as the
        // records with id 99 show.
        geometry.beginZone()
            .renderBrush(5, tools::RenderBrush::quads("floor", 1, 1.0f, 0.0f))
            .collisionBrush(6, tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles)));
        // An empty second zone, so that the geometry has as many zones as the level written by the
        // fixture.
        geometry.beginZone();
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(level.errors().empty()) << level.errors().front();
        // The writer's bytes are taken at this point, so a record added after loadLevel has no
        // effect on the level. The two paths differ in the case of their first folder; where file
        // names are case-sensitive they are separate folders, so keep both spellings.
        write("Level/Test/Test.level", level.bytes());
        write("level/Test/Test.geometry", geometry.bytes());
        // The fixture owns the level, so its zones and objects outlive this call and the reference
        // returned stays valid until the destructor.
        m_loaded = std::make_unique<GsLevel>();
        m_loaded->setName("Test");
        m_loaded->load();
        return *m_loaded;
    }

    // A record of `type` named `name` at `position` turned by `rotation`, with `fields` set
    // by name, added to zone 0; what was written, for the checks.
    Written add(const char* type, const std::string& name, BcVector3 position,
                BcVector3 rotation, std::vector<NamedField> fields, std::size_t zone = 0)
    {
        // The record starts with its type, name and placement; the fields are then set one at a
        // time below. A field that is not listed keeps what the writer put there, as with the mode
        // of slot 0 in the AnimatingModel case, which behaves as 0.
        tools::LevelRecord record = level.object(type, name, {position.x, position.y, position.z},
                                                 {rotation.x, rotation.y, rotation.z});
        for (const NamedField& field : fields)
        {
            // A setter that does not suit the field's type does not stop the loop. The mistake is
            // kept in the record and comes out through ok() and error() below.
            switch (field.value.kind)
            {
            case FieldValue::kWord:
                record.u32(field.name, field.value.word);
                break;
            case FieldValue::kFloat:
                record.f32(field.name, field.value.real);
                break;
            case FieldValue::kText:
                record.text(field.name, field.value.text);
                break;
            }
        }
        // Not fatal, so a misspelt field is reported here with the writer's own text, and the test
        // goes on with a record that the writer then refuses.
        EXPECT_TRUE(record.ok()) << record.error();
        level.addRecord(zone, record);
        // The fields are moved only now, after the loop above has read them. The result is
        // independent of the writer, so a check can use it long after the file was written.
        return Written{name, position, rotation, std::move(fields)};
    }

    // Gives null both when the name is unknown and when the object is of another class. The budget
    // test leans on the second case, trying one class after another until a lookup succeeds.
    template <class T> T* find(const std::string& name)
    {
        // The registry is searched by its pooled form of a name, not by characters, so the text is
        // turned into that form first.
        GsNamedObject* object = GsObjectRegistry::instance()->findObject(
            GsObjectRegistry::instance()->objectName(name.c_str()));
        // The class is tested before the static_cast, which would not notice a wrong type itself.
        // Derived classes should pass too: find with GsWorldObject is used for objects whose exact
        // type does not matter.
        return object && object->isKindOf(T::staticClassId()) ? static_cast<T*>(object) : nullptr;
    }
    // For comparisons with values kept as pooled names, such as a camera point's key or the target
    // of a damage trigger.
    static BcPooledString nameId(const std::string& name)
    {
        return GsObjectRegistry::instance()->objectName(name.c_str());
    }

    // Shared by the constructor, add and loadLevel. A test that needs a different set of zones
    // makes a writer of its own.
    tools::LevelWriter level;
    std::unique_ptr<GsLevel> m_loaded;
};

// Compares within a few units in the last place, because many colours arrive as products of a
// colour and a scale. Alpha is not looked at; the plane light case checks it by itself.
void expectColour(const RcColour& colour, float r, float g, float b)
{
    EXPECT_FLOAT_EQ(colour.r, r);
    EXPECT_FLOAT_EQ(colour.g, g);
    EXPECT_FLOAT_EQ(colour.b, b);
}

// Every type's record, written with distinct values, reaches its object: one case per
// type, each checking what its object shows of its fields.
TEST_F(ObjectDescriptionTest, EveryTypesFieldsReachItsObject)
{
    // Written before the load, since the MessageDispatcher record below names this file and
    // follows it with the parameters "lamp" and "on".
    write("Dispatch/lamp.dsp",
          tools::writeDispatchScript({{"messagebatch", "", {}, {{"#parameter1", {"Wait 1"}}}, {}}}));
    // Pairs what was written with the check to run on it later. The two are kept apart because
    // links such as "theWorldPos" name objects from records further down, so nothing can be
    // checked until the whole level is loaded.
    struct Case
    {
        Written record;
        std::function<void(const Written&)> check;
    };
    std::vector<Case> cases;
    // Adds the record at once and stores the check. Since the name is "the" plus the type, other
    // records can link to an object before its own case appears.
    auto typeCase = [&](const char* type, std::vector<NamedField> fields,
                        std::function<void(const Written&)> check) {
        // The case's index spreads the placements. Case 3 stands at (3.5, 4.25, 5.75) and turns by
        // (0.03, 0.05, 0.06), so a swapped axis, or a position taken from a neighbouring record,
        // does not compare equal. It is read before push_back changes the size.
        const auto i = static_cast<float>(cases.size());
        cases.push_back({add(type, std::string("the") + type, {i + 0.5f, i + 1.25f, i + 2.75f},
                             {0.01f * i, 0.02f + 0.01f * i, 0.03f + 0.01f * i}, std::move(fields)),
                         std::move(check)});
    };

    // The mode of slot 0 is left unwritten and state 0 must hold, while 7 in slot 1 must loop:
    // what counts is whether the word is zero, not its exact value.
    typeCase("AnimatingModel",
             {{"model", "Scripts/BonedModels/arm"},
              {"animation0", "Anims/still.anim"},
              {"animation1", "Anims/raise.anim"},
              {"animationMode1", 7u},
              {"animation2", "none"},
              {"animation3", "none"},
              {"animation4", "none"},
              {"animation5", "none"},
              {"animation6", "none"},
              {"animation7", "none"},
              {"animate", 0u},
              {"render", 1u},
              {"viewFilter", 2u}},
             [&](const Written& w) {
                 auto* o = find<AnimatingModel>(w.name);
                 // An ASSERT inside a check returns from that lambda only. One missing object ends
                 // its own case and the remaining types are still checked.
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->position(), w.position);
                 EXPECT_EQ(o->transform()->rotation, w.rotation);
                 // Two of the eight slots name an animation; the six written as "none" do not
                 // count.
                 EXPECT_EQ(o->animationCount(), 2);
                 EXPECT_EQ(o->animate(), w.i("animate"));
                 EXPECT_EQ(o->render(), w.i("render"));
                 EXPECT_EQ(o->viewFilter(), w.i("viewFilter"));
                 EXPECT_NE(o->instance(), nullptr);
                 ASSERT_EQ(o->states().count(), 2);
                 EXPECT_EQ(o->states().state(0)->nextState(), GsAnimState::hold());
                 EXPECT_EQ(o->states().state(1)->nextState(), GsAnimState::loop());
             });

    typeCase("Atmosphere",
             {{"firstDistance", 44.0f},   {"secondDistance", 48.0f}, {"fourthFactor", 52.0f},
              {"thirdFactor", 56.0f},     {"firstColourR", 0.25f},   {"firstColourG", 0.5f},
              {"firstColourB", 0.75f},    {"secondColourR", 0.125f}, {"secondColourG", 0.375f},
              {"secondColourB", 0.625f},  {"flag", 0u},              {"count", 7u},
              {"scrollSpeed", 96.0f},     {"spareFactor", 100.0f},   {"lastFactor", 104.0f},
              {"on", 1u},                {"shader", "Shaders/haze"}},
             [&](const Written& w) {
                 auto* o = find<Atmosphere>(w.name);
                 ASSERT_NE(o, nullptr);
                 const GsAtmosphere& s = o->settings();
                 EXPECT_EQ(s.position, w.position);
                 EXPECT_EQ(s.setting2, w.f("firstDistance"));
                 EXPECT_EQ(s.setting3, w.f("secondDistance"));
                 // The names and the numbers cross over here: fourthFactor lands in setting5 and
                 // thirdFactor in setting4. The values 52 and 56 differ so that putting them in
                 // matching order would fail.
                 EXPECT_EQ(s.setting5, w.f("fourthFactor"));
                 EXPECT_EQ(s.setting4, w.f("thirdFactor"));
                 expectColour(s.firstColour, 0.25f, 0.5f, 0.75f);
                 expectColour(s.secondColour, 0.125f, 0.375f, 0.625f);
                 EXPECT_EQ(s.flag, 1); // a flag word of 0 enables the settings
                 EXPECT_EQ(s.count, w.u("count"));
                 EXPECT_EQ(s.phaseRate, w.f("scrollSpeed"));
                 EXPECT_EQ(s.setting6, 100);
                 EXPECT_EQ(s.setting7, w.f("lastFactor"));
                 EXPECT_STREQ(o->shaderName().c_str(), w.t("shader").c_str());
                 EXPECT_EQ(o->isOn(), 1);
             });

    typeCase("AtmosphereBlims",
             {{"boxX", 10.0f},
              {"boxY", 20.0f},
              {"boxZ", 30.0f},
              {"count", 5u},
              {"blimSize", 2.5f},
              {"spawnInterval", 40u},
              {"bitmap", "Fx/mote"}},
             [&](const Written& w) {
                 auto* o = find<AtmosphereBlims>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->position(), w.position);
                 EXPECT_EQ(o->boxSize(), w.v("boxX", "boxY", "boxZ"));
                 // The count field sizes the pool directly: 5 written, 5 blims held straight after
                 // the load.
                 EXPECT_EQ(o->blims().size(), w.u("count"));
                 EXPECT_EQ(o->blimSize(), w.f("blimSize"));
                 EXPECT_EQ(o->spawnInterval(), w.i("spawnInterval"));
                 ASSERT_NE(o->bitmap(), nullptr);
                 EXPECT_STREQ(o->bitmap()->name().c_str(), "Fx/mote");
             });

    typeCase("BonePos", {{"model", "theAnimatingModel"}, {"bone", "Elbow"}},
             [&](const Written& w) {
                 auto* o = find<BonePos>(w.name);
                 ASSERT_NE(o, nullptr);
                 // The marker binds to the bone once the model lists its item.
                 auto* model = find<AnimatingModel>("theAnimatingModel");
                 ASSERT_NE(model, nullptr);
                 // The model is updated before the marker. In the other order the marker would
                 // look for "Elbow" in a model that does not list it yet.
                 model->frameUpdate();
                 o->frameUpdate();
                 EXPECT_EQ(o->model(), model);
                 EXPECT_EQ(o->boneIndex(), 1);
             });

    typeCase("BoxMoveTest", {}, [&](const Written& w) {
        // This type has a record layout but builds nothing, so its name must be absent from the
        // registry. The plain lookup is used, as there is no class to ask for.
        EXPECT_EQ(GsObjectRegistry::instance()->findObject(nameId(w.name)), nullptr);
    });

    // One brush from three records: its render part, its collision part and its settings.
    typeCase("Brush",
             {{"renderType", "NoSuchRenderType"},
              {"facing", 2u},
              {"bitmap", "Fx/door"},
              {"drawValue", 3u},
              {"brushId", 5u}},
             [&](const Written& w) {
                 // The records below named "theBrush" all feed this one object. Position, rotation
                 // and render part come from the Brush record, the collision shape from
                 // CollisionHull, and the mirror values from BrushInfo.
                 auto* o = find<Brush>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->initialPosition(), w.position);
                 EXPECT_EQ(o->initialRotation(), w.rotation);
                 ASSERT_EQ(o->renderBrushes().size(), 1u);
                 const GsRenderBrush& part = *o->renderBrushes()[0];
                 EXPECT_EQ(part.owner(), o);
                 EXPECT_EQ(part.facingMode, w.i("facing"));
                 EXPECT_EQ(part.renderFlags, -1); // a type name that is not listed
                 EXPECT_EQ(part.drawValue, w.i("drawValue"));
                 ASSERT_NE(part.bitmap, nullptr);
                 // The part holds its bitmap through a more general type, hence the cast before
                 // the name can be read.
                 EXPECT_STREQ(static_cast<GsBitmap*>(part.bitmap)->name().c_str(), "Fx/door");
                 ASSERT_EQ(o->collisionShapes().size(), 1u);
                 EXPECT_EQ(o->collisionShapes()[0]->owner(), o);
                 // A collision type name that is not listed sets all 32 bits, the same outcome as
                 // the -1 of the render flags above.
                 EXPECT_EQ(o->collisionShapes()[0]->flags(), 0xFFFFFFFFu);
                 EXPECT_EQ(o->isMirror(), 0);
                 // A literal rather than a lookup in w: the value was written by the BrushInfo
                 // record, and w holds only the Brush record's fields.
                 EXPECT_EQ(o->mirrorDistance(), 12.5f);
                 EXPECT_EQ(o->reflectionPassMode(), 2);
                 EXPECT_EQ(o->flags & Brush::kOn, 0u); // off at start
             });
    // Added directly and not through typeCase, because these two records share the brush's name
    // and have no object or check of their own. The brush ids point at the two brushes that
    // loadLevel puts in zone 0.
    add("CollisionHull", "theBrush", {}, {},
        {{"collisionType", "NoSuchCollisionType"}, {"brushId", 6u}});
    add("BrushInfo", "theBrush", {}, {},
        {{"mirror", 0u},
         {"mirrorDistance", 12.5f},
         {"reflectionPassMode", 2u},
         {"onAtStart", 0u},
         {"unused", 9u}});

    typeCase("Cloth",
             {{"ropeMode", 1u},
              {"frontBitmap", "Fx/front"},
              {"backBitmap", "Fx/back"},
              {"lightBias", 0.5f},
              {"strands", 2u},
              {"strandSpacing", 1.5f},
              {"pointsPerStrand", 3u},
              {"segmentLength", 0.75f},
              {"ropeWidth", 0.1f},
              {"limitsMinX", -1.0f},
              {"limitsMinY", -2.0f},
              {"limitsMinZ", -3.0f},
              {"limitsMaxX", 4.0f},
              {"limitsMaxY", 5.0f},
              {"limitsMaxZ", 6.0f},
              {"windDirectionX", 0.0f},
              {"windDirectionY", 0.6f},
              {"windDirectionZ", 0.8f},
              {"windStrength", "3"},
              {"gravity", -9.5f},
              {"iterations", 4u}},
             [&](const Written& w) {
                 auto* o = find<Cloth>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_TRUE(o->isRopeMode());
                 // The back bitmap shows itself only through this flag; the front one is also
                 // checked by name below.
                 EXPECT_TRUE(o->hasBackSide());
                 EXPECT_EQ(o->strands().size(), w.u("strands"));
                 EXPECT_EQ(o->pointsPerStrand(), w.u("pointsPerStrand"));
                 EXPECT_EQ(o->segmentLength(), w.f("segmentLength"));
                 EXPECT_EQ(o->limits().minimum(),
                           w.v("limitsMinX", "limitsMinY", "limitsMinZ"));
                 EXPECT_EQ(o->limits().maximum(),
                           w.v("limitsMaxX", "limitsMaxY", "limitsMaxZ"));
                 // The written direction already has length 1, since 0.6 squared plus 0.8 squared
                 // is 0.36 + 0.64. Bringing it to unit length would leave it as it was, apart from
                 // the rounding that the tolerance allows.
                 const BcVector3 wind = w.v("windDirectionX", "windDirectionY", "windDirectionZ");
                 EXPECT_NEAR(o->windDirection().x, wind.x, 1e-6f);
                 EXPECT_NEAR(o->windDirection().y, wind.y, 1e-6f);
                 EXPECT_NEAR(o->windDirection().z, wind.z, 1e-6f);
                 EXPECT_EQ(o->gravity(), w.f("gravity"));
                 EXPECT_EQ(o->lightBias(), w.f("lightBias"));
                 EXPECT_EQ(o->ropeWidth(), w.f("ropeWidth"));
                 EXPECT_EQ(o->iterations(), w.u("iterations"));
                 // The strength is a text field that is read as a number, so the test parses the
                 // same text: "3" must give the constant 3.
                 EXPECT_EQ(o->windStrength().constant(), std::stof(w.t("windStrength")));
                 for (const auto& strand : o->strands())
                     EXPECT_EQ(strand->spacing(), w.f("strandSpacing"));
                 ASSERT_NE(o->frontBitmap(), nullptr);
                 EXPECT_STREQ(o->frontBitmap()->name().c_str(), w.t("frontBitmap").c_str());
             });

    typeCase("Corona", {{"definition", "Glow"}, {"on", 1u}}, [&](const Written& w) {
        auto* o = find<Corona>(w.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->position(), w.position);
        EXPECT_EQ(o->isOn(), 1);
        // Definitions are shared by their lower-cased name.
        ASSERT_NE(o->definition(), nullptr);
        EXPECT_STREQ(o->definition()->name.c_str(), "glow");
        // The definition is made on first use with no texture: nothing to request.
        EXPECT_EQ(o->sprite().bitmap, nullptr);
    });

    typeCase("DynamicOmniLight",
             {{"kind", 1u},          {"lightColourR", 0.5f},    {"lightColourG", 0.25f},
              {"lightColourB", 1.0f}, {"lightScale", 2.0f},     {"diffuseColourR", 0.1f},
              {"diffuseColourG", 0.2f}, {"diffuseColourB", 0.3f}, {"diffuseScale", 4.0f},
              {"ambientColourR", 0.5f}, {"ambientColourG", 0.75f}, {"ambientColourB", 1.0f},
              {"ambientScale", 0.5f},  {"fullRadius", 40.0f},     {"mode", 1u},
              {"growTime", 2.0f},      {"shrinkTime", 4.0f},      {"fadeInTime", 0.5f},
              {"fadeOutTime", 0.25f},  {"brightness", "0.875"},   {"on", 1u},
              {"shader", "Shaders/lamp"}},
             [&](const Written& w) {
                 auto* o = find<DynamicOmniLight>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->position(), w.position);
                 EXPECT_EQ(o->kind(), 1);
                 EXPECT_EQ(o->light().type, 1);
                 // The colour arrives multiplied by its scale: (0.5, 0.25, 1.0) times 2 is (1.0,
                 // 0.5, 2.0). The blue of 2.0 also shows that nothing is clamped to 1.
                 expectColour(o->light().colour, 1.0f, 0.5f, 2.0f);
                 // Diffuse and ambient have scales of their own: (0.1, 0.2, 0.3) times 4 here, and
                 // (0.5, 0.75, 1.0) times 0.5 for the ambient colour below.
                 expectColour(o->light().diffuseColour(), 0.4f, 0.8f, 1.2f);
                 expectColour(o->light().ambientColour, 0.25f, 0.375f, 0.5f);
                 EXPECT_EQ(o->fullRadius(), 40.0f);
                 EXPECT_EQ(o->mode(), 1);
                 // Times in the record become rates in the object. A radius of 40 over 2 seconds
                 // grows by 20 a second, and over 4 seconds shrinks by 10.
                 EXPECT_FLOAT_EQ(o->growRate(), 20.0f);
                 EXPECT_FLOAT_EQ(o->shrinkRate(), 10.0f);
                 // The fades run over a range of 1 and not over the radius, so a time of 0.5 gives
                 // a rate of 2 and 0.25 gives 4.
                 EXPECT_FLOAT_EQ(o->fadeInRate(), 2.0f);
                 EXPECT_FLOAT_EQ(o->fadeOutRate(), 4.0f);
                 EXPECT_EQ(o->brightness().constant(), std::stof(w.t("brightness")));
                 // Kept even though a kind 1 light loads no shader.
                 EXPECT_STREQ(o->shaderName().c_str(), w.t("shader").c_str());
                 EXPECT_EQ(o->isOn(), 1);
             });

    typeCase("DynamicPlaneLight",
             {{"fullRadius", 30.0f},
              {"diffuseColourR", 0.5f},
              {"diffuseColourG", 0.25f},
              {"diffuseColourB", 0.125f},
              {"ambientColourR", 0.1f},
              {"ambientColourG", 0.2f},
              {"ambientColourB", 0.3f},
              {"diffuseScale", 2.0f},
              {"planeValue0", 11.0f},
              {"planeValue1", 12.0f},
              {"planeValue2", 13.0f},
              {"planeValue3", 14.0f},
              {"planeValue4", 15.0f},
              {"growTime", 1.5f},
              {"shrinkTime", 2.5f},
              {"planeVectorX", 0.6f},
              {"planeVectorY", 0.0f},
              {"planeVectorZ", -0.8f},
              {"on", 1u}},
             [&](const Written& w) {
                 auto* o = find<DynamicPlaneLight>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->position(), w.position);
                 // Only the diffuse colour has a scale in this type: (0.5, 0.25, 0.125) times 2.
                 // The ambient colour checked next arrives as written, with an alpha of 1 that the
                 // record does not supply.
                 expectColour(o->light().diffuseColour(), 1.0f, 0.5f, 0.25f);
                 expectColour(o->light().ambientColour, 0.1f, 0.2f, 0.3f);
                 EXPECT_EQ(o->light().ambientColour.a, 1.0f);
                 EXPECT_EQ(o->fullRadius(), w.f("fullRadius"));
                 // The same rule as for the omni light, radius divided by time: 30 over 1.5 gives
                 // 20, and 30 over 2.5 gives 12 for shrinking.
                 EXPECT_FLOAT_EQ(o->growRate(), w.f("fullRadius") / w.f("growTime"));
                 EXPECT_FLOAT_EQ(o->shrinkRate(), w.f("fullRadius") / w.f("shrinkTime"));
                 // The record names five separate floats while the object keeps one array. This
                 // table fixes which name belongs to which index.
                 static const char* const kPlane[5] = {"planeValue0", "planeValue1",
                                                       "planeValue2", "planeValue3",
                                                       "planeValue4"};
                 for (int k = 0; k < 5; ++k)
                     EXPECT_EQ(o->planeValues()[static_cast<size_t>(k)], w.f(kPlane[k])) << k;
                 EXPECT_EQ(o->planeVector(), w.v("planeVectorX", "planeVectorY", "planeVectorZ"));
                 EXPECT_EQ(o->isOn(), 1);
             });

    {
        // Built ahead of the case because the eight parameters are appended in a loop. Each gets
        // its own value, from 0.5 for the first to 7.5 for the eighth.
        std::vector<NamedField> flare = {{"bitmap", "Fx/flare"},
                                         {"colourR", 0.2f},
                                         {"colourG", 0.4f},
                                         {"colourB", 0.6f},
                                         {"size", 60.0f},
                                         {"unused", 96.0f}};
        // Static on purpose. The check below runs after this block has ended, when an ordinary
        // local array captured by reference would be gone.
        static const char* const kParameters[8] = {"parameter1", "parameter2", "parameter3",
                                                   "parameter4", "parameter5", "parameter6",
                                                   "parameter7", "parameter8"};
        for (int k = 0; k < 8; ++k)
            flare.push_back({kParameters[k], 0.5f + static_cast<float>(k)});
        typeCase("Lensflare", flare, [&](const Written& w) {
            auto* o = find<Lensflare>(w.name);
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(o->position(), w.position);
            const GsFlareSprite& s = o->sprite();
            ASSERT_NE(s.bitmap, nullptr);
            EXPECT_STREQ(s.bitmap->name().c_str(), "Fx/flare");
            expectColour(s.colour, 0.2f, 0.4f, 0.6f);
            EXPECT_EQ(s.size, w.f("size"));
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(o->parameter(k), w.f(kParameters[k])) << k;
            // The sprite's intensities are compared with the first seven parameters; the eighth is
            // seen only through parameter(7) above.
            for (int k = 0; k < 7; ++k)
                EXPECT_EQ(s.intensities[k], w.f(kParameters[k])) << k;
            // Despite the field's name the object keeps the value, so it is checked like the
            // others.
            EXPECT_EQ(o->keptValue(), w.f("unused"));
        });
    }

    typeCase("Lightning",
             {{"visibility", "1"},
              {"unused0", 1.5f},
              {"unused1", 2.5f},
              {"kind", 1u},
              {"boltCount", 3u},
              {"piecesPer100", 12.0f},
              {"jitter", 0.75f},
              {"jitterBoostChance", 15.0f},
              {"jitterBoostMin", 1.25f},
              {"jitterBoostMax", 2.25f},
              {"width", "0.375"},
              {"pointsPer100", 3.5f},
              {"displacement", 4.5f},
              {"displacementBoostChance", 25.0f},
              {"displacementBoostMin", 5.5f},
              {"displacementBoostMax", 6.5f},
              {"morphBase", 7.5f},
              {"morphRandom", 8.5f},
              {"bitmap", "Fx/bolt"},
              {"brightness", "0.625"},
              {"startObject", "theWorldPos"},
              {"endObject", "thePlayerStub"},
              {"on", 1u}},
             [&](const Written& w) {
                 auto* o = find<Lightning>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->position(), w.position);
                 EXPECT_EQ(o->boltCount(), w.i("boltCount"));
                 const Lightning::Shape& shape = o->shape();
                 EXPECT_EQ(shape.unused[0], w.f("unused0"));
                 EXPECT_EQ(shape.unused[1], w.f("unused1"));
                 EXPECT_EQ(shape.kind, w.i("kind"));
                 // Pairs each float field with the member it must land in, so that one loop
                 // compares them all. A new float in the shape needs a row here and a distinct
                 // value in the record above.
                 const std::pair<const char*, float Lightning::Shape::*> kShapeFloats[] = {
                     {"piecesPer100", &Lightning::Shape::piecesPer100},
                     {"jitter", &Lightning::Shape::jitter},
                     {"jitterBoostChance", &Lightning::Shape::jitterBoostChance},
                     {"jitterBoostMin", &Lightning::Shape::jitterBoostMin},
                     {"jitterBoostMax", &Lightning::Shape::jitterBoostMax},
                     {"pointsPer100", &Lightning::Shape::pointsPer100},
                     {"displacement", &Lightning::Shape::displacement},
                     {"displacementBoostChance", &Lightning::Shape::displacementBoostChance},
                     {"displacementBoostMin", &Lightning::Shape::displacementBoostMin},
                     {"displacementBoostMax", &Lightning::Shape::displacementBoostMax},
                     {"morphBase", &Lightning::Shape::morphBase},
                     {"morphRandom", &Lightning::Shape::morphRandom}};
                 for (const auto& [field, member] : kShapeFloats)
                     EXPECT_EQ(shape.*member, w.f(field)) << field;
                 // Visibility, width and brightness are text fields read as numbers. Plain numbers
                 // are written here, so each of them has a constant to compare with.
                 EXPECT_EQ(o->visibility().constant(), std::stof(w.t("visibility")));
                 EXPECT_EQ(o->width().constant(), std::stof(w.t("width")));
                 EXPECT_EQ(o->brightness().constant(), std::stof(w.t("brightness")));
                 ASSERT_NE(o->bitmap(), nullptr);
                 EXPECT_STREQ(o->bitmap()->name().c_str(), w.t("bitmap").c_str());
                 EXPECT_EQ(o->isOn(), 1);
                 // The ends follow the objects the record names.
                 o->updateRenderItems();
                 // Both ends belong to records further down than this one, so this also shows that
                 // the links were made after the whole level had been read.
                 EXPECT_EQ(o->startPoint(), find<WorldPos>("theWorldPos")->position());
                 EXPECT_EQ(o->endPoint(), find<PlayerStub>("thePlayerStub")->position());
             });

    typeCase("MessageDispatcher", {{"script", "Dispatch/lamp.dsp lamp on"}},
             [&](const Written& w) {
                 auto* o = find<MessageDispatcher>(w.name);
                 ASSERT_NE(o, nullptr);
                 ASSERT_NE(o->script(), nullptr);
                 ASSERT_NE(o->dispatchInstance(), nullptr);
                 // The script field holds the path and then the parameters, parted by spaces.
                 // Parameters count from 1 after the path, so "Dispatch/lamp.dsp lamp on" gives
                 // "lamp" and "on".
                 EXPECT_STREQ(o->dispatchInstance()->parameter(1).c_str(), "lamp");
                 EXPECT_STREQ(o->dispatchInstance()->parameter(2).c_str(), "on");
             });

    typeCase("Offset", {{"target", "theWorldPos"}}, [&](const Written& w) {
        auto* o = find<Offset>(w.name);
        auto* target = find<WorldPos>("theWorldPos");
        ASSERT_NE(o, nullptr);
        ASSERT_NE(target, nullptr);
        // What is stored is the record's place relative to its target. This is case 13 and
        // WorldPos is case 24, and the placements step by 1 on each axis, so the offset is (-11,
        // -11, -11).
        EXPECT_EQ(o->offset(), w.position - target->position());
    });

    typeCase("ParticleEmitter",
             {{"particleScript", "Particles/none"},
              {"emitter", "Sparks"},
              {"attachTo", "theAnimatingModel"},
              {"alpha", "0.25"},
              {"emitRate", "2"},
              {"on", 1u}},
             [&](const Written& w) {
                 auto* o = find<ParticleEmitter>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->isOn(), 1);
                 // One field may name a model or a brush. The object found decides which of the
                 // two links is set, and the other stays null.
                 EXPECT_EQ(o->attachedModel(), find<AnimatingModel>("theAnimatingModel"));
                 EXPECT_EQ(o->attachedBrush(), nullptr);
                 EXPECT_STREQ(o->emitterName().c_str(), w.t("emitter").c_str());
                 EXPECT_EQ(o->alpha().constant(), std::stof(w.t("alpha")));
                 EXPECT_EQ(o->emitRate().constant(), std::stof(w.t("emitRate")));
             });

    typeCase("Path", {{"points", "theWorldPos thePlayerStub"}, {"interpolation", 1u}},
             [&](const Written& w) {
                 auto* o = find<Path>(w.name);
                 ASSERT_NE(o, nullptr);
                 // The points field is one text holding several names; two names parted by a space
                 // make two points.
                 EXPECT_EQ(o->pointCount(), 2);
                 EXPECT_EQ(o->interpolation, 1);
             });

    typeCase("PickupContainer",
             {{"model", "Scripts/BonedModels/arm"},
              {"animation0", "Anims/still.anim"},
              {"animation1", ""},
              {"animation2", "NONE"},
              {"animation3", "Anims/raise.anim"},
              {"pickupModel0", "Scripts/BonedModels/arm"},
              {"pickupName0", "first"},
              {"pickupModel1", "none"},
              {"pickupName1", "skipped"},
              {"pickupModel2", ""},
              {"pickupName2", "skipped"},
              {"pickupModel3", "Scripts/BonedModels/arm"},
              {"pickupName3", "second"}},
             [&](const Written& w) {
                 auto* o = find<PickupContainer>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->position(), w.position);
                 EXPECT_NE(o->instance(), nullptr);
                 // Both the empty slot and "NONE" are left out, so slots 0 and 3 become the two
                 // states. This differs from AnimatingModel, where an empty slot counts as used.
                 EXPECT_EQ(o->states().count(), 2);
                 ASSERT_EQ(o->pickupCount(), 2);
                 // Pickups whose model is "none" or empty are left out with their names.
                 ASSERT_EQ(o->pickupBones().size(), 2u);
                 EXPECT_STREQ(o->pickupBones()[0].c_str(), w.t("pickupName0").c_str());
                 EXPECT_STREQ(o->pickupBones()[1].c_str(), w.t("pickupName3").c_str());
             });

    typeCase("PlayerStub", {{"value", 7u}}, [&](const Written& w) {
        auto* o = find<PlayerStub>(w.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->position(), w.position);
        // The player keeps the turn about the vertical axis and drops the other two, although the
        // record writes three nonzero angles.
        EXPECT_EQ(o->transform()->rotation, BcVector3(0.0f, w.rotation.y, 0.0f));
        EXPECT_EQ(o->value(), w.i("value"));
    });

    typeCase("Portal",
             {{"halfHeight", 0.5f},
              {"halfWidth", 0.25f},
              {"targetZone", "Yard"},
              {"open", 1u},
              {"kind", 1u}},
             [&](const Written& w) {
                 auto* o = find<Portal>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->isOpen(), 1);
                 EXPECT_EQ(o->kind(), 1);
                 // The zone is linked from its name, and "Yard" is the second zone the fixture
                 // adds.
                 EXPECT_EQ(o->target, m_loaded->zoneAt(1));
                 // Extents in hundreds of units, around the position.
                 BcMatrix4 turn;
                 turn.setEulerRotation(w.rotation);
                 // A half height of 0.5 becomes 50 along y and a half width of 0.25 becomes 25
                 // along z. The corner is turned first and moved to the portal's position
                 // afterwards; swapping the two would swing the position around the origin as
                 // well.
                 const BcVector3 corner = BcVector3(0.0f, 50.0f, 25.0f).transformed(turn) +
                                          w.position;
                 EXPECT_NEAR(o->corners[2].x, corner.x, 1e-4f);
                 EXPECT_NEAR(o->corners[2].y, corner.y, 1e-4f);
                 EXPECT_NEAR(o->corners[2].z, corner.z, 1e-4f);
             });

    typeCase("SoundFX",
             {{"boxX", 1.0f},
              {"boxY", 2.0f},
              {"boxZ", 3.0f},
              {"effect", "Sounds/hum"},
              {"initialVolume", 0.5f},
              {"minimumDistance", 3u},
              {"maximumDistance", 30u},
              {"loopCount", 2u},
              {"rampTime", 1.5f},
              {"startWord", 9u},
              {"on", 1u}},
             [&](const Written& w) {
                 auto* o = find<SoundFX>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->position(), w.position);
                 EXPECT_EQ(o->minimumDistance(), w.i("minimumDistance"));
                 EXPECT_EQ(o->maximumDistance(), w.i("maximumDistance"));
                 EXPECT_EQ(o->startWord(), w.u("startWord"));
                 EXPECT_EQ(o->loopCount(), w.i("loopCount"));
                 EXPECT_EQ(o->nominalVolume(), w.f("initialVolume"));
                 // The rate is the volume change a second that covers a range of 1 in the ramp
                 // time, so 1.5 seconds gives about 0.667. The initial volume of 0.5 does not
                 // enter into it.
                 EXPECT_FLOAT_EQ(o->fadeRate(), 1.0f / w.f("rampTime"));
                 EXPECT_EQ(o->isOn(), 1);
             });

    typeCase("SoundTrack",
             {{"stream", "Music/theme"},
              {"initialVolume", 0.75f},
              {"loopCount", 4u},
              {"rampTime", 2.0f},
              {"on", 1u}},
             [&](const Written& w) {
                 auto* o = find<SoundTrack>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->loopCount(), w.i("loopCount"));
                 EXPECT_EQ(o->nominalVolume(), w.f("initialVolume"));
                 // The same rule as for SoundFX: a ramp of 2 seconds gives a rate of 0.5.
                 EXPECT_FLOAT_EQ(o->fadeRate(), 1.0f / w.f("rampTime"));
                 EXPECT_EQ(o->isOn(), 1);
             });

    typeCase("StaticCamera",
             {{"inactive", 0u},
              {"priority", 3u},
              {"range", 25.0f},
              {"fieldOfView", 90.0f},
              {"roll", 45.0f},
              {"noTurnToTarget", 1u},
              {"noLineOfSight", 0u},
              {"noKeepTargetSize", 2u},
              {"referenceDistance", 5.0f}},
             [&](const Written& w) {
                 // Camera records become points held by the shared StaticCamera, so they are
                 // looked up there by pooled name and not through the fixture's find.
                 GsCameraPoint* o = StaticCamera::instance()->findPoint(nameId(w.name));
                 ASSERT_NE(o, nullptr);
                 // The record says what is switched off and the point says what is on, so the
                 // flags are inverted: inactive 0 gives active 1. The same goes for the three "no"
                 // fields below, where a 2 counts as set just as a 1 does.
                 EXPECT_EQ(o->active, 1);
                 EXPECT_EQ(o->zoneIndex, 0);
                 EXPECT_EQ(o->position, w.position);
                 EXPECT_EQ(o->rotation, w.rotation);
                 EXPECT_EQ(o->priority, w.u("priority"));
                 EXPECT_EQ(o->range, w.f("range"));
                 // Angles are written in degrees and kept in radians: 90 becomes about 1.5708 and
                 // the roll of 45 about 0.7854.
                 EXPECT_NEAR(o->fieldOfView, 1.5708f, 1e-4f);
                 EXPECT_NEAR(o->roll, 0.7854f, 1e-4f);
                 EXPECT_EQ(o->turnToTarget, 0);
                 EXPECT_EQ(o->needsLineOfSight, 1);
                 EXPECT_EQ(o->keepTargetSize, 0);
                 EXPECT_EQ(o->referenceDistance, w.f("referenceDistance"));
             });

    typeCase("Trigger_AxisBox",
             {{"kind", 1u},
              {"sizeX", 2.0f},
              {"sizeY", 4.0f},
              {"sizeZ", 6.0f},
              {"on", 1u},
              {"once", 1u}},
             [&](const Written& w) {
                 auto* o = find<Trigger_AxisBox>(w.name);
                 ASSERT_NE(o, nullptr);
                 // The record gives full sizes and the shape keeps halves, so (2, 4, 6) becomes
                 // (1, 2, 3).
                 EXPECT_EQ(o->shape().halfExtents(), BcVector3(1.0f, 2.0f, 3.0f));
                 EXPECT_EQ(o->volume().collisionMask(), Trigger_AxisBox::maskForKind(1));
                 // The record is turned on all three axes, yet the box reaches exactly its half
                 // sizes from the position. The rotation therefore plays no part in an axis box.
                 EXPECT_EQ(o->volume().worldBox().minimum(),
                           w.position - BcVector3(1.0f, 2.0f, 3.0f));
                 EXPECT_EQ(o->isOn(), 1);
                 EXPECT_EQ(o->once(), 1);
                 EXPECT_EQ(o->zoneIndex(), 0);
             });

    typeCase("Trigger_DamageBox",
             {{"sizeX", 2.0f},
              {"sizeY", 4.0f},
              {"sizeZ", 6.0f},
              {"health", 75.0f},
              {"secondValue", 3u},
              {"on", 1u},
              {"target", "theWorldPos"}},
             [&](const Written& w) {
                 auto* o = find<Trigger_DamageBox>(w.name);
                 ASSERT_NE(o, nullptr);
                 EXPECT_EQ(o->health(), w.f("health"));
                 EXPECT_EQ(o->secondValue(), w.i("secondValue"));
                 EXPECT_EQ(o->isOn(), 1);
                 // This pooled name is the one in the target field, not the trigger's own name.
                 EXPECT_EQ(o->pooledName(), nameId("theWorldPos"));
                 EXPECT_EQ(o->zoneIndex(), 0);
             });

    typeCase("WorldPos", {}, [&](const Written& w) {
        auto* o = find<WorldPos>(w.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->position(), w.position);
        EXPECT_EQ(o->transform()->rotation, w.rotation);
    });

    // Called once, after the last record has been added; the checks wait until the objects and
    // their links exist.
    loadLevel();
    for (const Case& c : cases)
    {
        // Names the record in each failure message, since the checks share one loop.
        SCOPED_TRACE(c.record.name);
        c.check(c.record);
    }
}

// Slots named "none" in any case are left out; the others, an empty one too, are packed in
// order, and a slot word of 0 makes its animation play once and hold.
TEST_F(ObjectDescriptionTest, AnimatingModelSlotsPackIntoTheUsedAnimations)
{
    // An animation name with the mode word of the same slot. The two must stay together when the
    // slots in front of them are dropped.
    struct Slot
    {
        const char* name;
        uint32_t word;
    };
    struct Case
    {
        const char* object;
        std::vector<Slot> slots; // the rest are "none"
        int32_t count;
        std::vector<bool> holds; // per loaded state; empty when the set cannot load
    };
    // In "words" the slots 0 and 2 drop out, so slots 1, 3 and 4 become states 0, 1 and 2 with
    // their own words 0, 1 and 2: the first holds and the others loop. In "emptyUsed" the empty
    // name still counts, giving 2 animations, but the set does not load and there are no states.
    const std::vector<Case> cases = {
        {"allNone", {}, 0, {}},
        {"words",
         {{"NONE", 0},
          {"Anims/still.anim", 0},
          {"none", 1},
          {"Anims/raise.anim", 1},
          {"Anims/lower.anim", 2}},
         3,
         {true, false, false}},
        {"emptyUsed", {{"", 0}, {"Anims/still.anim", 1}}, 2, {}},
    };
    static const char* const kSlots[8][2] = {
        {"animation0", "animationMode0"}, {"animation1", "animationMode1"},
        {"animation2", "animationMode2"}, {"animation3", "animationMode3"},
        {"animation4", "animationMode4"}, {"animation5", "animationMode5"},
        {"animation6", "animationMode6"}, {"animation7", "animationMode7"}};
    for (const Case& c : cases)
    {
        std::vector<NamedField> fields = {{"model", "Scripts/BonedModels/arm"}};
        for (uint32_t k = 0; k < 8; ++k)
        {
            // Decides first whether the case has such a slot, because the list may be shorter than
            // eight and must not be indexed past its end. The remaining slots are written out as
            // "none", since an empty slot would count as used.
            const bool given = k < c.slots.size();
            fields.push_back({kSlots[k][0], given ? c.slots[k].name : "none"});
            fields.push_back({kSlots[k][1], given ? c.slots[k].word : 0u});
        }
        add("AnimatingModel", c.object, {}, {}, fields);
    }
    loadLevel();

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.object);
        AnimatingModel* model = find<AnimatingModel>(c.object);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->animationCount(), c.count);
        // The model's instance is expected in each case, even when no animation is named or the
        // set does not load.
        EXPECT_NE(model->instance(), nullptr);
        // Fatal, because the loop below asks for states by index and must not go past what the
        // model holds. A case with no states skips the loop.
        ASSERT_EQ(model->states().count(), static_cast<int32_t>(c.holds.size()));
        for (size_t i = 0; i < c.holds.size(); ++i)
            EXPECT_EQ(model->states().state(static_cast<int32_t>(i))->nextState(),
                      c.holds[i] ? GsAnimState::hold() : GsAnimState::loop())
                << i;
    }
}

// Links by name resolve whatever the record order; names that do not resolve, or name an
// object of the wrong kind, skip only their step.
TEST_F(ObjectDescriptionTest, LinksResolveInAnyOrderAndBadNamesSkipTheirStep)
{
    // A word with a comma names the object before the comma.
    add("Path", "route", {}, {}, {{"points", "a b,suffix c"}, {"interpolation", 1u}});
    // No object of this name exists. The offset must still be made, with a zero offset.
    add("Offset", "lost", {}, {}, {{"target", "nobody"}});
    // One strand of two points; its first end follows "a" alone.
    add("Cloth", "flag", {}, {},
        {{"strands", 1u},
         {"strandSpacing", 1.0f},
         {"pointsPerStrand", 2u},
         {"segmentLength", 1.0f},
         {"iterations", 1u},
         {"firstEndA", "a"}});
    // No points per strand, yet a second end is named: that end is skipped.
    add("Cloth", "bare", {}, {},
        {{"strands", 1u}, {"pointsPerStrand", 0u}, {"secondEndA", "a"}, {"secondEndB", "b"}});
    // Two strands pinned between "a" and "c" where the list names them.
    add("Cloth", "banner", {}, {},
        {{"strands", 2u},
         {"strandSpacing", 1.0f},
         {"pointsPerStrand", 2u},
         {"segmentLength", 1.0f},
         {"iterations", 1u},
         {"secondEndA", "a"},
         {"secondEndB", "c"},
         {"secondEndPins", "2 x"}});
    // The name "a" does exist but belongs to a WorldPos, so this covers a link to the wrong kind
    // of object, unlike "nobody" above.
    add("ClothObstruction", "box", {}, {}, {{"cloth", "a"}});
    // Centred at (1, 2, 3) with full sizes (2, 4, 6), the box runs from (0, 0, 0) to (2, 4, 6),
    // which the flag cloth is checked for below.
    add("ClothObstruction", "box2", {1, 2, 3}, {},
        {{"sizeX", 2.0f}, {"sizeY", 4.0f}, {"sizeZ", 6.0f}, {"cloth", "flag"}});
    // No Brush or CollisionHull record carries this name, so the settings have no brush to go to.
    add("BrushInfo", "noBrush", {}, {}, {{"onAtStart", 1u}});
    // The geometry has no brush 99. Both this record and the hull below must still give a brush,
    // one without render parts and one without collision shapes.
    add("Brush", "noPart", {}, {}, {{"brushId", 99u}});
    add("CollisionHull", "noHull", {}, {}, {{"brushId", 99u}});
    add("ParticleEmitter", "sparks", {}, {}, {{"attachTo", "nobody"}});
    add("ParticleEmitter", "sparks2", {}, {}, {{"attachTo", "a"}});
    // The points come last in the file, so the links in the records above cannot be resolved while
    // those records are being read.
    for (const auto& [name, x] : {std::pair{"a", 10.0f}, {"b", 20.0f}, {"c", 30.0f}})
        add("WorldPos", name, {x, 0, 0}, {}, {});
    ::testing::internal::CaptureStdout();
    loadLevel();
    // Ends the capture before the first check. A capture left open would swallow the messages
    // printed after it, and the framework does not allow a second one to start meanwhile.
    const std::string log = ::testing::internal::GetCapturedStdout();

    Path* route = find<Path>("route");
    ASSERT_NE(route, nullptr);
    // The word "b,suffix" counts as the point "b", giving three points and not two or four.
    EXPECT_EQ(route->pointCount(), 3);
    EXPECT_EQ(route->interpolation, 1);
    // The path is asked by a fraction of its length: 0 is the first named point at x = 10 and 1
    // the last at x = 30.
    EXPECT_EQ(route->pointAt(0.0f), BcVector3(10, 0, 0));
    EXPECT_EQ(route->pointAt(1.0f), BcVector3(30, 0, 0));
    ASSERT_NE(find<Offset>("lost"), nullptr);
    EXPECT_EQ(find<Offset>("lost")->offset(), BcVector3(0, 0, 0));

    Cloth* flag = find<Cloth>("flag");
    ASSERT_NE(flag, nullptr);
    ASSERT_EQ(flag->strands().size(), 1u);
    EXPECT_EQ(flag->strands()[0]->pins[0], BcVector3(10, 0, 0));
    ASSERT_EQ(flag->obstructionBoxes().size(), 1u);
    EXPECT_EQ(flag->obstructionBoxes()[0].minimum(), BcVector3(0, 0, 0));
    EXPECT_EQ(flag->obstructionBoxes()[0].maximum(), BcVector3(2, 4, 6));
    EXPECT_NE(find<Cloth>("bare"), nullptr);
    Cloth* banner = find<Cloth>("banner");
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->strands().size(), 2u);
    // Strand 2 sits at the far end; strand 1 is not in the list and keeps its own place.
    EXPECT_EQ(banner->strands()[1]->pins[1], BcVector3(30, 0, 0));
    EXPECT_NE(banner->strands()[0]->pins[1], BcVector3(10, 0, 0));

    ASSERT_NE(find<Brush>("noPart"), nullptr);
    EXPECT_TRUE(find<Brush>("noPart")->renderBrushes().empty());
    ASSERT_NE(find<Brush>("noHull"), nullptr);
    EXPECT_TRUE(find<Brush>("noHull")->collisionShapes().empty());
    ASSERT_NE(find<ParticleEmitter>("sparks2"), nullptr);
    EXPECT_EQ(find<ParticleEmitter>("sparks2")->attachedModel(), nullptr);
    EXPECT_EQ(find<ParticleEmitter>("sparks2")->attachedBrush(), nullptr);

    // Each skipped step says which type and record it belongs to.
    for (const char* line :
         {"Offset lost", "Cloth bare", "ClothObstruction box", "BrushInfo noBrush",
          "Brush noPart", "CollisionHull noHull", "ParticleEmitter sparks", "ParticleEmitter sparks2"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// A cloth of one strand with only the first object of an end named hangs from that object
// at the end's own point: the top point for the first end, the last for the second.
TEST_F(ObjectDescriptionTest, ALoneStrandIsPinnedAtTheEndItsObjectIsNamedFor)
{
    // With four points a strand, the first end is point 0 and the second is point 3. If the points
    // per strand below change, the 3 must follow.
    const struct
    {
        const char* cloth;
        const char* field;
        uint32_t pinned;
    } cases[] = {{"top", "firstEndA", 0}, {"bottom", "secondEndA", 3}};
    for (const auto& c : cases)
        add("Cloth", c.cloth, {}, {},
            {{"strands", 1u},
             {"strandSpacing", 1.0f},
             {"pointsPerStrand", 4u},
             {"segmentLength", 1.0f},
             {"gravity", -10.0f},
             {"iterations", 2u},
             {"limitsMinX", -100.0f},
             {"limitsMinY", -100.0f},
             {"limitsMinZ", -100.0f},
             {"limitsMaxX", 100.0f},
             {"limitsMaxY", 100.0f},
             {"limitsMaxZ", 100.0f},
             {c.field, "post"}});
    // Inside the limits of 100 each way, so keeping the cloth within its box cannot move the
    // pinned point.
    add("WorldPos", "post", {5, 7, 9}, {}, {});
    loadLevel();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cloth);
        Cloth* cloth = find<Cloth>(c.cloth);
        ASSERT_NE(cloth, nullptr);
        ASSERT_EQ(cloth->strands().size(), 1u);
        const ClothStrand& strand = *cloth->strands()[0];
        for (uint32_t j = 0; j < 4; ++j)
        {
            // Compares the pin state of each point with the expected one, so a pin too many fails
            // just like a missing one.
            EXPECT_EQ(strand.isPinned(j), j == c.pinned) << "point " << j;
        }
        EXPECT_EQ(strand.pins[c.pinned], BcVector3(5, 7, 9));
        // No frame has been run since the load. The point must already stand at the post, and not
        // reach it during the first update.
        EXPECT_EQ(strand.positions[c.pinned], BcVector3(5, 7, 9));
    }
}

// Requests go out in record order and, within a record, in the order of its fields: the
// particle groups and dispatch scripts while the records are read, the deferred loads
// (models, animations, bitmaps, sounds) in the pass after them. Every name here is missing,
// so each load reports it once, in the order it was tried.
TEST_F(ObjectDescriptionTest, RequestsGoOutInRecordOrder)
{
    // Only the names under "Order/" are missing. The existing still.anim makes no line, and the
    // slots written as "none" ask for nothing.
    add("AnimatingModel", "model", {}, {},
        {{"model", "Order/mone"},
         {"animation0", "Anims/still.anim"},
         {"animation1", "Order/atwo.anim"},
         {"animation2", "none"},
         {"animation3", "none"},
         {"animation4", "none"},
         {"animation5", "none"},
         {"animation6", "none"},
         {"animation7", "none"}});
    add("PickupContainer", "box", {}, {},
        {{"model", "Order/mtwo"},
         {"animation0", "Order/athree.anim"},
         {"pickupModel0", "Order/pone"},
         {"pickupModel1", "Order/ptwo"}});
    add("Cloth", "flag", {}, {}, {{"frontBitmap", "Order/front"}, {"backBitmap", "Order/back"}});
    add("ParticleEmitter", "sparks", {}, {}, {{"particleScript", "Order/sparks"}});
    add("MessageDispatcher", "dispatcher", {}, {}, {{"script", "Order/script.dsp x"}});
    add("SoundTrack", "music", {}, {}, {{"stream", "Order/stream"}});
    // The emitter's and the dispatcher's files come first although their records are fourth and
    // fifth, because they are asked for while reading. The rest follow the records; within the
    // container, the pickup models come ahead of its animation.
    const std::vector<std::string> expected = {"sparks", "script", "mone",  "atwo",
                                               "mtwo",   "pone",   "ptwo",  "athree",
                                               "front",  "back",   "stream"};
    ::testing::internal::CaptureStdout();
    loadLevel();
    const std::string log = ::testing::internal::GetCapturedStdout();

    std::vector<std::string> tried;
    std::size_t start = 0;
    while (start < log.size())
    {
        std::size_t end = log.find('\n', start);
        // The last line may lack a line break. It then runs to the end of the log, and the next
        // start lies past the end, which finishes the loop.
        if (end == std::string::npos)
            end = log.size();
        std::string line = log.substr(start, end - start);
        start = end + 1;
        // Lower case on both sides, so the search does not depend on how the log spells a path.
        // The step through unsigned char is needed because tolower is undefined for negative
        // values.
        for (char& c : line)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Short tokens such as "script" or "back" could turn up in unrelated lines. Lines that do
        // not mention the folder are passed over.
        if (line.find("order") == std::string::npos)
            continue;
        // A token is noted at its first mention only, so a second line about the same file does
        // not change the order.
        for (const std::string& token : expected)
            if (line.find(token) != std::string::npos &&
                std::find(tried.begin(), tried.end(), token) == tried.end())
                tried.push_back(token);
    }
    // Comparing whole lists catches a request that is missing as well as one out of turn.
    EXPECT_EQ(tried, expected) << log;
}

// A record the file cuts short and texts that point outside the file are reported; the
// level goes on with the other records.
TEST_F(ObjectDescriptionTest, MalformedRecordsAreSkippedWithALogLine)
{
    struct Case
    {
        const char* what;
        std::function<void(tools::LevelWriter&)> write;
        // Runs after the writer has finished, for faults the writer itself cannot produce, such as
        // a file that stops in the middle of a record.
        std::function<std::string(std::string)> damage; // applied to the file's bytes
        const char* logLine;
        const char* survivor; // a world object that must still be made
        // Null when the fault costs no object that could be looked up by name.
        const char* missing;  // one that must not
    };
    const auto none = [](std::string bytes) { return bytes; };
    const std::vector<Case> cases = {
        {"a record cut short by the end of the file",
         [](tools::LevelWriter& w) {
             // With the texts at the front the last record ends the file. Taking 40 bytes off then
             // cuts the cloth from 156 bytes to 116 and leaves the names whole.
             w.setStringsFirst(true);
             w.addRecord(0, w.object("WorldPos", "kept"));
             w.addRecord(0, w.object("Cloth", "cut"));
         },
         [](std::string bytes) { return bytes.substr(0, bytes.size() - 40); },
         "Level record of type Cloth is cut short: 116 of 156 bytes; skipped", "kept", "cut"},
        {"a record smaller than its type at the end of the file",
         [](tools::LevelWriter& w) {
             w.setStringsFirst(true);
             w.addRecord(0, w.object("WorldPos", "kept"));
             // Here the record itself is made too short, 60 bytes where a Brush has 76, and the
             // file is left as written.
             w.addRecord(0, w.record("Brush", "small", {}, {}, 60));
         },
         none, "Level record of type Brush is cut short: 60 of 76 bytes; skipped", "kept",
         "small"},
        {"an object name outside the file",
         [](tools::LevelWriter& w) {
             w.addRecord(0, w.object("WorldPos", "kept"));
             // Overwrites the name reference by its byte offset, since setting it by field would
             // store a good one. 0xFFFFFF00 is the 4294967040 in the expected line.
             w.addRecord(0, w.object("Offset", "").u32(12, 0xFFFFFF00u));
         },
         none, "string reference 4294967040 lies outside the file", "kept", nullptr},
        {"a linked name outside the file",
         [](tools::LevelWriter& w) {
             w.addRecord(0, w.object("WorldPos", "kept"));
             // The reference at offset 44 is the link to the target. The object itself must
             // survive; only the linking step is skipped.
             w.addRecord(0, w.object("Offset", "follower").u32(44, 0x7FFFFFF0u));
         },
         none, "Offset follower: no world object named \"\", step skipped", "follower", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh writer for each case, because the fixture's own already holds two zones and
        // would carry records from one case into the next.
        tools::LevelWriter writer;
        tools::LevelZone hall;
        hall.name = "Hall";
        writer.addZone(hall);
        c.write(writer);
        // The faults are put in through raw offsets and sizes, which the writer accepts. An error
        // here would mean the case was built wrongly.
        ASSERT_TRUE(writer.errors().empty());
        tools::GeometryWriter geometry;
        geometry.beginZone();
        write("Level/Bad/Bad.level", c.damage(writer.bytes()));
        write("level/Bad/Bad.geometry", geometry.bytes());
        ::testing::internal::CaptureStdout();
        {
            // The inner block makes sure that the level is gone before resetWorld runs.
            GsLevel bad;
            bad.setName("Bad");
            bad.load();
            const std::string log = ::testing::internal::GetCapturedStdout();
            EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
            // Asked for as a plain world object, since the survivor is a WorldPos in some cases
            // and an Offset in another.
            EXPECT_NE(find<GsWorldObject>(c.survivor), nullptr);
            if (c.missing)
            {
                EXPECT_EQ(find<GsWorldObject>(c.missing), nullptr);
            }
            bad.unload();
        }
        // The name "kept" is used by several cases. Without the reset, an object left from one
        // load could satisfy the check of the next.
        resetWorld();
    }
}

// The crafted venues of the cloth's caps load as their cloths' rules say, with one line for
// each cloth cut or refused: 2,000 obstruction boxes over a cloth at what one step may cost
// are all left out, cloths pinned to posts at NaN or at -3e38 and 3e38 stay empty, and the
// cloth between sound posts hangs as ever.
TEST_F(ObjectDescriptionTest, CraftedClothVenuesLoadWithinTheCapsInALineACloth)
{
    // "Hall" with render brush 1 and collision brush 2, "Bar" with collision brush 1.
    const std::string geometry = tools::craftedVenueGeometry();
    struct ClothLine
    {
        const char* name;
        const char* logged; // null: no line, the cloth hangs whole
    };
    const struct
    {
        const char* what;
        // A function and not the bytes themselves, so each level is built when its turn comes.
        std::string (*bytes)();
        std::vector<ClothLine> cloths;
    } cases[] = {
        {"obstruction boxes",
         tools::craftedClothObstructionsLevel,
         {{"flag", "100 strands of 95 points at 1 iterations with 1000 obstruction boxes a step "
                   "cost more than one cloth may; cut to 100 strands of 95 points at 1 "
                   "iterations with 0 obstruction boxes"}}},
        {"far posts",
         tools::craftedFarPostsLevel,
         {{"loneOnNaN", "pin position (nan, 1, 0) is not a finite position; it stays empty"},
          {"acrossTheWorld",
           "pin position (-3e+38, 1, 0) has a coordinate larger than 1e+09; it stays empty"},
          {"footInTheDeep",
           "pin position (0, -3e+38, 0) has a coordinate larger than 1e+09; it stays empty"},
          {"sound", nullptr}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        write("Level/Crafted/Crafted.level", c.bytes());
        write("level/Crafted/Crafted.geometry", geometry);
        ::testing::internal::CaptureStdout();
        GsLevel crafted;
        crafted.setName("Crafted");
        crafted.load();
        const std::string log = ::testing::internal::GetCapturedStdout();
        for (const ClothLine& expected : c.cloths)
        {
            SCOPED_TRACE(expected.name);
            Cloth* cloth = find<Cloth>(expected.name);
            ASSERT_NE(cloth, nullptr);
            // The colon keeps a cloth's lines apart from those of a cloth whose name merely begins
            // the same way.
            const std::string prefix = std::string("Cloth ") + expected.name + ": ";
            size_t lines = 0;
            // Counts mentions by searching again one character past the last hit, so a line logged
            // twice is noticed.
            for (size_t at = log.find(prefix); at != std::string::npos;
                 at = log.find(prefix, at + 1))
                ++lines;
            EXPECT_EQ(lines, expected.logged ? 1u : 0u) << log;
            if (expected.logged)
            {
                EXPECT_NE(log.find(prefix + expected.logged), std::string::npos) << log;
            }
            // A post at NaN must not leak into the points. The test uses isfinite because a NaN
            // compares false with everything and could slip past a range check.
            for (const auto& strand : cloth->strands())
                for (const BcVector3& p : strand->positions)
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            // The logged text is tested for null first, as strstr may not be given one. A refused
            // cloth has no strands, while a cut one keeps them and loses its boxes instead.
            const bool refused = expected.logged && std::strstr(expected.logged, "stays empty");
            EXPECT_EQ(cloth->strands().empty(), refused);
            EXPECT_TRUE(cloth->obstructionBoxes().empty());
        }
        crafted.unload();
        resetWorld();
    }
}

// The crafted venues of many records, each within its own caps, loaded with small venue
// totals: the records draw in record order, the first ones get what they ask, one may be cut
// to what is left, and the rest are left out, each with one line naming its record's place.
TEST_F(ObjectDescriptionTest, AVenueLeavesOutWhatPassesItsTotalsInALineARecord)
{
    const std::string geometry = tools::craftedVenueGeometry();
    // One cloth of the crafted ones costs this a step (they are alike).
    const uint64_t clothCost = Cloth::stepCost(100, 95, 1);
    // A crafted lightning's 64 bolts would each be cut into 10,000 pieces between its posts:
    // 1,024 by a bolt's cap, 64 by the record's cap on them all.
    const uint64_t boltSegments = static_cast<uint64_t>(Lightning::kMaxSegments);
    // What the records named prefix0, prefix1, ... of a case should hold: 0 for a record
    // left out (no object, or for a cloth no strands).
    const struct
    {
        const char* what;
        std::string bytes;
        BcVenueBudget::Kind kind;
        uint64_t limit;
        const char* prefix;
        const char* type;
        // For lightning this is the pieces a bolt may have. The first record takes 64 bolts of 64
        // pieces; of the 703 segments left, 10 pieces for 64 bolts use 640, and the last 63 do not
        // reach one more piece for each bolt.
        std::vector<uint64_t> held;
        // The particle script the records run (at tools::kCraftedHazeScript), or none.
        std::string script;
    } cases[] = {
        {"cloths",
         tools::craftedManyClothsLevel(3),
         BcVenueBudget::kClothWork,
         2 * clothCost + clothCost / 2,
         "flag",
         "Cloth",
         {clothCost, clothCost, 0},
         ""},
        {"lightning",
         tools::craftedManyLightningLevel(4),
         BcVenueBudget::kLightningSegments,
         // Less than a piece for each bolt over: the cut record is charged whole pieces.
         boltSegments + 64 * 10 + 63,
         "bolt",
         "Lightning",
         {boltSegments / 64, 10, 0, 0},
         ""},
        {"blims",
         tools::craftedManyBlimsLevel(3),
         BcVenueBudget::kBlims,
         4096 + 100,
         "motes",
         "AtmosphereBlims",
         {4096, 100, 0},
         ""},
        {"trophy stands",
         tools::craftedTrophyStandsLevel(5),
         BcVenueBudget::kAnimatedModels,
         3,
         "stand",
         "PickupContainer",
         {1, 1, 1, 0, 0},
         ""},
        // Each haze emitter holds 20 puffs at most ("maxparticles 20").
        {"haze emitters",
         tools::craftedManyHazeEmittersLevel(4),
         BcVenueBudget::kParticles,
         50,
         "haze",
         "ParticleEmitter",
         {20, 20, 10, 0},
         tools::craftedPlainHazeScript()},
        {"lens flares",
         tools::craftedManyLensflaresLevel(4),
         BcVenueBudget::kLensflares,
         2,
         "flare",
         "Lensflare",
         {1, 1, 0, 0},
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        write("Level/Crafted/Crafted.level", c.bytes);
        write("level/Crafted/Crafted.geometry", geometry);
        if (!c.script.empty())
            write(tools::kCraftedHazeScript, c.script);
        // Clears an error.log in the working folder before each load. When there is none the call
        // fails without effect.
        std::remove("error.log");
        ::testing::internal::CaptureStdout();
        {
            GsLevel crafted;
            crafted.setName("Crafted");
            // Only the total under test is lowered and the others keep their defaults, so no other
            // limit can be what leaves a record out. The limits are set before load, because the
            // records draw on them while loading.
            BcVenueBudget::Limits limits = BcVenueBudget::defaultLimits();
            limits[c.kind] = c.limit;
            crafted.setBudgetLimits(limits);
            crafted.load();
            const std::string log = ::testing::internal::GetCapturedStdout();
            uint64_t used = 0;
            for (size_t i = 0; i < c.held.size(); ++i)
            {
                const std::string name = c.prefix + std::to_string(i);
                SCOPED_TRACE(name);
                uint64_t held = 0;
                // Each class has its own measure of what it was granted, and find gives null for
                // the wrong class, so the first match picks the right one. If nothing matches, the
                // object was not made and 0 stands.
                if (auto* cloth = find<Cloth>(name))
                    held = cloth->currentStepCost();
                else if (auto* lightning = find<Lightning>(name))
                    held = lightning->leftOut() ? 0 : static_cast<uint64_t>(lightning->pieceLimit());
                else if (auto* blims = find<AtmosphereBlims>(name))
                    held = blims->blims().size();
                else if (find<PickupContainer>(name) || find<Lensflare>(name))
                    held = 1;
                else if (auto* emitter = find<ParticleEmitter>(name))
                    held = emitter->instance() ? emitter->instance()->liveLimit() : 0;
                EXPECT_EQ(held, c.held[i]);
                // The budget counts segments while the lightning reports pieces a bolt, so its
                // figure is multiplied by the 64 bolts: 64 and 10 pieces make 4,096 + 640 = 4,736
                // segments.
                used += c.kind == BcVenueBudget::kLightningSegments ? held * 64 : held;
                // A record left out or cut is named once, with its file and place.
                const std::string named = std::string(c.type) + " \"" + name + "\"";
                // Tells whether the record got what it asked, in which case no line is expected.
                // Cloths, models and flares are either whole or left out, so a nonzero amount is
                // enough. The other kinds may be cut, which shows as less than the first record
                // got: 10 particles against 20.
                const bool whole =
                    c.held[i] != 0 &&
                    (i == 0 || c.kind == BcVenueBudget::kClothWork ||
                     c.kind == BcVenueBudget::kAnimatedModels ||
                     c.kind == BcVenueBudget::kLensflares || c.held[i] == c.held[0]);
                size_t lines = 0;
                for (size_t at = log.find(named); at != std::string::npos;
                     at = log.find(named, at + 1))
                {
                    ++lines;
                    // Finds the start of the line holding the name. On the first line rfind finds
                    // nothing and returns the largest value, and adding 1 wraps it to 0, which is
                    // the right start.
                    const size_t start = log.rfind('\n', at) + 1;
                    const std::string head = log.substr(start, at - start);
                    EXPECT_NE(head.find("Level\\Crafted\\Crafted.level, record at byte "),
                              std::string::npos)
                        << head;
                }
                EXPECT_EQ(lines, whole ? 0u : 1u) << log;
            }
            // The venue's own count must equal the sum of what the objects hold, so a record that
            // is cut or left out is not charged for what it did not get.
            EXPECT_EQ(crafted.budget().used(c.kind), used);
            EXPECT_LE(used, c.limit);
            crafted.unload();
        }
        resetWorld();
    }
}

// No venue total is below what one record may ask for within its own caps, and a lightning
// record is charged the segments its bolts draw between where its ends are: 300 records of
// one bolt a unit long cut into five pieces take five segments each, not the 1,024 a bolt
// may have.
TEST_F(ObjectDescriptionTest, OneRecordAtItsOwnCapsFitsEveryVenueTotal)
{
    const BcVenueBudget::Limits limits = BcVenueBudget::defaultLimits();
    EXPECT_GE(limits[BcVenueBudget::kClothWork], Cloth::kMaxStepCost);
    EXPECT_GE(limits[BcVenueBudget::kLightningSegments],
              static_cast<uint64_t>(Lightning::kMaxSegments));
    EXPECT_GE(limits[BcVenueBudget::kBlims], AtmosphereBlims::kMaxBlims);
    EXPECT_GE(limits[BcVenueBudget::kMapCells], static_cast<uint64_t>(BcDisplacementMap::maxCells));
    EXPECT_GE(limits[BcVenueBudget::kParticles], GsParticleEmitterDef::kMaxLiveParticles);
    // What the level's emitters draw is what the venue's census lets live.
    EXPECT_EQ(limits[BcVenueBudget::kParticles], GsParticleCensus::kVenueLimit);

    // These 300 records run under the default limits, unlike the lowered ones in the previous
    // test.
    write("Level/Crafted/Crafted.level", tools::craftedOneBoltLightningLevel(300));
    write("level/Crafted/Crafted.geometry", tools::craftedVenueGeometry());
    {
        GsLevel crafted;
        crafted.setName("Crafted");
        crafted.load();
        for (int i = 0; i < 300; ++i)
        {
            const Lightning* spark = find<Lightning>("spark" + std::to_string(i));
            ASSERT_NE(spark, nullptr) << i;
            EXPECT_FALSE(spark->leftOut()) << i;
            EXPECT_EQ(spark->pieceLimit(), 5) << i;
        }
        // 300 records of 5 segments make 1,500. Charging each bolt's cap of 1,024 would come to
        // 307,200.
        EXPECT_EQ(crafted.budget().used(BcVenueBudget::kLightningSegments), 1500u);
        EXPECT_EQ(crafted.budget().refusals(BcVenueBudget::kLightningSegments), 0u);
        crafted.unload();
    }
    resetWorld();
}

// The crafted venue of many portals loads whole: each of its 9,998 portals finds the zone
// it names in capitals.
TEST_F(ObjectDescriptionTest, TheCraftedVenueOfManyPortalsJoinsEveryZone)
{
    const std::string geometry = tools::craftedVenueGeometry();
    write("Level/Crafted/Crafted.level", tools::craftedManyPortalsLevel());
    write("level/Crafted/Crafted.geometry", geometry);
    GsLevel crafted;
    crafted.setName("Crafted");
    crafted.load();
    // Fatal, because the loop below relies on the zone count for its indices and for the expected
    // sum.
    ASSERT_EQ(crafted.zoneCount(), 10000);
    int joined = 0;
    // Starts at zone 2, so zones 2 to 9,999 give the 9,998 portals counted below.
    for (int32_t zone = 2; zone < crafted.zoneCount(); ++zone)
    {
        // The zones form a ring: each portal leads to the next zone, and the last one, 9,999,
        // leads back to zone 2.
        const GsZone* next = crafted.zoneAt(zone + 1 < crafted.zoneCount() ? zone + 1 : 2);
        for (const GsObjectCullable* portal : crafted.zoneAt(zone)->portals)
            joined += portal->target == next ? 1 : 0;
    }
    EXPECT_EQ(joined, 9998);
    crafted.unload();
    resetWorld();
}

// Runs without the fixture, because it checks what the writer accepts and refuses and no level is
// loaded.
TEST(LevelRecordWriter, NamedFieldsCheckTheirNameKindAndPlace)
{
    struct Case
    {
        const char* what;
        // Given the writer by the loop, so each case builds its record on a fresh one and errors
        // do not add up between cases.
        std::function<tools::LevelRecord(tools::LevelWriter&)> make;
        const char* error; // empty for a sound record
    };
    const std::vector<Case> cases = {
        {"every kind in its place",
         [](tools::LevelWriter& w) {
             // A word field takes a float as well as an integer, as facing does here. The reverse
             // is refused: a float field given an integer is an error further down, and texts mix
             // with neither.
             return w.object("Brush", "b").text("renderType", "Glass").u32("brushId", 7).f32(
                 "facing", 0.5f);
         },
         ""},
        {"an unknown field",
         [](tools::LevelWriter& w) { return w.object("Brush", "b").u32("brushID", 7); },
         "\"Brush\" has no field \"brushID\""},
        {"a word given a text",
         [](tools::LevelWriter& w) { return w.object("Brush", "b").text("brushId", "7"); },
         "field \"brushId\" of \"Brush\" is a word, not a text"},
        {"a float given an integer",
         [](tools::LevelWriter& w) { return w.object("StaticCamera", "c").u32("fieldOfView", 90); },
         "field \"fieldOfView\" of \"StaticCamera\" is a float, not a word"},
        {"a text given a number",
         [](tools::LevelWriter& w) { return w.object("Offset", "o").u32("target", 3); },
         "field \"target\" of \"Offset\" is a text, not a word"},
        {"a field past a short record",
         [](tools::LevelWriter& w) { return w.record("Brush", "b", {}, {}, 64).u32("brushId", 1); },
         "field \"brushId\" of \"Brush\" lies past the record's 64 bytes"},
        {"an unknown type",
         [](tools::LevelWriter& w) { return w.object("Brushes", "b"); },
         "\"Brushes\" is not an editor object type"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        tools::LevelWriter writer;
        writer.addZone(tools::LevelZone{});
        const tools::LevelRecord record = c.make(writer);
        EXPECT_EQ(record.error(), c.error);
        // The writer takes a sound record and refuses a faulty one. A refusal adds exactly one
        // error to the writer's list, which the next line counts.
        EXPECT_EQ(writer.addRecord(0, record), std::string(c.error).empty());
        EXPECT_EQ(writer.errors().size(), std::string(c.error).empty() ? 0u : 1u);
    }
    // The sound record holds its values where the type's fields lie.
    tools::LevelWriter writer;
    const std::string bytes = writer.object("Brush", "b").u32("brushId", 7).f32("facing", 0.5f).bytes();
    // Fatal, because the copies below read up to byte 76, the last four bytes being the brush id
    // at offset 72. The same offset explains why that field lies past a record of 64 bytes.
    ASSERT_EQ(bytes.size(), 76u);
    uint32_t id = 0;
    float facing = 0.0f;
    // Copied out and not read through a cast pointer, since a string's bytes need not be aligned
    // for an integer.
    std::memcpy(&id, bytes.data() + 72, 4);
    std::memcpy(&facing, bytes.data() + 60, 4);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(facing, 0.5f);
}

// Each text stands once in the string table however many records and zones name it, and
// every reference leads to its text, among thousands of texts.
TEST(LevelRecordWriter, EqualTextsShareOneEntryAmongThousands)
{
    // Run with the texts at either end of the file, because the references must lead to the same
    // texts in both layouts.
    for (bool stringsFirst : {false, true})
    {
        SCOPED_TRACE(stringsFirst);
        tools::LevelWriter writer;
        writer.setStringsFirst(stringsFirst);
        constexpr int kTexts = 5000;
        std::vector<uint32_t> references;
        // Starts at 1 for the empty text, a lone terminator. It sits at reference 0, as the check
        // after the loop confirms.
        std::size_t tableSize = 1;
        for (int i = 0; i < kTexts; ++i)
        {
            const std::string text = "name" + std::to_string(i);
            references.push_back(writer.text(text));
            tableSize += text.size() + 1;
        }
        EXPECT_EQ(writer.text(""), 0u);
        // Reuses texts already in the table. The last i is 4,998, so the names with i + 1 reach
        // 4,999 at most and stay within the 5,000; a step that overran them would add a text the
        // size below does not count.
        for (int i = 0; i < kTexts; i += 7)
        {
            tools::LevelZone zone;
            zone.name = "name" + std::to_string(i);
            writer.addZone(zone);
            writer.addRecord(0, writer.object("WorldPos", "name" + std::to_string(i + 1)));
            // Asking for a known text gives back its first reference and does not add a second
            // copy.
            EXPECT_EQ(writer.text(zone.name), references[std::size_t(i)]);
        }
        // "Zone", the fog distances' "0" and "WorldPos" are the only texts the zones and
        // records add.
        for (const char* added : {"Zone", "0", "WorldPos"})
            tableSize += std::strlen(added) + 1;
        // A set drops duplicates, so a full count means that no two different texts share a
        // reference.
        EXPECT_EQ(std::set<uint32_t>(references.begin(), references.end()).size(),
                  std::size_t(kTexts));
        const std::string bytes = writer.bytes();
        // The file begins with the position of its string table, stored in four bytes.
        uint32_t table = 0;
        std::memcpy(&table, bytes.data(), 4);
        ASSERT_LE(std::size_t(table) + tableSize, bytes.size());
        // With the texts last, the table runs to the end of the file and its size can be checked
        // exactly. With the texts first, other data follows it, so the bound above is as much as
        // can be said.
        if (!stringsFirst)
        {
            EXPECT_EQ(bytes.size() - table, tableSize);
        }
        // References count from the start of the table, so the table's position is added. Each
        // text ends in a terminator and can be compared in place.
        for (int i = 0; i < kTexts; ++i)
            ASSERT_STREQ(bytes.c_str() + table + references[std::size_t(i)],
                         ("name" + std::to_string(i)).c_str());
    }
}

// The writer's record layouts are the ones the level registers: the same types in the same
// order with the same record sizes.
TEST(LevelRecordWriter, LayoutsMatchTheRegisteredTypes)
{
    // Fills the registry before it is read. Unlike the tests above, this one loads no level that
    // might have done so.
    registerEditorObjectTypes();
    const auto& entries = GsEditorObjectTypeRegistry::instance().entries();
    const auto& layouts = tools::LevelRecordType::all();
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(entries.size(), layouts.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(layouts[i].type);
        EXPECT_STREQ(entries[i].typeName.c_str(), layouts[i].type.c_str());
        // A difference in size would make the loader take a written record for one cut short, or
        // read its fields beyond what was written.
        EXPECT_EQ(entries[i].recordSize, layouts[i].size);
        // A field takes four bytes whether it is a word, a float or a reference to a text, so it
        // must end within the record.
        for (const tools::LevelField& field : layouts[i].fields)
            EXPECT_LE(field.offset + 4, layouts[i].size) << field.name;
    }
}

} // namespace
