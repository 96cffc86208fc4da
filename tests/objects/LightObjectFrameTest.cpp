#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "base/BcRandom.h"
#include "objects/Corona.h"
#include "objects/CoronaDefinition.h"
#include "objects/Lightning.h"
#include "objects/WorldPos.h"
#include "scene/GsBitmap.h"
#include "scene/GsCamera.h"
#include "scene/GsMeshCollisionShape.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/render/FrameTestSupport.h"
#include "tests/world/WorldTestSupport.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollidable.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace
{

// Coronas and bolts drawn on the headless 64 x 48 frame with a white bitmap through a
// camera at the origin looking along +z with a 60 degree view, on a virtual clock. 24
// pixels span tan(30 degrees) x distance world units there.
class LightObjectFrameTest : public FrameTest
{
protected:
    LightObjectFrameTest()
    {
        resetWorld();
        GsCollisionBroadPhase::destroyInstance();
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->step();
        randomSeed(5);
        level = std::make_unique<StripLevel>();
        level->addZone(new GsZone("zone0"));
        shader({"cull none"}, {{"map textures/white.tga"}});
        group.assign(groups.back().get());
        white.setShaderGroup(group);
        camera.setPerspective(60.0f, 64.0f / 48.0f, 1.0f, 5000.0f);
        camera.setTransform(BcMatrix4::identity());
        BcDisplaySystem::instance()->setCamera(&camera);
    }
    ~LightObjectFrameTest() override
    {
        BcDisplaySystem::instance()->setCamera(nullptr);
        volumes.clear();
        level->zoneAt(0)->clearTypedLists();
        GsObjectRegistry::instance()->releaseObjects();
        level->releaseZones();
        level.reset();
        resetWorld();
        CoronaDefinitionTable::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void resetWorld()
    {
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    // One frame of `ms` in which the zone draws the object.
    template <class T> const sys::HeadlessPresenter& drawFrame(T* object, double ms = 100.0)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        BcFrameClock::instance()->step();
        object->updateRenderItems();
        return frame(
            [&]
            {
                camera.apply();
                object->draw();
            });
    }

    static bool lit(const sys::HeadlessPresenter& shown, int x, int y)
    {
        return near(shown.pixel(x, y) & 0x00FFFFFFu, 0x00FFFFFFu, 8);
    }
    static bool dark(const sys::HeadlessPresenter& shown, int x, int y)
    {
        return (shown.pixel(x, y) & 0x00FFFFFFu) == 0u;
    }
    static int litCount(const sys::HeadlessPresenter& shown)
    {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += lit(shown, x, y);
        return count;
    }
    // Pixels per world unit at a depth.
    static float pixelsPerUnit(float depth)
    {
        return 24.0f / (std::tan(30.0f * std::numbers::pi_v<float> / 180.0f) * depth);
    }

    // A wall across x and y at depth z, facing both ways, that hides coronas.
    void wall(float z)
    {
        const float h = 200.0f;
        const BcVector3 a(-h, -h, z), b(h, -h, z), c(h, h, z), d(-h, h, z);
        meshes.push_back(tools::buildCollisionMesh(
            {{{a, b, c}, "wall"}, {{a, c, d}, "wall"}, {{a, c, b}, "wall"}, {{a, d, c}, "wall"}}));
        volumes.push_back(std::make_unique<GsCollisionVolume>(meshes.back().get(), &owner, 1, 32,
                                                              BcMatrix4::identity(),
                                                              BcBox({-h, -h, z - 1}, {h, h, z + 1})));
    }

    std::unique_ptr<StripLevel> level;
    RcResourcePointer group;
    GsBitmap white;
    GsCamera camera;
    GsCollidable owner;
    std::vector<std::unique_ptr<GsMeshCollisionShape>> meshes;
    std::vector<std::unique_ptr<GsCollisionVolume>> volumes;
};

TEST_F(LightObjectFrameTest, CoronaCoversASquareSizedByItsRule)
{
    struct Case
    {
        const char* label;
        BcVector3 point;
        int32_t standard;
        float scale;
        float halfPixels;
    };
    // A halo grows with distance: its square keeps 64 x spritescale x 24 pixels to each
    // side of its centre wherever it stands (less by the cosine off the view axis); with
    // standard perspective it reaches 64 x spritescale world units.
    const Case cases[] = {
        {"near", {0, 0, 500}, 0, 0.01f, 15.36f},
        {"far", {0, 0, 3000}, 0, 0.01f, 15.36f},
        {"off centre", {100, 60, 1000}, 0, 0.01f, 15.36f * 1000.0f / std::sqrt(1013600.0f)},
        {"standard perspective", {0, 0, 500}, 1, 2.0f, 128.0f * pixelsPerUnit(500.0f)},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        CoronaDefinition* def = findCoronaDefinition(BcString().format("def%d", index));
        def->UseStandardPerspective = c.standard;
        def->spritescale = c.scale;
        auto* corona =
            new Corona(BcString().format("c%d", index++), 0, c.point, 1, def, &white);
        drawFrame(corona);
        const sys::HeadlessPresenter& shown = drawFrame(corona);
        ASSERT_EQ(corona->fadeLevel(), 1.0f);
        const float ppu = pixelsPerUnit(c.point.z);
        const float cx = 32.0f + c.point.x * ppu;
        const float cy = 24.0f - c.point.y * ppu;
        int inside = 0;
        int wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const float dx = std::fabs(static_cast<float>(x) + 0.5f - cx);
                const float dy = std::fabs(static_cast<float>(y) + 0.5f - cy);
                // The sprite turns a little each frame: only the inner circle is sure.
                const bool within = dx * dx + dy * dy < (c.halfPixels - 1.5f) * (c.halfPixels - 1.5f);
                const bool outside = std::max(dx, dy) > c.halfPixels * 1.42f + 1.0f;
                inside += within;
                if ((within && !lit(shown, x, y)) || (outside && !dark(shown, x, y)))
                    ++wrong;
            }
        EXPECT_GT(inside, 20);
        EXPECT_EQ(wrong, 0);
        level->zoneAt(0)->clearTypedLists();
        GsObjectRegistry::instance()->releaseObjects();
    }
}

TEST_F(LightObjectFrameTest, CoronaFadesOutBehindACollisionBox)
{
    auto* corona = new Corona("c", 0, {0, 0, 1000}, 1, findCoronaDefinition("lamp"), &white);
    drawFrame(corona);
    const int full = litCount(drawFrame(corona));
    ASSERT_GT(full, 300);
    wall(500.0f);
    // Shrinks with its fade over the 0.17 s shrink time, then nothing is drawn.
    const int half = litCount(drawFrame(corona));
    EXPECT_GT(half, 0);
    EXPECT_LT(half, full / 2);
    EXPECT_EQ(litCount(drawFrame(corona)), 0);
    EXPECT_EQ(corona->fadeLevel(), 0.0f);
    // A definition without a bitmap keeps its fade but draws no quad.
    volumes.clear();
    auto* bare = new Corona("bare", 0, {0, 0, 1000}, 1, findCoronaDefinition("lamp"), nullptr);
    EXPECT_EQ(litCount(drawFrame(bare)), 0);
    EXPECT_GT(bare->fadeLevel(), 0.0f);
}

Lightning* bolt(int32_t kind, float displacement, float jitter, float width, GsBitmap* bitmap)
{
    Lightning::Shape s;
    s.kind = kind;
    s.boltCount = kind == 0 ? 3 : 1;
    s.piecesPer100 = 5.0f;
    s.pointsPer100 = 2.0f;
    s.displacement = displacement;
    s.jitter = jitter;
    s.morphBase = 3.0f;
    new WorldPos("left", {-200, 0, 500}, {0, 0, 0});
    new WorldPos("right", {200, 0, 500}, {0, 0, 0});
    return new Lightning("bolt", 0, {0, 0, 0}, GsScriptValue(1.0f), s, GsScriptValue(width),
                         GsScriptValue(1.0f), GsObjectRegistry::instance()->objectName("left"),
                         GsObjectRegistry::instance()->objectName("right"), 1, bitmap);
}

TEST_F(LightObjectFrameTest, StraightBoltCoversABandAlongItsSegment)
{
    Lightning* straight = bolt(1, 0.0f, 0.0f, 1.0f, &white);
    const sys::HeadlessPresenter& shown = drawFrame(straight);
    // 400 units at depth 500 (+-16.6 pixels); a band 64 units (5.3 pixels) wide.
    const float ppu = pixelsPerUnit(500.0f);
    const float halfLength = 200.0f * ppu;
    const float halfWidth = 32.0f * ppu;
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const float dx = std::fabs(static_cast<float>(x) + 0.5f - 32.0f);
            const float dy = std::fabs(static_cast<float>(y) + 0.5f - 24.0f);
            const bool within = dx < halfLength - 1.0f && dy < halfWidth - 1.0f;
            const bool outside = dx > halfLength + halfWidth + 1.0f || dy > halfWidth + 1.0f;
            if ((within && !lit(shown, x, y)) || (outside && !dark(shown, x, y)))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(straight->lastSegmentCount(), 20);
}

TEST_F(LightObjectFrameTest, SplineBoltStaysWithinItsDisplacementAndJitter)
{
    const float displacement = 20.0f;
    const float jitter = 20.0f;
    Lightning* spline = bolt(0, displacement, jitter, 0.25f, &white);
    // Control points lie within the displacement of the line; the curve between them may
    // overshoot by a quarter; jitter moves each point by at most half the amplitude along
    // each of the two axes across the bolt; the band adds half its width (8 units).
    const float across = 1.25f * displacement + 0.5f * jitter;
    const float ppu = pixelsPerUnit(500.0f - across);
    const float reach = (across + 8.0f) * ppu;
    for (int f = 0; f < 6; ++f)
    {
        SCOPED_TRACE(f);
        const sys::HeadlessPresenter& shown = drawFrame(spline);
        std::set<int> columns;
        int beyond = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                if (dark(shown, x, y))
                    continue;
                columns.insert(x);
                const float dx = std::fabs(static_cast<float>(x) + 0.5f - 32.0f);
                const float dy = std::fabs(static_cast<float>(y) + 0.5f - 24.0f);
                if (dy > reach + 1.0f || dx > 200.0f * ppu + reach + 1.0f)
                    ++beyond;
            }
        EXPECT_EQ(beyond, 0);
        // The bolts run the whole way across.
        EXPECT_GT(static_cast<int>(columns.size()), 28);
    }
}

} // namespace
