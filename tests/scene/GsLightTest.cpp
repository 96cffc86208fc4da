#include "scene/GsLight.h"
#include "base/BcMaths.h"
#include "scene/GsMeshCollisionShape.h"
#include "tests/render/FrameTestSupport.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/TgaWriter.h"
#include "world/GsProximitySet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Square floor tiles of `size` at height y facing up, `count` x `count` of them centred on
// the origin, two triangles each.
std::vector<tools::CollisionTriangle> floorGrid(int count, float size, float y)
{
    std::vector<tools::CollisionTriangle> out;
    const float start = -0.5f * static_cast<float>(count) * size;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j)
        {
            const float x0 = start + static_cast<float>(i) * size, x1 = x0 + size;
            const float z0 = start + static_cast<float>(j) * size, z1 = z0 + size;
            const BcVector3 a(x0, y, z0), b(x1, y, z0), c(x1, y, z1), d(x0, y, z1);
            out.push_back({{a, d, c}, ""});
            out.push_back({{a, c, b}, ""});
        }
    return out;
}

class LightTest : public FrameTest
{
protected:
    LightTest() { white = shader({}, {{"map textures/white.tga"}}); }

    // The vertices the light adds to the freeform batch for every triangle of `mesh`.
    std::vector<RcVertex> lit(GsLight& light, const GsMeshCollisionShape& mesh)
    {
        std::vector<RcVertex> out;
        frame(
            [&]
            {
                RcFreeformState& state = *RcFreeformBatcher::instance()->state();
                const uint32_t first = state.vertexCount;
                light.updateTransform(BcMatrix4::identity());
                for (const GsWorldTriangle& triangle : mesh.triangles())
                    EXPECT_EQ(light.lightTriangle(triangle), 1);
                light.noOp();
                EXPECT_EQ(light.vertexCount(), state.vertexCount - first);
                out.assign(state.vertices + first, state.vertices + state.vertexCount);
            });
        return out;
    }

    RcShader* white = nullptr;
};

TEST_F(LightTest, ANewLightHasItsDefaultsAndOwnsItsProximityMember)
{
    GsLight light;
    EXPECT_EQ(light.isEnabled(), 1);
    EXPECT_EQ(light.position, BcVector3(-1.0f, -1.0f, -1.0f));
    EXPECT_EQ(light.radius, 1000.0f);
    EXPECT_EQ(light.brightness, 1.0f);
    EXPECT_EQ(light.ambientColour, RcColour(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(light.diffuseColour(), RcColour(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(light.thirdColour(), RcColour(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(light.colour, RcColour(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(light.type, 3);
    EXPECT_EQ(light.box().minimum(), BcVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(light.box().maximum(), BcVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(light.shader(), nullptr);
    EXPECT_EQ(light.owner(), &light);
    EXPECT_EQ(light.flags, GsProximityMember::kLight);

    light.setShader(white);
    const int32_t references = white->references();
    GsLight copy = light;
    EXPECT_EQ(copy.owner(), &copy);
    EXPECT_EQ(copy.shader(), white);
    EXPECT_EQ(white->references(), references + 1);
    light.setShader(nullptr);
    EXPECT_EQ(white->references(), references);
}

TEST_F(LightTest, BoundsCoverTheRadiusAndTheProximitySetFindsTheLight)
{
    GsLight light;
    light.position = {10.0f, 20.0f, 30.0f};
    light.setRadius(5.0f);
    light.type = GsLight::kPoint;
    light.updateBounds();
    EXPECT_EQ(light.box().minimum(), BcVector3(5.0f, 15.0f, 25.0f));
    EXPECT_EQ(light.box().maximum(), BcVector3(15.0f, 25.0f, 35.0f));
    EXPECT_EQ(light.boundingSphere().center(), light.position);
    EXPECT_EQ(light.boundingSphere().radius(), 5.0f);
    EXPECT_EQ(light.typeBits, 1u);

    GsProximitySet* set = GsProximitySet::instance();
    GsProximityMember thing(nullptr, GsProximityMember::kLit);
    thing.setBox({{12.0f, 18.0f, 28.0f}, {14.0f, 22.0f, 32.0f}});
    set->addItem(&light);
    set->add(&thing);
    std::vector<void*> found;
    set->findNearest(&thing, 1, 3, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &light);
    set->findNearest(&thing, 2, 3, found);
    EXPECT_TRUE(found.empty());
    set->remove(&thing);
    set->removeItem(&light);
}

TEST_F(LightTest, TheFloorBelowGetsAnAlphaFromTheHeightClampedLast)
{
    // One floor tile of 20 around the origin.
    const std::unique_ptr<GsMeshCollisionShape> floor =
        tools::buildCollisionMesh(floorGrid(1, 20.0f, 0.0f));
    const struct
    {
        float height;
        float radius;
        float alpha;
        float brightness;
        int triangles;
        uint32_t vertexAlpha;
    } cases[] = {
        {30.0f, 20.0f, 1.0f, 1.0f, 0, 0},    // beyond the radius: nothing
        {10.0f, 20.0f, 1.0f, 1.0f, 2, 127},  // (20 - 10) x 255 / 20 = 127.5
        {10.0f, 20.0f, 0.5f, 1.0f, 2, 63},   // x alpha
        {10.0f, 20.0f, 1.0f, 0.5f, 2, 63},   // x brightness
        {10.0f, 20.0f, 1.0f, 3.0f, 2, 254},  // clamped after the brightness: no overflow
        {-10.0f, 20.0f, 1.0f, 1.0f, 2, 127}, // below the floor counts the same
        {0.0f, 20.0f, 1.0f, 1.0f, 2, 254},   // 255 as the nearest-even floor gives it
        {20.0f, 20.0f, 1.0f, 1.0f, 2, 0},    // at the radius
        {0.0f, 0.0f, 1.0f, 1.0f, 0, 0},      // radius 0 lights nothing
        {0.0f, -5.0f, 1.0f, 1.0f, 0, 0},
    };
    for (const auto& c : cases)
    {
        GsLight light;
        light.setShader(white);
        light.position = {3.0f, c.height, -4.0f};
        light.setRadius(c.radius);
        light.setIntensity(c.brightness);
        light.colour = {1.0f, 0.5f, 0.0f, c.alpha};
        const std::vector<RcVertex> vertices = lit(light, *floor);
        ASSERT_EQ(vertices.size(), static_cast<size_t>(c.triangles) * 3) << c.height;
        for (const RcVertex& v : vertices)
        {
            EXPECT_EQ(v.colour, c.vertexAlpha << 24 | 0xFF8000u)
                << std::hex << v.colour << " at height " << c.height << " alpha " << c.alpha;
            EXPECT_FALSE(std::isnan(v.texCoord0.x) || std::isnan(v.texCoord0.y));
        }
    }
}

TEST_F(LightTest, TextureCoordinatesSpanTheLightsSquareAndTrianglesOutsideAreSkipped)
{
    // Tiles of 10 from -50 to 50; the light's square of 2 x 20 at (3, -4) touches 5 x 5 of
    // them or their corners' neighbours.
    const std::unique_ptr<GsMeshCollisionShape> floor =
        tools::buildCollisionMesh(floorGrid(10, 10.0f, 0.0f));
    GsLight light;
    light.setShader(white);
    light.position = {3.0f, 5.0f, -4.0f};
    light.setRadius(20.0f);
    const std::vector<RcVertex> vertices = lit(light, *floor);
    ASSERT_FALSE(vertices.empty());
    EXPECT_LT(vertices.size(), floor->triangles().size() * 3);
    int drawn = 0;
    for (const GsWorldTriangle& triangle : floor->triangles())
    {
        // Drawn exactly when the triangle's corners are not all beyond one side.
        bool outside = false;
        for (int axis : {0, 2})
        {
            int low = 0, high = 0;
            for (int i = 0; i < 3; ++i)
            {
                const BcVector3& p = triangle.vertex(i);
                const float value = axis == 0 ? p.x - 3.0f : p.z + 4.0f;
                low += value < -20.0f;
                high += value > 20.0f;
            }
            outside = outside || low == 3 || high == 3;
        }
        drawn += outside ? 0 : 1;
    }
    EXPECT_EQ(vertices.size(), static_cast<size_t>(drawn) * 3);
    for (const RcVertex& v : vertices)
    {
        // u along x, w along z, 0 to 1 across the square of twice the radius.
        EXPECT_FLOAT_EQ(v.texCoord0.x, (v.position.x - (3.0f - 20.0f)) / 40.0f);
        EXPECT_FLOAT_EQ(v.texCoord0.y, (v.position.z - (-4.0f - 20.0f)) / 40.0f);
        EXPECT_EQ(v.position.y, 0.0f);
    }
}

TEST_F(LightTest, ProjectionAxesFollowTheSignedNormal)
{
    // A wall facing +x and one facing -x: both project on y and z (the signed rule picks
    // y and z whenever neither y nor z is the largest component).
    const float s = 10.0f;
    const std::unique_ptr<GsMeshCollisionShape> walls =
        tools::buildCollisionMesh({{{{0.0f, -s, -s}, {0.0f, s, -s}, {0.0f, s, s}}, ""},
                                   {{{5.0f, -s, -s}, {5.0f, s, s}, {5.0f, s, -s}}, ""}});
    GsLight light;
    light.setShader(white);
    light.position = {2.0f, 1.0f, 2.0f};
    light.setRadius(10.0f);
    const std::vector<RcVertex> vertices = lit(light, *walls);
    ASSERT_EQ(vertices.size(), 6u);
    for (const RcVertex& v : vertices)
    {
        EXPECT_FLOAT_EQ(v.texCoord0.x, (v.position.y - (1.0f - 10.0f)) / 20.0f);
        EXPECT_FLOAT_EQ(v.texCoord0.y, (v.position.z - (2.0f - 10.0f)) / 20.0f);
    }
}

TEST_F(LightTest, ARadialLightOverAFloorGridDrawsAPatchBrightestUnderIt)
{
    // White in the middle, falling to black 12 texels out: the border is black, so the
    // wrapped texture beyond the square shows nothing either.
    tools::TgaFile radial;
    radial.width = radial.height = 32;
    radial.descriptor = 0x28;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const float d =
                std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            const char value = static_cast<char>(std::max(0.0f, 255.0f * (1.0f - d / 12.0f)));
            radial.pixelData += {value, value, value, static_cast<char>(255)};
        }
    write("textures/radial.tga", tools::writeTga(radial));
    RcShader* radialShader = shader({}, {{"map textures/radial.tga", "blendfunc add"}});
    ASSERT_NE(radialShader, nullptr);
    const std::unique_ptr<GsMeshCollisionShape> floor =
        tools::buildCollisionMesh(floorGrid(10, 20.0f, 0.0f));

    GsLight light;
    light.setShader(radialShader);
    light.position = {0.0f, 1.0f, 0.0f};
    light.setRadius(50.0f);
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            // Looking straight down: world x to screen x, world z to screen y, 100 units
            // from the middle to each edge.
            RcView* view = RcShaderManager::instance()->newView();
            view->view = BcMatrix4::zero();
            view->view[0].x = 0.01f;
            view->view[1].z = 0.001f;
            view->view[2].y = 0.01f;
            view->view[3] = {0.0f, 0.0f, 0.5f, 1.0f};
            RcDrawEntry* entry = RcShaderManager::instance()->newDrawEntry();
            entry->transform.setIdentity();
            entry->fogEnabled = 0;
            light.updateTransform(BcMatrix4::identity());
            for (const GsWorldTriangle& triangle : floor->triangles())
                light.lightTriangle(triangle);
            light.noOp();
        });
    // Pixel of a world point on the floor.
    const auto red = [&](float x, float z)
    {
        const int px = static_cast<int>((x / 100.0f + 1.0f) * 0.5f * kWidth);
        const int py = static_cast<int>((1.0f - z / 100.0f) * 0.5f * kHeight);
        return static_cast<int>((shown.pixel(px, py) >> 16) & 0xFF);
    };
    const int middle = red(0.0f, 0.0f);
    EXPECT_GT(middle, 200);
    EXPECT_LT(red(20.0f, 0.0f), middle);
    EXPECT_GT(red(20.0f, 0.0f), 20);
    EXPECT_LT(red(0.0f, -20.0f), middle);
    // Beyond the radius: on the tiles the square reaches into, and on those it misses.
    for (float at : {52.0f, 58.0f, 70.0f, 90.0f})
    {
        EXPECT_EQ(red(at, 0.0f), 0) << at;
        EXPECT_EQ(red(-at, 0.0f), 0) << at;
        EXPECT_EQ(red(0.0f, at * 0.9f), 0) << at;
    }
}

} // namespace
