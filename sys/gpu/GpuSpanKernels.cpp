#include "sys/gpu/GpuSpanKernels.h"

#include <cmath>
#include <cstddef>

namespace sys
{

namespace
{

// Pixels that share one level of detail (taken at the first pixel of each group).
constexpr int32_t kLodGroup = 8;

inline uint32_t mul255(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t modulate(uint32_t a, uint32_t b)
{
    return mul255(a & 0xFF, b & 0xFF) | mul255((a >> 8) & 0xFF, (b >> 8) & 0xFF) << 8 |
           mul255((a >> 16) & 0xFF, (b >> 16) & 0xFF) << 16 | mul255(a >> 24, b >> 24) << 24;
}

inline uint32_t toByte(float f)
{
    return f > 0.0f ? (f >= 1.0f ? 255u : static_cast<uint32_t>(f * 255.0f + 0.5f)) : 0u;
}

inline int32_t toFixed(float f)
{
    constexpr float kLimit = 1.0e9f;
    f = f > kLimit ? kLimit : (f < -kLimit ? -kLimit : (f == f ? f : 0.0f));
    return static_cast<int32_t>(static_cast<int64_t>(std::floor(f)));
}

// A wrapped, power-of-two, bilinearly filtered texture with linear mip selection.
struct FastTexture
{
    const SamplerConfig* sampler;
    float scaleU, scaleV; // level-0 size x 256
    bool alpha;

    uint32_t bilinear(int level, int32_t su, int32_t sv) const
    {
        const TextureLevel& l = sampler->levels[level];
        su = (su >> level) - 128;
        sv = (sv >> level) - 128;
        const uint32_t maskU = static_cast<uint32_t>(l.width - 1);
        const uint32_t maskV = static_cast<uint32_t>(l.height - 1);
        const uint32_t x0 = static_cast<uint32_t>(su >> 8) & maskU, x1 = (x0 + 1) & maskU;
        const uint32_t y0 = static_cast<uint32_t>(sv >> 8) & maskV, y1 = (y0 + 1) & maskV;
        const uint32_t* row0 = l.pixels + (static_cast<size_t>(y0) << l.widthShift);
        const uint32_t* row1 = l.pixels + (static_cast<size_t>(y1) << l.widthShift);
        const uint32_t fu = static_cast<uint32_t>(su) & 0xFF, fv = static_cast<uint32_t>(sv) & 0xFF;
        const uint32_t top = lerpColour(row0[x0], row0[x1], fu);
        const uint32_t bottom = lerpColour(row1[x0], row1[x1], fu);
        return lerpColour(top, bottom, fv);
    }

    // level < 0: magnified (level 0); weight 0..256 towards level + 1.
    uint32_t sample(float u, float v, int level, uint32_t weight) const
    {
        const int32_t su = toFixed(u * scaleU), sv = toFixed(v * scaleV);
        uint32_t c = bilinear(level, su, sv);
        if (weight)
            c = lerpColour(c, bilinear(level + 1, su, sv), weight);
        return alpha ? c : (c | 0xFF000000u);
    }

    void levelFor(float lod, int* level, uint32_t* weight) const
    {
        const int last = sampler->levelCount - 1;
        if (!(lod > 0.0f) || sampler->mipFilter == TextureFilter::none || last == 0)
        {
            *level = 0;
            *weight = 0;
            return;
        }
        const int l = static_cast<int>(lod);
        if (l >= last)
        {
            *level = last;
            *weight = 0;
            return;
        }
        *level = l;
        *weight = static_cast<uint32_t>((lod - static_cast<float>(l)) * 256.0f);
    }
};

bool fastTexture(const SamplerConfig& s)
{
    if (!s.present)
        return true; // reads white: handled by the kernel choice
    if (s.addressU != TextureAddress::wrap || s.addressV != TextureAddress::wrap ||
        s.minFilter != TextureFilter::linear || s.magFilter != TextureFilter::linear ||
        (s.mipFilter != TextureFilter::none && s.mipFilter != TextureFilter::linear))
        return false;
    for (int i = 0; i < s.levelCount; ++i)
        if (s.levels[i].widthShift < 0 || s.levels[i].heightShift < 0)
            return false;
    return true;
}

FastTexture makeFast(const SamplerConfig& s)
{
    return {&s, s.width() * 256.0f, s.height() * 256.0f, s.alpha};
}

template <bool kTex0, bool kAlphaMod0, bool kTex1, bool kBlend, bool kDepth>
void shadeSpanFast(const SpanSetup& s, const PixelConfig& c, int32_t y, int32_t xl, int32_t xr)
{
    const float dx = static_cast<float>(xl) - s.x0, dy = static_cast<float>(y) - s.y0;
    const float zRow = s.z + s.dzdx * dx + s.dzdy * dy;
    const float qRow = s.q + s.dqdx * dx + s.dqdy * dy;
    float row[kAttrV1 + 1];
    for (int k = 0; k <= kAttrV1; ++k)
        row[k] = s.a[k] + s.dadx[k] * dx + s.dady[k] * dy;
    uint32_t* colour = c.colour + static_cast<size_t>(y) * c.colourPitch;
    float* depth = kDepth ? c.depth + static_cast<size_t>(y) * c.depthPitch : nullptr;
    const bool depthWrite = c.depthWrite;
    const bool alphaMod1 = kTex1 && c.stages[1].alphaOp == TextureOp::modulate;
    const int set0 = c.stages[0].texCoordSet, set1 = c.stages[1].texCoordSet;
    const int u0 = kAttrU0 + set0 * 2, u1 = kAttrU0 + set1 * 2;
    FastTexture t0 = {}, t1 = {};
    if (kTex0)
        t0 = makeFast(c.samplers[0]);
    if (kTex1)
        t1 = makeFast(c.samplers[1]);
    int level0 = 0, level1 = 0;
    uint32_t weight0 = 0, weight1 = 0;
    int32_t untilLod = 0;
    for (int32_t x = xl; x < xr; ++x)
    {
        const float fi = static_cast<float>(x - xl);
        const float z = zRow + s.dzdx * fi;
        if (kDepth && !(z <= depth[x]))
            continue;
        const float w = 1.0f / (qRow + s.dqdx * fi);
        if ((kTex0 || kTex1) && --untilLod <= 0)
        {
            untilLod = kLodGroup;
            float lod[2] = {0.0f, 0.0f};
            if (s.small && s.lodKnown)
            {
                lod[0] = s.lod[0];
                lod[1] = s.lod[1];
            }
            else
            {
                // Level of detail from the screen derivatives of u and v at this pixel.
                for (int stage = 0; stage < 2; ++stage)
                {
                    if ((stage == 0 && !kTex0) || (stage == 1 && !kTex1))
                        continue;
                    const int ku = stage == 0 ? u0 : u1, kv = ku + 1;
                    const float u = (row[ku] + s.dadx[ku] * fi) * w;
                    const float v = (row[kv] + s.dadx[kv] * fi) * w;
                    lod[stage] =
                        levelOfDetail(c.samplers[stage], (s.dadx[ku] - u * s.dqdx) * w,
                                      (s.dadx[kv] - v * s.dqdx) * w, (s.dady[ku] - u * s.dqdy) * w,
                                      (s.dady[kv] - v * s.dqdy) * w);
                }
                s.lod[0] = lod[0];
                s.lod[1] = lod[1];
                s.lodKnown = true;
            }
            if (kTex0)
                t0.levelFor(lod[0], &level0, &weight0);
            if (kTex1)
                t1.levelFor(lod[1], &level1, &weight1);
        }
        uint32_t diffuse = s.colour;
        if (!s.flatColour)
            diffuse = toByte((row[kAttrAlpha] + s.dadx[kAttrAlpha] * fi) * w) << 24 |
                      toByte((row[kAttrRed] + s.dadx[kAttrRed] * fi) * w) << 16 |
                      toByte((row[kAttrGreen] + s.dadx[kAttrGreen] * fi) * w) << 8 |
                      toByte((row[kAttrBlue] + s.dadx[kAttrBlue] * fi) * w);
        uint32_t pixel = diffuse;
        if (kTex0)
        {
            const uint32_t tex =
                t0.sample((row[u0] + s.dadx[u0] * fi) * w, (row[u0 + 1] + s.dadx[u0 + 1] * fi) * w,
                          level0, weight0);
            pixel = diffuse == 0xFFFFFFFFu ? tex : modulate(tex, diffuse);
            if (!kAlphaMod0)
                pixel = (pixel & 0x00FFFFFFu) | (diffuse & 0xFF000000u);
        }
        if (kTex1)
        {
            const uint32_t tex =
                t1.sample((row[u1] + s.dadx[u1] * fi) * w, (row[u1 + 1] + s.dadx[u1 + 1] * fi) * w,
                          level1, weight1);
            pixel = alphaMod1 ? modulate(tex, pixel)
                              : (modulate(tex, pixel) & 0x00FFFFFFu) | (pixel & 0xFF000000u);
        }
        if (kBlend)
        {
            const uint32_t a = pixel >> 24;
            const uint32_t dst = c.targetAlpha ? colour[x] : (colour[x] | 0xFF000000u);
            pixel = lerpColour(dst, pixel, a + (a >> 7));
        }
        colour[x] = pixel;
        if (kDepth && depthWrite)
            depth[x] = z;
    }
}

// Which fixed-function set-up of stage 0 the fast kernels can run; false when none.
bool stage0Shape(const PixelConfig& c, bool* texture, bool* alphaModulate)
{
    if (c.stage0Disabled)
    {
        *texture = false;
        *alphaModulate = false;
        return true;
    }
    const StageConfig& st = c.stages[0];
    auto isDiffuse = [](uint32_t a) { return a == kTaDiffuse || a == kTaCurrent; };
    bool colourTexture;
    if (st.colourOp == TextureOp::modulate &&
        ((st.colourArg1 == kTaTexture && isDiffuse(st.colourArg2)) ||
         (st.colourArg2 == kTaTexture && isDiffuse(st.colourArg1))))
        colourTexture = true;
    else if ((st.colourOp == TextureOp::selectArg1 && isDiffuse(st.colourArg1)) ||
             (st.colourOp == TextureOp::selectArg2 && isDiffuse(st.colourArg2)))
        colourTexture = false;
    else
        return false;
    bool alphaTexture;
    if (st.alphaOp == TextureOp::disable ||
        (st.alphaOp == TextureOp::selectArg1 && isDiffuse(st.alphaArg1)) ||
        (st.alphaOp == TextureOp::selectArg2 && isDiffuse(st.alphaArg2)))
        alphaTexture = false;
    else if (st.alphaOp == TextureOp::modulate &&
             ((st.alphaArg1 == kTaTexture && isDiffuse(st.alphaArg2)) ||
              (st.alphaArg2 == kTaTexture && isDiffuse(st.alphaArg1))))
        alphaTexture = true;
    else
        return false;
    if (alphaTexture && !c.samplers[0].present)
        alphaTexture = false; // white texture alpha x diffuse alpha
    if (alphaTexture && !colourTexture)
        return false;
    // A stage without a texture reads white: texture x diffuse is the diffuse colour.
    *texture = colourTexture && c.samplers[0].present;
    *alphaModulate = alphaTexture && c.samplers[0].present;
    return !*texture || fastTexture(c.samplers[0]);
}

bool stage1Shape(const PixelConfig& c, bool* texture)
{
    if (c.stageCount < 2)
    {
        *texture = false;
        return true;
    }
    if (c.stageCount > 2)
        return false;
    const StageConfig& st = c.stages[1];
    auto textureTimesCurrent = [](uint32_t a1, uint32_t a2)
    { return (a1 == kTaTexture && a2 == kTaCurrent) || (a2 == kTaTexture && a1 == kTaCurrent); };
    if (st.colourOp != TextureOp::modulate || !textureTimesCurrent(st.colourArg1, st.colourArg2))
        return false;
    if (st.alphaOp != TextureOp::disable &&
        !(st.alphaOp == TextureOp::modulate && textureTimesCurrent(st.alphaArg1, st.alphaArg2)))
        return false;
    *texture = c.samplers[1].present;
    return !*texture || fastTexture(c.samplers[1]);
}

using Kernel = SpanFunction;

template <bool kTex0, bool kAlphaMod0, bool kTex1, bool kBlend> Kernel pickDepth(bool depth)
{
    return depth ? shadeSpanFast<kTex0, kAlphaMod0, kTex1, kBlend, true>
                 : shadeSpanFast<kTex0, kAlphaMod0, kTex1, kBlend, false>;
}

template <bool kTex0, bool kAlphaMod0, bool kTex1> Kernel pickBlend(bool blend, bool depth)
{
    return blend ? pickDepth<kTex0, kAlphaMod0, kTex1, true>(depth)
                 : pickDepth<kTex0, kAlphaMod0, kTex1, false>(depth);
}

template <bool kTex0, bool kAlphaMod0> Kernel pickStage1(bool tex1, bool blend, bool depth)
{
    return tex1 ? pickBlend<kTex0, kAlphaMod0, true>(blend, depth)
                : pickBlend<kTex0, kAlphaMod0, false>(blend, depth);
}

} // namespace

SpanFunction selectSpanKernel(const PixelConfig& c)
{
    bool tex0 = false, alphaMod0 = false, tex1 = false;
    if (c.fog || c.alphaTest || !stage0Shape(c, &tex0, &alphaMod0) || !stage1Shape(c, &tex1))
        return nullptr;
    if (c.depthTest && c.depthFunc != Compare::lessEqual)
        return nullptr;
    const bool alphaBlend = c.blend && c.blendOp == BlendOp::add && c.srcBlend == Blend::srcAlpha &&
                            c.destBlend == Blend::invSrcAlpha;
    const bool replace = !c.blend || (c.blendOp == BlendOp::add && c.srcBlend == Blend::one &&
                                      c.destBlend == Blend::zero);
    if (!alphaBlend && !replace)
        return nullptr;
    const bool depth = c.depthTest;
    if (tex0)
        return alphaMod0 ? pickStage1<true, true>(tex1, alphaBlend, depth)
                         : pickStage1<true, false>(tex1, alphaBlend, depth);
    return pickStage1<false, false>(tex1, alphaBlend, depth);
}

} // namespace sys
