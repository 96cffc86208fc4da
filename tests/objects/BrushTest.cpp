/*
 * Exercises brushes in a small level: their collision hulls, on bit, mirror setup, properties,
 * incoming messages and destruction. The fixture builds a floor-shaped hull and keeps it, a brush
 * borrows that hull, and messages are handled as soon as they are sent. Much of the effect of a
 * message comes later, when the brush manager updates the brushes registered with it, so many
 * tests look at a hull or position before and after updateAll. Downward casts through the shared
 * broad phase show where a hull can really be hit.
 */
#include "base/BcMemoryStream.h"
#include "objects/Brush.h"
#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsRenderBrush.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsMeshCollisionShape.h"
#include "tests/world/WorldTestSupport.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsProximitySet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

// Brushes in a one-zone level whose collision shapes are owned by the test as a zone owns
// them.
class BrushTest : public WorldTest
{
protected:
    BrushTest() { makeLevel(1); }
    // The level is unloaded while the shapes still exist, and the shapes go before the broad phase
    // and proximity set that their volumes may be listed in. The singletons come last so that the
    // next test starts with empty ones.
    ~BrushTest() override
    {
        unload();
        m_shapes.clear();
        GsBrushManager::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsProximitySet::destroyInstance();
    }

    // A collision brush of a floor of two triangles over x, z in -5..5, facing up.
    GsObjectCollisionShape* shape()
    {
        // The corner order decides the facing: for the first triangle the edges (0,0,10) and
        // (10,0,10) have the cross product (0,100,0), so the normal points up. Swapping two
        // corners would turn that part of the floor over and break the reflection plane test.
        std::vector<tools::CollisionTriangle> triangles(2);
        triangles[0].corners[0] = {-5.0f, 0.0f, -5.0f};
        triangles[0].corners[1] = {-5.0f, 0.0f, 5.0f};
        triangles[0].corners[2] = {5.0f, 0.0f, 5.0f};
        triangles[1].corners[0] = {-5.0f, 0.0f, -5.0f};
        triangles[1].corners[1] = {5.0f, 0.0f, 5.0f};
        triangles[1].corners[2] = {5.0f, 0.0f, -5.0f};
        const std::string bytes = tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
        // The shape is read from bytes written by the mesh tools, so it goes through the same read
        // as stored data. The string has to stay alive until the read is done.
        BcMemoryStream stream(bytes.data(), bytes.size());
        // Each shape has its own heap allocation, so pointers handed out earlier stay valid when
        // the vector grows.
        m_shapes.push_back(std::make_unique<GsObjectCollisionShape>());
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // reported and the shape is still returned.
        EXPECT_TRUE(m_shapes.back()->read(stream, "Club\\"));
        return m_shapes.back().get();
    }

    // Attaches a new hull to a new brush. The flags go to the hull and differ by test: 0x108 for
    // the collision switching, 0x302 where the proximity set matters. The hull stays the property
    // of m_shapes, so it can still be inspected after the brush is released.
    Brush* brushWithHull(const char* name, const BcVector3& position, uint32_t flags = 0x300)
    {
        auto* brush = new Brush(name, position, {0.0f, 0.0f, 0.0f}, 0);
        shape()->attachToObject(flags, brush);
        return brush;
    }

    // Posts and processes in one go, so the message has been handled on return, but nothing that
    // waits for the manager's update has happened yet.
    void send(GsMessageTarget* target, const char* name, std::vector<const char*> arguments)
    {
        target->postMessage(message(definition(name, std::move(arguments))));
        target->processMessages();
    }

    // The first volume a downward cast at (x, z) hits, with the zone-trace mask.
    static GsCollisionVolume* castDown(float x, float z)
    {
        // The segment runs from y = 10 down to y = -10, so it crosses a floor lying anywhere
        // between. The hit details are dropped; callers need only the volume, or null for a miss.
        GsCollisionHit hit;
        return GsCollisionBroadPhase::instance()->castSegment({x, 10.0f, z}, {x, -10.0f, z},
                                                              0x100, &hit, false);
    }

    // Answers are read as numbers, so yes or no properties come back as 1 or 0.
    float property(Brush* brush, const char* name, const char* text = "")
    {
        return brush->getProperty(GsObjectRegistry::instance()->propertyName(name), text).number();
    }

    std::vector<std::unique_ptr<GsObjectCollisionShape>> m_shapes;
};

// Separates what a message does at once from what the next update does. A collision message
// switches the volume directly, while turnOn changes the on bit and registers the brush, after
// which each update makes the collision follow that bit.
TEST_F(BrushTest, CollisionFollowsTheOnBitFromTheNextUpdate)
{
    Brush* brush = brushWithHull("door", {10.0f, 0.0f, 0.0f}, 0x108);
    GsObjectCollisionShape* hull = brush->collisionShapes()[0];
    ASSERT_NE(hull->volume(), nullptr);
    EXPECT_EQ(hull->volume()->categoryBits(), 0x102u);
    GsBrushManager* manager = GsBrushManager::instance();

    struct Step
    {
        const char* message;
        const char* argument;
        uint32_t afterMessage; // volume flags
        uint32_t afterUpdate;
    };
    // The rows share one brush and build on each other, so their order matters. In the third row
    // the volume goes to 0 on the message and back to 0x102 on the update, because the brush is
    // on; in the first row it stays 0, because the brush is not registered yet.
    const Step steps[] = {
        {"collision", "0", 0x0, 0x0},     // not in the list: nothing switches it back
        {"turnOn", "1", 0x0, 0x102},      // joins the list; the update follows the on bit
        {"collision", "0", 0x0, 0x102},   // on: the update switches it back
        {"turnOn", "0", 0x102, 0x0},      // off: collision follows from the update
        {"collision", "1", 0x102, 0x0},
        {"turnOn", "1", 0x0, 0x102},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(std::string(s.message) + " " + s.argument);
        send(brush, s.message, {s.argument});
        EXPECT_EQ(brush->queue()->count(), 0);
        EXPECT_EQ(hull->volume()->categoryBits(), s.afterMessage);
        manager->updateAll();
        EXPECT_EQ(hull->volume()->categoryBits(), s.afterUpdate);
    }
    EXPECT_TRUE(manager->contains(brush));
    EXPECT_EQ(manager->count(), 1u);
}

// snapto registers the brush, and the test runs the manager before it looks for the new place.
// Afterwards the hull must be gone from the old place, hit at the new one, and the visibility box
// must start at x = 194, one unit beyond the floor's edge at 195.
TEST_F(BrushTest, AMovedBrushIsFoundByACastAtItsNewPlace)
{
    Brush* door = brushWithHull("door", {0.0f, 0.0f, 0.0f});
    // The marker has no hull, so the cast at x = 200 misses until the door arrives.
    new Brush("marker", {200.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0);
    EXPECT_NE(castDown(0.0f, 0.0f), nullptr);
    EXPECT_EQ(castDown(200.0f, 0.0f), nullptr);
    send(door, "snapto", {"marker", "0", "0", "0"});
    EXPECT_TRUE(GsBrushManager::instance()->contains(door));
    GsBrushManager::instance()->updateAll();
    EXPECT_EQ(door->transform()->position, BcVector3(200.0f, 0.0f, 0.0f));
    EXPECT_EQ(castDown(0.0f, 0.0f), nullptr);
    GsCollisionVolume* hit = castDown(200.0f, 0.0f);
    ASSERT_NE(hit, nullptr);
    // A volume's owner is the collision shape, not the brush itself.
    EXPECT_EQ(hit->owner(), door->collisionShapes()[0]);
    // The visibility box went along.
    EXPECT_FLOAT_EQ(door->worldBox.minimum().x, 200.0f - 6.0f);
}

// Releasing a brush from inside the walk must neither call back for it nor upset the rest of the
// walk. Three brushes are registered, the second is released during the first callback, and the
// third must still be reached.
TEST_F(BrushTest, ABrushDestroyedDuringTheWalkIsSkippedAndItsEntryGoes)
{
    std::vector<std::string> updated;
    Brush* first = brushWithHull("first", {0.0f, 0.0f, 0.0f});
    Brush* second = brushWithHull("second", {20.0f, 0.0f, 0.0f});
    Brush* third = brushWithHull("third", {40.0f, 0.0f, 0.0f});
    GsBrushManager* manager = GsBrushManager::instance();
    for (Brush* b : {first, second, third, first})
        b->setOn(true); // registered twice stays once
    EXPECT_EQ(manager->count(), 3u);
    // The second goes while the walk stands on the first.
    manager->forEach([&](Brush* brush)
                           {
                               updated.push_back(brush->nameId().c_str());
                               if (brush == first)
                                   second->release();
                           });
    // The names come in the order of registration, with the released brush left out.
    EXPECT_EQ(updated, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(manager->count(), 2u);
    EXPECT_FALSE(manager->contains(second));
}

TEST_F(BrushTest, PropertiesAnswerTheTouchWordsAndRegisterTheBrush)
{
    Brush* brush = brushWithHull("door", {0.0f, 0.0f, 0.0f});
    struct Case
    {
        const char* property;
        const char* text;
        float answer;
        bool registers;
    };
    const Case cases[] = {
        {"destroyed", "", 0.0f, false},
        {"lasttouchedby", "player", 0.0f, false},
        {"tookdamage", "", 0.0f, true},
        {"touched", "", 0.0f, true},
    };
    for (const Case& c : cases)
    {
        // A new manager for each row means that contains tells only what this one query did, not
        // what an earlier row registered.
        GsBrushManager::destroyInstance();
        EXPECT_EQ(property(brush, c.property, c.text), c.answer) << c.property;
        EXPECT_EQ(GsBrushManager::instance()->contains(brush), c.registers) << c.property;
    }
    // With an empty argument the last toucher's name comes back: empty until someone touches.
    const BcPooledString lastTouchedBy = GsObjectRegistry::instance()->propertyName("lasttouchedby");
    EXPECT_TRUE(brush->getProperty(lastTouchedBy, "").text().isEmpty());
    // Sets the toucher directly, without a collision. The query then compares names without regard
    // to case, so "PLAYER" matches "Player" and gives 1.
    brush->lastToucher = GsObjectRegistry::instance()->objectName("Player");
    EXPECT_EQ(std::string(brush->getProperty(lastTouchedBy, "").text().c_str()), "Player");
    EXPECT_EQ(property(brush, "lasttouchedby", "PLAYER"), 1.0f);
    EXPECT_EQ(property(brush, "lasttouchedby", "other"), 0.0f);
    // Other properties reach the world object: its position.
    brush->transform()->position.x = 12.0f;
    EXPECT_EQ(property(brush, "x"), 12.0f);
}

TEST_F(BrushTest, BrushInfoSetsTheMirrorOnlyWithAPlaneAndCanStartOff)
{
    struct Case
    {
        bool hull;
        int32_t mirror;
        int32_t onAtStart;
        int32_t isMirror;
        uint32_t on;
        const char* logged;
    };
    // The rows are a mirror with a hull, a mirror request without one, which is refused with a log
    // line, and a plain brush that starts off.
    const Case cases[] = {
        {true, 1, 1, 1, Brush::kOn, nullptr},
        {false, 1, 1, 0, Brush::kOn, "needs a collision shape"},
        {true, 0, 0, 0, 0, nullptr},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // The brushes of all rows live side by side, so each gets a name of its own.
        const std::string name = "brush" + std::to_string(n++);
        Brush* brush = c.hull ? brushWithHull(name.c_str(), {0.0f, 0.0f, 0.0f})
                              : new Brush(name.c_str(), {}, {}, 0);
        ::testing::internal::CaptureStdout();
        brush->applyBrushInfo(nullptr, c.mirror, 500.0f, 1, 0.0f, c.onAtStart);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(brush->isMirror(), c.isMirror) << name;
        EXPECT_EQ(brush->drawEnabled, c.isMirror) << name; // the render hook is for mirrors
        EXPECT_EQ(brush->flags & Brush::kOn, c.on) << name;
        // Starting off clears the volume's bits inside applyBrushInfo; no manager update is run
        // before this check.
        if (c.hull && !c.onAtStart)
        {
            EXPECT_EQ(brush->collisionShapes()[0]->volume()->categoryBits(), 0u);
        }
        if (c.logged)
        {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        // No audio script: no sound indices.
        EXPECT_EQ(brush->startSound, -1);
        EXPECT_EQ(brush->movingSound, -1);
    }
}

// The plane has to be given in world space. The floor lies at y = 0 in the hull and the brush
// stands at y = 7, so the point (0,7,0) must satisfy 1 * 7 + d = 0. A brush without a shape has no
// plane and answers false.
TEST_F(BrushTest, TheReflectionPlaneIsTheFirstShapesFirstPlaneWhereTheBrushStands)
{
    Brush* brush = brushWithHull("mirror", {0.0f, 7.0f, 0.0f});
    BcPlane plane;
    ASSERT_TRUE(brush->reflectionPlane(plane));
    EXPECT_NEAR(plane.b, 1.0f, 1e-6f);
    // y = 7 after the move: 0 x + 1 y + 0 z + d = 0.
    EXPECT_NEAR(plane.d, -7.0f, 1e-5f);
    Brush* bare = new Brush("bare", {}, {}, 0);
    EXPECT_FALSE(bare->reflectionPlane(plane));
}

TEST_F(BrushTest, RenderShaderWithoutRenderBrushesIsLoggedAndOtherWordsGoOn)
{
    Brush* brush = brushWithHull("door", {0.0f, 0.0f, 0.0f});
    ::testing::internal::CaptureStdout();
    send(brush, "rendershader", {"floor", "1", "0"});
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("without render brushes"), std::string::npos) << log;
    // The message counts as handled even though it could not be carried out, so it does not block
    // the queue.
    EXPECT_EQ(brush->queue()->count(), 0);
    // An unknown word is the world object's; "playsound" registers the brush.
    send(brush, "playsound", {"Start"});
    EXPECT_TRUE(GsBrushManager::instance()->contains(brush));
}

// Finding an object by name is not enough: a plain message target with that name must not be taken
// for a brush, and an unknown name gives false too.
TEST_F(BrushTest, ANamedObjectIsABrushOnlyWhenItIsOne)
{
    new Brush("wall", {}, {}, 0);
    new GsMessageTarget("notABrush");
    GsObjectRegistry* registry = GsObjectRegistry::instance();
    EXPECT_TRUE(Brush::existsByName(registry->objectName("wall")));
    EXPECT_NE(Brush::findByName(registry->objectName("wall")), nullptr);
    EXPECT_FALSE(Brush::existsByName(registry->objectName("notABrush")));
    EXPECT_FALSE(Brush::existsByName(registry->objectName("missing")));
}

TEST_F(BrushTest, ADestroyedBrushLeavesItsPartsToTheZoneOutOfTheBroadPhase)
{
    Brush* brush = brushWithHull("door", {0.0f, 0.0f, 0.0f}, 0x302);
    GsObjectCollisionShape* hull = brush->collisionShapes()[0];
    // Showing the brush puts its hull in the proximity set, and setOn below registers the brush
    // with the manager, so the release has something to undo in both places.
    brush->setZoneHidden(false);
    EXPECT_TRUE(hull->inProximitySet());
    brush->setOn(true);
    // From here the brush pointer must not be used. The hull may be, because the fixture owns it,
    // and it must be left without owner, volume or entry in any set.
    brush->release();
    EXPECT_EQ(GsBrushManager::instance()->count(), 0u);
    EXPECT_EQ(hull->owner(), nullptr);
    EXPECT_EQ(hull->volume(), nullptr);
    EXPECT_FALSE(hull->inProximitySet());
    EXPECT_EQ(GsCollisionBroadPhase::instance()->volumeCount(), 0u);
}

} // namespace
