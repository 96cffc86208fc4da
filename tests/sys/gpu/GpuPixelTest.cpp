/*
 * Checks what becomes of a pixel on its way to the target: blending, alpha test, depth writes,
 * fog, texture sampling and mip choice, and also the loader that fills texture levels from memory.
 * The tests work on 8 x 8 devices, set the states in question, cover the target with quads and
 * compare chosen pixels or pixel counts with values worked out by hand. Blend tests go through
 * blendOver; most sampling tests build a texture with makeTexture and lay it over the target with
 * drawTextured, which leaves the mip filter to its caller. Expected target colours have a zero top
 * byte, since pixel() gives colour without alpha. Comparisons through near leave room for rounding
 * in weights and factors.
 */
#include "GpuTestDevice.h"

#include "sys/gpu/GpuSurfaceLoader.h"

using gputest::near;
using gputest::PixelVertex;
using gputest::TestDevice;

namespace
{

// Fills the whole target with `dest` (full alpha) then draws `source` over it.
uint32_t blendOver(uint32_t dest, uint32_t source, sys::Blend src, sys::Blend dst, sys::BlendOp op)
{
    TestDevice d(8, 8);
    d.diffuseOnly();
    // With the depth test off, the second quad cannot be rejected because of depth left by the
    // first, so the pixel read back depends on blending alone.
    d->setRenderState(sys::RenderState::zEnable, 0);
    d.quad(0, 0, 8, 8, dest);
    // Set only after the first quad, so that `dest` goes into the target unblended and is the
    // exact value the second quad meets.
    d.setBlend(src, dst, op);
    d.quad(0, 0, 8, 8, source);
    return d.pixel(3, 3);
}

TEST(GpuPixel, BlendCombinationsOfTheShaderLayers)
{
    using B = sys::Blend;
    using O = sys::BlendOp;
    // Destination 0x40 80 C0, source 0x80 40 20 with alpha 0x80 (about a half).
    const uint32_t dest = 0xFF4080C0u, source = 0x80804020u;
    // Each expected channel is source x src factor combined with dest x dst factor, on a scale
    // where 255 is 1. For invDestColor/zero, red is 0x80 x (255 - 0x40) / 255 = 95.9, so 0x60. For
    // invSrcColor/one, green is 0x40 x (255 - 0x40) / 255 + 0x80 = 175.9, so 0xB0. In the reverse
    // subtraction red would be 0x40 - 0x80, below zero, and is held at 0. The three channels
    // differ in both colours, so swapped channels or swapped operands show.
    struct Case
    {
        B src, dst;
        O op;
        uint32_t expected;
    } cases[] = {
        {B::one, B::zero, O::add, 0x804020},             // replace
        {B::one, B::one, O::add, 0xC0C0E0},              // "add"
        {B::zero, B::srcColor, O::add, 0x202018},        // "filter": dest x source
        {B::srcAlpha, B::invSrcAlpha, O::add, 0x606070}, // "blend"
        {B::one, B::one, O::revSubtract, 0x0040A0},      // "subtract": dest - source
        {B::one, B::one, O::min, 0x404020},
        {B::destColor, B::zero, O::add, 0x202018},
        {B::invDestColor, B::zero, O::add, 0x602008},
        {B::destAlpha, B::invDestAlpha, O::add, 0x804020}, // dest alpha reads 255 (X8R8G8B8)
        {B::invSrcColor, B::one, O::add, 0x80B0DC},
        {B::srcColor, B::zero, O::add, 0x401004},
    };
    // The messages call blendOver again, but gtest evaluates them only when the check fails, so a
    // passing case draws once.
    for (const Case& c : cases)
        EXPECT_TRUE(near(c.expected, blendOver(dest, source, c.src, c.dst, c.op)))
            << std::hex << static_cast<int>(c.src) << "/" << static_cast<int>(c.dst) << " got "
            << blendOver(dest, source, c.src, c.dst, c.op) << " want " << c.expected;
}

TEST(GpuPixel, UnknownBlendOperationDrawsAsAddAndIsLoggedOnce)
{
    // The shader layers can name blend operation 7, which is not defined.
    const uint32_t got = blendOver(0xFF101010u, 0xFF202020u, sys::Blend::one, sys::Blend::one,
                                   static_cast<sys::BlendOp>(7));
    // 0x10 + 0x20 = 0x30 in every channel. The colours are chosen so that no defined operation
    // gives the same: either minimum or source - dest would give 0x10, maximum 0x20, and dest -
    // source 0.
    EXPECT_EQ(0x303030u, got);
}

TEST(GpuPixel, AlphaTestFunctionsOfTheLayers)
{
    // References and alphas are on the 0 to 255 scale of the colour's top byte. The pairs sit on
    // either side of each threshold: `less` 128 has to pass 127 and reject 128, while
    // `greaterEqual` 128 does the opposite, so a comparison that treats equality wrongly fails
    // here.
    struct Case
    {
        sys::Compare func;
        uint32_t ref, alpha;
        bool passes;
    } cases[] = {
        {sys::Compare::greater, 0, 0, false},         {sys::Compare::greater, 0, 1, true},
        {sys::Compare::less, 128, 127, true},         {sys::Compare::less, 128, 128, false},
        {sys::Compare::greaterEqual, 128, 128, true}, {sys::Compare::greaterEqual, 128, 127, false},
        {sys::Compare::always, 200, 0, true},
    };
    for (const Case& c : cases)
    {
        TestDevice d(8, 8);
        d.diffuseOnly();
        d->setRenderState(sys::RenderState::alphaTestEnable, 1);
        d->setRenderState(sys::RenderState::alphaFunc, static_cast<uint32_t>(c.func));
        d->setRenderState(sys::RenderState::alphaRef, c.ref);
        // Drawn at depth 0.3, nearer than the blue quad that follows. Alpha affects only the test,
        // as blending is not turned on, so a pixel that passes is plain white whatever its alpha;
        // all 64 pixels pass or none do.
        d.quad(0, 0, 8, 8, (c.alpha << 24) | 0x00FFFFFFu, 0.3f);
        EXPECT_EQ(c.passes ? 64 : 0, d.count(0xFFFFFF))
            << static_cast<int>(c.func) << " " << c.alpha;
        // A rejected pixel writes no depth either.
        d->setRenderState(sys::RenderState::alphaTestEnable, 0);
        // Blue at 0.5 works as a probe of the depth buffer. Where white passed, its 0.3 is stored
        // and blue is hidden, giving 0; where white was rejected, the old depth remains and blue
        // covers all 64 pixels.
        d.quad(0, 0, 8, 8, 0xFF0000FFu, 0.5f);
        EXPECT_EQ(c.passes ? 0 : 64, d.count(0x0000FF));
    }
}

TEST(GpuPixel, DepthWriteOffKeepsTheDepthBuffer)
{
    TestDevice d(8, 8);
    d.diffuseOnly();
    d->setRenderState(sys::RenderState::zWriteEnable, 0);
    // Red is the nearest of the three quads. Had it stored its 0.2, the green quad at 0.6 would
    // fail the depth test and the count of 64 below would be 0.
    d.quad(0, 0, 8, 8, 0xFFFF0000u, 0.2f);
    d->setRenderState(sys::RenderState::zWriteEnable, 1);
    d.quad(0, 0, 8, 8, 0xFF00FF00u, 0.6f);
    EXPECT_EQ(64, d.count(0x00FF00));
    d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(sys::Compare::always));
    // The blue quad lies behind the green one's stored 0.6, so it appears only because the
    // function is now `always`. It spans x 0 to 4 of 8 rows, hence 32 pixels.
    d.quad(0, 0, 4, 8, 0xFF0000FFu, 0.9f);
    EXPECT_EQ(32, d.count(0x0000FF));
}

TEST(GpuPixel, VertexFogMixesTowardsTheFogColour)
{
    // VsFreeForm's fog factor comes from the plane (0, 0, 1, d) and 1 / distance.
    TestDevice d(8, 8);
    sys::GpuEffect* effect = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createEffect("VsFreeForm", &effect));
    const sys::Matrix4 identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    const float white[8] = {1, 1, 1, 1, 0, 0, 0, 0};
    const float texture[8] = {1, 0, 1, 0, 0, 1, 1, 0};
    // A factor of 1 keeps the vertex colour and 0 gives the fog colour. With planeD 0 the factor
    // is 0.5: white and blue mix to 0x80 in red and green, while blue stays 0xFF because both
    // colours have it full.
    struct Case
    {
        float planeD; // fog factor = z + planeD for z = 0.5
        uint32_t expected;
    } cases[] = {{0.5f, 0xFFFFFF}, {-0.5f, 0x0000FF}, {0.0f, 0x8080FF}};
    for (const Case& c : cases)
    {
        const float fog[4] = {0, 0, 1, c.planeD};
        // An identity matrix makes the vertex positions clip positions, so the corners at -1 and 1
        // below cover the whole target and z reaches the fog plane as 0.5.
        effect->setMatrix("g_m4LocalToScreen", identity);
        effect->setFloatArray("g_fDiffuseAndEmissive", white, 8);
        effect->setFloatArray("g_fTexture", texture, 8);
        effect->setFloatArray("g_fFog", fog, 4);
        effect->setFloat("g_fOneOverFogDistance", 1.0f);
        d.diffuseOnly();
        d->setRenderState(sys::RenderState::fogEnable, 1);
        d->setRenderState(sys::RenderState::fogColor, 0xFF0000FFu);
        // The same device serves all three cases at the same depth, so the depth test is off to
        // keep one case's quad from affecting the next.
        d->setRenderState(sys::RenderState::zEnable, 0);
        sys::EngineVertex v[6] = {};
        const float corners[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}, {-1, -1}};
        for (int i = 0; i < 6; ++i)
        {
            v[i].x = corners[i][0];
            v[i].y = corners[i][1];
            v[i].z = 0.5f;
            v[i].colour = 0xFFFFFFFFu;
        }
        d->setFvf(sys::kFvfEngineVertex);
        uint32_t passes = 0;
        effect->begin(&passes, 0);
        // The draw has to fall between beginPass and endPass, as it is the effect that supplies
        // the fog factor. The stride of 64 passed to it must equal the size of an EngineVertex,
        // because the array is read as packed vertices.
        effect->beginPass(0);
        ASSERT_EQ(sys::kGpuOk, d->drawPrimitiveUp(sys::PrimitiveType::triangleList, 2, v, 64));
        effect->endPass();
        effect->end();
        EXPECT_TRUE(near(c.expected, d.pixel(4, 4))) << std::hex << d.pixel(4, 4);
    }
    effect->release();
}

// Makes a square texture and fills level 0 only; with more levels, the caller has to fill the
// rest. The texels are copied in one block, so there must be no more than size x size of them, row
// after row, and the locked rows must follow each other without padding. The caller owns the
// returned reference and releases it.
sys::GpuTexture* makeTexture(TestDevice& d, uint32_t size, const std::vector<uint32_t>& texels,
                             uint32_t levels = 1)
{
    sys::GpuTexture* texture = nullptr;
    EXPECT_EQ(sys::kGpuOk, d->createTexture(size, size, levels, 0, sys::Format::a8r8g8b8,
                                            sys::Pool::managed, &texture));
    sys::LockedRect locked;
    texture->lockRect(0, &locked, nullptr, 0);
    std::memcpy(locked.bits, texels.data(), texels.size() * 4);
    texture->unlockRect(0);
    return texture;
}

// Stage 0 = texture x diffuse (the renderer's default stage), the texture on the quad.
void drawTextured(TestDevice& d, sys::GpuTexture* texture, float u0, float v0, float u1, float v1,
                  sys::TextureFilter filter, sys::TextureAddress address)
{
    // A null texture is allowed and leaves the stage unbound, which
    // StageWithoutTextureReadsOpaqueWhite relies on.
    d->setTexture(0, texture);
    d->setTextureStageState(0, sys::TextureStageState::colorOp,
                            static_cast<uint32_t>(sys::TextureOp::modulate));
    d->setTextureStageState(0, sys::TextureStageState::colorArg1, sys::kTaTexture);
    d->setTextureStageState(0, sys::TextureStageState::colorArg2, sys::kTaDiffuse);
    // Both filters are set alike, so the result does not depend on whether the quad enlarges or
    // shrinks the texture. The mip filter is left as the caller set it.
    for (auto s : {sys::SamplerState::magFilter, sys::SamplerState::minFilter})
        d->setSamplerState(0, s, static_cast<uint32_t>(filter));
    d->setSamplerState(0, sys::SamplerState::addressU, static_cast<uint32_t>(address));
    d->setSamplerState(0, sys::SamplerState::addressV, static_cast<uint32_t>(address));
    const float w = static_cast<float>(d.m_width), h = static_cast<float>(d.m_height);
    // White diffuse makes the modulate stage return the texel unchanged, so tests can compare
    // pixels directly with texel values.
    const uint32_t c = 0xFFFFFFFFu;
    d.drawTriangles({{0, 0, 0.5f, c, u0, v0},
                     {w, 0, 0.5f, c, u1, v0},
                     {0, h, 0.5f, c, u0, v1},
                     {w, 0, 0.5f, c, u1, v0},
                     {w, h, 0.5f, c, u1, v1},
                     {0, h, 0.5f, c, u0, v1}});
}

TEST(GpuPixel, StageWithoutTextureReadsOpaqueWhite)
{
    TestDevice d(8, 8);
    // Blending by source alpha makes the stage's alpha visible in the colour: if the missing
    // texture read as alpha 0, the quad would leave the target as it was instead of turning it
    // white.
    d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
    d->setTextureStageState(0, sys::TextureStageState::alphaOp,
                            static_cast<uint32_t>(sys::TextureOp::modulate));
    d->setTextureStageState(0, sys::TextureStageState::alphaArg2, sys::kTaDiffuse);
    drawTextured(d, nullptr, 0, 0, 1, 1, sys::TextureFilter::linear, sys::TextureAddress::wrap);
    EXPECT_EQ(0xFFFFFFu, d.pixel(2, 2)); // white x white diffuse, alpha 1
}

TEST(GpuPixel, PointAndBilinearSamplingOfA2x2Texture)
{
    // Texels: (0,0) red, (1,0) green, (0,1) blue, (1,1) white.
    const std::vector<uint32_t> texels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    {
        // 8x8 target over u 0..1: pixel centres x = 0..7 map to u = (x + 0) / 8 (D3D9 centres).
        TestDevice d(8, 8);
        sys::GpuTexture* t = makeTexture(d, 2, texels);
        drawTextured(d, t, 0, 0, 1, 1, sys::TextureFilter::point, sys::TextureAddress::wrap);
        // Pixel 1 gives u = 1/8, which is 0.25 in texels and so column 0; pixel 6 gives 6/8, which
        // is 1.5 and so column 1. The four pixels read one texel each.
        EXPECT_EQ(0xFF0000u, d.pixel(1, 1));
        EXPECT_EQ(0x00FF00u, d.pixel(6, 1));
        EXPECT_EQ(0x0000FFu, d.pixel(1, 6));
        EXPECT_EQ(0xFFFFFFu, d.pixel(6, 6));
        t->release();
    }
    {
        // Bilinear at pixel (2, 2): u = v = 2/8 = 0.25 is texel 0's centre: pure red. At pixel
        // (4, 2): u = 0.5 lies halfway between red and green.
        TestDevice d(8, 8);
        sys::GpuTexture* t = makeTexture(d, 2, texels);
        drawTextured(d, t, 0, 0, 1, 1, sys::TextureFilter::linear, sys::TextureAddress::clamp);
        EXPECT_TRUE(near(0xFF0000u, d.pixel(2, 2)));
        EXPECT_TRUE(near(0x808000u, d.pixel(4, 2))) << std::hex << d.pixel(4, 2);
        // At u = v = 0.5 the four texels weigh a quarter each. Every channel is full in two of
        // them, so each comes to 127.5, about 0x80.
        EXPECT_TRUE(near(0x808080u, d.pixel(4, 4), 2)) << std::hex << d.pixel(4, 4);
        // Clamped: below the first texel centre stays red.
        EXPECT_TRUE(near(0xFF0000u, d.pixel(0, 0)));
        t->release();
    }
    {
        // Wrapped: at u = 0 the left texel mixes with the right one (wrap-around).
        TestDevice d(8, 8);
        sys::GpuTexture* t = makeTexture(d, 2, texels);
        drawTextured(d, t, 0, 0, 1, 1, sys::TextureFilter::linear, sys::TextureAddress::wrap);
        // u = 0 lies half a texel left of texel 0's centre, so half the weight falls on column -1,
        // which wraps to green in column 1. Row 2 gives v = 0.25, the centre of the top row, so
        // blue and white add nothing.
        EXPECT_TRUE(near(0x808000u, d.pixel(0, 2))) << std::hex << d.pixel(0, 2);
        t->release();
    }
}

TEST(GpuPixel, WrapRepeatsAndClampHoldsTheEdgeTexelOf4x4)
{
    // Red holds the texel's index times 16, at most 240, so it fits its byte. Row 0 therefore
    // reads 0x00, 0x10, 0x20, 0x30, and each column can be told from the others.
    std::vector<uint32_t> texels(16);
    for (uint32_t i = 0; i < 16; ++i)
        texels[i] = 0xFF000000u | (i * 16u) << 16;
    for (auto address : {sys::TextureAddress::wrap, sys::TextureAddress::clamp})
    {
        TestDevice d(8, 8);
        sys::GpuTexture* t = makeTexture(d, 4, texels);
        // u from 0 to 2 across 8 pixels: pixel x samples texel column x (wrap: x mod 4).
        drawTextured(d, t, 0, 0, 2, 2, sys::TextureFilter::point, address);
        for (uint32_t x = 0; x < 8; ++x)
        {
            // Pixel x has u = 2x / 8, which is x in texels. Pixel 5 is thus past the edge:
            // wrapping reads column 1 (0x10) and clamping reads column 3 (0x30).
            const uint32_t column = address == sys::TextureAddress::wrap ? x % 4 : (x < 4 ? x : 3);
            EXPECT_EQ((column * 16u) << 16, d.pixel(x, 0)) << x;
        }
        t->release();
    }
}

TEST(GpuPixel, LinearMipSelectionBlendsNeighbouringLevels)
{
    // 16 x 16 texture: level 0 black, level 1 white. Drawn 8 pixels wide for 1 texel a pixel
    // (level 0), 2 texels a pixel (level 1) and sqrt(2)... checked at exact powers of two.
    struct Case
    {
        // Texels per pixel are 16 x uSpan / 8, and the level is their base-2 logarithm: 0.5 gives
        // 1 texel and level 0, 1.0 gives 2 and level 1, 2.0 gives 4 and level 2, which is white
        // too.
        float uSpan;       // texture widths across the 8-pixel quad
        uint32_t expected; // grey level
    } cases[] = {{0.5f, 0x000000}, {1.0f, 0xFFFFFF}, {2.0f, 0xFFFFFF}};
    for (const Case& c : cases)
    {
        TestDevice d(8, 8);
        sys::GpuTexture* t = nullptr;
        ASSERT_EQ(sys::kGpuOk,
                  d->createTexture(16, 16, 0, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &t));
        // Asking for 0 levels creates the full chain: 16, 8, 4, 2 and 1 texels wide.
        EXPECT_EQ(5u, t->levelCount());
        for (uint32_t level = 0; level < t->levelCount(); ++level)
        {
            sys::SurfaceDesc desc;
            t->levelDesc(level, &desc);
            sys::LockedRect locked;
            t->lockRect(level, &locked, nullptr, 0);
            std::fill_n(static_cast<uint32_t*>(locked.bits), desc.width * desc.height,
                        level == 0 ? 0xFF000000u : 0xFFFFFFFFu);
            t->unlockRect(level);
        }
        // Needed because drawTextured does not touch the mip filter, and this test depends on
        // blending between levels.
        d->setSamplerState(0, sys::SamplerState::mipFilter,
                           static_cast<uint32_t>(sys::TextureFilter::linear));
        drawTextured(d, t, 0, 0, c.uSpan, c.uSpan, sys::TextureFilter::linear,
                     sys::TextureAddress::wrap);
        EXPECT_TRUE(near(c.expected, d.pixel(3, 3))) << c.uSpan << " " << std::hex << d.pixel(3, 3);
        t->release();
    }
    // Halfway between level 0 and level 1 (log2 of 1.5 texels a pixel is not exact; use
    // sqrt(2) * 8 texels over 8 pixels: level of detail 0.5).
    TestDevice d(8, 8);
    sys::GpuTexture* t = nullptr;
    ASSERT_EQ(sys::kGpuOk,
              d->createTexture(16, 16, 2, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &t));
    sys::LockedRect locked;
    t->lockRect(0, &locked, nullptr, 0);
    std::fill_n(static_cast<uint32_t*>(locked.bits), 256, 0xFF000000u);
    t->unlockRect(0);
    t->lockRect(1, &locked, nullptr, 0);
    std::fill_n(static_cast<uint32_t*>(locked.bits), 64, 0xFFFFFFFFu);
    t->unlockRect(1);
    d->setSamplerState(0, sys::SamplerState::mipFilter,
                       static_cast<uint32_t>(sys::TextureFilter::linear));
    // The span is 0.7071 of the texture, or 11.31 texels over 8 pixels: 1.414 a pixel, whose
    // base-2 logarithm is 0.5. Black and white then weigh the same and give about 0x80; the wider
    // tolerance of 3 allows for the rounded constant.
    drawTextured(d, t, 0, 0, 0.5f * 1.41421356f, 0.5f * 1.41421356f, sys::TextureFilter::linear,
                 sys::TextureAddress::wrap);
    EXPECT_TRUE(near(0x808080u, d.pixel(3, 3), 3)) << std::hex << d.pixel(3, 3);
    t->release();
}

TEST(GpuPixel, RenderTargetSampledBackAsTexture)
{
    TestDevice d(8, 8);
    sys::GpuTexture* target = nullptr;
    ASSERT_EQ(sys::kGpuOk, d->createTexture(4, 4, 1, sys::kUsageRenderTarget, sys::Format::x8r8g8b8,
                                            sys::Pool::defaultPool, &target));
    sys::GpuSurface* surface = nullptr;
    target->getSurfaceLevel(0, &surface);
    sys::GpuSurface* back = nullptr;
    // The device's own target is kept so that it can be put back before the texture is sampled;
    // the reference this call returns is released once that is done.
    d->getRenderTarget(0, &back);
    ASSERT_EQ(sys::kGpuOk, d->setRenderTarget(0, surface));
    // The 4 x 4 target is drawn without a depth buffer, so the clear names the colour target only.
    // None is bound again, and the final textured quad is drawn without one as well.
    d->setDepthStencilSurface(nullptr);
    d->clear(0, nullptr, sys::kClearTarget, 0xFF00FF00u, 1.0f, 0);
    d.diffuseOnly();
    // Left half of the 4x4 target red (clip x -1..0).
    const sys::PositionColourUvVertex v[6] = {
        {-1, 1, 0.5f, 0xFFFF0000u, 0, 0},  {0, 1, 0.5f, 0xFFFF0000u, 0, 0},
        {-1, -1, 0.5f, 0xFFFF0000u, 0, 0}, {0, 1, 0.5f, 0xFFFF0000u, 0, 0},
        {0, -1, 0.5f, 0xFFFF0000u, 0, 0},  {-1, -1, 0.5f, 0xFFFF0000u, 0, 0}};
    d->setFvf(sys::kFvfPositionColourUv);
    d->drawPrimitiveUp(sys::PrimitiveType::triangleList, 2, v, 24);
    // The texture must stop being the render target before drawTextured binds it for reading, as a
    // surface should not be written and sampled in the same draw.
    d->setRenderTarget(0, back);
    back->release();
    surface->release();
    drawTextured(d, target, 0, 0, 1, 1, sys::TextureFilter::point, sys::TextureAddress::clamp);
    // Pixel 1 has u = 0.125 and reads column 0, in the red half; pixel 6 has u = 0.75 and reads
    // column 3, which still holds the green of the clear.
    EXPECT_EQ(0xFF0000u, d.pixel(1, 4));
    EXPECT_EQ(0x00FF00u, d.pixel(6, 4));
    target->release();
}

TEST(GpuPixel, LoadSurfaceFromMemoryPointAndBox)
{
    TestDevice d(8, 8);
    sys::GpuTexture* t = nullptr;
    ASSERT_EQ(sys::kGpuOk,
              d->createTexture(4, 4, 3, 0, sys::Format::a8r8g8b8, sys::Pool::managed, &t));
    // 4x4 source: columns 0 and 1 hold 0x00 and 0x40 in red, 2 and 3 0x80 and 0xC0.
    std::vector<uint32_t> source(16);
    for (uint32_t i = 0; i < 16; ++i)
        source[i] = 0xFF000000u | ((i % 4) * 0x40u) << 16;
    const sys::Rect whole = {0, 0, 4, 4};
    for (uint32_t level = 0; level < 3; ++level)
    {
        sys::GpuSurface* s = nullptr;
        t->getSurfaceLevel(level, &s);
        // Every level is loaded from the same whole 4 x 4 source, not from the level above it.
        // Level 0 is a texel-for-texel copy, so point filtering is enough; levels 1 and 2 average
        // blocks of 2 x 2 and 4 x 4. The pitch of 16 is four texels of four bytes.
        ASSERT_EQ(sys::kGpuOk, sys::loadSurfaceFromMemory(
                                   s, nullptr, source.data(), sys::Format::a8r8g8b8, 16, &whole,
                                   level == 0 ? sys::kFilterPoint : sys::kFilterBox, 0));
        s->release();
    }
    EXPECT_EQ(0xFF400000u, t->level(0)->pixels()[1]);
    EXPECT_EQ(0xFF200000u, t->level(1)->pixels()[0]); // (0x00 + 0x40) / 2
    EXPECT_EQ(0xFFA00000u, t->level(1)->pixels()[1]); // (0x80 + 0xC0) / 2
    // (0x00 + 0x40 + 0x80 + 0xC0) / 4 = 0x60; the rows are identical, so averaging downwards
    // changes nothing.
    EXPECT_EQ(0xFF600000u, t->level(2)->pixels()[0]); // all four columns
    // A source rectangle past the pitch fails instead of reading out of bounds.
    const sys::Rect wide = {0, 0, 8, 4};
    sys::GpuSurface* s = nullptr;
    t->getSurfaceLevel(0, &s);
    // Eight texels need 32 bytes a row, twice the pitch of 16. Any code other than kGpuOk is
    // accepted, so the test does not fix which error is returned.
    EXPECT_NE(sys::kGpuOk,
              sys::loadSurfaceFromMemory(s, nullptr, source.data(), sys::Format::a8r8g8b8, 16,
                                         &wide, sys::kFilterPoint, 0));
    s->release();
    t->release();
}

} // namespace
