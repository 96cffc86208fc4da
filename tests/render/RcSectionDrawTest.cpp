/*
 * Draws skinned and static model sections through the shader queue and checks the presented
 * pixels, the draw counts and the values the effect received. ModelQuad puts a rectangle's
 * vertices into one of the renderer's shared buffers and points a section at them; a frame
 * callback then makes a draw entry and queues the section on a shader. The last two tests skip the
 * frame and call processVertices directly, to check generated coordinates and waved positions
 * vertex by vertex. Positions worked out for one layer are kept in the renderer for the next, so
 * those tests depend on when they are invalidated.
 */
#include "models/GsBone.h"
#include "models/GsSkeleton.h"
#include "render/RcIndexBuffer.h"
#include "render/RcSkinnedModelSection.h"
#include "render/RcStaticModelSection.h"
#include "render/RcVertexBuffer.h"
#include "render/RcVertexRange.h"
#include "scene/GsLight.h"
#include "sys/gpu/GpuDevice.h"
#include "sys/gpu/GpuEffect.h"
#include "tests/render/FrameTestSupport.h"

#include <cmath>
#include <memory>

namespace
{

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;

// A model's vertices in a shared buffer and its two-triangle index buffer: a pixel rectangle
// from vertex 0 to 3, padded to `vertexCount` vertices.
struct ModelQuad
{
    ModelQuad(RcVertexBuffer* buffer, float left, float top, float right, float bottom,
              uint32_t vertexCount = 4)
    {
        range = buffer->allocate(vertexCount);
        const RcVertex corners[4] = {frameVertex(left, top, 0.5f), frameVertex(right, top, 0.5f),
                                     frameVertex(left, bottom, 0.5f),
                                     frameVertex(right, bottom, 0.5f)};
        // Vertices past the fourth repeat the corners, so vertex 4 lies on corner 0. They enlarge
        // the section's vertex range without changing the picture, as the indices use only
        // vertices 0 to 3.
        for (uint32_t i = 0; i < vertexCount; ++i)
            *buffer->vertexAt(range, i) = corners[i % 4];
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            RcVertex& v = *buffer->vertexAt(range, i);
            // The full weight goes to the first bone index, so a skinned quad moves rigidly with
            // the bone in slot 0.
            v.weights[0] = 1.0f;
            v.weights[1] = v.weights[2] = v.weights[3] = 0.0f;
            v.boneIndices[0] = 0; // palette slot 0
        }
        // The upload comes after both loops, once the positions and the weights are in place.
        buffer->upload(range);
        indices = std::make_unique<RcIndexBuffer>(RcDevice::instance()->device(), 6);
        // Both triangles wind the same way, top left, top right, bottom left and then top right,
        // bottom right, bottom left, so culling treats them alike.
        const uint16_t values[6] = {0, 1, 2, 1, 3, 2};
        std::copy(values, values + 6, indices->lock(0, 6));
        indices->unlock();
    }

    // The section gets a plain pointer to the index buffer, so the quad must outlive each draw of
    // the section. The last vertex and last triangle are inclusive: 4 vertices give 0 to 3, and
    // two triangles 0 to 1. The count must lie between 1 and 65536 for its last vertex to fit in
    // 16 bits.
    template <typename Section> void fill(Section& section, uint32_t vertexCount = 4)
    {
        section.indexBuffer = indices.get();
        section.firstVertex = 0;
        section.lastVertex = static_cast<uint16_t>(vertexCount - 1);
        section.firstTriangle = 0;
        section.lastTriangle = 1;
        section.range = range;
    }

    RcVertexRange* range = nullptr;
    std::unique_ptr<RcIndexBuffer> indices;
};

class SectionDrawTest : public FrameTest
{
protected:
    std::vector<float> effectFloats(int32_t effect, const char* name, uint32_t count)
    {
        // Filled with a value that no test expects, so a parameter that was not written stands out
        // instead of passing for 0.
        std::vector<float> values(count, -99.0f);
        RcDevice::instance()->effect(effect)->getFloatArray(name, values.data(), count);
        return values;
    }
};

TEST_F(SectionDrawTest, SkinnedSectionsSkipEmptyPaletteSlotsAndLightEveryLightKind)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    ModelQuad model(renderer->skinnedVertexBuffer(), 4, 4, 20, 20);
    RcSkinnedModelSection section;
    model.fill(section);
    // This counts the bones in use, not the slots: the two bones sit in slots 0 and 2. Their order
    // is also reversed, so a palette filled in skeleton order would fail.
    section.boneCount = 2;
    section.bones[0] = 1; // slot 1 stays empty
    section.bones[2] = 0;
    GsSkeleton skeleton(2);
    skeleton.bone(1).skinMatrix().setIdentity();
    skeleton.bone(1).skinMatrix().setTranslation({0.5f, 0.0f, 0.0f}); // 16 pixels right
    skeleton.bone(0).skinMatrix().setIdentity();

    GsLight nearPoint;
    nearPoint.type = GsLight::kPoint;
    nearPoint.radius = 0.0f;
    // At distance 5 from the origin, so its direction comes out as (3/5, 4/5, 0).
    nearPoint.position = {3.0f, 4.0f, 0.0f};
    nearPoint.brightness = 2.0f;
    nearPoint.setDiffuseColour({1.0f, 0.5f, 0.25f, 1.0f});
    nearPoint.ambientColour = {0.5f, 0.25f, 0.0f, 0.0f};
    GsLight directional;
    directional.type = GsLight::kDirectional;
    directional.ambientColour = {0.0f, 0.0f, 0.0f, 0.0f};
    directional.position = {0.0f, 0.0f, 1.0f};
    directional.setDiffuseColour({0.0f, 0.0f, 1.0f, 1.0f});
    GsLight farPoint; // 100 away with a range of 10
    farPoint.type = GsLight::kPoint;
    farPoint.ambientColour = {0.0f, 0.0f, 0.0f, 0.0f};
    farPoint.position = {0.0f, 0.0f, 100.0f};
    farPoint.radius = 10.0f;
    farPoint.setDiffuseColour({1.0f, 1.0f, 1.0f, 1.0f});

    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            RcDrawEntry* entry = RcShaderManager::instance()->newDrawEntry();
            entry->ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
            entry->setExtraPointer(&skeleton);
            entry->setLight(0, &nearPoint);
            // Light slot 2 is skipped on purpose; its vector and colour must reach the effect as
            // zeros while slot 3 still works.
            entry->setLight(1, &directional);
            entry->setLight(3, &farPoint);
            red->queueDraw(&section, nullptr);
        });
    EXPECT_EQ(renderer->frameStatistics().skinnedDraws, 1);
    // Fully lit, moved by bone 1.
    EXPECT_EQ(mismatches(shown, 21, 5, 34, 18, kRed), 0);
    // The quad was placed from x 4 to 20 and bone 1 moves it to 20 to 36, so the columns up to 19
    // must be empty. The red check above stays a little inside the edges.
    EXPECT_EQ(mismatches(shown, 0, 0, 19, 47, kBlack), 0);

    const int32_t effect = RcDevice::kMultiBonedLit;
    // 144 floats are 12 slots of 12. Each slot holds three rows of four, with the translation last
    // in each row, which puts bone 1's 0.5 at index 3.
    const std::vector<float> palette = effectFloats(effect, "g_m4Skinning", 144);
    const float bone1[12] = {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0};
    const float bone0[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(palette[i], bone1[i]) << i;
        // Slot 1 is the empty one and must be all zeros, not an identity matrix.
        EXPECT_EQ(palette[12 + i], 0.0f) << i;
        EXPECT_EQ(palette[24 + i], bone0[i]) << i;
    }

    // What each light slot must send. A point light sends the unit vector towards it, the
    // directional light its position negated. Colours are scaled by intensity: the near light's
    // 0.03125 * 2 = 0.0625 turns a green of 0.5 into 0.03125. The far light, well beyond its
    // range, still gets the least intensity of 0.03125 and not 0.
    const struct
    {
        const char* vector;
        const char* diffuse;
        std::vector<float> expectedVector;
        std::vector<float> expectedDiffuse;
    } lights[] = {
        // Radius 0: the least intensity, 0.03125, times the brightness 2.
        {"g_v4LightVector0",
         "g_v4LightDiffuse0",
         {0.6f, 0.8f, 0.0f, 1.0f},
         {0.0625f, 0.03125f, 0.015625f, 0.0625f}},
        {"g_v4LightVector1",
         "g_v4LightDiffuse1",
         {0.0f, 0.0f, -1.0f, 1.0f},
         {0.0f, 0.0f, 1.0f, 1.0f}},
        {"g_v4LightVector2", "g_v4LightDiffuse2", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"g_v4LightVector3",
         "g_v4LightDiffuse3",
         {0.0f, 0.0f, 1.0f, 1.0f},
         {0.03125f, 0.03125f, 0.03125f, 0.03125f}},
    };
    for (const auto& light : lights)
    {
        SCOPED_TRACE(light.vector);
        const std::vector<float> vector = effectFloats(effect, light.vector, 4);
        const std::vector<float> diffuse = effectFloats(effect, light.diffuse, 4);
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(vector[c], light.expectedVector[c], 1e-6f) << c;
            EXPECT_NEAR(diffuse[c], light.expectedDiffuse[c], 1e-6f) << c;
        }
    }
    // The entry's ambient plus each light's ambient times its intensity.
    const std::vector<float> ambient = effectFloats(effect, "g_v4LightAmbient", 4);
    // Only the near light has an ambient colour: red is 1 + 0.5 * 0.0625 = 1.03125 and green 1 +
    // 0.25 * 0.0625 = 1.015625.
    const float expectedAmbient[4] = {1.03125f, 1.015625f, 1.0f, 1.0f};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(ambient[c], expectedAmbient[c], 1e-6f) << c;
}

TEST_F(SectionDrawTest, StaticSectionsThatDrawNothing)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    ModelQuad model(renderer->staticVertexBuffer(), 4, 4, 20, 20);
    // Each case spoils one thing in a section that would otherwise draw, so a blank frame can be
    // put down to that change alone.
    const struct
    {
        const char* name;
        std::function<void(RcStaticModelSection&)> change;
    } cases[] = {
        {"no vertices", // the last vertex one below the first
         [](RcStaticModelSection& s)
         {
             s.firstVertex = 1;
             s.lastVertex = 0;
         }},
        {"overdraw", [this](RcStaticModelSection&) { renderer->setOverdraw(1); }},
        {"outside the view",
         [](RcStaticModelSection& s) {
             // Only the bounds move away; the vertices stay on screen, so the section can be
             // rejected by its bounds alone.
             s.bounds = {{3.0f, 3.0f, 0.5f}, {4.0f, 4.0f, 0.5f}};
         }},
        {"past its vertex range", [](RcStaticModelSection& s) { s.lastVertex = 4; }},
        {"past its index buffer", [](RcStaticModelSection& s) { s.lastTriangle = 2; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RcStaticModelSection section;
        model.fill(section);
        // Set before the change is applied, because one of the cases replaces the bounds. The two
        // range cases go one past the end: vertex 4 of a range of 4, and a third triangle that
        // would need 9 indices where the buffer has 6.
        section.bounds = {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
        c.change(section);
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                RcShaderManager::instance()->newDrawEntry();
                red->queueDraw(&section, nullptr);
            });
        EXPECT_EQ(renderer->frameStatistics().staticDraws, 0);
        EXPECT_EQ(mismatches(shown, 0, 0, kWidth - 1, kHeight - 1, kBlack), 0);
        // Overdraw is a setting of the shared renderer. Left on, it would keep the later cases
        // from drawing for the wrong reason.
        renderer->setOverdraw(0);
    }
}

TEST_F(SectionDrawTest, VertexWorkOnALargeSectionGrowsTheScratchBuffer)
{
    // u = 2x, v = 3y from the positions; the texture is solid, so the quad stays red.
    RcShader* generated = shader({}, {{"map textures/red.tga", "tcgen axismap z 2 3"}});
    // More than the 8192 vertices the scratch buffer starts with. Generated coordinates send the
    // section through that buffer, which must grow to exactly this count.
    const uint32_t count = 9000;
    ModelQuad model(renderer->staticVertexBuffer(), 4, 4, 20, 20, count);
    RcStaticModelSection section;
    model.fill(section, count);
    section.bounds = {{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    const sys::HeadlessPresenter& shown = frame(
        [&]
        {
            RcDrawEntry* entry = RcShaderManager::instance()->newDrawEntry();
            entry->ambientColour = {1.0f, 1.0f, 1.0f, 1.0f};
            generated->queueDraw(&section, nullptr);
        });
    EXPECT_EQ(renderer->frameStatistics().staticDraws, 1);
    EXPECT_EQ(renderer->scratchCapacity(), count);
    EXPECT_EQ(mismatches(shown, 5, 5, 18, 18, kRed), 0);
}

TEST_F(SectionDrawTest, VertexWorkGeneratesAndWavesCoordinates)
{
    RcShader* generated = shader({}, {{"map textures/red.tga", "tcgen axismap z 2 3"}});
    RcShader* chrome = shader({}, {{"map textures/red.tga", "tcgen chrome"}});
    RcVertex source[2] = {frameVertex(8, 8, 0.25f), frameVertex(40, 30, 0.75f)};
    source[1].normal = {1.0f, 0.0f, 0.0f};
    RcVertex destination[2] = {source[0], source[1]};
    // The result is 1 when the layer had vertex work to do; the layer without any, at the end,
    // gives 0.
    EXPECT_EQ(renderer->processVertices(*generated, *generated->layerAt(0), 2, source, destination),
              1);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_FLOAT_EQ(destination[i].texCoord0.x, 2.0f * source[i].position.x);
        EXPECT_FLOAT_EQ(destination[i].texCoord0.y, 3.0f * source[i].position.y);
    }
    // Chrome with the camera's axes (identity): u from the normal's x, v from its y, 0 to 1.
    EXPECT_EQ(renderer->processVertices(*chrome, *chrome->layerAt(0), 2, source, destination), 1);
    // u is 0.5 + 0.5 * normal.x: the first vertex has no x in its normal and gets 0.5, the second
    // has 1 and gets 1.
    EXPECT_FLOAT_EQ(destination[0].texCoord0.x, 0.5f);
    EXPECT_FLOAT_EQ(destination[0].texCoord0.y, 0.5f);
    EXPECT_FLOAT_EQ(destination[1].texCoord0.x, 1.0f);
    EXPECT_FLOAT_EQ(destination[1].texCoord0.y, 0.5f);
    // A layer without vertex work changes nothing.
    RcShader* plain = shader({}, {{"map textures/red.tga"}});
    EXPECT_EQ(renderer->processVertices(*plain, *plain->layerAt(0), 2, source, destination), 0);
}

TEST_F(SectionDrawTest, TheWaveOfAMultiLayerShaderIsWorkedOutOncePerDraw)
{
    // A constant wave of 0.25 along the normal; a spread of 0 waves every vertex alike.
    RcShader* one = shader({"deformvertexes wave 0 sin 0.25 0 0 0"}, {{"map textures/red.tga"}});
    RcShader* two = shader({"deformvertexes wave 0 sin 0.25 0 0 0"},
                           {{"map textures/red.tga"}, {"map textures/green.tga"}});
    ASSERT_TRUE(one && two);
    RcVertex source[2] = {frameVertex(8, 8, 0.25f), frameVertex(40, 30, 0.75f)};
    source[1].normal = {1.0f, 0.0f, 0.0f};
    // Worked out from the untouched source. The second vertex has its normal along x, so the two
    // move in different directions and cannot be mistaken for each other.
    const BcVector3 moved[2] = {source[0].position + source[0].normal * 0.25f,
                                source[1].position + source[1].normal * 0.25f};
    RcVertex destination[2] = {source[0], source[1]};
    EXPECT_EQ(renderer->processVertices(*one, *one->layerAt(0), 2, source, destination), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(destination[i].position, moved[i]) << i;

    // Two layers: the first layer's work is kept for the second, until the next draw.
    renderer->invalidateDeformedPositions();
    // The first layer's call fills the kept positions. They are invalidated just before it, so
    // nothing from the single-layer shader above is reused.
    EXPECT_EQ(renderer->processVertices(*two, *two->layerAt(0), 2, source, destination), 1);
    // The same vertices in swapped order. If the second layer worked from its own input, second[0]
    // would be moved[1]; finding moved[0] there proves that the first layer's positions were
    // reused.
    RcVertex other[2] = {source[1], source[0]};
    RcVertex second[2] = {other[0], other[1]};
    EXPECT_EQ(renderer->processVertices(*two, *two->layerAt(1), 2, other, second), 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(second[i].position, moved[i]) << i;
    renderer->invalidateDeformedPositions();
    // The same call after invalidation does use its input, so the swapped order now shows. A
    // caller that changes vertices between draws must therefore invalidate first, or it gets the
    // earlier positions.
    renderer->processVertices(*two, *two->layerAt(1), 2, other, second);
    EXPECT_EQ(second[0].position, moved[1]);
}

} // namespace
