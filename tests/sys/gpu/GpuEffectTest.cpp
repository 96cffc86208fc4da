/*
 * Feeds vertices to effects chosen by name and compares the position, colour, texture coordinates
 * and fog that come out with values worked out by hand. A test creates an effect, sets its
 * constants by name, calls prepareDraw and then runs one vertex or a whole run of them. The
 * constants and the sample vertex at the top are shared between tests, so changing one of them
 * changes expected numbers in several places. The last two tests cover the culling state around a
 * pass and the vertex layouts themselves.
 */
#include "GpuTestDevice.h"

#include "sys/gpu/GpuVertexDeclaration.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using gputest::TestDevice;

namespace
{

// Each offset is the sum of the sizes before it: 12, 16, 12, 4, 4, 8 and 8 bytes, 64 in all. The
// effects read vertices as raw bytes, so these offsets have to match EngineVertex exactly.
const sys::VertexElement kEngineElements[] = {
    {0, 0, sys::DeclType::float3, 0, sys::DeclUsage::position, 0},
    {0, 12, sys::DeclType::float4, 0, sys::DeclUsage::blendWeight, 0},
    {0, 28, sys::DeclType::float3, 0, sys::DeclUsage::normal, 0},
    {0, 40, sys::DeclType::colour, 0, sys::DeclUsage::colour, 0},
    {0, 44, sys::DeclType::colour, 0, sys::DeclUsage::blendIndices, 0},
    {0, 48, sys::DeclType::float2, 0, sys::DeclUsage::texCoord, 0},
    {0, 56, sys::DeclType::float2, 0, sys::DeclUsage::texCoord, 1},
    sys::kDeclEnd};

// The layout of the engine's vertex declaration.
sys::VertexLayout engineLayout()
{
    // The layout is copied out before the declaration is released, so the returned value does not
    // depend on the declaration's lifetime.
    sys::GpuVertexDeclaration* declaration = sys::GpuVertexDeclaration::create(kEngineElements);
    const sys::VertexLayout layout = declaration->layout();
    declaration->release();
    return layout;
}

// A translation by (10, 20, 30) with scale 2 as the local-to-screen matrix (row vectors).
const sys::Matrix4 kScaleMove = {{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {10, 20, 30, 1}}};
const float kTexture[8] = {2, 0, 1, 0.5f, 0, 3, 1, 0.25f}; // u' = 2u + 0.5, v' = 3v + 0.25
const float kDiffuseEmissive[8] = {0.5f, 0.5f, 0.5f, 1.0f, 0.25f, 0.0f, 0.0f, 0.0f};
const float kFog[4] = {0, 0, 1, -2}; // distance = z - 2

// Weights and bone indices stay 0, which points the skinned programs at bone slot 0. With z = 3,
// kFog gives a distance of 1.
sys::EngineVertex vertex()
{
    sys::EngineVertex v = {};
    v.x = 1;
    v.y = 2;
    v.z = 3;
    v.nx = 0;
    v.ny = 0;
    v.nz = 1;
    v.colour = 0xFF8000FFu; // red 0x80, green 0, blue 0xFF
    v.u0 = 0.25f;
    v.v0 = 0.5f;
    v.u1 = 0.1f;
    v.v1 = -0.2f;
    return v;
}

// Constants are set before this call, and prepareDraw comes ahead of run so that the effect can
// take them up. The vertex goes in as bytes, and the layout tells the effect where each field
// lies.
sys::GpuVertexOut run(sys::GpuEffect* effect, const sys::EngineVertex& v)
{
    sys::GpuVertexOut out;
    effect->prepareDraw();
    effect->run(reinterpret_cast<const uint8_t*>(&v), engineLayout(), &out);
    return out;
}

void expectPosition(const sys::GpuVertexOut& o, float x, float y, float z, float w)
{
    EXPECT_FLOAT_EQ(x, o.position[0]);
    EXPECT_FLOAT_EQ(y, o.position[1]);
    EXPECT_FLOAT_EQ(z, o.position[2]);
    EXPECT_FLOAT_EQ(w, o.position[3]);
}

TEST(GpuEffect, StaticSceneAndFreeFormColourTextureAndFog)
{
    TestDevice d;
    // Both programs must give the same results from the same constants, so one set of expectations
    // serves the two.
    for (const char* name : {"VsStaticScene", "VsFreeForm"})
    {
        sys::GpuEffect* e = nullptr;
        ASSERT_EQ(sys::kGpuOk, d->createEffect(name, &e)) << name;
        EXPECT_EQ(sys::kGpuOk, e->setTechnique(name));
        // An effect answers to the technique that carries its own name and refuses another; the
        // failed call does not disturb the results below.
        EXPECT_NE(sys::kGpuOk, e->setTechnique("Other"));
        e->setMatrix("g_m4LocalToScreen", kScaleMove);
        e->setFloatArray("g_fTexture", kTexture, 8);
        e->setFloatArray("g_fDiffuseAndEmissive", kDiffuseEmissive, 8);
        e->setFloatArray("g_fFog", kFog, 4);
        e->setFloat("g_fOneOverFogDistance", 0.5f);
        const sys::GpuVertexOut o = run(e, vertex());
        // The matrix doubles (1, 2, 3) to (2, 4, 6) and then adds (10, 20, 30).
        expectPosition(o, 12, 24, 36, 1);
        // Red 0x80 is 128 / 255, about 0.502, so the result is about 0.501. Blue is 1 x 0.5 with
        // nothing added.
        EXPECT_NEAR(128.0f / 255 * 0.5f + 0.25f, o.colour[0], 1e-6f);
        EXPECT_NEAR(0.0f, o.colour[1], 1e-6f);
        EXPECT_NEAR(0.5f, o.colour[2], 1e-6f);
        EXPECT_NEAR(1.0f, o.colour[3], 1e-6f);
        EXPECT_FLOAT_EQ(1.0f, o.texCoord[0][0]);  // 2 x 0.25 + 0.5
        EXPECT_FLOAT_EQ(1.75f, o.texCoord[0][1]); // 3 x 0.5 + 0.25
        EXPECT_FLOAT_EQ(0.5f, o.fog);             // (3 - 2) x 0.5
        EXPECT_NE(sys::kGpuOk, e->setFloat("g_fUnknown", 1.0f));
        e->release();
    }
}

TEST(GpuEffect, SingleBonedLitSkinsAndLights)
{
    TestDevice d;
    sys::GpuEffect* e = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createEffect("VsSingleBonedLit", &e));
    const sys::Matrix4 identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    e->setMatrix("g_m4LocalToScreen", identity);
    // Bone: rotate 90 degrees about z (x -> y) and move by (5, 0, 0). Rows are the columns
    // of the row-vector skin matrix: x' = -y + 5, y' = x, z' = z.
    const float bone[12] = {0, -1, 0, 5, 1, 0, 0, 0, 0, 0, 1, 0};
    e->setFloatArray("g_m4Skinning", bone, 12);
    // The skinned normal (0, 0, 1) faces light 0 fully and light 1 at 60 degrees.
    const float l0[4] = {0, 0, 1, 1}, d0[4] = {0.25f, 0.5f, 0, 1};
    // The dot product with the normal is 0.5, so this light adds half of its red, 0.25.
    const float l1[4] = {0, 0.8660254f, 0.5f, 1}, d1[4] = {0.5f, 0, 0, 1};
    const float l2[4] = {0, 0, -1, 1}, d2[4] = {1, 1, 1, 1}; // behind: adds nothing
    const float ambient[4] = {0.1f, 0.1f, 0.1f, 0};
    e->setFloatArray("g_v4LightVector0", l0, 4);
    e->setFloatArray("g_v4LightDiffuse0", d0, 4);
    e->setFloatArray("g_v4LightVector1", l1, 4);
    e->setFloatArray("g_v4LightDiffuse1", d1, 4);
    e->setFloatArray("g_v4LightVector2", l2, 4);
    e->setFloatArray("g_v4LightDiffuse2", d2, 4);
    e->setFloatArray("g_v4LightAmbient", ambient, 4);
    // Diffuse comes first and emissive second. Alpha ends up as 0.5 + 0.25 = 0.75, and the
    // emissive blue 0.125 is added to the ambient blue.
    const float de[8] = {1, 1, 1, 0.5f, 0, 0, 0.125f, 0.25f};
    e->setFloatArray("g_fDiffuseAndEmissive", de, 8);
    const float texture[8] = {1, 0, 1, 0, 0, 1, 1, 0};
    e->setFloatArray("g_fTexture", texture, 8);
    // The vertex has weight 0, yet the bone is expected to act in full: this program uses one bone
    // and does not scale it by a weight.
    const sys::GpuVertexOut o = run(e, vertex());
    expectPosition(o, 3, 1, 3, 1); // (-2 + 5, 1, 3)
    // Ambient 0.1, light 0 in full and half of light 1 make 0.6. The vertex's own red of 0x80 has
    // no part in it, and light 3, which is left unset, adds nothing.
    EXPECT_NEAR(0.1f + 0.25f + 0.25f, o.colour[0], 1e-5f);
    EXPECT_NEAR(0.1f + 0.5f, o.colour[1], 1e-5f);
    EXPECT_NEAR(0.1f + 0.125f, o.colour[2], 1e-5f);
    EXPECT_NEAR(0.75f, o.colour[3], 1e-5f);
    EXPECT_FLOAT_EQ(0.25f, o.texCoord[0][0]);
    e->release();
}

TEST(GpuEffect, MultiBonedLitAndShadowBlendFourInfluences)
{
    TestDevice d;
    // Twelve bone slots of 12 floats each, three rows of four. Slot 3 therefore starts at float
    // 36.
    std::vector<float> palette(144, 0.0f);
    // Slot 0: move by (1, 0, 0); slot 3: move by (0, 10, 0); both keep the axes.
    const float slot0[12] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0};
    const float slot3[12] = {1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1, 0};
    std::copy(slot0, slot0 + 12, palette.begin());
    std::copy(slot3, slot3 + 12, palette.begin() + 36);
    const sys::Matrix4 identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    sys::EngineVertex v = vertex();
    // The weights of the two bones in use add up to 1, which keeps z at 3 and w at 1 in the
    // blended position.
    v.weights[0] = 0.75f;
    v.weights[1] = 0.25f;
    v.weights[2] = 0.5f; // index 0xFF: unused, adds nothing
    v.indices[0] = 0;
    v.indices[1] = 3;
    v.indices[2] = 0xFF;
    v.indices[3] = 0xFF;
    for (const char* name : {"VsMultiBonedLit", "VsShadow"})
    {
        sys::GpuEffect* e = nullptr;
        ASSERT_EQ(sys::kGpuOk, d->createEffect(name, &e));
        e->setMatrix("g_m4LocalToScreen", identity);
        ASSERT_EQ(sys::kGpuOk, e->setFloatArray("g_m4Skinning", palette.data(), 144));
        const float shadow[4] = {0.2f, 0.2f, 0.2f, 0.2f};
        e->setFloatArray("g_v4GlobalDiffuse", shadow, 4);
        const sys::GpuVertexOut o = run(e, v);
        // 0.75 x (2, 2, 3) + 0.25 x (1, 12, 3)
        expectPosition(o, 1.75f, 4.5f, 3.0f, 1.0f);
        if (std::string(name) == "VsShadow")
        {
            EXPECT_FLOAT_EQ(0.2f, o.colour[0]);
        }
        e->release();
    }
}

// Runs of vertices through the skinned programs give, bit for bit, what one vertex at a time
// gives: bones that rotate, scale and move, influences past the palette or of weight 0,
// normals of length 0, lights in front and behind, colours that saturate and a fog plane.
TEST(GpuEffect, SkinnedRunsOfVerticesMatchOneAtATime)
{
    TestDevice d;
    std::vector<float> palette(144);
    // The pattern repeats every 11 floats while a slot takes 12, and it also drifts upwards, so
    // the slots all differ and a wrong bone index changes the result.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0.37f * static_cast<float>(i % 11) - 1.1f + 0.013f * static_cast<float>(i);
    const sys::Matrix4 toScreen = {
        {{1.2f, 0.1f, 0, 0}, {0, 1.6f, 0, 0.2f}, {0.3f, 0, 0.5f, 1}, {0.7f, -2, 0.25f, 3}}};
    // Nine is one more than a multiple of 2, 4 and 8, so code that handles vertices in groups of
    // those sizes has one left over.
    constexpr uint32_t kCount = 9;
    std::vector<sys::EngineVertex> vertices(kCount);
    for (uint32_t i = 0; i < kCount; ++i)
    {
        sys::EngineVertex& v = vertices[i];
        v = vertex();
        const float f = static_cast<float>(i);
        v.x = 0.3f * f - 1.0f;
        v.y = 1.7f - 0.21f * f;
        v.z = 0.05f * f * f;
        v.nx = i == 4 ? 0.0f : 0.6f - 0.1f * f; // vertex 4: a normal of length 0
        v.ny = i == 4 ? 0.0f : 0.8f;
        v.nz = i == 4 ? 0.0f : 0.2f * f - 0.5f;
        // The third weight is 0 for vertices 0, 3 and 6, and the fourth is 0 for vertex 0. The
        // sums differ from 1, so the two paths must also agree on weights that are not normalised.
        const float weights[4] = {0.6f - 0.05f * f, 0.3f, i % 3 == 0 ? 0.0f : 0.1f, 0.07f * f};
        // The palette has slots 0 to 11, so the index 12 of vertex 2 is the first one past its
        // end. Odd vertices carry the unused mark 0xFF in the fourth place.
        const uint8_t indices[4] = {static_cast<uint8_t>(i % 12), static_cast<uint8_t>(11 - i),
                                    static_cast<uint8_t>(i == 2 ? 12 : 5),
                                    static_cast<uint8_t>(i % 2 ? 0xFF : 7)};
        std::copy(weights, weights + 4, v.weights);
        std::copy(indices, indices + 4, v.indices);
        v.u0 = 0.1f * f;
        v.v0 = -0.3f * f;
    }
    const float lights[4][4] = {
        {0, 0, 1, 1}, {0.6f, -0.8f, 0, 1}, {-0.5f, 0.5f, 0.7071f, 1}, {0, -1, 0, 1}};
    const float diffuses[4][4] = {
        {0.25f, 0.5f, 0, 1}, {0.9f, 0.4f, 0.3f, 1}, {1, 1, 1, 1}, {0.1f, 0.2f, 0.3f, 0.4f}};
    const char* const vectorNames[4] = {"g_v4LightVector0", "g_v4LightVector1",
                                        "g_v4LightVector2", "g_v4LightVector3"};
    const char* const diffuseNames[4] = {"g_v4LightDiffuse0", "g_v4LightDiffuse1",
                                         "g_v4LightDiffuse2", "g_v4LightDiffuse3"};
    const float ambient[4] = {0.1f, 0.05f, 0.2f, 0};
    const float de[8] = {0.9f, 1.3f, 0.7f, 0.5f, 0.05f, 0, 0.125f, 0.25f};
    const float texture[8] = {2, 0.5f, 1, 0.25f, -1, 3, 1, 0.75f};
    const float fog[4] = {0.1f, 0.2f, 0.9f, -0.5f};
    // The values 1.5 and -0.1 lie outside 0 to 1 on either side, so the shadow colour needs
    // clamping both ways.
    const float shadow[4] = {0.2f, 1.5f, -0.1f, 0.2f};
    const float oneOverFog = 0.3f;
    for (const char* name : {"VsSingleBonedLit", "VsMultiBonedLit", "VsShadow"})
    {
        SCOPED_TRACE(name);
        sys::GpuEffect* e = nullptr;
        ASSERT_EQ(sys::kGpuOk, d->createEffect(name, &e));
        e->setMatrix("g_m4LocalToScreen", toScreen);
        e->setFloatArray("g_m4Skinning", palette.data(), 144);
        e->setFloatArray("g_v4GlobalDiffuse", shadow, 4);
        for (int i = 0; i < 4; ++i)
        {
            e->setFloatArray(vectorNames[i], lights[i], 4);
            e->setFloatArray(diffuseNames[i], diffuses[i], 4);
        }
        e->setFloatArray("g_v4LightAmbient", ambient, 4);
        e->setFloatArray("g_fDiffuseAndEmissive", de, 8);
        e->setFloatArray("g_fTexture", texture, 8);
        e->setFloatArray("g_fFog", fog, 4);
        e->setFloat("g_fOneOverFogDistance", oneOverFog);
        // One call serves both the run and the single vertices, because no constant changes
        // between them.
        e->prepareDraw();
        sys::GpuVertexOut many[kCount], one[kCount];
        // Both arrays start with the same bytes, so padding and fields a program does not write
        // compare equal, and a field written by only one of the two paths can show up.
        std::memset(many, 0x7F, sizeof(many));
        std::memset(one, 0x7F, sizeof(one));
        const auto* bytes = reinterpret_cast<const uint8_t*>(vertices.data());
        e->runMany(bytes, sizeof(sys::EngineVertex), kCount, engineLayout(), many);
        for (uint32_t i = 0; i < kCount; ++i)
            e->run(bytes + i * sizeof(sys::EngineVertex), engineLayout(), &one[i]);
        // Comparing memory is stricter than comparing floats: 0 and -0 count as different, and
        // equal NaN patterns count as the same.
        EXPECT_EQ(0, std::memcmp(many, one, sizeof(many)));
        // The run really skinned: vertices of different bones land apart.
        EXPECT_NE(many[0].position[0], many[1].position[0]);
        e->release();
    }
}

TEST(GpuEffect, LensFlareOffsetsOnScreenBySecondCoordinates)
{
    TestDevice d;
    sys::GpuEffect* e = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createEffect("VsLensFlare", &e));
    // w = 2 after the matrix: the offset (0.1, -0.2) is scaled by w before the divide.
    const sys::Matrix4 m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 2}}};
    e->setMatrix("g_m4LocalToScreen", m);
    const sys::GpuVertexOut o = run(e, vertex());
    // The offset is doubled by w: 1 + 0.1 x 2 = 1.2 and 2 - 0.2 x 2 = 1.6. After the divide by w
    // it is 0.1 and -0.2 again, whatever the depth.
    expectPosition(o, 1.2f, 1.6f, 3, 2);
    EXPECT_FLOAT_EQ(0.25f, o.texCoord[0][0]);
    EXPECT_FLOAT_EQ(0.5f, o.texCoord[0][1]);
    EXPECT_NEAR(128.0f / 255, o.colour[0], 1e-6f);
    // The program reports that it writes no fog, so the fog value of the output is not checked
    // here.
    EXPECT_FALSE(e->writesFog());
    e->release();
}

TEST(GpuEffect, PassTurnsCullingOffAndRestoresIt)
{
    TestDevice d;
    sys::GpuEffect* e = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createEffect("VsStaticScene", &e));
    sys::GpuEffect* unknown = nullptr;
    EXPECT_NE(sys::kGpuOk, d->createEffect("VsUnknown", &unknown));
    EXPECT_EQ(nullptr, unknown);
    // Set to something other than none, so that both the change inside the pass and the restored
    // value can be seen.
    d->setRenderState(sys::RenderState::cullMode, static_cast<uint32_t>(sys::Cull::clockwise));
    uint32_t passes = 0, cull = 0;
    EXPECT_EQ(sys::kGpuOk, e->begin(&passes, 0));
    EXPECT_EQ(1u, passes);
    EXPECT_EQ(sys::kGpuOk, e->beginPass(0));
    d->getRenderState(sys::RenderState::cullMode, &cull);
    EXPECT_EQ(static_cast<uint32_t>(sys::Cull::none), cull);
    EXPECT_EQ(sys::kGpuOk, e->endPass());
    EXPECT_EQ(sys::kGpuOk, e->end());
    // Read only after end, so the test requires the old mode to be back by then but not which of
    // endPass and end restores it.
    d->getRenderState(sys::RenderState::cullMode, &cull);
    EXPECT_EQ(static_cast<uint32_t>(sys::Cull::clockwise), cull);
    e->release();
}

TEST(GpuEffect, DeclarationOfTheEngineVertexMatchesItsFlexibleFormat)
{
    const sys::VertexElement* elements = kEngineElements;
    TestDevice d;
    sys::GpuVertexDeclaration* declaration = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createVertexDeclaration(elements, &declaration));
    // This is a reference into the declaration, which therefore has to stay alive until the last
    // comparison.
    const sys::VertexLayout& a = declaration->layout();
    sys::VertexLayout b;
    ASSERT_TRUE(sys::VertexLayout::fromFvf(sys::kFvfEngineVertex, &b));
    EXPECT_EQ(64u, a.size);
    EXPECT_EQ(64u, b.size);
    EXPECT_EQ(b.position, a.position);
    EXPECT_EQ(b.weights, a.weights);
    EXPECT_EQ(b.normal, a.normal);
    EXPECT_EQ(b.colour, a.colour);
    EXPECT_EQ(44, a.indices);
    EXPECT_EQ(b.texCoord[0], a.texCoord[0]);
    EXPECT_EQ(b.texCoord[1], a.texCoord[1]);
    sys::VertexLayout small;
    ASSERT_TRUE(sys::VertexLayout::fromFvf(sys::kFvfPositionColourUv, &small));
    // Position takes 12 bytes, colour 4 and one pair of coordinates 8, which gives the size 24 and
    // the offsets 12 and 16.
    EXPECT_EQ(24u, small.size);
    EXPECT_EQ(12, small.colour);
    EXPECT_EQ(16, small.texCoord[0]);
    declaration->release();
}

} // namespace
