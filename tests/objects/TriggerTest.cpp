/*
 * Drives box triggers, damage boxes and player stubs through a small level and checks what each
 * reports. Touches come from a sphere volume moved through the shared collision broad phase, and a
 * registry update then turns queued messages and overlaps into the state the tests read back as
 * properties. Placement and messages therefore have to come before the frame that is meant to see
 * them. The tests create objects with plain new and do not delete them; they are released through
 * the object registry or left to the fixture's teardown.
 */
#include "tests/world/WorldTestSupport.h"

#include "objects/PlayerStub.h"
#include "objects/Trigger_AxisBox.h"
#include "objects/Trigger_DamageBox.h"
#include "scene/GsBoxCollisionShape.h"
#include "scene/GsSphereCollisionShape.h"
#include "world/GsCollidable.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"
#include "world/GsTransform.h"

#include <memory>

namespace
{

// A sphere that moves through the collision world like a player's volume.
class Mover
{
public:
    // The volume keeps company with pointers to the shape and the owner, so both are declared
    // ahead of it: members are built in declaration order and destroyed in reverse.
    Mover(float radius, uint32_t categoryBits, uint32_t collisionMask)
        : m_shape(radius), m_volume(&m_shape, &m_owner, categoryBits, collisionMask)
    {
        // Parked far from the boxes used here, so nothing is touched until a test moves it.
        moveTo({5000.0f, 5000.0f, 5000.0f});
    }
    void moveTo(const BcVector3& centre)
    {
        BcMatrix4 placement = BcMatrix4::identity();
        placement.setTranslation(centre);
        m_volume.setPlacement(placement);
    }

private:
    GsCollidable m_owner;
    GsSphereCollisionShape m_shape;
    GsCollisionVolume m_volume;
};

// Gives each test a level of two zones, numbered 0 and 1, and a fresh broad phase.
class TriggerTest : public WorldTest
{
protected:
    TriggerTest()
    {
        // The broad phase is a process-wide singleton; dropping it first keeps volumes of an
        // earlier test out of this one's touches.
        GsCollisionBroadPhase::destroyInstance();
        makeLevel(2);
    }
    ~TriggerTest() override
    {
        // The level is unloaded while the broad phase its volumes are registered in still exists.
        unload();
        GsCollisionBroadPhase::destroyInstance();
    }

    // One frame of the message targets: messages, then the post-update hooks.
    static void frame() { GsMessageTargetRegistry::instance()->updateAll(); }

    // Only queues the message. Its effect shows once the object is updated, by frame() for
    // registered targets or by a direct update().
    void send(GsWorldObject* object, const char* word, std::vector<const char*> args = {})
    {
        object->postMessage(message(definition(word, std::move(args))));
    }

    static bool property(GsWorldObject* object, const BcPooledString& name)
    {
        return object->getProperty(name, BcString()).flag();
    }
    static const GsPropertyNames& names() { return GsObjectRegistry::instance()->properties(); }
};

TEST_F(TriggerTest, AxisBoxTakesItsBoxAndTheMaskOfItsKind)
{
    struct Case
    {
        uint32_t kind;
        uint32_t mask;
    };
    // Kinds 0 and 1 select bits 2 and 4, kind 2 selects both (2 | 4 = 6), and values beyond that
    // give an empty mask, which meets no category.
    for (const Case& c : {Case{0, 2}, Case{1, 4}, Case{2, 6}, Case{3, 0}, Case{0xFFFFFFFFu, 0}})
    {
        SCOPED_TRACE(c.kind);
        auto* box = new Trigger_AxisBox("box", {10, 20, 30}, {100, 50, 20}, c.kind, 0, 1, 0);
        EXPECT_EQ(box->volume().collisionMask(), c.mask);
        EXPECT_EQ(box->volume().categoryBits(), Trigger_AxisBox::kVolumeFlags);
        // The constructor takes full sizes, so {100, 50, 20} halves to {50, 25, 10}. Around the
        // centre {10, 20, 30} that gives minimum x 10 - 50 = -40, maximum y 20 + 25 = 45 and
        // maximum z 30 + 10 = 40.
        EXPECT_FLOAT_EQ(box->shape().halfExtents().x, 50.0f);
        EXPECT_FLOAT_EQ(box->shape().halfExtents().y, 25.0f);
        EXPECT_FLOAT_EQ(box->shape().halfExtents().z, 10.0f);
        EXPECT_FLOAT_EQ(box->volume().worldBox().minimum().x, -40.0f);
        EXPECT_FLOAT_EQ(box->volume().worldBox().maximum().y, 45.0f);
        EXPECT_FLOAT_EQ(box->volume().worldBox().maximum().z, 40.0f);
        // Its own transform stays at the origin; the volume carries the centre.
        EXPECT_FLOAT_EQ(box->position().x, 0.0f);
        EXPECT_TRUE(GsMessageTargetRegistry::instance()->contains(box));
        GsObjectRegistry::instance()->releaseObjects();
    }
    // Releasing the boxes must also have taken their volumes out of the broad phase.
    EXPECT_EQ(GsCollisionBroadPhase::instance()->volumeCount(), 0u);
}

TEST_F(TriggerTest, TriggeredFollowsRealTouchesFrameByFrame)
{
    auto* plain = new Trigger_AxisBox("plain", {0, 0, 0}, {100, 100, 100}, 0, 0, 1, 0);
    // Differs from the plain box only in the 1 after its kind, which makes it fire a single time
    // and then keep its triggered state.
    auto* once = new Trigger_AxisBox("once", {0, 0, 0}, {100, 100, 100}, 0, 1, 1, 0);
    // A kind whose mask the mover's category does not meet.
    auto* deaf = new Trigger_AxisBox("deaf", {0, 0, 0}, {100, 100, 100}, 1, 0, 1, 0);
    // Category 2 meets the mask 2 of kind 0 but not the mask 4 of kind 1 (2 & 4 = 0).
    Mover player(10.0f, 2, Trigger_AxisBox::kVolumeFlags);

    struct Step
    {
        BcVector3 at;
        const char* switchPlain; // a "switch" sent to the plain box before the frame
        bool plain;
        bool once;
    };
    // The cubes reach 50 from the origin and the sphere has radius 10. At {58, 58, 58} the nearest
    // corner is 8 * sqrt(3), about 13.9, away: a miss, though the sphere's bounds start at 48. At
    // {55, 0, 0} the gap is 5: a touch. Switching off outlasts the frame, so the next step stays
    // false with the sphere still inside, and "1" restores the trigger within the same frame.
    const Step steps[] = {
        {{500, 0, 0}, nullptr, false, false},
        {{0, 0, 0}, nullptr, true, true},
        // The boxes overlap at the corner but the sphere does not reach the cube.
        {{58, 58, 58}, nullptr, false, true},
        {{500, 0, 0}, nullptr, false, true},
        {{55, 0, 0}, nullptr, true, true},
        {{0, 0, 0}, "false", false, true},
        {{0, 0, 0}, nullptr, false, true},
        {{0, 0, 0}, "1", true, true},
    };
    int index = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(index++);
        player.moveTo(s.at);
        if (s.switchPlain)
            send(plain, "switch", {s.switchPlain});
        frame();
        EXPECT_EQ(property(plain, names().triggered), s.plain);
        EXPECT_EQ(property(once, names().triggered), s.once);
        EXPECT_FALSE(property(deaf, names().triggered));
    }
    // The fired once-trigger tests no more; a message brings it back for its update.
    EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(once));
    // Moved out before the switch, so the revived trigger finds nothing to touch and its kept
    // state can be seen to clear.
    player.moveTo({500, 0, 0});
    send(once, "switch", {"true"});
    // Posting alone puts the trigger back among the targets, before a frame has run.
    EXPECT_TRUE(GsMessageTargetRegistry::instance()->contains(once));
    frame();
    EXPECT_FALSE(property(once, names().triggered));

    plain->appendDebugText("P\n");
    EXPECT_STREQ(plain->debugText().c_str(), "P\nAxisBoxTrigger OFF\n");
    player.moveTo({0, 0, 0});
    frame();
    // The text is rebuilt from the given prefix on each call: the earlier "P" and OFF line are
    // gone.
    plain->appendDebugText("");
    EXPECT_STREQ(plain->debugText().c_str(), "AxisBoxTrigger ON\n");
}

TEST_F(TriggerTest, DamageBoxSwitchesAndResetsButIsNeverTriggered)
{
    BcPooledString tag = objectId("sparks");
    auto* box = new Trigger_DamageBox("damage", {1, 2, 3}, {4, 5, 6}, 100.0f, 7, 0, tag, 1);
    EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(box));
    EXPECT_TRUE(GsWorldObjectManager::instance()->contains(box));
    EXPECT_EQ(box->pooledName(), tag);
    EXPECT_EQ(box->secondValue(), 7);
    EXPECT_EQ(box->isOn(), 0);

    // Lowered from its initial 100 so that the reset has something visible to restore.
    box->setHealth(12.5f);
    box->appendDebugText("");
    EXPECT_STREQ(box->debugText().c_str(), "DamageBoxHealth 12.500000\n");
    send(box, "switch", {"on"});
    send(box, "reset");
    // The box is not a registered message target, so it is updated directly. One update drains
    // both messages in order, and the reset restores health without undoing the switch.
    box->update();
    EXPECT_EQ(box->isOn(), 1);
    EXPECT_FLOAT_EQ(box->health(), 100.0f);
    EXPECT_EQ(box->queue()->count(), 0);
    box->appendDebugText("");
    EXPECT_STREQ(box->debugText().c_str(), "DamageBoxHealth 100.000000\n");
    EXPECT_FALSE(property(box, names().triggered));
    // Other names reach the world object.
    EXPECT_FLOAT_EQ(box->getProperty(names().x, BcString()).number(), 0.0f);
    GsWorldObjectManager::instance()->updateAll();
    EXPECT_FLOAT_EQ(box->health(), 100.0f);
}

TEST_F(TriggerTest, PlayerStubStandsInItsZoneList)
{
    auto* stub = new PlayerStub("stub", 1.5f, 42, 10.0f, 20.0f, 30.0f, 1);
    EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(stub));
    ASSERT_EQ(m_level->zoneAt(1)->playerStubs().size(), 1u);
    EXPECT_EQ(m_level->zoneAt(1)->playerStubs()[0], stub);
    EXPECT_TRUE(m_level->zoneAt(0)->playerStubs().empty());
    EXPECT_FALSE(property(stub, names().lastUsed));
    EXPECT_EQ(stub->value(), 42);
    EXPECT_STREQ(stub->stubName().c_str(), "stub");
    EXPECT_FLOAT_EQ(stub->position().z, 30.0f);
    EXPECT_FLOAT_EQ(stub->transform()->rotation.y, 1.5f);
    // The angle is stored in radians but the property reports degrees: 1.5 * 57.29578 is about
    // 85.94.
    EXPECT_FLOAT_EQ(stub->getProperty(names().yr, BcString()).number(), 1.5f * 57.29578f);
    stub->setLastUsed(1);
    EXPECT_TRUE(property(stub, names().lastUsed));
    // A zone the level lacks lists nothing.
    new PlayerStub("lost", 0.0f, 0, 0.0f, 0.0f, 0.0f, 9);
    EXPECT_TRUE(m_level->zoneAt(0)->playerStubs().empty());
    EXPECT_EQ(m_level->zoneAt(1)->playerStubs().size(), 1u);
}

} // namespace
