/*
 * Builds portals in a three-zone level and checks the shape of the opening, the zone list it joins
 * and its answer to "switch". Portal::create() puts the portal into the zone of the given number
 * and looks up its target by name, so the level is made first. Releasing the objects takes a
 * portal out of its zone's list. A posted message waits in the portal's queue until the target
 * registry is updated.
 */
#include "tests/world/WorldTestSupport.h"

#include "objects/Portal.h"
#include "scene/GsVisManager.h"

#include <numbers>

namespace
{

class PortalTest : public WorldTest
{
protected:
    PortalTest()
    {
        // The visibility manager is shared, so one left by an earlier test is dropped before the
        // zones are made. The destructor unloads the level before dropping it again.
        GsVisManager::destroyInstance();
        makeLevel(3);
    }
    ~PortalTest() override
    {
        unload();
        GsVisManager::destroyInstance();
    }

    static void expectNear(const BcVector3& v, const BcVector3& expected)
    {
        EXPECT_NEAR(v.x, expected.x, 1e-3f);
        EXPECT_NEAR(v.y, expected.y, 1e-3f);
        EXPECT_NEAR(v.z, expected.z, 1e-3f);
    }
};

TEST_F(PortalTest, SetUpTurnsAndMovesTheOpeningAndFindsItsZones)
{
    const float quarter = std::numbers::pi_v<float> * 0.5f;
    struct Case
    {
        BcVector3 rotation;
        float halfHeight;
        float halfWidth;
        BcVector3 corners[4]; // offsets from the position
    };
    // Half sizes count in hundreds: 1 gives y from -100 to 100 and 2 gives z from -200 to 200.
    // Unturned, the opening lies in the plane of constant x; the quarter turn takes the corner at
    // z = -100 to x = 100.
    const Case cases[] = {
        {{0, 0, 0}, 1.0f, 2.0f, {{0, -100, -200}, {0, -100, 200}, {0, 100, 200}, {0, 100, -200}}},
        // A quarter turn about y lays the opening across x.
        {{0, quarter, 0}, 0.5f, 1.0f, {{100, -50, 0}, {-100, -50, 0}, {-100, 50, 0}, {100, 50, 0}}},
    };
    const BcVector3 at(10.0f, 20.0f, 30.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.halfHeight);
        Portal* portal =
            Portal::create("door", 0, at, c.rotation, c.halfHeight, c.halfWidth, "ZONE2", 1, 0);
        BcBox box;
        box.setEmpty();
        for (int i = 0; i < 4; ++i)
        {
            expectNear(portal->corners[i], at + c.corners[i]);
            box.addPoint(at + c.corners[i]);
        }
        expectNear(portal->box().minimum(), box.minimum());
        expectNear(portal->box().maximum(), box.maximum());
        // Zone names match regardless of case, so "ZONE2" finds zone 2.
        EXPECT_EQ(portal->target, static_cast<GsVisZone*>(m_level->zoneAt(2)));
        EXPECT_EQ(portal->placed, 1);
        EXPECT_EQ(portal->zone, static_cast<GsVisZone*>(m_level->zoneAt(0)));
        expectNear(portal->worldBox.minimum(), box.minimum());
        // Releasing each round's portal keeps it out of the next round and leaves zone 0 without
        // portals for the check after the loop.
        GsObjectRegistry::instance()->releaseObjects();
    }
    EXPECT_TRUE(m_level->zoneAt(0)->portals.empty());

    // No zone of that name: no target; the portal still stands.
    Portal* lost = Portal::create("lost", 1, at, {0, 0, 0}, 1.0f, 1.0f, "attic", 0, 0);
    EXPECT_EQ(lost->target, nullptr);
    EXPECT_EQ(lost->isOpen(), 0);
    EXPECT_EQ(m_level->zoneAt(1)->portals.size(), 1u);
}

TEST_F(PortalTest, KindChoosesTheListAndDestructionLeavesIt)
{
    struct Case
    {
        uint32_t kind;
        bool unclipped;
    };
    // Kind 0 joins the clipped list, while 1 and 7 both join the unclipped one. kind() still
    // returns the number as given.
    for (const Case& c : {Case{0, false}, Case{1, true}, Case{7, true}})
    {
        SCOPED_TRACE(c.kind);
        Portal* portal =
            Portal::create("p", 1, {0, 0, 0}, {0, 0, 0}, 1.0f, 1.0f, "zone0", 1, c.kind);
        GsZone* home = m_level->zoneAt(1);
        EXPECT_EQ(portal->kind(), static_cast<int32_t>(c.kind));
        EXPECT_EQ(portal->unclipped, c.unclipped ? 1 : 0);
        EXPECT_EQ(home->portals.size(), c.unclipped ? 0u : 1u);
        EXPECT_EQ(home->unclippedPortals.size(), c.unclipped ? 1u : 0u);
        EXPECT_EQ(portal->mode, GsCullable::kPortal);
        // A portal is not a registered message target from the start; posting a message to it is
        // what adds it.
        EXPECT_FALSE(GsMessageTargetRegistry::instance()->contains(portal));
        GsObjectRegistry::instance()->releaseObjects();
        EXPECT_TRUE(home->portals.empty());
        EXPECT_TRUE(home->unclippedPortals.empty());
    }
}

TEST_F(PortalTest, SwitchOpensAndClosesAndAlwaysConsumesTheMessage)
{
    Portal* portal = Portal::create("door", 0, {0, 0, 0}, {0, 0, 0}, 1.0f, 1.0f, "zone1", 0, 0);
    struct Step
    {
        const char* argument;
        int32_t open;
    };
    // One portal runs through all the steps, so "false" meets a closed portal and "true" an open
    // one: the message sets the state and does not toggle it.
    for (const Step& s : {Step{"false", 0}, Step{"1", 1}, Step{"true", 1}, Step{"0", 0},
                          Step{"on", 1}, Step{"off", 0}})
    {
        SCOPED_TRACE(s.argument);
        portal->postMessage(message(definition("switch", {s.argument})));
        EXPECT_TRUE(GsMessageTargetRegistry::instance()->contains(portal));
        GsMessageTargetRegistry::instance()->updateAll();
        EXPECT_EQ(portal->isOpen(), s.open);
        EXPECT_EQ(portal->enabled, s.open);
        EXPECT_EQ(portal->queue()->count(), 0);
    }
}

} // namespace
