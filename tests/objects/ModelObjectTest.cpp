/*
 * Checks how a model object takes light, ground and shadow from the zone whose floor it stands on.
 * updateZone() probes the floor brushes and settles the current zone and ground point. The zone
 * light calls then blend colours from that zone and the previous one and write them into the mesh
 * instances the object holds as items, while onVisible() uses the ground for the shadow. The probe
 * therefore has to run before the others, and fades advance only with the virtual clock.
 */
#include "tests/objects/ModelObjectTestSupport.h"

#include "render/RcRenderer.h"
#include "world/GsModelObject.h"

namespace
{

// Two zones with clearly different lights, so that a blend shows how much of each it holds. Their
// floors meet at x = 100, with zone 1's floor 5 lower, so an object's x alone decides which zone a
// probe finds.
class ModelObjectLightTest : public ModelObjectTest
{
protected:
    ModelObjectLightTest()
    {
        makeLevel(2);
        zone(0).ambientColour = {0.2f, 0.2f, 0.2f, 1.0f};
        zone(0).lightColour = {0.0f, 0.0f, 1.0f, 1.0f};
        zone(0).lightDirection = {1.0f, 0.0f, 0.0f};
        zone(1).ambientColour = {1.0f, 0.6f, 0.2f, 1.0f};
        zone(1).lightColour = {1.0f, 0.0f, 0.0f, 1.0f};
        zone(1).lightDirection = {0.0f, 1.0f, 0.0f};
        zone(1).environmentName = "hall";
        floor(0, 0.0f, 100.0f);
        floor(1, 100.0f, 200.0f, -5.0f);
        mesh = load("arm", armScript());
    }
    ~ModelObjectLightTest() override { instances.clear(); }

    // An untracked model object with one arm item, standing at x.
    GsModelObject* object(float x)
    {
        auto* made = new GsModelObject("walker", 0, 1);
        // The fixture owns the instance and the object gets a plain pointer. Growth of the vector
        // moves the unique_ptrs but not the instances, so pointers handed out earlier stay valid.
        instances.push_back(instanceOf(mesh));
        made->addItem(instances.back().get());
        made->transform()->position = {x, 0.0f, 0.0f};
        return made;
    }

    static void expectColour(const BcVector4& c, float r, float g, float b)
    {
        EXPECT_NEAR(c.x, r, 1e-4f);
        EXPECT_NEAR(c.y, g, 1e-4f);
        EXPECT_NEAR(c.z, b, 1e-4f);
        EXPECT_FLOAT_EQ(c.w, 1.0f);
    }

    GsBonedMesh* mesh = nullptr;
    std::vector<std::unique_ptr<GsBonedMeshInstance>> instances;
};

TEST_F(ModelObjectLightTest, AZoneChangeFadesTheLightOverHalfASecond)
{
    ASSERT_NE(mesh, nullptr);
    GsModelObject* walker = object(50.0f);
    walker->updateZone(0);
    EXPECT_EQ(walker->zoneIndex(), 0);
    // The first probe leaves no previous zone, so there is nothing yet to fade from.
    EXPECT_EQ(walker->previousZone, -1);
    advance(1.0);
    walker->transform()->position.x = 150.0f;
    walker->updateZone(1);
    ASSERT_EQ(walker->zoneIndex(), 1);
    EXPECT_EQ(walker->previousZone, 0);
    EXPECT_TRUE(zone(1).containsObject(walker));
    EXPECT_FALSE(zone(0).containsObject(walker));
    EXPECT_STREQ(instances[0]->environment().c_str(), "hall");

    struct Step
    {
        double after; // seconds since the change
        float ambient[3];
        float directional[3];
        float direction[2]; // x and y
    };
    // The weight is time / 0.5 s, held at 1 from then on. At 0.25 s it is 0.5, so ambient red is
    // 0.2 + 0.5 x (1.0 - 0.2) = 0.6. The direction is blended the same way and not normalised,
    // hence (0.5, 0.5).
    const Step steps[] = {
        {0.0, {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f}},
        {0.25, {0.6f, 0.4f, 0.2f}, {0.5f, 0.0f, 0.5f}, {0.5f, 0.5f}},
        {0.5, {1.0f, 0.6f, 0.2f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f}},
        {0.75, {1.0f, 0.6f, 0.2f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f}},
    };
    double elapsed = 0.0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.after);
        // advance() takes a time span, so the steps' absolute times are turned into differences.
        advance(s.after - elapsed);
        elapsed = s.after;
        expectColour(walker->zoneLightColour(0), s.ambient[0], s.ambient[1], s.ambient[2]);
        expectColour(walker->zoneLightColour(1), s.directional[0], s.directional[1],
                     s.directional[2]);
        walker->applyZoneDirectionalLight();
        const GsLight& light = instances[0]->light();
        EXPECT_NEAR(light.diffuseColour().r, s.directional[0], 1e-4f);
        EXPECT_NEAR(light.diffuseColour().b, s.directional[2], 1e-4f);
        // For this directional light, position carries the direction.
        EXPECT_NEAR(light.position.x, s.direction[0], 1e-4f);
        EXPECT_NEAR(light.position.y, s.direction[1], 1e-4f);
    }

    // The zone's scene ambient scales both lights.
    send(&zone(1), "sceneambient", {"0.5", "0.5", "0.5"});
    advance(0.1);
    zone(1).visit();
    walker->applyZoneDirectionalLight();
    EXPECT_NEAR(instances[0]->light().diffuseColour().r, 0.5f, 1e-4f);
}

TEST_F(ModelObjectLightTest, WithoutAPreviousZoneTheNewLightComesAtOnce)
{
    GsModelObject* walker = object(150.0f);
    zone(1).environmentName = "";
    // Leaving first clears the current zone, so entering zone 1 has no old light to blend with.
    // Its full ambient is expected although no time has passed.
    walker->leaveZone();
    EXPECT_EQ(walker->zoneIndex(), -1);
    EXPECT_FALSE(zone(0).containsObject(walker));
    walker->updateZone(1);
    ASSERT_EQ(walker->zoneIndex(), 1);
    EXPECT_EQ(walker->previousZone, -1);
    expectColour(walker->zoneLightColour(0), 1.0f, 0.6f, 0.2f);
    EXPECT_STREQ(instances[0]->environment().c_str(), "unknown");
    // The reference the zone gave up waits for the next zone and is not dropped twice.
    walker->leaveZone();
    walker->updateZone(1);
    EXPECT_TRUE(zone(1).containsObject(walker));

    // Without a current zone the items keep their light.
    walker->leaveZone();
    instances[0]->ambientColour().set(0.1f, 0.2f, 0.3f, 1.0f);
    walker->applyZoneAmbient();
    walker->applyZoneDirectionalLight();
    EXPECT_FLOAT_EQ(instances[0]->ambientColour().g, 0.2f);
    // Zone 1's directional red is 1.0, so 0.3 shows that the zone just left no longer reaches the
    // item.
    EXPECT_FLOAT_EQ(instances[0]->light().diffuseColour().r, 0.3f);
}

TEST_F(ModelObjectLightTest, TheProbeRunsOnlyAfterTenUnitsOfMovement)
{
    GsModelObject* walker = object(95.0f);
    walker->updateZone(0);
    EXPECT_EQ(walker->zoneIndex(), 0);
    struct Step
    {
        float x;
        int32_t zone;
        // Movement is measured from the last probe and not from the last position. At 97 the
        // object is 9 from 106 and keeps zone 1, although zone 0's floor lies below; at 95 it is
        // 11 away and probes.
        float probedAt;
    };
    // Nine units onto zone 1's floor keep the old answer; eleven probe again.
    for (const Step& s : {Step{104.0f, 0, 95.0f}, Step{106.0f, 1, 106.0f}, Step{97.0f, 1, 106.0f},
                          Step{95.0f, 0, 95.0f}})
    {
        SCOPED_TRACE(s.x);
        walker->transform()->position.x = s.x;
        // The argument does not choose the zone: passing 1 at x = 95 still ends in zone 0, and
        // passing 0 at x = 150 further down finds zone 1's floor.
        walker->updateZone(1);
        EXPECT_EQ(walker->zoneIndex(), s.zone);
        EXPECT_FLOAT_EQ(walker->lastProbePosition.x, s.probedAt);
    }
    // The ground: the brush under the object, the point hit and the face's normal.
    walker->transform()->position = {150.0f, 40.0f, 20.0f};
    walker->updateZone(0);
    ASSERT_NE(walker->groundObject, nullptr);
    EXPECT_STREQ(walker->groundObject->nameId().c_str(), "floor2");
    EXPECT_NEAR(walker->groundPoint.y, -5.0f, 1e-3f);
    EXPECT_NEAR(walker->groundPoint.z, 20.0f, 1e-3f);
    EXPECT_NEAR(walker->groundNormal.y, 1.0f, 1e-4f);
    // Beyond the floors nothing is hit: the zone stays, the ground goes.
    walker->transform()->position = {500.0f, 0.0f, 0.0f};
    walker->updateZone(0);
    EXPECT_EQ(walker->zoneIndex(), 1);
    EXPECT_EQ(walker->groundObject, nullptr);
}

TEST_F(ModelObjectLightTest, ItemsEaseTheirAmbientUnlessTheyMissedAFrame)
{
    GsModelObject* walker = object(50.0f);
    walker->updateZone(0);
    RcColour& ambient = instances[0]->ambientColour();
    // Stepped in the previous frame: 30 % of the way from 0.8 to the zone's 0.2.
    frame([&] { walker->stepItem(0); });
    // Red becomes 0.8 + 0.3 x (0.2 - 0.8) = 0.62. Alpha is not eased: the 0.5 set here comes back
    // as 1.
    ambient.set(0.8f, 0.8f, 0.8f, 0.5f);
    walker->applyZoneAmbient();
    EXPECT_NEAR(ambient.r, 0.62f, 1e-4f);
    EXPECT_FLOAT_EQ(ambient.a, 1.0f);
    // Two frames unstepped: it starts at the zone's colour.
    frame([] {});
    frame([] {});
    ambient.set(0.8f, 0.8f, 0.8f, 1.0f);
    walker->applyZoneAmbient();
    EXPECT_NEAR(ambient.r, 0.2f, 1e-4f);
    // A step in frame N leaves the frame number at N + 1, which still counts as the previous
    // frame. The two empty frames bring it to N + 3, so the easing is skipped.
    EXPECT_EQ(walker->lastSteppedFrame + 3u,
              static_cast<uint32_t>(RcRenderer::instance()->frameNumber()));
}

TEST_F(ModelObjectLightTest, OnlyARadiusAndGroundQueueAShadow)
{
    write("Models/arm.model", tools::writeBonedModel(bonedtest::arm()));
    tools::BonedModelScript shadowed = armScript();
    shadowed.shadow = "40";
    GsBonedMesh* withShadow = load("shadowed", shadowed);
    ASSERT_NE(withShadow, nullptr);
    struct Case
    {
        bool radius;
        bool ground;
        bool queued;
    };
    for (const Case& c :
         {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}})
    {
        SCOPED_TRACE(c.radius * 2 + c.ground);
        // Objects from earlier cases stay in the level, so only the growth of the list is
        // compared.
        const size_t queuedBefore = m_level->frameObjects().size();
        GsModelObject* walker = object(c.ground ? 150.0f : 500.0f);
        if (c.radius)
        {
            instances.push_back(instanceOf(withShadow));
            // Replaces the plain arm that object() added, whose mesh queues no shadow.
            walker->items[0] = instances.back().get();
        }
        // Must come before onVisible(), which needs the ground found here; at x = 500 the probe
        // misses both floors and leaves none.
        walker->updateZone(0);
        walker->onVisible();
        EXPECT_EQ(walker->renderSettings.visible, 1);
        EXPECT_EQ(m_level->frameObjects().size() - queuedBefore, c.queued ? 1u : 0u);
        if (c.queued)
        {
            // The script's 40 arrives as a half extent of 20, so the box starts at -20. The shadow
            // lies at the height of zone 1's floor, -5.
            EXPECT_FLOAT_EQ(walker->renderSettings.size, 20.0f);
            EXPECT_FLOAT_EQ(walker->renderSettings.box.minimum().x, -20.0f);
            EXPECT_FLOAT_EQ(walker->renderSettings.shadowPosition.y, -5.0f);
            EXPECT_EQ(walker->renderSettings.shadowShape, m_floors[1].get());
        }
    }
    // Without items nothing is drawn or marked.
    GsModelObject* empty = new GsModelObject("empty", 0, 1);
    empty->onVisible();
    empty->updateRenderItems();
    EXPECT_EQ(empty->renderSettings.visible, 0);
    EXPECT_EQ(empty->placed, 0);
}

} // namespace
