/*
 * Builds small skinned and static models by hand and checks them at two levels: the tables a
 * finished build leaves behind (sections, bone lookups, bounds, elements) and the pixels a
 * headless frame shows. A build goes in order: beginBuild, a section with its shader, vertex
 * attributes followed by addVertex, triangles, endBuild. Quads are given in frame pixels and
 * turned into clip space, so expected positions can be read off the test's own numbers. The tests
 * that look at pixels create a draw entry before submit, and run once more after a simulated lost
 * device. Another test releases and restores the index buffers of the models still alive.
 */
#include "models/GsBone.h"
#include "models/GsSkeleton.h"
#include "render/RcIndexBuffer.h"
#include "render/RcShaderLayer.h"
#include "render/RcSkinnedModel.h"
#include "render/RcStaticModel.h"
#include "render/RcVertexBuffer.h"
#include "scene/GsInstanceShaderList.h"
#include "scene/GsLight.h"
#include "sys/gpu/GpuDevice.h"
#include "tests/render/FrameTestSupport.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Opaque black in alpha, red, green, blue order; the pixel checks take it as the untouched
// background.
constexpr uint32_t kBlack = 0xFF000000u;
// Marks an empty palette slot or unused blend entry going in, and "no bone" (255) coming out of
// vertexBone and singleBone.
constexpr uint8_t kNone = 0xFF;

// Clip-space position of pixel (x, y) of the 64 x 48 test frame.
BcVector3 pixelPoint(float x, float y)
{
    // Pixel rows grow downwards while clip-space y grows upwards, hence the flipped sign. Pixel
    // (4, 0) gives x = 4 / 64 * 2 - 1 = -0.875 and y = 1. The depth stays at 0.5, inside the view.
    return {x / 64.0f * 2.0f - 1.0f, 1.0f - y / 48.0f * 2.0f, 0.5f};
}

// Both quad helpers add corners in the order top left, top right, bottom left, bottom right. In a
// model made of quads alone, vertex s * 4 + k is therefore corner k of quad s, which the index
// sums in the tests rely on.
class ModelTest : public FrameTest
{
protected:
    // A skinned section of one pixel rectangle (two triangles) whose vertices all blend
    // by palette slot `slot`.
    static void skinnedQuad(RcSkinnedModel& model, const uint8_t palette[12], uint8_t slot,
                            float left, float top, float right, float bottom)
    {
        // The caller must have called beginSection. Several calls after one beginSection give
        // separate sections of the same part, each with its own palette.
        model.setBonePalette(palette);
        // The whole weight sits on the first blend entry, so a vertex follows one bone rigidly and
        // its posed position is easy to predict.
        const float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        const uint8_t blend[4] = {slot, kNone, kNone, kNone};
        const BcVector3 corners[4] = {pixelPoint(left, top), pixelPoint(right, top),
                                      pixelPoint(left, bottom), pixelPoint(right, bottom)};
        for (const BcVector3& c : corners)
        {
            model.setBlend(weights, blend);
            model.setNormal(0.0f, 0.0f, -1.0f);
            model.setColour(0xFFFFFFFFu);
            model.setTexCoord(0.5f, 0.5f);
            model.addVertex(c.x, c.y, c.z);
        }
        model.endVertices();
        // Indices count from the section's own first vertex. The two triangles share the edge 1-2
        // and wind the same way, clockwise on screen, so culling treats them alike.
        model.addTriangle(0, 1, 2);
        model.addTriangle(1, 3, 2);
        model.endTriangles();
        model.endSection();
    }

    static void staticQuad(RcStaticModel& model, RcShader* s, float left, float top, float right,
                           float bottom)
    {
        // Unlike skinnedQuad, this opens its own section, so callers need only beginBuild and
        // endBuild around it.
        model.beginSection(s);
        const BcVector3 corners[4] = {pixelPoint(left, top), pixelPoint(right, top),
                                      pixelPoint(left, bottom), pixelPoint(right, bottom)};
        for (const BcVector3& c : corners)
        {
            model.setNormal(0.0f, 0.0f, -1.0f);
            model.setColour(0xFFFFFFFFu);
            model.setTexCoord(0.5f, 0.5f);
            model.setTexCoord2(0.0f, 0.0f);
            model.addVertex(c.x, c.y, c.z);
        }
        model.addTriangle(0, 1, 2);
        model.addTriangle(1, 3, 2);
        model.endSection();
    }

    // Pixel bounds of the posed vertices first .. last.
    static void predictedRect(const RcSkinnedModel& model, const GsSkeleton& skeleton,
                              uint32_t first, uint32_t last, float rect[4])
    {
        // The rectangle starts inside out so that the first vertex replaces all four limits.
        // `last` is inclusive.
        rect[0] = rect[1] = 1e9f;
        rect[2] = rect[3] = -1e9f;
        for (uint32_t v = first; v <= last; ++v)
        {
            BcVector3 p;
            model.vertexPosition(p, v, skeleton);
            // Undoes pixelPoint: x = -0.875 gives 0.125 * 0.5 * 64 = 4. It holds because these
            // tests pose vertices directly in clip space.
            const float x = (p.x + 1.0f) * 0.5f * 64.0f;
            const float y = (1.0f - p.y) * 0.5f * 48.0f;
            rect[0] = std::min(rect[0], x);
            rect[1] = std::min(rect[1], y);
            rect[2] = std::max(rect[2], x);
            rect[3] = std::max(rect[3], y);
        }
    }
};

TEST_F(ModelTest, SkinnedBuildFillsPalettesBonesAndElements)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}, {"map textures/green.tga"}});
    // Values other than the defaults go in first, so that the check at the end of the test can see
    // the build resetting them.
    red->layerAt(1)->colourMultiply = {0.25f, 0.25f, 0.25f, 0.25f};
    red->layerAt(1)->colourAdd = {0.5f, 0.5f, 0.5f, 0.5f};
    RcSkinnedModel model;
    model.beginBuild();
    model.beginSection(red, 0);
    // Bone 7 sits alone in slot 5, so finding it as the single bone takes a search of the palette
    // rather than a look at slot 0.
    const uint8_t single[12] = {kNone, kNone, kNone, kNone, kNone, 7,
                                kNone, kNone, kNone, kNone, kNone, kNone};
    skinnedQuad(model, single, 5, 0, 0, 4, 4);
    const uint8_t three[12] = {10, 11, 12, kNone, kNone, kNone,
                               kNone, kNone, kNone, kNone, kNone, kNone};
    skinnedQuad(model, three, 2, 0, 0, 4, 4);
    const uint8_t empty[12] = {kNone, kNone, kNone, kNone, kNone, kNone,
                               kNone, kNone, kNone, kNone, kNone, kNone};
    skinnedQuad(model, empty, 0, 0, 0, 4, 4);
    // A blend index past the palette names no bone.
    skinnedQuad(model, three, 40, 0, 0, 4, 4);
    // skinnedQuad has already ended its section, and closing here adds no empty one: the count
    // below stays at four.
    model.endBuildSection();
    model.endBuild();

    const auto& sections = model.sections().parts[0].sections;
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].boneCount, 1u);
    EXPECT_EQ(sections[0].singleBone, 7);
    EXPECT_EQ(sections[1].boneCount, 3u);
    EXPECT_EQ(sections[1].singleBone, kNone);
    EXPECT_EQ(sections[2].boneCount, 0u);
    EXPECT_EQ(sections[2].singleBone, kNone);
    // Ranges are inclusive and count over the whole model. With 4 vertices and 2 triangles per
    // quad, section 1 holds vertices 4 to 7 and triangles 2 to 3.
    EXPECT_EQ(sections[1].firstVertex, 4);
    EXPECT_EQ(sections[1].lastVertex, 7);
    EXPECT_EQ(sections[1].firstTriangle, 2);
    EXPECT_EQ(sections[1].lastTriangle, 3);
    EXPECT_EQ(model.vertexCount(), 16u);
    // One row per section, read from its second vertex. Slot 5 of the first palette holds 7 and
    // slot 2 of the second holds 12; slot 0 of the empty palette and slot 40 of a 12-slot palette
    // both give 255.
    const uint8_t expectedBones[4][4] = {
        {7, 255, 255, 255}, {12, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}};
    for (uint32_t s = 0; s < 4; ++s)
        for (uint32_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(model.vertexBone(s * 4 + 1, slot), expectedBones[s][slot]) << s << slot;
    // Vertex 5 lies in 4 to 7, so its entry must point at the very section object in the list, not
    // at an equal copy.
    EXPECT_EQ(model.sections().vertexSections[5], &sections[1]);

    ASSERT_EQ(model.fullElements().size(), 8u);
    // Section-relative indices have become model-wide ones: section 1 starts at vertex 4, so its
    // local 0 reads 4 and its local 3 reads 7.
    EXPECT_EQ(model.fullElements()[2].index[0], 4);
    EXPECT_EQ(model.fullElements()[3].index[1], 7);
    EXPECT_EQ(model.elementShaders()[7], red);
    // The bounding-box centre of the section, in model space.
    const BcVector3 centre = pixelPoint(2, 2);
    EXPECT_NEAR(sections[1].centre.x, centre.x, 1e-6f);
    EXPECT_NEAR(sections[1].centre.y, centre.y, 1e-6f);
    // Building resets the layer colours of its shaders.
    EXPECT_EQ(red->layerAt(1)->colourMultiply.r, 1.0f);
    EXPECT_EQ(red->layerAt(1)->colourAdd.a, 0.0f);
    ASSERT_NE(model.sections().indexBuffer, nullptr);
    // Four quads of two triangles, three indices each: 4 * 2 * 3 = 24.
    EXPECT_EQ(model.sections().indexBuffer->indexCount(), 24u);
}

TEST_F(ModelTest, SkinnedShaderQueriesAndVertexQueries)
{
    RcShader* a = shader({}, {{"map textures/red.tga"}});
    RcShader* b = shader({}, {{"map textures/green.tga"}});
    RcSkinnedModel model;
    model.beginBuild();
    model.beginSection(a, 0);
    // Slot 1 leads to bone 2. Slot 9, used by the second quad, is within the palette but empty.
    const uint8_t palette[12] = {1, 2, kNone, kNone, kNone, kNone,
                                 kNone, kNone, kNone, kNone, kNone, kNone};
    skinnedQuad(model, palette, 1, 0, 0, 4, 4);
    model.beginSection(a, 1);
    skinnedQuad(model, palette, 9, 0, 0, 4, 4); // no bone: stays in bind pose
    model.endBuild();

    EXPECT_EQ(model.sectionShader(1), a);
    EXPECT_EQ(model.sectionShader(2), nullptr);
    // The model has two sections, so index 5 is out of range and must change nothing.
    model.setSectionShader(5, b); // ignored
    model.setSectionShader(1, b);
    EXPECT_EQ(model.sectionShader(1), b);
    RcShader* other = shader({}, {{"map textures/white.tga"}});
    model.replaceShaderByName(other); // same script name "s" as a: the first match
    EXPECT_EQ(model.sectionShader(0), other);
    EXPECT_EQ(model.sectionShader(1), b);

    GsSkeleton skeleton(3);
    BcMatrix4& skin = skeleton.bone(2).skinMatrix();
    skin.setIdentity();
    // A quarter turn about z and a move of (1, 2, 3).
    skin[0] = {0.0f, 1.0f, 0.0f, 0.0f};
    skin[1] = {-1.0f, 0.0f, 0.0f, 0.0f};
    skin.setTranslation({1.0f, 2.0f, 3.0f});
    BcVector3 p;
    const BcVector3 bind = pixelPoint(4, 0);
    model.vertexPosition(p, 1, skeleton);
    // The turn sends (x, y) to (-y, x) before the move is added. The bind point (-0.875, 1, 0.5)
    // therefore lands on (0, 1.125, 3.5).
    EXPECT_NEAR(p.x, -bind.y + 1.0f, 1e-6f);
    EXPECT_NEAR(p.y, bind.x + 2.0f, 1e-6f);
    EXPECT_NEAR(p.z, bind.z + 3.0f, 1e-6f);
    BcVector3 n;
    // The normal lies along the turning axis and stays (0, 0, -1); had the move been applied too,
    // it would read (1, 2, 2).
    model.vertexNormal(n, 1, skeleton); // rotated only
    EXPECT_NEAR(n.x, 0.0f, 1e-6f);
    EXPECT_NEAR(n.y, 0.0f, 1e-6f);
    EXPECT_NEAR(n.z, -1.0f, 1e-6f);
    // Vertex 5 is the top right corner of the second quad, built at the same place as vertex 1.
    // The comparison is exact because an unposed vertex must come back unchanged.
    model.vertexPosition(p, 5, skeleton); // bone 255: the bind pose
    EXPECT_EQ(p, bind);
    model.vertexNormal(n, 5, skeleton);
    EXPECT_EQ(n, BcVector3(0.0f, 0.0f, -1.0f));
}

// Poses the vertices on the CPU with vertexPosition and requires the drawn frame to match, for a
// palette with one bone and for one with two.
TEST_F(ModelTest, PosedSkinnedModelCoversItsPredictedSilhouetteLit)
{
    RcShader* white = shader({}, {{"map textures/white.tga"}});
    RcSkinnedModel model;
    model.beginBuild();
    model.beginSection(white, 0);
    const uint8_t single[12] = {3, kNone, kNone, kNone, kNone, kNone,
                                kNone, kNone, kNone, kNone, kNone, kNone};
    skinnedQuad(model, single, 0, 4, 4, 20, 20);
    // Slot 0 is left empty on purpose: the vertices use slot 1 and must follow bone 5, not the
    // first slot.
    const uint8_t multi[12] = {kNone, 5, 6, kNone, kNone, kNone,
                               kNone, kNone, kNone, kNone, kNone, kNone};
    skinnedQuad(model, multi, 1, 30, 4, 40, 14);
    model.endSection();
    model.endBuild();

    // The highest bone the palettes name is 6, so seven are needed.
    GsSkeleton skeleton(7);
    for (uint32_t i = 0; i < 7; ++i)
        skeleton.bone(i).skinMatrix().setIdentity();
    // The moves take the first quad to columns 12 to 28 at rows 4 to 20, and the second to rows 16
    // to 26 at columns 30 to 40. Neither covers the place where the second was built.
    skeleton.bone(3).skinMatrix().setTranslation({0.25f, 0.0f, 0.0f});   // 8 pixels right
    skeleton.bone(5).skinMatrix().setTranslation({0.0f, -0.5f, 0.0f});   // 12 pixels down
    GsLight light;
    light.type = GsLight::kDirectional;
    // With no ambient light here or in the draw entry's colour channels, the quads' brightness
    // comes from the diffuse colour alone.
    light.ambientColour = {0.0f, 0.0f, 0.0f, 0.0f};
    light.position = {0.0f, 0.0f, 1.0f}; // shines along +z onto the normals (0, 0, -1)
    light.setDiffuseColour({0.5f, 0.25f, 1.0f, 1.0f});

    for (int lost = 0; lost < 2; ++lost)
    {
        SCOPED_TRACE(lost ? "after a lost device" : "first frame");
        if (lost)
        {
            RcDevice::instance()->device()->simulateDeviceLost(1);
            frame([] {}); // the present resets the device
            frame([] {});
        }
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                // submit takes neither skeleton nor light, so both are put on the draw entry
                // before it. They are passed by address and must outlive the frame.
                RcDrawEntry* entry = RcShaderManager::instance()->newDrawEntry();
                entry->ambientColour = {0.0f, 0.0f, 0.0f, 1.0f};
                entry->setExtraPointer(&skeleton);
                entry->setLight(0, &light);
                model.submit(nullptr, nullptr);
            });
        EXPECT_EQ(renderer->frameStatistics().skinnedDraws, 2);
        // 0.5 * 255 = 127.5 gives 0x80, 0.25 * 255 = 63.75 gives 0x40, and 1 gives 0xFF.
        const uint32_t lit = 0xFF8040FFu; // white times the light's colour
        int covered = 0;
        for (uint32_t s = 0; s < 2; ++s)
        {
            float r[4];
            // For the first quad this is about (12, 4, 28, 20), so pixels 13 to 26 by 5 to 18 are
            // checked. The margin keeps a limit such as 11.999, cut down to 11, from failing the
            // test.
            predictedRect(model, skeleton, s * 4, s * 4 + 3, r);
            // Inside by a pixel: lit; outside by a pixel: background.
            EXPECT_EQ(mismatches(shown, static_cast<int>(r[0]) + 1, static_cast<int>(r[1]) + 1,
                                 static_cast<int>(r[2]) - 2, static_cast<int>(r[3]) - 2, lit, 2),
                      0)
                << s;
            // The areas add up to 16 * 16 + 10 * 10 = 356 pixels. Matching that against the
            // non-black pixels of the whole frame shows that nothing is drawn elsewhere.
            covered += static_cast<int>(std::lround((r[2] - r[0]) * (r[3] - r[1])));
        }
        EXPECT_EQ(mismatches(shown, 0, 0, 11, 47, kBlack), 0);   // left of the moved quad
        EXPECT_EQ(mismatches(shown, 30, 0, 41, 15, kBlack), 0);  // where the second was built
        EXPECT_EQ(mismatches(shown, 0, 0, 63, 47, kBlack), covered);
    }
}

TEST_F(ModelTest, StaticBuildBoundsElementsAndContexts)
{
    RcShader* a = shader({}, {{"map textures/red.tga"}});
    RcShader* b = shader({}, {{"map textures/green.tga"}});
    RcStaticModel model;
    model.beginBuild();
    model.beginSection(a);
    for (const BcVector3& p :
         {BcVector3(0.0f, 0.0f, 0.0f), BcVector3(1.0f, 2.0f, 3.0f), BcVector3(-1.0f, 5.0f, 0.0f),
          BcVector3(0.0f, 1.0f, 0.0f)})
    {
        model.setTexCoord(p.x, p.y);
        model.addVertex(p.x, p.y, p.z);
    }
    model.endVertices();
    model.addTriangle(0, 1, 2);
    model.endTriangles();
    model.endSection();
    // An empty section still takes a part of its own, so later parts and their contexts keep their
    // positions.
    model.beginSection(b); // without vertices or triangles
    model.endSection();
    staticQuad(model, a, 0, 0, 4, 4);
    model.endBuild();

    const auto& parts = model.sections().parts;
    ASSERT_EQ(parts.size(), 3u);
    // The limits come from different vertices: x = -1 and y = 5 from the third, z = 3 from the
    // second.
    EXPECT_EQ(parts[0].section.bounds.minimum(), BcVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(parts[0].section.bounds.maximum(), BcVector3(1.0f, 5.0f, 3.0f));
    EXPECT_TRUE(parts[1].section.bounds.isEmpty());
    // With inclusive ranges, a last vertex one before the first is how an empty part reads.
    EXPECT_EQ(parts[1].section.lastVertex + 1, parts[1].section.firstVertex);
    ASSERT_EQ(model.fullElements().size(), 3u);
    // The first part has four vertices, though its triangle uses three, so the quad's indices
    // start at 4.
    EXPECT_EQ(model.fullElements()[1].index[0], 4);
    EXPECT_EQ(model.fullElements()[2].index[1], 7);
    EXPECT_EQ(model.elementShaders()[0], a);
    EXPECT_EQ(model.vertexCount(), 8u);
    EXPECT_EQ(*model.vertexPosition(1), BcVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(model.vertexTexCoord(2)->y, 5.0f);
    // Valid indices are 0 to 7; one past the end gives null.
    EXPECT_EQ(model.vertexPosition(8), nullptr);

    // Part i takes context i, whatever its shader; the override replaces every shader.
    GsInstanceShaderList contexts;
    RcLayerContext* first = contexts.add(new RcLayerContext);
    RcLayerContext* second = contexts.add(new RcLayerContext);
    RcLayerContext* third = contexts.add(new RcLayerContext);
    // The frame is opened by hand so that the shader queues can be looked at between submit and
    // endFrame.
    renderer->beginFrame();
    model.submit(nullptr, &contexts);
    ASSERT_EQ(a->queue().size(), 2u);
    EXPECT_EQ(a->queue()[0].context, first);
    EXPECT_EQ(a->queue()[1].context, third);
    EXPECT_EQ(b->queue()[0].context, second);
    // All three parts, the empty one included, now go to b, on top of the one it already holds: 1
    // + 3 = 4.
    model.submit(b, nullptr);
    EXPECT_EQ(b->queue().size(), 4u);
    renderer->endFrame();
}

// The device-reset walks reach exactly the models still alive, whatever order the others
// left in (a model leaving takes the last one's place in the list of live models).
TEST_F(ModelTest, ResetWalksReachTheModelsStillAliveAfterOthersLeave)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    const uint8_t single[12] = {kNone, kNone, kNone, kNone, kNone, 7,
                                kNone, kNone, kNone, kNone, kNone, kNone};
    // Held by pointer, the models keep their addresses while the vectors grow and shrink.
    std::vector<std::unique_ptr<RcStaticModel>> statics;
    std::vector<std::unique_ptr<RcSkinnedModel>> skinned;
    for (int i = 0; i < 5; ++i)
    {
        statics.push_back(std::make_unique<RcStaticModel>());
        statics.back()->beginBuild();
        staticQuad(*statics.back(), red, 0, 0, 4, 4);
        statics.back()->endBuild();
        skinned.push_back(std::make_unique<RcSkinnedModel>());
        skinned.back()->beginBuild();
        skinned.back()->beginSection(red, 0);
        skinnedQuad(*skinned.back(), single, 5, 0, 0, 4, 4);
        skinned.back()->endBuildSection();
        skinned.back()->endBuild();
    }
    // The first, a middle one and the last leave.
    for (std::size_t gone : {4u, 2u, 0u})
    {
        // Going from the highest index down keeps the lower ones valid. Models 1 and 3 of the
        // original five remain in both vectors.
        statics.erase(statics.begin() + gone);
        skinned.erase(skinned.begin() + gone);
    }
    // Each class walks its own live models, so both must be called. A survivor the walk missed
    // would still show a buffer in the loop below.
    RcStaticModel::releaseAllIndexBuffers();
    RcSkinnedModel::releaseAllIndexBuffers();
    for (std::size_t i = 0; i < statics.size(); ++i)
    {
        EXPECT_EQ(statics[i]->sections().indexBuffer, nullptr) << i;
        EXPECT_EQ(skinned[i]->sections().indexBuffer, nullptr) << i;
    }
    RcStaticModel::restoreAllIndexBuffers();
    RcSkinnedModel::restoreAllIndexBuffers();
    for (std::size_t i = 0; i < statics.size(); ++i)
    {
        EXPECT_NE(statics[i]->sections().indexBuffer, nullptr) << i;
        EXPECT_NE(skinned[i]->sections().indexBuffer, nullptr) << i;
    }
}

TEST_F(ModelTest, StaticSectionsCullOutsideTheViewAndDrawOnAfterALostDevice)
{
    RcShader* red = shader({}, {{"map textures/red.tga"}});
    RcShader* green = shader({}, {{"map textures/green.tga"}});
    RcStaticModel model;
    model.beginBuild();
    staticQuad(model, red, 4, 4, 20, 20);
    staticQuad(model, green, 30, 4, 40, 14);
    model.endBuild();
    RcStaticModel away; // far outside the view
    away.beginBuild();
    away.beginSection(red);
    for (float x : {5.0f, 6.0f, 5.0f})
        away.addVertex(x, x == 6.0f ? 5.0f : 6.0f, 0.5f);
    away.addTriangle(0, 1, 2);
    away.endSection();
    away.endBuild();

    for (int lost = 0; lost < 2; ++lost)
    {
        SCOPED_TRACE(lost ? "after a lost device" : "first frame");
        if (lost)
        {
            RcDevice::instance()->device()->simulateDeviceLost(1);
            frame([] {});
            frame([] {});
        }
        const sys::HeadlessPresenter& shown = frame(
            [&]
            {
                // Full white ambient light lets the textures' pure red and green reach the frame
                // unchanged.
                RcShaderManager::instance()->newDrawEntry()->ambientColour = {1.0f, 1.0f, 1.0f,
                                                                             1.0f};
                model.submit(nullptr, nullptr);
                away.submit(nullptr, nullptr);
            });
        // One draw for each quad of the first model. The other model's box spans 5 to 6 in x and
        // y, outside the clip range of -1 to 1, and adds none.
        EXPECT_EQ(renderer->frameStatistics().staticDraws, 2);
        // The limits are inclusive: a quad from 4 to 20 covers pixels 4 to 19.
        EXPECT_EQ(mismatches(shown, 4, 4, 19, 19, 0xFFFF0000u), 0);
        EXPECT_EQ(mismatches(shown, 30, 4, 39, 13, 0xFF00FF00u), 0);
        EXPECT_EQ(mismatches(shown, 0, 0, 63, 47, kBlack), 16 * 16 + 10 * 10);
    }
}

} // namespace
