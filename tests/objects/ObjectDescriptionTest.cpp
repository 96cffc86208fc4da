#include "models/GsAnimState.h"
#include "models/GsAnimStateList.h"
#include "objects/AnimatingModel.h"
#include "objects/Atmosphere.h"
#include "objects/AtmosphereBlims.h"
#include "objects/BonePos.h"
#include "objects/Cloth.h"
#include "objects/ClothStrand.h"
#include "objects/GsCameraPoint.h"
#include "objects/Offset.h"
#include "objects/Path.h"
#include "objects/StaticCamera.h"
#include "tests/objects/ModelObjectTestSupport.h"
#include "tools/AnimWriter.h"
#include "tools/GeometryWriter.h"
#include "tools/LevelWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Levels written by the level writer and loaded from the test's folder: each record's fields
// must reach the object its description builds.
class ObjectDescriptionTest : public ModelObjectTest
{
protected:
    ObjectDescriptionTest()
    {
        load("arm", armScript());
        for (const char* name : {"still", "raise", "lower"})
        {
            tools::AnimFile file;
            file.endTime = 1000;
            write(std::string("Anims/") + name + ".anim", tools::writeAnim(file));
        }
        tools::LevelZone zone;
        zone.name = "Hall";
        level.addZone(zone);
    }
    ~ObjectDescriptionTest() override
    {
        if (m_loaded)
            m_loaded->unload();
        m_loaded.reset();
    }

    GsLevel& loadLevel()
    {
        tools::GeometryWriter geometry;
        geometry.beginZone();
        write("Level/Test/Test.level", level.bytes());
        write("level/Test/Test.geometry", geometry.bytes());
        m_loaded = std::make_unique<GsLevel>();
        m_loaded->setName("Test");
        m_loaded->load();
        return *m_loaded;
    }

    template <class T> T* find(const char* name)
    {
        GsNamedObject* object = GsObjectRegistry::instance()->findObject(
            GsObjectRegistry::instance()->objectName(name));
        return object && object->isKindOf(T::staticClassId()) ? static_cast<T*>(object) : nullptr;
    }

    tools::LevelWriter level;
    std::unique_ptr<GsLevel> m_loaded;
};

TEST_F(ObjectDescriptionTest, AtmosphereRecordsReachTheirObjectsInPlace)
{
    tools::LevelRecord atmosphere = level.record("Atmosphere", "haze", {1, 2, 3}, {}, 112);
    for (uint32_t offset = 44; offset < 112; offset += 4)
        atmosphere.f32(offset, static_cast<float>(offset));
    atmosphere.u32(60, 0).u32(88, 0).u32(92, 7).u32(108, 1);
    level.addRecord(0, atmosphere);
    tools::LevelRecord blims = level.record("AtmosphereBlims", "motes", {4, 5, 6}, {}, 72);
    blims.f32(44, 10).f32(48, 20).f32(52, 30).u32(56, 5).f32(60, 2.5f).u32(64, 40);
    level.addRecord(0, blims);
    loadLevel();

    Atmosphere* haze = find<Atmosphere>("haze");
    ASSERT_NE(haze, nullptr);
    const GsAtmosphere& s = haze->settings();
    EXPECT_EQ(s.position, BcVector3(1, 2, 3));
    EXPECT_EQ(s.setting2, 44.0f);
    EXPECT_EQ(s.setting3, 48.0f);
    EXPECT_EQ(s.setting5, 52.0f);
    EXPECT_EQ(s.setting4, 56.0f);
    EXPECT_EQ(s.firstColour.r, 64.0f);
    EXPECT_EQ(s.firstColour.b, 72.0f);
    EXPECT_EQ(s.secondColour.r, 76.0f);
    EXPECT_EQ(s.secondColour.b, 84.0f);
    EXPECT_EQ(s.flag, 1); // word 88 of 0 enables the settings
    EXPECT_EQ(s.count, 7u);
    EXPECT_EQ(s.phaseRate, 96.0f);
    EXPECT_EQ(s.setting6, 100);
    EXPECT_EQ(s.setting7, 104.0f);
    EXPECT_EQ(haze->isOn(), 1);

    AtmosphereBlims* motes = find<AtmosphereBlims>("motes");
    ASSERT_NE(motes, nullptr);
    EXPECT_EQ(motes->position(), BcVector3(4, 5, 6));
    EXPECT_EQ(motes->boxSize(), BcVector3(10, 20, 30));
    EXPECT_EQ(motes->blims().size(), 5u);
    EXPECT_EQ(motes->spawnInterval(), 40);
}

// Slots named "none" in any case are left out; the others, an empty one too, are packed in
// order, and a slot word of 0 makes its animation play once and hold.
TEST_F(ObjectDescriptionTest, AnimatingModelSlotsPackIntoTheUsedAnimations)
{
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
    for (const Case& c : cases)
    {
        tools::LevelRecord record =
            level.record("AnimatingModel", c.object, {7, 8, 9}, {0.5f, 0, 0}, 124, "1.2");
        record.u32(44, level.text("Scripts/BonedModels/arm"));
        for (uint32_t k = 0; k < 8; ++k)
        {
            const bool given = k < c.slots.size();
            record.u32(48 + 8 * k, level.text(given ? c.slots[k].name : "none"));
            record.u32(52 + 8 * k, given ? c.slots[k].word : 0);
        }
        record.u32(112, 0).u32(116, 1).u32(120, 2);
        level.addRecord(0, record);
    }
    // A marker following the model's elbow, listed after it.
    tools::LevelRecord marker = level.record("BonePos", "hand", {}, {}, 52, "1.2");
    marker.u32(44, level.text("words")).u32(48, level.text("Elbow"));
    level.addRecord(0, marker);
    loadLevel();

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.object);
        AnimatingModel* model = find<AnimatingModel>(c.object);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->animationCount(), c.count);
        EXPECT_EQ(model->position(), BcVector3(7, 8, 9));
        EXPECT_EQ(model->transform()->rotation, BcVector3(0.5f, 0, 0));
        EXPECT_EQ(model->animate(), 0);
        EXPECT_EQ(model->render(), 1);
        EXPECT_EQ(model->viewFilter(), 2);
        EXPECT_NE(model->instance(), nullptr);
        ASSERT_EQ(model->states().count(), static_cast<int32_t>(c.holds.size()));
        for (size_t i = 0; i < c.holds.size(); ++i)
            EXPECT_EQ(model->states().state(static_cast<int32_t>(i))->nextState(),
                      c.holds[i] ? GsAnimState::hold() : GsAnimState::loop())
                << i;
    }

    BonePos* hand = find<BonePos>("hand");
    ASSERT_NE(hand, nullptr);
    // The marker binds to the bone once the model lists its item.
    find<AnimatingModel>("words")->frameUpdate();
    hand->frameUpdate();
    EXPECT_EQ(hand->model(), find<AnimatingModel>("words"));
    EXPECT_EQ(hand->boneIndex(), 1);
}

TEST_F(ObjectDescriptionTest, BoxMoveTestRecordsBuildNothing)
{
    level.addRecord(0, level.record("BoxMoveTest", "box", {}, {}, 44));
    loadLevel();
    EXPECT_EQ(
        GsObjectRegistry::instance()->findObject(GsObjectRegistry::instance()->objectName("box")),
        nullptr);
}

} // namespace

namespace
{

// Links by name resolve whatever the record order; names that do not resolve, or name an
// object of the wrong kind, skip only their step.
TEST_F(ObjectDescriptionTest, LinksResolveInAnyOrderAndBadNamesSkipTheirStep)
{
    StaticCamera::destroyInstance();
    tools::LevelRecord path = level.record("Path", "route", {}, {}, 52);
    path.u32(44, level.text("a b,suffix c")).u32(48, 1);
    level.addRecord(0, path);
    tools::LevelRecord offset = level.record("Offset", "lost", {}, {}, 48);
    offset.u32(44, level.text("nobody"));
    level.addRecord(0, offset);
    // One strand of two points; its first end follows "a" alone; its second end names
    // objects although the cloth has no points per strand to pin at: skipped.
    tools::LevelRecord cloth = level.record("Cloth", "flag", {}, {}, 156);
    cloth.u32(76, 1).f32(80, 1.0f).u32(84, 2).f32(88, 1.0f).u32(152, 1);
    cloth.u32(60, level.text("a"));
    level.addRecord(0, cloth);
    tools::LevelRecord bare = level.record("Cloth", "bare", {}, {}, 156);
    bare.u32(76, 1).u32(84, 0).u32(68, level.text("a")).u32(72, level.text("b"));
    level.addRecord(0, bare);
    tools::LevelRecord wrongKind = level.record("ClothObstruction", "box", {}, {}, 60, "1.1");
    wrongKind.u32(56, level.text("a"));
    level.addRecord(0, wrongKind);
    tools::LevelRecord obstruction =
        level.record("ClothObstruction", "box2", {1, 2, 3}, {}, 60, "1.1");
    obstruction.f32(44, 2).f32(48, 4).f32(52, 6).u32(56, level.text("flag"));
    level.addRecord(0, obstruction);
    tools::LevelRecord camera = level.record("StaticCamera", "view", {1, 2, 3}, {}, 80);
    camera.f32(56, 90.0f).u32(64, 1).f32(76, 5.0f);
    level.addRecord(0, camera);
    for (const auto& [name, x] : {std::pair{"a", 10.0f}, {"b", 20.0f}, {"c", 30.0f}})
        level.addRecord(0, level.record("WorldPos", name, {x, 0, 0}));
    loadLevel();

    Path* route = find<Path>("route");
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->pointCount(), 3);
    EXPECT_EQ(route->interpolation, 1);
    EXPECT_EQ(route->pointAt(0.0f), BcVector3(10, 0, 0));
    EXPECT_EQ(route->pointAt(1.0f), BcVector3(30, 0, 0));
    EXPECT_NE(find<Offset>("lost"), nullptr);

    Cloth* flag = find<Cloth>("flag");
    ASSERT_NE(flag, nullptr);
    ASSERT_EQ(flag->strands().size(), 1u);
    EXPECT_EQ(flag->strands()[0]->pins[0], BcVector3(10, 0, 0));
    ASSERT_EQ(flag->obstructionBoxes().size(), 1u);
    EXPECT_EQ(flag->obstructionBoxes()[0].minimum(), BcVector3(0, 0, 0));
    EXPECT_EQ(flag->obstructionBoxes()[0].maximum(), BcVector3(2, 4, 6));
    EXPECT_NE(find<Cloth>("bare"), nullptr);

    GsCameraPoint* view =
        StaticCamera::instance()->findPoint(GsObjectRegistry::instance()->objectName("view"));
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(view->fieldOfView, 1.5708f, 1e-4f);
    EXPECT_EQ(view->active, 1);
    EXPECT_EQ(view->turnToTarget, 0);
    EXPECT_EQ(view->needsLineOfSight, 1);
    EXPECT_EQ(view->referenceDistance, 5.0f);
    EXPECT_EQ(view->position, BcVector3(1, 2, 3));
    StaticCamera::destroyInstance();
}

} // namespace
