/*
 * Shades spans pixel by pixel for any pixel settings, and chooses between this general path and
 * the specialised kernels. For each pixel, shadeRow tests depth, interpolates the attributes, runs
 * the texture stages and fog, tests alpha, then blends or stores the colour and finally writes
 * depth. Colours are packed in 32 bits with alpha in the top byte, and the stages and blending
 * work on 8-bit channels in integers. The two select functions fall back on shadeSpanGeneral when
 * no kernel takes the settings.
 */
#include "sys/gpu/GpuPixelPipeline.h"

#include "sys/gpu/GpuSpanKernels.h"

#include <cstddef>

namespace sys
{

// a x b / 255 rounded to nearest without a division, for operands of 0 to 255. 255 x 255 gives t =
// 65153, then (65153 + 254) >> 8 = 255, so full times full stays full.
static inline uint32_t mul255(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

static inline uint32_t channel(uint32_t c, int shift)
{
    return (c >> shift) & 0xFF;
}

// f has to return at most 255: its result is not masked, and a larger one would spill into the
// next channel.
template <typename F> static inline uint32_t perChannel(uint32_t a, uint32_t b, F f)
{
    uint32_t r = 0;
    for (int shift = 0; shift < 32; shift += 8)
        r |= f(channel(a, shift), channel(b, shift)) << shift;
    return r;
}

uint32_t modulateColour(uint32_t a, uint32_t b)
{
    return perChannel(a, b, [](uint32_t x, uint32_t y) { return mul255(x, y); });
}

// Works on all four channels; runStage keeps only the colour or the alpha part. Operations without
// a case return the first argument.
static uint32_t applyOp(TextureOp op, uint32_t a1, uint32_t a2)
{
    switch (op)
    {
    case TextureOp::selectArg1:
        return a1;
    case TextureOp::selectArg2:
        return a2;
    case TextureOp::modulate:
        return modulateColour(a1, a2);
    case TextureOp::modulate2x:
        // The product is rounded before it is doubled: 200 and 100 give 78, then 156, although the
        // exact value is nearer 157.
        return perChannel(a1, a2,
                          [](uint32_t x, uint32_t y)
                          { return mul255(x, y) * 2 > 255 ? 255u : mul255(x, y) * 2; });
    case TextureOp::modulate4x:
        return perChannel(a1, a2,
                          [](uint32_t x, uint32_t y)
                          { return mul255(x, y) * 4 > 255 ? 255u : mul255(x, y) * 4; });
    case TextureOp::add:
        return perChannel(a1, a2,
                          [](uint32_t x, uint32_t y) { return x + y > 255 ? 255u : x + y; });
    default:
        return a1;
    }
}

static uint32_t stageArgument(uint32_t arg, uint32_t current, uint32_t diffuse, uint32_t texture,
                              uint32_t factor)
{
    uint32_t v;
    switch (arg & kTaSelectMask)
    {
    case kTaDiffuse:
        v = diffuse;
        break;
    case kTaTexture:
        v = texture;
        break;
    case kTaTFactor:
        v = factor;
        break;
    default:
        v = current;
        break;
    }
    // The complement comes before the replication, so with both flags an alpha of 0x40 becomes
    // 0xBF in all four channels.
    if (arg & kTaComplement)
        v = ~v;
    if (arg & kTaAlphaReplicate)
        v = (v >> 24) * 0x01010101u;
    return v;
}

static uint32_t runStage(const StageConfig& st, uint32_t current, uint32_t diffuse,
                         uint32_t texture, uint32_t factor)
{
    const uint32_t c1 = stageArgument(st.colourArg1, current, diffuse, texture, factor);
    const uint32_t c2 = stageArgument(st.colourArg2, current, diffuse, texture, factor);
    const uint32_t colour = applyOp(st.colourOp, c1, c2) & 0x00FFFFFFu;
    // A disabled alpha operation passes on the alpha of the previous stage, while the colour
    // operation still takes effect.
    if (st.alphaOp == TextureOp::disable)
        return colour | (current & 0xFF000000u);
    const uint32_t a1 = stageArgument(st.alphaArg1, current, diffuse, texture, factor);
    const uint32_t a2 = stageArgument(st.alphaArg2, current, diffuse, texture, factor);
    return colour | (applyOp(st.alphaOp, a1, a2) & 0xFF000000u);
}

// Gives the factor as a packed colour, one weight per channel with 255 as one, ready for
// modulateColour. A value without a case weighs as one.
static uint32_t blendFactor(Blend factor, uint32_t src, uint32_t dst)
{
    switch (factor)
    {
    case Blend::zero:
        return 0;
    case Blend::one:
        return 0xFFFFFFFFu;
    case Blend::srcColor:
        return src;
    case Blend::invSrcColor:
        return ~src;
    case Blend::srcAlpha:
        return (src >> 24) * 0x01010101u;
    case Blend::invSrcAlpha:
        return (255 - (src >> 24)) * 0x01010101u;
    case Blend::destAlpha:
        return (dst >> 24) * 0x01010101u;
    case Blend::invDestAlpha:
        return (255 - (dst >> 24)) * 0x01010101u;
    case Blend::destColor:
        return dst;
    case Blend::invDestColor:
        return ~dst;
    case Blend::srcAlphaSat:
    {
        // The smaller of source alpha and inverted destination alpha weighs red, green and blue,
        // while alpha's own weight is one. Alphas of 200 and 100 give min(200, 155) = 155.
        const uint32_t f = (src >> 24) < 255 - (dst >> 24) ? (src >> 24) : 255 - (dst >> 24);
        return f * 0x00010101u | 0xFF000000u;
    }
    }
    return 0xFFFFFFFFu;
}

// Blends channel by channel, clamping to 0 to 255. With srcAlpha and invSrcAlpha, source alpha 128
// and channels 200 over 100 give 100 + 50 = 150. The min and max operations compare the unweighted
// colours, so the factors have no effect there.
uint32_t blendPixel(const PixelConfig& c, uint32_t src, uint32_t dst)
{
    const uint32_t s = modulateColour(src, blendFactor(c.srcBlend, src, dst));
    const uint32_t d = modulateColour(dst, blendFactor(c.destBlend, src, dst));
    switch (c.blendOp)
    {
    case BlendOp::subtract:
        return perChannel(s, d, [](uint32_t x, uint32_t y) { return x > y ? x - y : 0u; });
    case BlendOp::revSubtract:
        return perChannel(s, d, [](uint32_t x, uint32_t y) { return y > x ? y - x : 0u; });
    case BlendOp::min:
        return perChannel(src, dst, [](uint32_t x, uint32_t y) { return x < y ? x : y; });
    case BlendOp::max:
        return perChannel(src, dst, [](uint32_t x, uint32_t y) { return x > y ? x : y; });
    default:
        return perChannel(s, d, [](uint32_t x, uint32_t y) { return x + y > 255 ? 255u : x + y; });
    }
}

// With a NaN on either side, only notEqual and the default pass.
bool compareValue(Compare f, float v, float r)
{
    switch (f)
    {
    case Compare::never:
        return false;
    case Compare::less:
        return v < r;
    case Compare::equal:
        return v == r;
    case Compare::lessEqual:
        return v <= r;
    case Compare::greater:
        return v > r;
    case Compare::notEqual:
        return v != r;
    case Compare::greaterEqual:
        return v >= r;
    default:
        return true;
    }
}

bool compareAlpha(Compare f, uint32_t alpha, uint32_t reference)
{
    // Whole numbers up to 2^24 are exact in a float, so 8-bit alphas compare as they would in
    // integers.
    return compareValue(f, static_cast<float>(alpha), static_cast<float>(reference));
}

static uint32_t applyFog(uint32_t colour, uint32_t fogColour, float factor)
{
    const float f = factor < 0.0f ? 0.0f : (factor > 1.0f ? 1.0f : factor);
    // The weight runs from 0 to 256 inclusive; a factor of 0.5 gives 128. Fog changes only the
    // colour, so the alpha test sees the alpha the stages produced.
    const uint32_t weight = static_cast<uint32_t>(f * 256.0f + 0.5f);
    return (lerpColour(fogColour, colour, weight) & 0x00FFFFFFu) | (colour & 0xFF000000u);
}

// The attributes of one pixel, its diffuse colour and the screen derivatives of both
// texture-coordinate sets (du/dx, dv/dx, du/dy, dv/dy), from which each stage takes its level
// of detail.
struct PixelInputs
{
    float a[kAttrCount];
    uint32_t diffuse;
    float derivatives[2][4];
};

// du/dx, dv/dx, du/dy, dv/dy of one coordinate set at a pixel with coordinates (u, v).
static void textureDerivatives(const SpanSetup& s, int set, float u, float v, float w, float d[4])
{
    const int ku = kAttrU0 + set * 2, kv = ku + 1;
    // The quotient rule: u is the plane value u/w divided by the plane value q = 1/w, so du/dx =
    // (d(u/w)/dx - u x dq/dx) x w.
    d[0] = (s.dadx[ku] - u * s.dqdx) * w;
    d[1] = (s.dadx[kv] - v * s.dqdx) * w;
    d[2] = (s.dady[ku] - u * s.dqdy) * w;
    d[3] = (s.dady[kv] - v * s.dqdy) * w;
}

// row: the attribute planes at the pixel's row (planeRow), qRow likewise for 1/w.
static void interpolate(const SpanSetup& s, const float row[kAttrCount], float qRow, float dx,
                        PixelInputs* in)
{
    // The planes hold attributes divided by w, which vary linearly on screen. Multiplying by w =
    // 1/q at each pixel makes the result perspective-correct; q must not be 0 here.
    const float q = planeAt(qRow, s.dqdx, dx);
    const float w = 1.0f / q;
    for (int k = 0; k < kAttrCount; ++k)
        in->a[k] = planeAt(row[k], s.dadx[k], dx) * w;
    in->diffuse = s.flatColour ? s.colour : packColour(in->a + kAttrRed);
    for (int set = 0; set < 2; ++set)
    {
        const int ku = kAttrU0 + set * 2;
        textureDerivatives(s, set, in->a[ku], in->a[ku + 1], w, in->derivatives[set]);
    }
}

// A line's pixels all take the same attributes, without planes or division by q, so the texture
// derivatives are zero.
static void lineInputs(const SpanSetup& s, PixelInputs* in)
{
    for (int k = 0; k < kAttrCount; ++k)
        in->a[k] = s.lineAttributes[k];
    in->diffuse = packColour(in->a + kAttrRed);
    for (auto& d : in->derivatives)
        d[0] = d[1] = d[2] = d[3] = 0.0f;
}

static uint32_t shadePixel(const SpanSetup& s, const PixelConfig& c, const PixelInputs& in)
{
    const uint32_t diffuse = in.diffuse;
    uint32_t current = diffuse;
    if (!c.stage0Disabled)
    {
        // Each stage receives the result of the one before as current, while diffuse stays the
        // interpolated colour. With stage 0 disabled no stage runs and the diffuse colour goes on
        // to fog.
        for (int i = 0; i < c.stageCount; ++i)
        {
            const StageConfig& st = c.stages[i];
            // Opaque white stands in where the stage reads no texture, and leaves the other
            // argument unchanged in a modulate.
            uint32_t tex = 0xFFFFFFFFu;
            if (st.readsTexture)
            {
                const int set = st.texCoordSet;
                const float* d = in.derivatives[set];
                // A level fixed for the whole triangle replaces the per-pixel one from the
                // derivatives.
                const float lod =
                    s.fixedLod[i] ? s.lod[i] : levelOfDetail(c.samplers[i], d[0], d[1], d[2], d[3]);
                tex = sampleTexture(c.samplers[i], in.a[kAttrU0 + set * 2], in.a[kAttrV0 + set * 2],
                                    lod);
            }
            current = runStage(st, current, diffuse, tex, c.textureFactor);
        }
    }
    if (c.fog)
        current = applyFog(current, c.fogColour, in.a[kAttrFog]);
    return current;
}

// Draws pixels xl up to but not including xr, and returns how many passed both tests; an empty
// range gives 0.
static uint32_t shadeRow(const SpanSetup& s, const PixelConfig& c, int32_t y, int32_t xl,
                         int32_t xr)
{
    uint32_t written = 0;
    // The terms that depend on y are worked out once per row, leaving each pixel only its step in
    // x.
    const float dy = static_cast<float>(y) - s.y0;
    const float zBase = depthRowBase(s, y);
    const float qRow = planeRow(s.q, s.dqdy, dy);
    float row[kAttrCount];
    for (int k = 0; k < kAttrCount; ++k)
        row[k] = planeRow(s.a[k], s.dady[k], dy);
    // The pitches count pixels, not bytes, as they are added to typed pointers.
    uint32_t* colour = c.colour + static_cast<size_t>(y) * c.colourPitch;
    float* depth = c.depth ? c.depth + static_cast<size_t>(y) * c.depthPitch : nullptr;
    PixelInputs in;
    for (int32_t x = xl; x < xr; ++x)
    {
        const float z = depthAt(s, zBase, x);
        // Rejecting here avoids shading hidden pixels. The test reads depth[x], so depthTest
        // requires a depth buffer.
        if (c.depthTest && !compareValue(c.depthFunc, z, depth[x]))
            continue;
        if (s.lineAttributes)
            lineInputs(s, &in);
        else
            interpolate(s, row, qRow, static_cast<float>(x) - s.x0, &in);
        const uint32_t pixel = shadePixel(s, c, in);
        if (c.alphaTest && !compareAlpha(c.alphaFunc, pixel >> 24, c.alphaRef))
            continue;
        if (c.blend)
        {
            // A target without alpha is read as opaque, whatever its top byte holds, so factors
            // based on destination alpha see 255.
            const uint32_t dst = c.targetAlpha ? colour[x] : (colour[x] | 0xFF000000u);
            colour[x] = blendPixel(c, pixel, dst);
        }
        else
        {
            colour[x] = pixel;
        }
        // Depth is written last so that pixels dropped by the alpha test leave it untouched. With
        // the depth test off, depthWrite has no effect.
        if (c.depthTest && c.depthWrite)
            depth[x] = z;
        ++written;
    }
    return written;
}

uint32_t shadeSpanGeneral(const SpanSetup& setup, const PixelConfig& config, const Span* spans,
                          int count)
{
    uint32_t written = 0;
    for (int i = 0; i < count; ++i)
        written += shadeRow(setup, config, spans[i].y, spans[i].xl, spans[i].xr);
    return written;
}

SpanFunction selectSpanFunction(const PixelConfig& config)
{
    SpanFunction special = selectSpanKernel(config);
    return special ? special : shadeSpanGeneral;
}

PixelFunctions selectPixelFunctions(const PixelConfig& config, bool specialised)
{
    PixelFunctions f = {shadeSpanGeneral, nullptr, nullptr};
    if (specialised)
        f = selectKernelFunctions(config);
    // No kernel took the settings, or none was asked for. The whole set is replaced, so the other
    // two functions are then null and callers have to check them before use.
    if (!f.spans)
        f = {shadeSpanGeneral, nullptr, nullptr};
    return f;
}

} // namespace sys
