#include "sys/gpu/GpuSpanKernels.h"

#include <cmath>
#include <cstddef>

#include <emmintrin.h>

namespace sys
{

namespace
{

// Pixels that share one level of detail (taken at the first pixel of each group).
constexpr int32_t kLodGroup = 8;

inline uint32_t toByte(float f)
{
    return f > 0.0f ? (f >= 1.0f ? 255u : static_cast<uint32_t>(f * 255.0f + 0.5f)) : 0u;
}

// floor(f) as an integer; values beyond the int range give an undefined but harmless texel
// position (coordinates wrap), never undefined behaviour.
[[gnu::always_inline]] inline int32_t toFixed(float f)
{
    const __m128 v = _mm_set_ss(f);
    const int32_t i = _mm_cvttss_si32(v);
    return i - (_mm_comilt_ss(v, _mm_cvtsi32_ss(v, i)) ? 1 : 0);
}

// Colours as four 16-bit lanes (b, g, r, a) in the low half of an SSE register.
[[gnu::always_inline]] inline __m128i unpack(uint32_t c)
{
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_setzero_si128());
}

[[gnu::always_inline]] inline uint32_t pack(__m128i c)
{
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
}

// (a x (256 - w) + b x w) >> 8 on each lane; a and b at most 255.
[[gnu::always_inline]] inline __m128i lerp16(__m128i a, __m128i b, uint32_t w)
{
    const __m128i wb = _mm_set1_epi16(static_cast<short>(w));
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - w));
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), 8);
}

// Rounded a x b / 255 on each lane, as the general path's modulate.
[[gnu::always_inline]] inline __m128i modulate16(__m128i a, __m128i b)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// A wrapped, power-of-two, bilinearly filtered texture with linear mip selection.
struct FastTexture
{
    const SamplerConfig* sampler;
    float scaleU, scaleV; // level-0 size x 256
    bool alpha;

    // One level, both rows at once: lanes 0-3 the upper row, 4-7 the lower.
    [[gnu::always_inline]] inline __m128i bilinear(int level, int32_t su, int32_t sv) const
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
        const __m128i zero = _mm_setzero_si128();
        const __m128i left =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row0[x0])),
                                                 _mm_cvtsi32_si128(static_cast<int>(row1[x0]))),
                              zero);
        const __m128i right =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(row0[x1])),
                                                 _mm_cvtsi32_si128(static_cast<int>(row1[x1]))),
                              zero);
        const __m128i rows = lerp16(left, right, fu);
        return lerp16(rows, _mm_srli_si128(rows, 8), fv);
    }

    // weight 0..256 towards level + 1. Returns the colour as 16-bit lanes.
    [[gnu::always_inline]] inline __m128i sample(float u, float v, int level, uint32_t weight) const
    {
        const int32_t su = toFixed(u * scaleU), sv = toFixed(v * scaleV);
        __m128i c = bilinear(level, su, sv);
        if (weight)
            c = lerp16(c, bilinear(level + 1, su, sv), weight);
        if (!alpha)
            c = _mm_or_si128(c, _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0));
        return c;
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

// One span of one configuration. Depth, 1/w and the texture coordinates run four pixels at a
// time; each pixel that passes the depth test is then filtered and blended on its own. The
// depth of a pixel is computed exactly as depthAt does (here four at a time with the same
// operations), so an EQUAL pass meets the same pixels whichever function drew the first pass.
template <bool kTex0, bool kAlphaMod0, bool kTex1, bool kBlend, bool kDepth> struct SpanKernel
{
    const SpanSetup& s;
    const PixelConfig& c;
    float row[kAttrV1 + 1] = {};
    float zBase = 0.0f, qRow = 1.0f;
    uint32_t* colour;
    float* depth;
    bool depthWrite, alphaMod1;
    int u0, u1;
    FastTexture t0, t1;
    int level0 = 0, level1 = 0;
    uint32_t weight0 = 0, weight1 = 0;

    SpanKernel(const SpanSetup& setup, const PixelConfig& config) : s(setup), c(config)
    {
        depthWrite = c.depthWrite;
        alphaMod1 = kTex1 && c.stages[1].alphaOp == TextureOp::modulate;
        u0 = kAttrU0 + c.stages[0].texCoordSet * 2;
        u1 = kAttrU0 + c.stages[1].texCoordSet * 2;
        t0 = kTex0 ? makeFast(c.samplers[0]) : FastTexture{};
        t1 = kTex1 ? makeFast(c.samplers[1]) : FastTexture{};
    }

    // The row's start values at pixel xl (only the attributes this kernel reads).
    void beginRow(int32_t y, int32_t xl)
    {
        const float dx = static_cast<float>(xl) - s.x0, dy = static_cast<float>(y) - s.y0;
        zBase = depthRowBase(s, y);
        qRow = s.q + s.dqdx * dx + s.dqdy * dy;
        if (!s.flatColour)
            for (int k = kAttrRed; k <= kAttrAlpha; ++k)
                row[k] = s.a[k] + s.dadx[k] * dx + s.dady[k] * dy;
        if (kTex0)
            for (int k = u0; k <= u0 + 1; ++k)
                row[k] = s.a[k] + s.dadx[k] * dx + s.dady[k] * dy;
        if (kTex1)
            for (int k = u1; k <= u1 + 1; ++k)
                row[k] = s.a[k] + s.dadx[k] * dx + s.dady[k] * dy;
        colour = c.colour + static_cast<size_t>(y) * c.colourPitch;
        depth = kDepth ? c.depth + static_cast<size_t>(y) * c.depthPitch : nullptr;
    }

    // Level of detail from the screen derivatives of u and v at pixel i (1/w = w).
    void chooseLevels(float fi, float w)
    {
        float lod[2] = {0.0f, 0.0f};
        for (int stage = 0; stage < 2; ++stage)
        {
            if ((stage == 0 && !kTex0) || (stage == 1 && !kTex1))
                continue;
            const int ku = stage == 0 ? u0 : u1, kv = ku + 1;
            const float u = (row[ku] + s.dadx[ku] * fi) * w;
            const float v = (row[kv] + s.dadx[kv] * fi) * w;
            lod[stage] = levelOfDetail(c.samplers[stage], (s.dadx[ku] - u * s.dqdx) * w,
                                       (s.dadx[kv] - v * s.dqdx) * w, (s.dady[ku] - u * s.dqdy) * w,
                                       (s.dady[kv] - v * s.dqdy) * w);
        }
        if (kTex0)
            t0.levelFor(lod[0], &level0, &weight0);
        if (kTex1)
            t1.levelFor(lod[1], &level1, &weight1);
    }

    uint32_t diffuseAt(float fi, float w) const
    {
        if (s.flatColour)
            return s.colour;
        return toByte((row[kAttrAlpha] + s.dadx[kAttrAlpha] * fi) * w) << 24 |
               toByte((row[kAttrRed] + s.dadx[kAttrRed] * fi) * w) << 16 |
               toByte((row[kAttrGreen] + s.dadx[kAttrGreen] * fi) * w) << 8 |
               toByte((row[kAttrBlue] + s.dadx[kAttrBlue] * fi) * w);
    }

    // Colour work of one pixel that passed the depth test; uv[0..1] stage 0, uv[2..3] stage 1.
    [[gnu::always_inline]] inline void shade(int32_t x, float z, uint32_t diffuse,
                                             const float uv[4])
    {
        uint32_t pixel = diffuse;
        if (kTex0 || kTex1)
        {
            __m128i current = unpack(diffuse);
            if (kTex0)
            {
                const __m128i tex = t0.sample(uv[0], uv[1], level0, weight0);
                current = diffuse == 0xFFFFFFFFu ? tex : modulate16(tex, current);
            }
            if (kTex1)
            {
                const __m128i tex = t1.sample(uv[2], uv[3], level1, weight1);
                const __m128i before = current;
                current = modulate16(tex, current);
                if (!alphaMod1)
                    current = _mm_insert_epi16(current, _mm_extract_epi16(before, 3), 3);
            }
            pixel = pack(current);
            if (kTex0 && !kAlphaMod0)
                pixel = (pixel & 0x00FFFFFFu) | (diffuse & 0xFF000000u);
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

    void scalarPixel(int32_t x, int32_t xl)
    {
        const float fi = static_cast<float>(x - xl);
        const float z = depthAt(s, zBase, x);
        if (kDepth && !(z <= depth[x]))
            return;
        const float w = 1.0f / (qRow + s.dqdx * fi);
        float uv[4] = {0, 0, 0, 0};
        if (kTex0)
        {
            uv[0] = (row[u0] + s.dadx[u0] * fi) * w;
            uv[1] = (row[u0 + 1] + s.dadx[u0 + 1] * fi) * w;
        }
        if (kTex1)
        {
            uv[2] = (row[u1] + s.dadx[u1] * fi) * w;
            uv[3] = (row[u1 + 1] + s.dadx[u1 + 1] * fi) * w;
        }
        shade(x, z, diffuseAt(fi, w), uv);
    }

    void run(int32_t xl, int32_t xr)
    {
        if ((kTex0 || kTex1) && !s.small)
            chooseLevels(0.0f, 1.0f / qRow);
        const __m128 lanes = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
        const __m128 dzdx = _mm_set1_ps(s.dzdx), dqdx = _mm_set1_ps(s.dqdx);
        const __m128 zRowBase = _mm_set1_ps(zBase), x0 = _mm_set1_ps(s.x0);
        const __m128 q0 = _mm_set1_ps(qRow);
        int32_t x = xl;
        int32_t untilLod = kLodGroup;
        for (; x + 4 <= xr; x += 4)
        {
            const __m128 fi = _mm_add_ps(_mm_set1_ps(static_cast<float>(x - xl)), lanes);
            const __m128 xs = _mm_add_ps(_mm_set1_ps(static_cast<float>(x)), lanes);
            const __m128 z = _mm_add_ps(zRowBase, _mm_mul_ps(dzdx, _mm_sub_ps(xs, x0)));
            int mask = 0xF;
            if (kDepth)
            {
                mask = _mm_movemask_ps(_mm_cmple_ps(z, _mm_loadu_ps(depth + x)));
                if (mask == 0)
                    continue;
            }
            const __m128 w = _mm_div_ps(_mm_set1_ps(1.0f), _mm_add_ps(q0, _mm_mul_ps(dqdx, fi)));
            alignas(16) float zs[4], ws[4], fis[4], us[4][4];
            _mm_store_ps(zs, z);
            _mm_store_ps(ws, w);
            _mm_store_ps(fis, fi);
            if ((kTex0 || kTex1) && !s.small && (untilLod -= 4) <= 0)
            {
                untilLod = kLodGroup;
                chooseLevels(fis[0], ws[0]);
            }
            for (int k = 0; k < 4; ++k)
            {
                const int attr = (k < 2 ? u0 : u1) + (k & 1);
                if ((k < 2 && !kTex0) || (k >= 2 && !kTex1))
                    continue;
                const __m128 a =
                    _mm_add_ps(_mm_set1_ps(row[attr]), _mm_mul_ps(_mm_set1_ps(s.dadx[attr]), fi));
                _mm_store_ps(us[k], _mm_mul_ps(a, w));
            }
            for (int lane = 0; lane < 4; ++lane)
            {
                if (!(mask & (1 << lane)))
                    continue;
                const float uv[4] = {us[0][lane], us[1][lane], us[2][lane], us[3][lane]};
                shade(x + lane, zs[lane], diffuseAt(fis[lane], ws[lane]), uv);
            }
        }
        for (; x < xr; ++x)
            scalarPixel(x, xl);
    }
};

template <bool kTex0, bool kAlphaMod0, bool kTex1, bool kBlend, bool kDepth>
void shadeSpanFast(const SpanSetup& s, const PixelConfig& c, const Span* spans, int count)
{
    SpanKernel<kTex0, kAlphaMod0, kTex1, kBlend, kDepth> kernel(s, c);
    if ((kTex0 || kTex1) && s.small)
    {
        // One level of detail for the whole small triangle, taken at its first vertex, so
        // that it does not depend on which tile or span comes first.
        for (int k = kAttrU0; k <= kAttrV1; ++k)
            kernel.row[k] = s.a[k];
        kernel.chooseLevels(0.0f, 1.0f / s.q);
    }
    for (int i = 0; i < count; ++i)
    {
        kernel.beginRow(spans[i].y, spans[i].xl);
        kernel.run(spans[i].xl, spans[i].xr);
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
