/*
 * Draws the same scene through the general pixel work and through each specialised one, and
 * requires the two frames to agree in colour and depth at every pixel. A generator turns a seed
 * into a list of triangles, an entry of kCases sets the device's states, and draw() renders the
 * scene on a new device and returns copies of both buffers for differences() to compare. The
 * general frame is the reference, so these tests show agreement between the paths and not that the
 * picture itself is right. The last test draws nothing: it asks selectSpanKernel directly which
 * states have a specialised function.
 */
#include "GpuTestDevice.h"

#include "sys/gpu/GpuSpanKernels.h"

#include <cmath>
#include <functional>
#include <random>

using gputest::PixelVertex;
using gputest::TestDevice;

namespace
{

// The remainder is in the row length: 150 is 37 groups of four with 2 pixels over, or 18 groups of
// eight with 6 over, so the ends of full rows are met as partial groups. With 64-pixel tiles the
// target is three tiles across and two down, the last ones cut short.
constexpr uint32_t kWidth = 150, kHeight = 100; // several tiles; rows not a multiple of four

// Mixes the bits of a counter into noise with no state, so a texel or colour depends on its input
// alone. Each step can be undone (a shift xored in, a multiplication by an odd number), so
// different inputs never give the same result. Zero stays zero.
uint32_t hash(uint32_t i)
{
    i ^= i >> 16;
    i *= 0x7FEB352Du;
    i ^= i >> 15;
    i *= 0x846CA68Bu;
    return i ^ (i >> 16);
}

// A texture with every level filled with noise (alpha included).
sys::GpuTexture* noiseTexture(TestDevice& d, uint32_t width, uint32_t height, sys::Format format,
                              uint32_t seed)
{
    // The caller owns the returned reference and must release it, as draw() does for its three
    // textures. The checks here are EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    sys::GpuTexture* t = nullptr;
    EXPECT_EQ(sys::kGpuOk, d->createTexture(width, height, 0, 0, format, sys::Pool::managed, &t));
    for (uint32_t level = 0; level < t->levelCount(); ++level)
    {
        // Noise differs from level to level as well as from texel to texel, so sampling the wrong
        // level or mixing two levels in the wrong proportion shows up as a different colour.
        sys::GpuSurface* s = t->level(level);
        for (uint32_t i = 0; i < s->width() * s->height(); ++i)
            s->pixels()[i] = hash(i * 7919u + level * 104729u + seed);
    }
    return t;
}

// Perspective triangles of every size the rasteriser treats differently (small ones, ones
// crossing tiles, large ones whose level of detail changes from pixel to pixel), flat white,
// flat coloured and shaded, with wrapped coordinates well outside 0..1.
std::vector<PixelVertex> randomTriangles(uint32_t seed, int count)
{
    // The scene follows from the seed and from the order in which numbers are drawn. Values in a
    // braced list are evaluated left to right, so that order is fixed; adding or moving a draw
    // changes every triangle after it.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto colour = [&]() { return hash(static_cast<uint32_t>(random())); };
    std::vector<PixelVertex> v;
    for (int i = 0; i < count; ++i)
    {
        // About 60% of the triangles get a size of 2 to 16 pixels, 30% get 16 to 66 and the last
        // 10% get 60 to 180, which is wider than the target.
        const float kind = unit(random);
        const float size = kind < 0.6f ? 2.0f + 14.0f * unit(random)
                                       : (kind < 0.9f ? 16.0f + 50.0f * unit(random)
                                                      : 60.0f + 120.0f * unit(random));
        // The first corner may lie up to 0.3 of the size left of or above the target, and the
        // others may run past its right and bottom edges, so clipping at the borders is part of
        // the comparison.
        const float x = unit(random) * kWidth - size * 0.3f,
                    y = unit(random) * kHeight - size * 0.3f;
        const float u = (unit(random) - 0.5f) * 6.0f, t = (unit(random) - 0.5f) * 6.0f;
        // This is added to u and t, so it is a fraction of the texture and not a texel count: size
        // 32 with a factor of 2 gives 1.0, which is 64 texels of the 64-texel textures but only 32
        // across the wide one.
        const float texels = size / 64.0f * (0.2f + 6.0f * unit(random));
        const int shading = i % 3;
        const uint32_t flat = shading == 0 ? 0xFFFFFFFFu : colour();
        PixelVertex corner[3] = {
            {x, y, 0, flat, u, t, 1.05f + 5.0f * unit(random)},
            {x + size * (0.2f + unit(random)), y + size * 0.2f * unit(random), 0, flat, u + texels,
             t, 1.05f + 5.0f * unit(random)},
            {x + size * 0.3f * unit(random), y + size * (0.2f + unit(random)), 0, flat, u,
             t + texels, 1.05f + 5.0f * unit(random)},
        };
        // Shaded triangles replace the flat colour with one for each corner, so interpolated
        // colour and alpha are tested beside the constant ones.
        for (PixelVertex& p : corner)
            if (shading == 2)
                p.colour = colour();
        v.insert(v.end(), corner, corner + 3);
    }
    return v;
}

// The textures a case may bind, all made by draw() for its own device. The states functions only
// borrow them.
struct Textures
{
    sys::GpuTexture* square = nullptr; // 64 x 64, A8R8G8B8
    sys::GpuTexture* wide = nullptr;   // 32 x 16
    sys::GpuTexture* opaque = nullptr; // 64 x 64, X8R8G8B8
};

// Sets up one texture stage completely apart from addressing, which address() sets. Colour and
// alpha share the same two arguments, so only their operations can differ.
void stage(TestDevice& d, uint32_t s, sys::TextureOp colourOp, uint32_t arg1, uint32_t arg2,
           sys::TextureOp alphaOp, sys::GpuTexture* texture)
{
    using TS = sys::TextureStageState;
    d->setTexture(s, texture);
    d->setTextureStageState(s, TS::colorOp, static_cast<uint32_t>(colourOp));
    d->setTextureStageState(s, TS::colorArg1, arg1);
    d->setTextureStageState(s, TS::colorArg2, arg2);
    d->setTextureStageState(s, TS::alphaOp, static_cast<uint32_t>(alphaOp));
    d->setTextureStageState(s, TS::alphaArg1, arg1);
    d->setTextureStageState(s, TS::alphaArg2, arg2);
    // Both stages read the one set of coordinates that the scenes supply, so stage 1 must be
    // pointed at set 0 too.
    d->setTextureStageState(s, TS::texCoordIndex, 0);
    for (auto filter :
         {sys::SamplerState::minFilter, sys::SamplerState::magFilter, sys::SamplerState::mipFilter})
        d->setSamplerState(s, filter, static_cast<uint32_t>(sys::TextureFilter::linear));
}

void textureTimesDiffuse(TestDevice& d, sys::GpuTexture* texture)
{
    stage(d, 0, sys::TextureOp::modulate, sys::kTaTexture, sys::kTaDiffuse,
          sys::TextureOp::modulate, texture);
}

// Texture addressing of stage `s` across and down.
void address(TestDevice& d, uint32_t s, sys::TextureAddress u, sys::TextureAddress v)
{
    d->setSamplerState(s, sys::SamplerState::addressU, static_cast<uint32_t>(u));
    d->setSamplerState(s, sys::SamplerState::addressV, static_cast<uint32_t>(v));
}

// Textured triangles tested against a depth cleared to the middle of the scene's depths with
// `function`, writing their own.
std::function<void(TestDevice&, const Textures&)> depthTest(sys::Compare function)
{
    // The function is captured by value because the returned closure lives on in kCases after this
    // call has ended. Only the depth is cleared here; the background that draw() put in the colour
    // buffer must survive, as the tests count pixels against it.
    return [function](TestDevice& d, const Textures& t)
    {
        textureTimesDiffuse(d, t.square);
        d->clear(0, nullptr, sys::kClearZBuffer, 0, 0.62f, 0);
        d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(function));
    };
}

// One row of the table. `states` runs once, after draw() has cleared the colour and made the
// textures and before the first triangle, so it may clear the depth as well as set states.
struct Case
{
    const char* name;
    std::function<void(TestDevice&, const Textures&)> states;
    bool secondPass; // then draws the scene again with the EQUAL test, blended
};

const Case kCases[] = {
    {"diffuse only", [](TestDevice& d, const Textures&) { d.diffuseOnly(); }, false},
    {"texture x diffuse, trilinear",
     [](TestDevice& d, const Textures& t) { textureTimesDiffuse(d, t.square); }, false},
    {"texture x diffuse, alpha from diffuse, level 0 only",
     [](TestDevice& d, const Textures& t)
     {
         // Diffuse is the first argument here, so selectArg1 takes alpha from the vertices and
         // ignores the texture's. The colour product has its arguments the other way round from
         // textureTimesDiffuse(), so both orders are met.
         stage(d, 0, sys::TextureOp::modulate, sys::kTaDiffuse, sys::kTaTexture,
               sys::TextureOp::selectArg1, t.square);
         // This has to follow stage(), which sets all three filters to linear.
         d->setSamplerState(0, sys::SamplerState::mipFilter,
                            static_cast<uint32_t>(sys::TextureFilter::none));
     },
     false},
    {"alpha blended",
     [](TestDevice& d, const Textures& t)
     {
         textureTimesDiffuse(d, t.square);
         d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
     },
     false},
    {"additive over texture alpha",
     [](TestDevice& d, const Textures& t)
     {
         textureTimesDiffuse(d, t.square);
         d.setBlend(sys::Blend::one, sys::Blend::one);
     },
     false},
    {"additive, untextured, no depth test",
     [](TestDevice& d, const Textures&)
     {
         d.diffuseOnly();
         d.setBlend(sys::Blend::one, sys::Blend::one);
         d->setRenderState(sys::RenderState::zEnable, 0);
     },
     false},
    {"replace blend, no depth test",
     [](TestDevice& d, const Textures& t)
     {
         textureTimesDiffuse(d, t.square);
         // Blending is on, but one and zero keep the source and drop the destination, so the blend
         // path runs with a result equal to plain replacement.
         d.setBlend(sys::Blend::one, sys::Blend::zero);
         d->setRenderState(sys::RenderState::zEnable, 0);
     },
     false},
    {"two stages, second keeps alpha",
     [](TestDevice& d, const Textures& t)
     {
         textureTimesDiffuse(d, t.square);
         stage(d, 1, sys::TextureOp::modulate, sys::kTaTexture, sys::kTaCurrent,
               sys::TextureOp::disable, t.wide);
     },
     false},
    {"two stages blended, second modulates alpha",
     [](TestDevice& d, const Textures& t)
     {
         // The noise fills the unused top byte of the X8R8G8B8 texture too. A specialised path
         // that took this byte for alpha where the general one does not would change the blend and
         // be seen.
         textureTimesDiffuse(d, t.opaque);
         stage(d, 1, sys::TextureOp::modulate, sys::kTaCurrent, sys::kTaTexture,
               sys::TextureOp::modulate, t.wide);
         d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
     },
     false},
    {"depth greater without writes",
     [](TestDevice& d, const Textures& t)
     {
         textureTimesDiffuse(d, t.square);
         d->clear(0, nullptr, sys::kClearZBuffer, 0, 0.62f, 0);
         d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(sys::Compare::greater));
         // With writes off the depth stays at 0.62, so each triangle is tested against the same
         // value and overlaps show the last one that passed. The depthTest() cases differ in that
         // each passing pixel changes what later triangles are tested against.
         d->setRenderState(sys::RenderState::zWriteEnable, 0);
     },
     false},
    {"depth less", depthTest(sys::Compare::less), false},
    {"depth not equal", depthTest(sys::Compare::notEqual), false},
    {"depth greater or equal", depthTest(sys::Compare::greaterEqual), false},
    {"depth always", depthTest(sys::Compare::always), false},
    // Clamped textures: the scene's coordinates run well past both edges, so that pixels meet
    // each edge and corner, and mix with pixels inside in the same group.
    {"alpha blended, clamped both ways",
     [](TestDevice& d, const Textures& t)
     {
         textureTimesDiffuse(d, t.square);
         address(d, 0, sys::TextureAddress::clamp, sys::TextureAddress::clamp);
         d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
     },
     false},
    {"two stages, clamped across then clamped down",
     [](TestDevice& d, const Textures& t)
     {
         textureTimesDiffuse(d, t.square);
         address(d, 0, sys::TextureAddress::clamp, sys::TextureAddress::wrap);
         stage(d, 1, sys::TextureOp::modulate, sys::kTaTexture, sys::kTaCurrent,
               sys::TextureOp::disable, t.wide);
         address(d, 1, sys::TextureAddress::wrap, sys::TextureAddress::clamp);
     },
     false},
    {"equal depth second pass",
     [](TestDevice& d, const Textures& t) { textureTimesDiffuse(d, t.wide); }, true},
};

// Copies of the two buffers, row by row, which stay valid after the device that drew them is gone.
struct Frame
{
    std::vector<uint32_t> colour;
    std::vector<float> depth;
};

// The pixel work a frame is drawn with: the general function, or the specialised ones four or
// eight pixels at a time (eight only where the processor has AVX2; else four again), or eight
// with the sixteen-lane parts (only where it has AVX-512; else eight again).
enum class Work
{
    general,
    fourWide,
    eightWide,
    sixteenLanes
};

// The general work is left out because it draws the reference frame.
constexpr Work kSpecialisedWork[] = {Work::fourWide, Work::eightWide, Work::sixteenLanes};

const char* workName(Work w)
{
    switch (w)
    {
    case Work::general:
        return "general";
    case Work::fourWide:
        return "four wide";
    case Work::eightWide:
        return "eight wide";
    // Sixteen lanes falls under the default, which also gives the function a return on every path.
    // A value added to Work needs a case of its own, or failures will be reported under the wrong
    // name.
    default:
        return "sixteen lanes";
    }
}

Frame draw(const Case& c, Work work, const std::vector<PixelVertex>& scene)
{
    // A device for each frame keeps states, depth and textures of one case from reaching the next,
    // so a mismatch belongs to the case and work named in the message.
    TestDevice d(kWidth, kHeight);
    d->setSpecialisedPixelWork(work != Work::general);
    // The switches build on one another: sixteen lanes needs the wide work on as well, and both of
    // these are set for every frame so that none relies on a default.
    d->setWidePixelWork(work == Work::eightWide || work == Work::sixteenLanes);
    d->setSixteenLanePixelWork(work == Work::sixteenLanes);
    // DrawsExactlyWhatTheGeneralPixelWorkDraws compares pixels with this same colour to tell drawn
    // from background, so the two values must change together.
    d->clear(0, nullptr, sys::kClearTarget, 0xFF336699u, 1.0f, 0);
    Textures t;
    t.square = noiseTexture(d, 64, 64, sys::Format::a8r8g8b8, 1);
    t.wide = noiseTexture(d, 32, 16, sys::Format::a8r8g8b8, 2);
    t.opaque = noiseTexture(d, 64, 64, sys::Format::x8r8g8b8, 3);
    c.states(d, t);
    d.drawTriangles(scene);
    if (c.secondPass)
    {
        // The second pass can only land where it computes exactly the depth the first one stored,
        // so any difference in depth between two passes over the same vertices leaves holes. It
        // uses another texture and blends, which makes it run with a different set of states from
        // the first pass.
        d->setRenderState(sys::RenderState::zFunc, static_cast<uint32_t>(sys::Compare::equal));
        d->setRenderState(sys::RenderState::zWriteEnable, 0);
        d.setBlend(sys::Blend::srcAlpha, sys::Blend::invSrcAlpha);
        stage(d, 0, sys::TextureOp::modulate, sys::kTaTexture, sys::kTaDiffuse,
              sys::TextureOp::modulate, t.square);
        d.drawTriangles(scene);
    }
    Frame f;
    sys::GpuSurface* target = nullptr;
    sys::GpuSurface* depth = nullptr;
    d->getRenderTarget(0, &target);
    d->getDepthStencilSurface(&depth);
    // Each buffer is copied as one run of 150 x 100 = 15000 values, which relies on rows following
    // each other without padding.
    f.colour.assign(target->pixels(), target->pixels() + kWidth * kHeight);
    f.depth.assign(depth->depth(), depth->depth() + kWidth * kHeight);
    target->release();
    depth->release();
    for (sys::GpuTexture* texture : {t.square, t.wide, t.opaque})
        texture->release();
    return f;
}

// Counts pixels and not values: one that differs in both colour and depth adds 1. Depth is
// compared with no tolerance, since the specialised work must do the same arithmetic and not
// merely come close.
int differences(const Frame& a, const Frame& b)
{
    int n = 0;
    for (size_t i = 0; i < a.colour.size(); ++i)
        n += a.colour[i] != b.colour[i] || a.depth[i] != b.depth[i];
    return n;
}

TEST(GpuSpecialised, DrawsExactlyWhatTheGeneralPixelWorkDraws)
{
    for (uint32_t seed : {7u, 2024u})
    {
        const std::vector<PixelVertex> scene = randomTriangles(seed, 300);
        for (const Case& c : kCases)
        {
            const Frame general = draw(c, Work::general, scene);
            int drawn = 0;
            // Two empty frames would also agree, so more than a tenth of the target, 1500 of 15000
            // pixels, must have changed from the background before the comparison means anything.
            for (uint32_t pixel : general.colour)
                drawn += pixel != 0xFF336699u;
            EXPECT_GT(drawn, static_cast<int>(kWidth * kHeight / 10)) << c.name;
            for (Work work : kSpecialisedWork)
                EXPECT_EQ(0, differences(general, draw(c, work, scene)))
                    << c.name << ", " << workName(work) << ", seed " << seed;
        }
    }
}

// The same triangles without perspective (the three corners' w alike): 1/w is the same at every
// pixel of a triangle, as in screen-aligned layers, and so is the level of detail.
std::vector<PixelVertex> withoutPerspective(std::vector<PixelVertex> v)
{
    // Writing the bound as i + 2 < size keeps the loop from reading past the end and, unlike size
    // - 2, does not wrap round for an empty list. The vector is taken by value, so the caller's
    // scene is unchanged.
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        v[i + 1].w = v[i + 2].w = v[i].w;
    return v;
}

// Small triangles are covered from their edge functions in 32 bits, larger ones from spans:
// triangles around the size where one gives way to the other, slivers, and triangles reaching
// past the target's edges; half of them on a half-pixel grid, so that many edges run exactly
// through pixel centres (where the top-left rule decides).
std::vector<PixelVertex> trianglesAroundTheEdgeFunctionLimit(uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<PixelVertex> v;
    for (int i = 0; i < 240; ++i)
    {
        // Every third triangle gets a size from 62 to 66, crowding the limit from both sides; the
        // rest spread over 1 to 71.
        const float size = i % 3 == 0 ? 62.0f + 4.0f * unit(random) : 1.0f + 70.0f * unit(random);
        const float x = -40.0f + (kWidth + 40.0f) * unit(random);
        const float y = -40.0f + (kHeight + 40.0f) * unit(random);
        // The area is (size² - thin²) / 2, so a small value gives nearly a right-angled triangle
        // and one close to size gives a sliver along the diagonal: for size 10, thin 0 covers 50
        // square pixels and thin 9 only 9.5.
        const float thin = i % 4 == 0 ? 0.3f * unit(random) : size * unit(random);
        const uint32_t colour = hash(static_cast<uint32_t>(i) * 31u + seed) | 0xFF000000u;
        const float u = unit(random), t = unit(random), w = 1.0f + 3.0f * unit(random);
        PixelVertex corner[3] = {{x, y, 0, colour, u, t, w},
                                 {x + size, y + thin, 0, colour, u + 0.5f, t, w * 1.1f},
                                 {x + thin, y + size, 0, colour, u, t + 0.5f, w * 0.9f}};
        if (i % 2 == 0)
            for (PixelVertex& p : corner)
            {
                // Rounds to the nearest half: 3.3 becomes 6.6, then 7, then 3.5. Whole values lie
                // on pixel centres and halves midway between them. Small triangles may lose their
                // whole area here, and they stay in the scene as degenerate input.
                p.x = std::round(p.x * 2.0f) / 2.0f;
                p.y = std::round(p.y * 2.0f) / 2.0f;
            }
        v.insert(v.end(), corner, corner + 3);
    }
    return v;
}

// Every case drawn by each specialised pixel work is the general pixel work's frame, colour and
// depth, to the bit.
void expectEveryWorkDrawsTheGeneralFrame(const std::vector<PixelVertex>& scene, uint32_t seed)
{
    // The reference is drawn once for each case and compared with all three specialised works. The
    // seed serves only the failure message, so it should be the one that made the scene.
    for (const Case& c : kCases)
    {
        const Frame general = draw(c, Work::general, scene);
        for (Work work : kSpecialisedWork)
            EXPECT_EQ(0, differences(general, draw(c, work, scene)))
                << c.name << ", " << workName(work) << ", seed " << seed;
    }
}

TEST(GpuSpecialised, TrianglesWithoutPerspectiveMatchTheGeneralPixelWork)
{
    expectEveryWorkDrawsTheGeneralFrame(withoutPerspective(randomTriangles(31, 300)), 31);
}

TEST(GpuSpecialised, TrianglesAroundTheEdgeFunctionLimitMatchTheGeneralPixelWork)
{
    for (uint32_t seed : {3u, 99u})
        expectEveryWorkDrawsTheGeneralFrame(trianglesAroundTheEdgeFunctionLimit(seed), seed);
}

// Runs of small triangles alike in their shading (flat white, flat coloured or shaded; with or
// without perspective), heaped on a few pixels so that they cover one another, at depths of
// their own and levels of detail from triangle to triangle, some too thin to cover a pixel:
// the specialised work shades the pixels of several such triangles together.
std::vector<PixelVertex> heapsOfSmallTriangles(uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<PixelVertex> v;
    for (int run = 0; run < 40; ++run)
    {
        // The periods 3 and 4 share no factor, so any twelve runs in a row hold each kind of
        // shading both with and without perspective: runs 3, 7 and 11 are the flat white, flat
        // coloured and shaded ones without it.
        const int shading = run % 3;
        const bool perspective = run % 4 != 3;
        const uint32_t flat = shading == 0 ? 0xFFFFFFFFu : hash(static_cast<uint32_t>(run) + seed);
        const float cx = 10.0f + (kWidth - 20.0f) * unit(random);
        const float cy = 10.0f + (kHeight - 20.0f) * unit(random);
        for (int i = 0; i < 14; ++i)
        {
            // The seventh and fourteenth triangles of a run are 0.4 pixels in size, so triangles
            // that may cover nothing sit between and after ones that do.
            const float size = i % 7 == 6 ? 0.4f : 1.0f + 9.0f * unit(random);
            const float x = cx + 6.0f * (unit(random) - 0.5f);
            const float y = cy + 6.0f * (unit(random) - 0.5f);
            const float u = 2.0f * unit(random), t = 2.0f * unit(random);
            // For size 8 and a factor of 4 this is 0.5, or 32 texels of a 64-texel texture over 8
            // pixels: 4 texels a pixel. The factor is drawn for each triangle, so neighbours in a
            // heap need different levels.
            const float texels = size / 64.0f * (0.3f + 8.0f * unit(random));
            const float w = 1.0f + 3.0f * unit(random);
            // Depth is drawn for every corner, so triangles in a heap can pass through one
            // another. Without perspective the corners share the triangle's w, which still differs
            // from one triangle to the next.
            auto corner = [&](float px, float py, float pu, float pt)
            {
                const uint32_t colour =
                    shading == 2 ? hash(static_cast<uint32_t>(random())) : flat;
                return PixelVertex{px, py, unit(random), colour, pu, pt,
                                   perspective ? 1.0f + 3.0f * unit(random) : w};
            };
            const PixelVertex a = corner(x, y, u, t);
            const PixelVertex b = corner(x + size, y + size * 0.3f * unit(random), u + texels, t);
            const PixelVertex c = corner(x + size * 0.3f * unit(random), y + size, u, t + texels);
            v.insert(v.end(), {a, b, c});
        }
    }
    return v;
}

TEST(GpuSpecialised, HeapsOfSmallTrianglesMatchTheGeneralPixelWork)
{
    for (uint32_t seed : {5u, 77u})
        expectEveryWorkDrawsTheGeneralFrame(heapsOfSmallTriangles(seed), seed);
}

// Pins down which states get a specialised function; a null result means there is none. The frame
// comparisons cannot show this, because a state drawn by the general work under every setting
// would match itself.
TEST(GpuSpecialised, CommonStatesAreSpecialisedAndOthersAreNot)
{
    TestDevice d(8, 8);
    sys::GpuTexture* texture = noiseTexture(d, 16, 16, sys::Format::a8r8g8b8, 4);
    // A plain trilinear texture times diffuse, with depth test and writes, is the base. Every
    // other configuration is a copy of it with a few fields changed, so a different answer can be
    // put down to those fields.
    sys::PixelConfig c = {};
    c.stageCount = 1;
    c.stages[0] = {sys::TextureOp::modulate,
                   sys::TextureOp::modulate,
                   sys::kTaTexture,
                   sys::kTaDiffuse,
                   sys::kTaTexture,
                   sys::kTaDiffuse,
                   0,
                   true};
    c.samplers[0].bind(texture);
    c.samplers[0].minFilter = c.samplers[0].magFilter = c.samplers[0].mipFilter =
        sys::TextureFilter::linear;
    c.depthTest = c.depthWrite = true;
    c.depthFunc = sys::Compare::lessEqual;
    EXPECT_NE(nullptr, sys::selectSpanKernel(c));
    sys::PixelConfig additive = c;
    additive.blend = true;
    additive.blendOp = sys::BlendOp::add;
    additive.srcBlend = additive.destBlend = sys::Blend::one;
    EXPECT_NE(nullptr, sys::selectSpanKernel(additive)) << "glows add source and destination";
    sys::PixelConfig clamped = c;
    clamped.samplers[0].addressU = sys::TextureAddress::clamp;
    clamped.samplers[0].addressV = sys::TextureAddress::clamp;
    EXPECT_NE(nullptr, sys::selectSpanKernel(clamped)) << "panels clamp their pictures";
    // States that must yield no specialised function. When one of them gains such a function, its
    // row has to move to the checks above, and a matching entry in kCases would then compare its
    // pixels.
    struct Other
    {
        const char* name;
        std::function<void(sys::PixelConfig&)> change;
    } others[] = {
        {"fog", [](sys::PixelConfig& p) { p.fog = true; }},
        {"alpha test", [](sys::PixelConfig& p) { p.alphaTest = true; }},
        {"mirrored",
         [](sys::PixelConfig& p) { p.samplers[0].addressU = sys::TextureAddress::mirror; }},
        {"border",
         [](sys::PixelConfig& p) { p.samplers[0].addressV = sys::TextureAddress::border; }},
        {"point filter",
         [](sys::PixelConfig& p) { p.samplers[0].magFilter = sys::TextureFilter::point; }},
        {"destination colour",
         [](sys::PixelConfig& p)
         {
             p.blend = true;
             p.blendOp = sys::BlendOp::add;
             p.srcBlend = sys::Blend::destColor;
             p.destBlend = sys::Blend::zero;
         }},
        {"additive, subtracted",
         [](sys::PixelConfig& p)
         {
             p.blend = true;
             p.srcBlend = p.destBlend = sys::Blend::one;
             // Only the operation differs from the additive configuration accepted above, so this
             // shows that the choice looks at blendOp and not just at the two factors.
             p.blendOp = sys::BlendOp::subtract;
         }},
        {"texture factor", [](sys::PixelConfig& p) { p.stages[0].colourArg2 = sys::kTaTFactor; }},
    };
    for (const Other& o : others)
    {
        sys::PixelConfig changed = c;
        o.change(changed);
        EXPECT_EQ(nullptr, sys::selectSpanKernel(changed)) << o.name;
    }
    // The copies of c carry the texture binding too, so the texture is released only after the
    // last of them has been used.
    texture->release();
}

} // namespace
