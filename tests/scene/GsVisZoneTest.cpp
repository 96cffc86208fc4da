#include "tests/scene/VisTestSupport.h"

#include <cmath>
#include <random>
#include <set>

namespace
{

using GsVisZoneTest = VisTest;

constexpr float kFull = 1.0f;

TEST_F(GsVisZoneTest, APortalOpensItsScreenRectangleToTheZoneBehind)
{
    TestZone* a = zone();
    TestZone* b = zone();
    GsObjectCullable* door = facingPortal(a, b, 0.0f, 0.0f, 10.0f, 2.0f);
    TestCullable* inside = object(b, {0.0f, 0.0f, 30.0f});
    TestCullable* besideTheDoor = object(b, {15.0f, 0.0f, 30.0f});
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(b->visits, 1);
    EXPECT_EQ(occurrences(mainList(), inside), 1);
    EXPECT_EQ(occurrences(mainList(), besideTheDoor), 0);
    EXPECT_EQ(occurrences(mainList(), door), 0);
    EXPECT_EQ(a->visiblePortals.size(), 1u);

    BcFrustum out;
    BcVector2 lo;
    BcVector2 hi;
    ASSERT_EQ(door->clipPortal(camera.viewVolume(), {-kFull, -kFull}, {kFull, kFull}, out, lo, hi),
              1);
    EXPECT_NEAR(lo.x, -0.2f, 1e-4f);
    EXPECT_NEAR(lo.y, -0.2f, 1e-4f);
    EXPECT_NEAR(hi.x, 0.2f, 1e-4f);
    EXPECT_NEAR(hi.y, 0.2f, 1e-4f);
    // The new volume's side planes pass through the opening's edges.
    for (int i = 0; i < 6; ++i)
        EXPECT_LE(out.plane(i).distance({0.0f, 0.0f, 30.0f}), 0.0f) << i;
    float outside = -1.0f;
    for (int i = 0; i < 6; ++i)
        outside = std::max(outside, out.plane(i).distance({-15.0f, 0.0f, 30.0f}));
    EXPECT_GT(outside, 0.0f);

    // Seen from behind its plane the door is skipped.
    BcMatrix4 behind = placementAt({0.0f, 0.0f, 20.0f});
    camera.setTransform(behind);
    camera.apply();
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(b->visits, 1);
}

TEST_F(GsVisZoneTest, ClippingCases)
{
    struct Row
    {
        const char* name;
        BcVector3 corners[4];
        BcVector2 rectMin;
        BcVector2 rectMax;
        int32_t visible;
        BcVector2 lo;
        BcVector2 hi;
    };
    const Row rows[] = {
        // A wall at x = 1 running from behind the eye to z = 10: clipped at Z = -W, it opens
        // the right part of the screen down to the near plane's edge.
        {"partly behind the eye",
         {{1, -1, 10}, {1, 1, 10}, {1, 1, -5}, {1, -1, -5}},
         {-1, -1},
         {1, 1},
         1,
         {0.1f, -1.0f},
         {1.0f, 1.0f}},
        {"outside the incoming rectangle",
         {{4, 4, 10}, {4, 6, 10}, {6, 6, 10}, {6, 4, 10}},
         {-1, -1},
         {0, 0},
         0,
         {0, 0},
         {0, 0}},
        {"narrowed by the incoming rectangle",
         {{-2, -2, 10}, {-2, 2, 10}, {2, 2, 10}, {2, -2, 10}},
         {0.1f, -1},
         {1, 0.05f},
         1,
         {0.1f, -0.2f},
         {0.2f, 0.05f}},
        {"wholly behind the eye",
         {{-2, -2, -10}, {-2, 2, -10}, {2, 2, -10}, {2, -2, -10}},
         {-1, -1},
         {1, 1},
         0,
         {0, 0},
         {0, 0}},
    };
    TestZone* a = zone();
    TestZone* b = zone();
    manager()->beginView(0, a, &camera);
    for (const Row& row : rows)
    {
        GsObjectCullable* p = portal(a, b, row.corners);
        BcFrustum out;
        BcVector2 lo(7, 7);
        BcVector2 hi(7, 7);
        ASSERT_EQ(p->clipPortal(camera.viewVolume(), row.rectMin, row.rectMax, out, lo, hi),
                  row.visible)
            << row.name;
        if (!row.visible)
            continue;
        EXPECT_NEAR(lo.x, row.lo.x, 1e-3f) << row.name;
        EXPECT_NEAR(lo.y, row.lo.y, 1e-3f) << row.name;
        EXPECT_NEAR(hi.x, row.hi.x, 1e-3f) << row.name;
        EXPECT_NEAR(hi.y, row.hi.y, 1e-3f) << row.name;
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(std::isnan(out.plane(i).a) || std::isnan(out.plane(i).d)) << row.name;
    }
}

TEST_F(GsVisZoneTest, EdgeOnAndGrazingOpenings)
{
    TestZone* a = zone();
    TestZone* b = zone();
    // An eye in the opening's plane is not taken for behind it, but the opening is seen edge
    // on: its rectangle is a line and the zone behind is not walked.
    const BcVector3 edgeOn[4] = {{-5, 0, 2}, {-5, 0, 20}, {5, 0, 20}, {5, 0, 2}};
    GsObjectCullable* floor = portal(a, b, edgeOn);
    EXPECT_NEAR(floor->plane().distance(camera.eye()), 0.0f, 1e-6f);
    BcFrustum out;
    BcVector2 lo;
    BcVector2 hi;
    EXPECT_EQ(floor->clipPortal(camera.viewVolume(), {-1, -1}, {1, 1}, out, lo, hi), 0);
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(b->visits, 0);

    // An opening just below the eye reaching far ahead: the rays through its far edge run
    // along its plane, and their near corners sit at the camera's near distance.
    const BcVector3 grazing[4] = {{-5, -0.001f, 2}, {-5, -0.001f, 900}, {5, -0.001f, 900},
                                  {5, -0.001f, 2}};
    GsObjectCullable* low = portal(a, b, grazing);
    ASSERT_EQ(low->clipPortal(camera.viewVolume(), {-1, -1}, {1, 1}, out, lo, hi), 1);
    for (int i = 0; i < 8; ++i)
    {
        const BcVector3& c = out.corner(i);
        EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << i;
    }
    for (int i : {2, 3})
        EXPECT_NEAR((out.corner(i) - camera.eye()).length(), camera.nearDistance(), 1e-3f) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(std::isfinite(out.plane(i).a) && std::isfinite(out.plane(i).d)) << i;
    // A point seen through the opening is inside the new side planes.
    const BcVector3 ahead(0.0f, -0.0005f, 300.0f);
    for (int i = 2; i < 6; ++i)
        EXPECT_LE(out.plane(i).distance(ahead), 1e-3f) << i;
}

TEST_F(GsVisZoneTest, ClosedUnclippedAndTargetlessPortals)
{
    TestZone* a = zone();
    TestZone* closedSide = zone();
    TestZone* unclippedSide = zone();
    TestZone* closedUnclippedSide = zone();
    GsObjectCullable* closed = facingPortal(a, closedSide, -3.0f, 0.0f, 10.0f, 1.0f);
    closed->enabled = 0;
    // A visible portal that names no zone is passed over.
    facingPortal(a, nullptr, 3.0f, 0.0f, 10.0f, 1.0f);
    const BcVector3 anywhere[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    portal(a, unclippedSide, anywhere, true);
    GsObjectCullable* shut = portal(a, closedUnclippedSide, anywhere, true);
    shut->enabled = 0;
    // Behind an unclipped portal everything is taken without tests, even behind the eye,
    // and the zone's own portals are clipped against the whole screen.
    TestCullable* behindTheEye = object(unclippedSide, {0.0f, 0.0f, -50.0f});
    TestZone* further = zone();
    facingPortal(unclippedSide, further, 0.0f, 0.0f, 40.0f, 1.0f);
    TestCullable* inFurther = object(further, {0.0f, 0.0f, 60.0f});
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(closedSide->visits, 0);
    EXPECT_EQ(closedUnclippedSide->visits, 0);
    EXPECT_EQ(unclippedSide->visits, 1);
    EXPECT_EQ(occurrences(mainList(), behindTheEye), 1);
    // The full screen goes on behind the unclipped portal, so the next portal is followed.
    EXPECT_EQ(further->visits, 1);
    EXPECT_EQ(occurrences(mainList(), inFurther), 1);
}

TEST_F(GsVisZoneTest, ElevenZonesInAChainLeaveTheEleventhUnseen)
{
    std::vector<TestZone*> chain;
    std::vector<TestCullable*> inside;
    for (int i = 0; i < 12; ++i)
        chain.push_back(zone());
    for (int i = 0; i < 11; ++i)
    {
        const float z = 10.0f * static_cast<float>(i + 1);
        inside.push_back(object(chain[i], {0.0f, 0.0f, z - 5.0f}, 0.2f));
        facingPortal(chain[i], chain[i + 1], 0.0f, 0.0f, z, 1.0f);
    }
    manager()->beginView(0, chain[0], &camera);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(chain[i]->visits, 1) << i;
        EXPECT_EQ(occurrences(mainList(), inside[i]), 1) << i;
    }
    EXPECT_EQ(chain[10]->visits, 0);
    EXPECT_EQ(occurrences(mainList(), inside[10]), 0);
    EXPECT_EQ(GsVisZone::walkDepth, 0);
}

TEST_F(GsVisZoneTest, ZonesThatKeepSeeingEachOtherStopWalking)
{
    // Two zones that see each other through two openings each, all facing the eye: every
    // walk keeps finding the other zone, two ways at each step.
    TestZone* a = zone();
    TestZone* b = zone();
    facingPortal(a, b, 0.0f, 0.0f, 10.0f, 3.0f);
    facingPortal(a, b, 0.5f, 0.0f, 11.0f, 3.0f);
    facingPortal(b, a, 0.0f, 0.5f, 20.0f, 5.0f);
    facingPortal(b, a, 0.0f, 0.0f, 21.0f, 5.0f);
    TestCullable* inA = object(a, {0.0f, 0.0f, 8.0f});
    TestCullable* inB = object(b, {0.0f, 0.0f, 15.0f});
    manager()->beginView(0, a, &camera);
    EXPECT_EQ(occurrences(mainList(), inA), 1);
    EXPECT_EQ(occurrences(mainList(), inB), 1);
    EXPECT_EQ(a->visits, 1);
    EXPECT_EQ(b->visits, 1);
}

// Random zones joined by random openings (cycles included), seen by random cameras: every
// view ends, no walk's volume holds a NaN, and nothing is collected twice.
TEST_F(GsVisZoneTest, RandomPortalGraphsEndWithSoundVolumesAndNoDuplicates)
{
    std::mt19937 random(20261215u);
    auto uniform = [&](float lo, float hi)
    { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    RcRenderer* renderer = RcRenderer::instance();
    manager()->debugDraw = 1;
    for (int graph = 0; graph < 40; ++graph)
    {
        portalsOwned.clear();
        cullables.clear();
        zones.clear();
        const int zoneCount = 2 + pick(7);
        for (int i = 0; i < zoneCount; ++i)
            zone();
        for (int i = 0; i < zoneCount; ++i)
        {
            for (int k = pick(20); k > 0; --k)
                object(zones[i].get(), {uniform(-40, 40), uniform(-40, 40), uniform(-40, 40)},
                       uniform(0.1f, 6.0f));
            for (int k = 1 + pick(3); k > 0; --k)
            {
                const BcVector3 centre(uniform(-30, 30), uniform(-30, 30), uniform(-30, 30));
                BcVector3 u(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
                BcVector3 v(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
                const float su = uniform(0.5f, 20.0f);
                const float sv = uniform(0.5f, 20.0f);
                const BcVector3 corners[4] = {centre - u * su - v * sv, centre - u * su + v * sv,
                                              centre + u * su + v * sv, centre + u * su - v * sv};
                GsVisZone* target = pick(8) == 0 ? nullptr : zones[pick(zoneCount)].get();
                GsObjectCullable* p = portal(zones[i].get(), target, corners, pick(6) == 0);
                p->enabled = pick(5) == 0 ? 0 : 1;
            }
        }
        for (int view = 0; view < 6; ++view)
        {
            BcMatrix4 placement;
            placement.setEulerRotation({uniform(-3, 3), uniform(-3, 3), uniform(-3, 3)});
            placement.setTranslation({uniform(-30, 30), uniform(-30, 30), uniform(-30, 30)});
            camera.setPerspective(uniform(30, 120), uniform(0.5f, 2.0f), uniform(0.05f, 2.0f),
                                  uniform(100, 2000));
            camera.setTransform(placement);
            camera.apply();
            renderer->drawDebugLines();
            const int list = pick(4) == 0 ? 1 : 0;
            manager()->beginView(list, zones[pick(zoneCount)].get(), &camera);
            const std::vector<GsCullable*>& collected = manager()->list(list);
            std::set<const GsCullable*> unique(collected.begin(), collected.end());
            EXPECT_EQ(unique.size(), collected.size()) << "graph " << graph << " view " << view;
            for (const RcVertex& vertex : renderer->debugLines())
            {
                ASSERT_FALSE(std::isnan(vertex.position.x) || std::isnan(vertex.position.y) ||
                             std::isnan(vertex.position.z))
                    << "graph " << graph << " view " << view;
            }
            EXPECT_EQ(GsVisZone::walkDepth, 0);
        }
    }
    renderer->drawDebugLines();
}

} // namespace
