#include "models/GsBone.h"
#include "models/GsSkeleton.h"
#include "render/RcSkinnedModel.h"
#include "render/RcView.h"
#include "scene/GsBitmap.h"
#include "scene/GsFlareSprite.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuTexture.h"
#include "tests/render/FrameTestSupport.h"

#include <iterator>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint8_t kNone = 0xFF;
constexpr uint8_t kFirstSlotOnly[12] = {0,     kNone, kNone, kNone, kNone, kNone,
                                        kNone, kNone, kNone, kNone, kNone, kNone};

class PassesTest : public FrameTest
{
protected:
    // A one-bone skinned square of `half` world units around the origin in the x-z plane,
    // its vertices on palette slot `slot` of `palette` (by default bone 0 in slot 0).
    void buildCaster(RcSkinnedModel& model, RcShader* s, float half,
                     const uint8_t (&palette)[12] = kFirstSlotOnly, uint8_t slot = 0)
    {
        model.beginBuild();
        model.beginSection(s, 0);
        model.setBonePalette(palette);
        const float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        const uint8_t blend[4] = {slot, kNone, kNone, kNone};
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& c : corners)
        {
            model.setBlend(weights, blend);
            model.setNormal(0.0f, 1.0f, 0.0f);
            model.setColour(0xFFFFFFFFu);
            model.setTexCoord(0.0f, 0.0f);
            model.addVertex(c[0] * half, 0.0f, c[1] * half);
        }
        model.addTriangle(0, 1, 2);
        model.addTriangle(1, 3, 2);
        model.addTriangle(0, 2, 1); // both windings, whatever the cull mode
        model.addTriangle(1, 2, 3);
        model.endSection();
        model.endBuild();
    }

    // The 256 x 256 pixels of a shadow map.
    static std::vector<uint32_t> readTarget(int32_t index)
    {
        std::vector<uint32_t> pixels;
        sys::GpuTexture* texture = RcDevice::instance()->renderTargetTexture(index);
        sys::LockedRect locked{};
        if (!texture || texture->lockRect(0, &locked, nullptr, sys::kLockReadOnly) != sys::kGpuOk)
            return pixels;
        const auto* bytes = static_cast<const uint8_t*>(locked.bits);
        const uint32_t size = index >= 1 && index <= 8 ? 256u : 0u;
        for (uint32_t y = 0; y < size; ++y)
        {
            const auto* row = reinterpret_cast<const uint32_t*>(bytes + y * locked.pitch);
            pixels.insert(pixels.end(), row, row + size);
        }
        texture->unlockRect(0);
        return pixels;
    }
};

TEST_F(PassesTest, ShadowMapsHoldTheirCastersAndTheSceneGoesToTheBackBuffer)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    RcSkinnedModel model;
    buildCaster(model, red, 20.0f);
    GsSkeleton skeleton(1);
    skeleton.bone(0).skinMatrix().setIdentity();
    BcMatrix4 far;
    far.setIdentity();
    far.setTranslation({5000.0f, 0.0f, -300.0f});
    BcMatrix4 here;
    here.setIdentity();

    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            // Map 1: the first caster far away still lands in the middle (casters are placed
            // relative to the first); map 2: the same caster at the origin.
            renderer->setShadowCaster(1, far, &model, &skeleton, 100);
            renderer->setShadowCaster(2, here, &model, &skeleton, 100);
            renderer->setShadowCaster(0, here, &model, &skeleton, 100); // ignored
            renderer->setShadowCaster(9, here, &model, &skeleton, 100); // ignored
            quad(red, 10, 10, 30, 30);
        });
    EXPECT_TRUE(renderer->shadowCasters(1).empty());
    // The scene is on the back buffer.
    EXPECT_EQ(mismatches(shown, 10, 10, 29, 29, kRed), 0);
    EXPECT_EQ(mismatches(shown, 31, 0, 63, 47, kBlack), 0);

    const std::vector<uint32_t> map1 = readTarget(1);
    const std::vector<uint32_t> map2 = readTarget(2);
    ASSERT_EQ(map1.size(), 256u * 256u);
    int shadowed = 0;
    for (uint32_t p : map1)
        if (p != kBlack)
            ++shadowed;
    // A 40-unit square in a 100-unit map, seen at a slant: a good part of the map.
    EXPECT_GT(shadowed, 256 * 256 / 20);
    EXPECT_LT(shadowed, 256 * 256 / 4);
    EXPECT_EQ(map1, map2);
    EXPECT_EQ(map1[0], kBlack); // the corners stay clear
    EXPECT_EQ(map1[256 * 256 - 1], kBlack);
    // The middle holds the caster at the shadow grey.
    const uint32_t middle = map1[128 * 256 + 128];
    EXPECT_NEAR(static_cast<int>(middle & 0xFF), 51, 2);

    // The lists were emptied: the next frame leaves the maps alone and nothing red there.
    frame([&] { quad(red, 10, 10, 30, 30); });
    EXPECT_EQ(readTarget(1), map1);
}

// A palette may leave slots empty before the ones its vertices use: the shadow map then
// takes the same bones from the same slots as the draw on screen.
TEST_F(PassesTest, APaletteWithAGapCastsTheSameShadow)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    // Bone 0 stays put; bone 1 would carry the square far out of the map.
    GsSkeleton skeleton(2);
    skeleton.bone(0).skinMatrix().setIdentity();
    skeleton.bone(1).skinMatrix().setIdentity();
    skeleton.bone(1).skinMatrix().setTranslation({100000.0f, 0.0f, 0.0f});
    const uint8_t gap[12] = {1, kNone, 0, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
                             kNone};
    struct Caster
    {
        const char* what;
        const uint8_t (&palette)[12];
        uint8_t slot;
    };
    const Caster casters[] = {{"bone 0 in slot 0", kFirstSlotOnly, 0},
                              {"bone 0 in slot 2 after an empty slot", gap, 2}};
    std::vector<uint32_t> maps[2];
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(casters[i].what);
        RcSkinnedModel model;
        buildCaster(model, red, 20.0f, casters[i].palette, casters[i].slot);
        BcMatrix4 here;
        here.setIdentity();
        frame([&] { renderer->setShadowCaster(1, here, &model, &skeleton, 100); });
        maps[i] = readTarget(1);
        ASSERT_EQ(maps[i].size(), 256u * 256u);
        EXPECT_NEAR(static_cast<int>(maps[i][128 * 256 + 128] & 0xFF), 51, 2) << "the caster";
    }
    int differing = 0;
    for (size_t p = 0; p < maps[0].size(); ++p)
        differing += maps[0][p] != maps[1][p] ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

class FlareTest : public PassesTest
{
protected:
    void SetUp() override
    {
        white = shader({}, {{"map textures/white.tga"}});
        late = shader({"sort 900"}, {{"map textures/white.tga"}});
        ASSERT_NE(late, nullptr);
        bitmap = std::make_unique<GsBitmap>();
        bitmap->setShaderGroup(groups.front());
        sprite.bitmap = bitmap.get();
        sprite.size = 0.6f;
        for (float& i : sprite.intensities)
            i = 0.0f;
        sprite.intensities[0] = 1.0f; // only the white core, 1/3 of the size
    }

    // Brightness (red channel) at pixel (34, 24), right of a flare at the middle of the frame
    // and clear of the occluder, which covers the left half of the flare's test box.
    int flareBrightness(bool occluded, float z = 0.5f)
    {
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                RcShaderManager::instance()->newView();
                if (occluded)
                    quad(white, 0, 0, 32, 48, 0.3f, 0xFF000000u);
                BcMatrix4 at;
                at.setIdentity();
                at.setTranslation({0.0f, 0.0f, z});
                sprite.submit(at);
            });
        return static_cast<int>((shown.pixel(34, 24) >> 16) & 0xFF);
    }

    RcShader* white = nullptr;
    RcShader* late = nullptr;
    std::unique_ptr<GsBitmap> bitmap;
    GsFlareSprite sprite;
};

TEST_F(FlareTest, AHalfHiddenFlareShowsAtAboutHalfBrightness)
{
    const int open = flareBrightness(false);
    EXPECT_GT(open, 240);
    const int half = flareBrightness(true);
    EXPECT_GT(half, open * 35 / 100);
    EXPECT_LT(half, open * 65 / 100);
    // Behind the viewer, or beyond the view: nothing.
    EXPECT_EQ(flareBrightness(false, -0.5f), 0);
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            RcShaderManager::instance()->newView();
            BcMatrix4 at;
            at.setIdentity();
            at.setTranslation({1.5f, 0.0f, 0.5f});
            sprite.submit(at);
        });
    EXPECT_EQ(mismatches(shown, 0, 0, 63, 47, kBlack), 0);
}

TEST_F(FlareTest, EveryFlushReachingTheLateShadersRunsThePassAndTheArrayIsBounded)
{
    const int32_t before = renderer->lensFlarePasses();
    renderer->beginFrame();
    renderer->flushNow();
    renderer->flushNow();
    renderer->endFrame();
    EXPECT_EQ(renderer->lensFlarePasses(), before + 3);

    renderer->beginFrame();
    BcMatrix4 at;
    at.setIdentity();
    for (uint32_t i = 0; i < RcRenderer::kFlareCapacity + 5; ++i)
        sprite.submit(at);
    EXPECT_EQ(renderer->flareCount(), RcRenderer::kFlareCapacity);
    renderer->endFrame();
    renderer->beginFrame();
    EXPECT_EQ(renderer->flareCount(), 0u);
    renderer->endFrame();
}

// The record of the drawn queues places each against its flush's flare pass, which runs before
// the first shader of sort order 800 or more, and counts its draws in views with perspective.
TEST_F(FlareTest, TheQueueRecordPlacesEachQueueAgainstTheFlarePass)
{
    RcShader* early = shader({"sort 20"}, {{"map textures/white.tga"}});
    RcShader* lateScene = shader({"sort 850"}, {{"map textures/white.tga"}});
    const auto newView = [&](bool perspective)
    {
        RcView* view = RcShaderManager::instance()->newView();
        view->projection.setIdentity();
        if (perspective)
        {
            view->projection[2].w = 1.0f;
            view->projection[3].w = 0.0f;
        }
    };
    std::vector<RcRenderer::DrawnQueue> record;
    renderer->setQueueRecord(&record);
    frame(
        [&]
        {
            newView(true);
            quad(white, 0, 0, 8, 8);
            quad(lateScene, 0, 0, 8, 8);
            newView(false);
            quad(early, 0, 0, 8, 8);
            quad(late, 0, 0, 8, 8);
            quad(white, 8, 8, 16, 16);
        });
    renderer->setQueueRecord(nullptr);

    struct Expected
    {
        uint32_t sortOrder;
        bool afterFlares;
        int32_t sceneDraws;
    };
    const Expected expected[] = {
        {RcShader::kDefaultSortOrder, false, 1}, {20, false, 0}, {850, true, 1}, {900, true, 0}};
    ASSERT_EQ(record.size(), std::size(expected));
    for (size_t i = 0; i < record.size(); ++i)
    {
        SCOPED_TRACE("sort order " + std::to_string(expected[i].sortOrder));
        EXPECT_EQ(record[i].shader, "s");
        EXPECT_EQ(record[i].sortOrder, expected[i].sortOrder);
        EXPECT_EQ(record[i].afterFlares, expected[i].afterFlares);
        EXPECT_EQ(record[i].sceneDraws, expected[i].sceneDraws);
    }
    // Without a record, nothing is kept.
    frame([&] { quad(late, 0, 0, 8, 8); });
    EXPECT_EQ(record.size(), std::size(expected));
}

TEST_F(PassesTest, DebugLinesCoverTheirPixelsInChunks)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    (void)red;
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            // 4097 lines: the last one needs a second scratch fill.
            for (int i = 0; i < 4096; ++i)
                renderer->addDebugLine({-1.0f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.0f, 1.0f},
                                       {1.0f, 0.5f, 0.5f}, {0.0f, 1.0f, 0.0f, 1.0f});
            renderer->addDebugLine({-1.0f, -0.5f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f},
                                   {1.0f, -0.5f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f});
        });
    EXPECT_EQ(renderer->debugLineVertexCount(), 0u);
    int green = 0;
    int blue = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 48; ++y)
        {
            if (shown.pixel(x, y) == 0xFF00FF00u)
            {
                ++green;
                EXPECT_NEAR(y, 12, 1);
            }
            if (shown.pixel(x, y) == 0xFF0000FFu)
            {
                ++blue;
                EXPECT_NEAR(y, 36, 1);
            }
        }
    EXPECT_GE(green, 63);
    EXPECT_GE(blue, 63);
}

TEST_F(PassesTest, TheShadowBufferOverlayShowsTargetZero)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    renderer->setShowShadowBuffer(1);
    // Fill target 0 through the device.
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            quad(red, 0, 0, 64, 48, 0.9f);
            RcDevice::instance()->setColourTarget(0);
            RcDevice::instance()->device()->clear(0, nullptr, sys::kClearTarget, 0xFF00FF00u,
                                                  1.0f, 0);
            RcDevice::instance()->restoreRenderTarget();
        });
    renderer->setShowShadowBuffer(0);
    // The overlay spans x -0.9 .. 0.9 and y -0.2 .. 1 of the screen.
    EXPECT_EQ(mismatches(shown, 5, 0, 58, 27, 0xFF00FF00u), 0);
    EXPECT_EQ(mismatches(shown, 0, 31, 63, 47, kRed), 0);
    EXPECT_EQ(mismatches(shown, 0, 0, 1, 47, kRed), 0);
}

} // namespace
