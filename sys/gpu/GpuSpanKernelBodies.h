#pragma once

// The specialised pixel kernels, their coverage walks and their entries, as templates on the
// shape of the texture stages, the blend and the depth test. Included only by the sources that
// compile one shape each (GpuSpanKernels*.cpp); everything here is private to each of them.

#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuSimdSampler.h"
#include "sys/gpu/GpuSimdSampler16.h"
#include "sys/gpu/GpuSimdSampler8.h"
#include "sys/gpu/GpuSpanKernelChoice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace sys
{

namespace
{

using simd::Colour4;

// Pixel positions are packed as x | y << 16 and turned into offsets with a 16-bit multiply.
static_assert(kGpuMaxDimension < 32768, "pixel coordinates and pitches fit 16 bits");

// For each mask of four lanes: the numbers of the set lanes, one a byte from the lowest, and
// how many there are.
struct LaneList
{
    uint32_t lanes;
    int count;
};

constexpr LaneList laneList(int mask)
{
    LaneList list = {0, 0};
    for (int lane = 0; lane < 4; ++lane)
        if (mask & (1 << lane))
            list.lanes |= static_cast<uint32_t>(lane) << (8 * list.count++);
    return list;
}

// For each mask of four lanes: the lanes outside it all ones (the lanes of a group that lie
// outside a triangle's box).
struct LanesOutside
{
    alignas(16) int32_t lanes[16][4];
};

constexpr LanesOutside lanesOutsideTable()
{
    LanesOutside table = {};
    for (int mask = 0; mask < 16; ++mask)
        for (int lane = 0; lane < 4; ++lane)
            table.lanes[mask][lane] = (mask >> lane & 1) ? 0 : -1;
    return table;
}

constexpr LanesOutside kLanesOutside = lanesOutsideTable();

constexpr LaneList kLaneLists[16] = {laneList(0),  laneList(1),  laneList(2),  laneList(3),
                                     laneList(4),  laneList(5),  laneList(6),  laneList(7),
                                     laneList(8),  laneList(9),  laneList(10), laneList(11),
                                     laneList(12), laneList(13), laneList(14), laneList(15)};

// For each mask of eight lanes: the numbers of the set lanes, one a byte from the lowest, and
// how many there are.
struct LaneLists8
{
    uint64_t lanes[256];
    uint8_t counts[256];
};

constexpr LaneLists8 laneLists8()
{
    LaneLists8 table = {};
    for (int mask = 0; mask < 256; ++mask)
        for (int lane = 0; lane < 8; ++lane)
            if (mask & (1 << lane))
                table.lanes[mask] |= static_cast<uint64_t>(lane) << (8 * table.counts[mask]++);
    return table;
}

constexpr LaneLists8 kLaneLists8 = laneLists8();

// The pixels of one triangle that are covered and pass the depth test, waiting to be shaded
// four at a time. Shading them after the test is sound because a triangle covers each pixel
// once and the queue is emptied before the span function returns.
struct PixelQueue
{
    static constexpr int kCapacity = 1024;
    PixelQueue() {} // entries are written before they are read: not zeroed first
    alignas(32) int32_t xy[kCapacity + 8]; // x | y << 16; room to pad to a multiple of eight
    int count = 0;

    bool full() const { return count > kCapacity - 4; }

    // Appends the lanes set in mask of the four pixels from (x, y). Four entries are written
    // whatever the mask (the next append or pad overwrites the extra ones), so that no
    // lane needs a branch.
    [[gnu::always_inline]] inline void append(int32_t x, int32_t y, int mask)
    {
        count += appendLanes(xy + count, x, y, mask);
    }

    // append's work at `at`; returns the number of pixels appended.
    [[gnu::always_inline]] static inline int appendLanes(int32_t* at, int32_t x, int32_t y,
                                                         int mask)
    {
        const LaneList& list = kLaneLists[mask];
        const __m128i zero = _mm_setzero_si128();
        const __m128i lanes = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(list.lanes)), zero), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                         _mm_add_epi32(_mm_set1_epi32(x | y << 16), lanes));
        return list.count;
    }

    // Fills the eight entries after the last pixel with copies of it, so that every lane of the
    // last group (of four or of eight) holds a real pixel's values; the room after kCapacity
    // holds them.
    void pad()
    {
        static_assert(sizeof(xy) / sizeof(xy[0]) >= kCapacity + 8, "room for eight copies");
        const __m128i last = _mm_set1_epi32(xy[count - 1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(xy + count), last);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(xy + count + 4), last);
    }
};

// Four pixels of a row; past the end of the row (pitch) the lanes read 0.
[[gnu::always_inline]] inline __m128 loadDepth(const float* row, int32_t x, int32_t pitch)
{
    if (x + 4 <= pitch)
        return _mm_loadu_ps(row + x);
    alignas(16) float d[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; x + i < pitch; ++i)
        d[i] = row[x + i];
    return _mm_load_ps(d);
}

// Writes the lanes of `mask` of four depths of a row; past the end of the row (pitch) nothing.
[[gnu::always_inline]] inline void storeDepth(float* row, int32_t x, int32_t pitch, __m128 z,
                                              __m128 old, __m128 mask)
{
    const __m128 merged = _mm_or_ps(_mm_and_ps(mask, z), _mm_andnot_ps(mask, old));
    if (x + 4 <= pitch)
    {
        _mm_storeu_ps(row + x, merged);
        return;
    }
    alignas(16) float d[4];
    _mm_store_ps(d, merged);
    for (int i = 0; x + i < pitch; ++i)
        row[x + i] = d[i];
}

// compareValue for four pixels.
template <Compare kFunction>
[[gnu::always_inline]] inline __m128 depthPasses(__m128 z, __m128 depth)
{
    if constexpr (kFunction == Compare::never)
        return _mm_setzero_ps();
    else if constexpr (kFunction == Compare::less)
        return _mm_cmplt_ps(z, depth);
    else if constexpr (kFunction == Compare::equal)
        return _mm_cmpeq_ps(z, depth);
    else if constexpr (kFunction == Compare::lessEqual)
        return _mm_cmple_ps(z, depth);
    else if constexpr (kFunction == Compare::greater)
        return _mm_cmpgt_ps(z, depth);
    else if constexpr (kFunction == Compare::notEqual)
        return _mm_cmpneq_ps(z, depth);
    else if constexpr (kFunction == Compare::greaterEqual)
        return _mm_cmpge_ps(z, depth);
    else
        return _mm_castsi128_ps(_mm_set1_epi32(-1));
}

// toByte of four values: 0 for NaN and below, 255 from 1.0 up.
[[gnu::always_inline]] inline __m128i toBytes(__m128 f)
{
    const __m128 positive = _mm_and_ps(f, _mm_cmpgt_ps(f, _mm_setzero_ps()));
    const __m128 clamped = _mm_min_ps(positive, _mm_set1_ps(1.0f));
    return _mm_cvttps_epi32(
        _mm_add_ps(_mm_mul_ps(clamped, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
}

// Writes values[i] to base[at[i]] for the first `lanes` lanes.
template <typename T>
[[gnu::always_inline]] inline void scatter(T* base, const int32_t* at, const T* values, int lanes)
{
    if (lanes == 4)
    {
        for (int lane = 0; lane < 4; ++lane)
            base[at[lane]] = values[lane];
        return;
    }
    for (int lane = 0; lane < lanes; ++lane)
        base[at[lane]] = values[lane];
}

// Offsets x + y x pitch of four packed positions.
[[gnu::always_inline]] inline __m128i offsets(__m128i xy, int32_t pitch)
{
    return _mm_madd_epi16(xy, _mm_set1_epi32(1 | pitch << 16));
}

// An attribute plane (value, d/dx, d/dy) in all four lanes.
struct Plane4
{
    __m128 value, ddx, ddy;

    static Plane4 of(float value, float ddx, float ddy)
    {
        return {_mm_set1_ps(value), _mm_set1_ps(ddx), _mm_set1_ps(ddy)};
    }
    // planeRow then planeAt, for four pixels.
    [[gnu::always_inline]] inline __m128 at(__m128 dx, __m128 dy) const
    {
        return _mm_add_ps(_mm_add_ps(value, _mm_mul_ps(ddy, dy)), _mm_mul_ps(ddx, dx));
    }
};

template <Compare kFunction> using DepthFunction = std::integral_constant<Compare, kFunction>;

// Calls f with the draw's depth function (always without a depth test) as a constant, so that
// each gets its own loop; never calls it for `never`.
template <bool kDepth, typename F> void withDepthFunction(const PixelConfig& c, F f)
{
    switch (kDepth ? c.depthFunc : Compare::always)
    {
    case Compare::never:
        return;
    case Compare::less:
        return f(DepthFunction<Compare::less>());
    case Compare::equal:
        return f(DepthFunction<Compare::equal>());
    case Compare::lessEqual:
        return f(DepthFunction<Compare::lessEqual>());
    case Compare::greater:
        return f(DepthFunction<Compare::greater>());
    case Compare::notEqual:
        return f(DepthFunction<Compare::notEqual>());
    case Compare::greaterEqual:
        return f(DepthFunction<Compare::greaterEqual>());
    default:
        return f(DepthFunction<Compare::always>());
    }
}

// Coverage and the depth test of one triangle, four aligned pixels at a time (so that a group
// never reaches into another thread's screen tile). Each group is handed to `sink` with the
// lanes that passed, after their depth has been written.
template <bool kDepth> class Coverage
{
public:
    Coverage(const SpanSetup& setup, const PixelConfig& config)
        : s(setup), c(config), m_x0(_mm_set1_ps(setup.x0)), m_dzdx(_mm_set1_ps(setup.dzdx))
    {
    }

    template <typename Sink> void spans(const Span* spans, int count, Sink& sink)
    {
        withDepthFunction<kDepth>(c, [&](auto function)
                                  { coverSpans<decltype(function)::value>(spans, count, sink); });
    }

    template <typename Sink>
    void triangle(const EdgeFunctions& edges, const PixelBox& box, Sink& sink)
    {
        withDepthFunction<kDepth>(c, [&](auto function)
                                  { coverTriangle<decltype(function)::value>(edges, box, sink); });
    }

private:
    static __m128i lanesOutside(int mask)
    {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(kLanesOutside.lanes[mask]));
    }

    // One row of a triangle being covered: where its depth plane and target rows are.
    struct Row
    {
        int32_t y;
        __m128 z; // depthRowBase
        float* depth;
        const uint32_t* colour;
    };

    Row row(int32_t y) const
    {
        return {y, _mm_set1_ps(depthRowBase(s, y)),
                kDepth ? c.depth + static_cast<size_t>(y) * c.depthPitch : nullptr,
                c.colour + static_cast<size_t>(y) * c.colourPitch};
    }

    // Tests the lanes of `pass` of the four pixels from x against the depth and writes the
    // depth of those that pass.
    template <Compare kFunction, typename Sink>
    [[gnu::always_inline]] inline void group(const Row& r, int32_t x, __m128 pass, Sink& sink)
    {
        const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
        const __m128i xs = _mm_add_epi32(_mm_set1_epi32(x), lanes);
        // depthAt, four pixels at a time.
        const __m128 dx = _mm_sub_ps(_mm_cvtepi32_ps(xs), m_x0);
        const __m128 z = _mm_add_ps(r.z, _mm_mul_ps(m_dzdx, dx));
        if (kDepth)
        {
            const __m128 old = loadDepth(r.depth, x, c.depthPitch);
            pass = _mm_and_ps(pass, depthPasses<kFunction>(z, old));
            // The group lies inside this thread's tile, so writing its other lanes back
            // unchanged is safe; shading never reads the depth.
            if (c.depthWrite)
                storeDepth(r.depth, x, c.depthPitch, z, old, pass);
        }
        // The colour is written only when the pixels are shaded: ask for it now.
        _mm_prefetch(reinterpret_cast<const char*>(r.colour + x), _MM_HINT_T0);
        sink(x, r.y, pass);
    }

    template <Compare kFunction, typename Sink>
    void coverSpans(const Span* spans, int count, Sink& sink)
    {
        const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
        for (int i = 0; i < count; ++i)
        {
            const Span& span = spans[i];
            const Row r = row(span.y);
            const __m128i first = _mm_set1_epi32(span.xl - 1), end = _mm_set1_epi32(span.xr);
            for (int32_t x = span.xl & ~3; x < span.xr; x += 4)
            {
                const __m128i xs = _mm_add_epi32(_mm_set1_epi32(x), lanes);
                const __m128 pass = _mm_castsi128_ps(
                    _mm_and_si128(_mm_cmpgt_epi32(xs, first), _mm_cmplt_epi32(xs, end)));
                group<kFunction>(r, x, pass, sink);
            }
        }
    }

    // A lane is covered when none of its edge values is negative. A row's covered pixels are
    // one run (the triangle is convex), so the first empty group after a covered one ends it.
    template <Compare kFunction, typename Sink>
    void coverTriangle(const EdgeFunctions& e, const PixelBox& box, Sink& sink)
    {
        const int32_t firstX = box.left & ~3, lastX = box.right & ~3;
        __m128i rowStart[3], stepRow[3], stepGroup[3];
        for (int k = 0; k < 3; ++k)
        {
            const int32_t start =
                e.value[k] + e.stepX[k] * (firstX - e.originX) + e.stepY[k] * (box.top - e.originY);
            const int32_t dx = e.stepX[k];
            rowStart[k] =
                _mm_add_epi32(_mm_set1_epi32(start), _mm_set_epi32(3 * dx, 2 * dx, dx, 0));
            stepRow[k] = _mm_set1_epi32(e.stepY[k]);
            stepGroup[k] = _mm_set1_epi32(4 * dx);
        }
        const __m128i firstLanes = lanesOutside((0xF << (box.left & 3)) & 0xF);
        const __m128i lastLanes = lanesOutside(0xF >> (3 - (box.right & 3)));
        for (int32_t y = box.top; y <= box.bottom; ++y)
        {
            const Row r = row(y);
            __m128i f0 = rowStart[0], f1 = rowStart[1], f2 = rowStart[2];
            bool covered = false;
            for (int32_t x = firstX; x <= lastX; x += 4)
            {
                __m128i outside = _mm_srai_epi32(_mm_or_si128(_mm_or_si128(f0, f1), f2), 31);
                if (x == firstX)
                    outside = _mm_or_si128(outside, firstLanes);
                if (x == lastX)
                    outside = _mm_or_si128(outside, lastLanes);
                f0 = _mm_add_epi32(f0, stepGroup[0]);
                f1 = _mm_add_epi32(f1, stepGroup[1]);
                f2 = _mm_add_epi32(f2, stepGroup[2]);
                if (_mm_movemask_ps(_mm_castsi128_ps(outside)) == 0xF)
                {
                    if (covered)
                        break;
                    continue;
                }
                covered = true;
                const __m128 pass = _mm_castsi128_ps(_mm_xor_si128(outside, _mm_set1_epi32(-1)));
                group<kFunction>(r, x, pass, sink);
            }
            for (int k = 0; k < 3; ++k)
                rowStart[k] = _mm_add_epi32(rowStart[k], stepRow[k]);
        }
    }

    const SpanSetup& s;
    const PixelConfig& c;
    __m128 m_x0, m_dzdx;
};

// The specialised shading of one state combination: queued pixels are shaded four at a time,
// so that texture filtering always works on full groups however short the spans are. Every
// value is computed as the general path computes it, so both draw the same pixels with the
// same colours.
template <bool kTex0, bool kAlphaMod0, bool kTex1, BlendKind kBlend> class FourPixelKernel
{
public:
    FourPixelKernel(const SpanSetup& setup, const PixelConfig& config)
        : s(setup), c(config), m_samplers{GpuSimdSampler(config.samplers[0]),
                                          GpuSimdSampler(config.samplers[1])}
    {
        m_origin = {_mm_set1_ps(s.x0), _mm_set1_ps(s.y0)};
        m_q = Plane4::of(s.q, s.dqdx, s.dqdy);
        // 1/w constant over the triangle (no perspective): q + 0 x dy + 0 x dx is q itself at
        // every pixel, so one division serves them all.
        m_affine = s.dqdx == 0.0f && s.dqdy == 0.0f;
        m_w = _mm_div_ps(_mm_set1_ps(1.0f), m_q.value);
        if (!s.flatColour)
            for (int k = 0; k < 4; ++k)
                m_colour[k] = attributePlane(kAttrRed + k);
        for (int stage = 0; stage < 2; ++stage)
            if ((stage == 0 && kTex0) || (stage == 1 && kTex1))
                prepareStage(stage);
        m_alphaMod1 = kTex1 && c.stages[1].alphaOp == TextureOp::modulate;
        m_white = s.flatColour && s.colour == 0xFFFFFFFFu;
        m_flat = simd::broadcast(s.colour);
    }

    // Two groups at a time where there are two: their work is independent, so the processor
    // overlaps one group's waits (division, texel loads) with the other's.
    void shadeQueue(PixelQueue* queue)
    {
        if (queue->count == 0)
            return;
        queue->pad();
        int i = 0;
        for (; i + 4 < queue->count; i += 8)
            shadeEight(queue->xy + i, queue->count - i - 4);
        if (i < queue->count)
            shadeFour(queue->xy + i, queue->count - i);
        queue->count = 0;
    }

private:
    Plane4 attributePlane(int k) const { return Plane4::of(s.a[k], s.dadx[k], s.dady[k]); }

    void prepareStage(int stage)
    {
        const int set = c.stages[stage].texCoordSet;
        const int ku = kAttrU0 + set * 2;
        m_u[stage] = attributePlane(ku);
        m_v[stage] = attributePlane(ku + 1);
        if (s.fixedLod[stage])
            m_samplers[stage].fixLevelOfDetail(s.lod[stage]);
    }

    // Scalar loads: the entries were just written and a vector load of them would wait for
    // the stores to reach the cache.
    static __m128i positions(const int32_t* xy)
    {
        return _mm_set_epi32(xy[3], xy[2], xy[1], xy[0]);
    }

    // packColour of the interpolated colour, unless the triangle is flat.
    [[gnu::always_inline]] inline Colour4 diffuse(__m128 dx, __m128 dy, __m128 w) const
    {
        if (s.flatColour)
            return m_flat;
        __m128i channel[4];
        for (int k = 0; k < 4; ++k)
            channel[k] = toBytes(_mm_mul_ps(m_colour[k].at(dx, dy), w));
        const __m128i argb = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi32(channel[3], 24), _mm_slli_epi32(channel[0], 16)),
            _mm_or_si128(_mm_slli_epi32(channel[1], 8), channel[2]));
        return simd::widen(argb);
    }

    // The texture of a stage at four pixels. Unless the triangle has one level of detail,
    // each pixel takes its own from the derivatives of its coordinates (as the general path's
    // interpolate).
    [[gnu::always_inline]] inline Colour4 texture(int stage, __m128 dx, __m128 dy, __m128 w) const
    {
        const GpuSimdSampler& sampler = m_samplers[stage];
        const __m128 u = _mm_mul_ps(m_u[stage].at(dx, dy), w);
        const __m128 v = _mm_mul_ps(m_v[stage].at(dx, dy), w);
        const bool tame = !s.modestTexCoords;
        if (s.fixedLod[stage])
            return sampler.sampleFixed(u, v, tame);
        auto derivative = [w](__m128 d, __m128 value, __m128 dq)
        { return _mm_mul_ps(_mm_sub_ps(d, _mm_mul_ps(value, dq)), w); };
        const __m128 lod = sampler.levelOfDetail(
            derivative(m_u[stage].ddx, u, m_q.ddx), derivative(m_v[stage].ddx, v, m_q.ddx),
            derivative(m_u[stage].ddy, u, m_q.ddy), derivative(m_v[stage].ddy, v, m_q.ddy));
        return sampler.sample(u, v, lod, tame);
    }

    // The texture stages: texture x current, alpha modulated or kept.
    [[gnu::always_inline]] inline Colour4 stages(__m128 dx, __m128 dy, __m128 w) const
    {
        Colour4 current = diffuse(dx, dy, w);
        if (kTex0)
        {
            const Colour4 tex = texture(0, dx, dy, w);
            // White x texture is the texture itself.
            const Colour4 product = m_white ? tex : simd::modulate(tex, current);
            current = kAlphaMod0 ? product : simd::withAlphaOf(product, current);
        }
        if (kTex1)
        {
            const Colour4 product = simd::modulate(texture(1, dx, dy, w), current);
            current = m_alphaMod1 ? product : simd::withAlphaOf(product, current);
        }
        return current;
    }

    // As blendPixel for the kernel's combination: source alpha and inverse source alpha
    // added, or source and destination added (one, one), each channel saturating.
    [[gnu::always_inline]] inline __m128i blend(const Colour4& source, const int32_t* at) const
    {
        const uint32_t opaque = c.targetAlpha ? 0u : 0xFF000000u;
        const __m128i dest = _mm_or_si128(
            _mm_set_epi32(static_cast<int>(c.colour[at[3]]), static_cast<int>(c.colour[at[2]]),
                          static_cast<int>(c.colour[at[1]]), static_cast<int>(c.colour[at[0]])),
            _mm_set1_epi32(static_cast<int>(opaque)));
        if constexpr (kBlend == BlendKind::add)
            return _mm_adds_epu8(simd::narrow(source), dest);
        const Colour4 alpha = simd::spreadAlpha(source);
        const __m128i full = _mm_set1_epi16(255);
        const Colour4 inverse = {_mm_sub_epi16(full, alpha.lo), _mm_sub_epi16(full, alpha.hi)};
        const Colour4 s1 = simd::modulate(source, alpha);
        const Colour4 d1 = simd::modulate(simd::widen(dest), inverse);
        return simd::narrow({_mm_adds_epu16(s1.lo, d1.lo), _mm_adds_epu16(s1.hi, d1.hi)});
    }

    // One group of four queued pixels; `lanes` of them are real.
    void shadeFour(const int32_t* queued, int lanes)
    {
        const __m128i xy = positions(queued);
        __m128 dx, dy, w;
        pixelPosition(xy, &dx, &dy, &w);
        write(xy, stages(dx, dy, w), lanes);
    }

    // Two groups: the first full, `lanes` of the second real.
    void shadeEight(const int32_t* queued, int lanes)
    {
        const __m128i xy0 = positions(queued), xy1 = positions(queued + 4);
        __m128 dx0, dy0, w0, dx1, dy1, w1;
        pixelPosition(xy0, &dx0, &dy0, &w0);
        pixelPosition(xy1, &dx1, &dy1, &w1);
        const Colour4 shaded0 = stages(dx0, dy0, w0);
        const Colour4 shaded1 = stages(dx1, dy1, w1);
        write(xy0, shaded0, 4);
        write(xy1, shaded1, lanes < 4 ? lanes : 4);
    }

    // Offsets from the plane origin and w (1 / interpolated 1/w) of four pixels.
    [[gnu::always_inline]] inline void pixelPosition(__m128i xy, __m128* dx, __m128* dy,
                                                     __m128* w) const
    {
        const __m128 x = _mm_cvtepi32_ps(_mm_and_si128(xy, _mm_set1_epi32(0xFFFF)));
        const __m128 y = _mm_cvtepi32_ps(_mm_srli_epi32(xy, 16));
        *dx = _mm_sub_ps(x, m_origin.x);
        *dy = _mm_sub_ps(y, m_origin.y);
        *w = m_affine ? m_w : _mm_div_ps(_mm_set1_ps(1.0f), m_q.at(*dx, *dy));
    }

    [[gnu::always_inline]] inline void write(__m128i xy, const Colour4& shaded, int lanes)
    {
        alignas(16) int32_t colourAt[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(colourAt), offsets(xy, c.colourPitch));
        alignas(16) uint32_t pixels[4];
        const __m128i result =
            kBlend != BlendKind::none ? blend(shaded, colourAt) : simd::narrow(shaded);
        _mm_store_si128(reinterpret_cast<__m128i*>(pixels), result);
        scatter(c.colour, colourAt, pixels, lanes);
    }

    struct Origin
    {
        __m128 x, y;
    };

    const SpanSetup& s;
    const PixelConfig& c;
    GpuSimdSampler m_samplers[2];
    Origin m_origin;
    Plane4 m_q, m_u[2], m_v[2], m_colour[4];
    __m128 m_w;
    bool m_affine, m_alphaMod1, m_white;
    Colour4 m_flat;
};

ZEZOV_AVX2_BEGIN

// An attribute plane (value, d/dx, d/dy) in all eight lanes.
struct Plane8
{
    __m256 value, ddx, ddy;

    static Plane8 of(float value, float ddx, float ddy)
    {
        return {_mm256_set1_ps(value), _mm256_set1_ps(ddx), _mm256_set1_ps(ddy)};
    }
    // planeRow then planeAt, for eight pixels.
    [[gnu::always_inline]] inline __m256 at(__m256 dx, __m256 dy) const
    {
        return _mm256_add_ps(_mm256_add_ps(value, _mm256_mul_ps(ddy, dy)), _mm256_mul_ps(ddx, dx));
    }
};

// toBytes of eight values.
[[gnu::always_inline]] inline __m256i toBytes8(__m256 f)
{
    // max gives its second operand where f is NaN (and where f is -0).
    const __m256 clamped =
        _mm256_min_ps(_mm256_max_ps(f, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
}

// FourPixelKernel eight pixels at a time with AVX2 (run only where the processor has it): the
// same steps at twice the width, so the same colours to the bit.
template <bool kTex0, bool kAlphaMod0, bool kTex1, BlendKind kBlend> class EightPixelKernel
{
public:
    // A kernel is built for each small triangle: only what its stages use is set up (the
    // sampler of a stage without a texture is left unset and never read).
    EightPixelKernel(const SpanSetup& setup, const PixelConfig& config)
        : s(setup), c(config),
          m_samplers{kTex0 ? GpuSimdSampler8(config.samplers[0]) : GpuSimdSampler8(),
                     kTex1 ? GpuSimdSampler8(config.samplers[1]) : GpuSimdSampler8()}
    {
        m_origin = {_mm256_set1_ps(s.x0), _mm256_set1_ps(s.y0)};
        m_q = Plane8::of(s.q, s.dqdx, s.dqdy);
        m_affine = isZero(s.dqdx, s.dqdy); // as FourPixelKernel
        m_w = _mm256_div_ps(_mm256_set1_ps(1.0f), m_q.value);
        if (s.flatColour)
            m_flat = simd8::broadcast(s.colour);
        else
            for (int k = 0; k < 4; ++k)
                m_colour[k] = attributePlane(kAttrRed + k);
        for (int stage = 0; stage < 2; ++stage)
            if ((stage == 0 && kTex0) || (stage == 1 && kTex1))
                prepareStage(stage);
        m_alphaMod1 = kTex1 && c.stages[1].alphaOp == TextureOp::modulate;
        m_white = s.flatColour && s.colour == 0xFFFFFFFFu;
    }

    void shadeQueue(PixelQueue* queue)
    {
        if (queue->count == 0)
            return;
        queue->pad();
        int i = 0;
        for (; i + 8 < queue->count; i += 16)
            shadeSixteen(queue->xy + i, queue->count - i - 8);
        if (i < queue->count)
            shadeEight(queue->xy + i, queue->count - i);
        queue->count = 0;
    }

protected: // SixteenLaneKernel shades with the same set-up
    Plane8 attributePlane(int k) const { return Plane8::of(s.a[k], s.dadx[k], s.dady[k]); }

    // a == 0.0f && b == 0.0f (+0 or -0; never NaN), by their bits: fewer instructions than the
    // two comparisons.
    static bool isZero(float a, float b)
    {
        uint32_t x, y;
        std::memcpy(&x, &a, sizeof(x));
        std::memcpy(&y, &b, sizeof(y));
        return ((x | y) & 0x7FFFFFFFu) == 0;
    }

    void prepareStage(int stage)
    {
        const int set = c.stages[stage].texCoordSet;
        const int ku = kAttrU0 + set * 2;
        m_u[stage] = attributePlane(ku);
        m_v[stage] = attributePlane(ku + 1);
        if (s.fixedLod[stage])
            m_samplers[stage].fixLevelOfDetail(s.lod[stage]);
    }

    [[gnu::always_inline]] inline simd8::Colour8 diffuse(__m256 dx, __m256 dy, __m256 w) const
    {
        if (s.flatColour)
            return m_flat;
        __m256i channel[4]; // red, green, blue, alpha
        for (int k = 0; k < 4; ++k)
            channel[k] = toBytes8(_mm256_mul_ps(m_colour[k].at(dx, dy), w));
        // Blue and green, red and alpha of four pixels in each half, as 16 bits; interleaved
        // twice they give each pixel's b, g, r, a in the order of Colour8.
        const __m256i bg = _mm256_packs_epi32(channel[2], channel[1]);
        const __m256i ra = _mm256_packs_epi32(channel[0], channel[3]);
        const __m256i br = _mm256_unpacklo_epi16(bg, ra), ga = _mm256_unpackhi_epi16(bg, ra);
        return {_mm256_unpacklo_epi16(br, ga), _mm256_unpackhi_epi16(br, ga)};
    }

    [[gnu::always_inline]] inline simd8::Colour8 texture(int stage, __m256 dx, __m256 dy,
                                                         __m256 w) const
    {
        const GpuSimdSampler8& sampler = m_samplers[stage];
        const __m256 u = _mm256_mul_ps(m_u[stage].at(dx, dy), w);
        const __m256 v = _mm256_mul_ps(m_v[stage].at(dx, dy), w);
        const bool tame = !s.modestTexCoords;
        if (s.fixedLod[stage])
            return sampler.sampleFixed(u, v, tame);
        auto derivative = [w](__m256 d, __m256 value, __m256 dq)
        { return _mm256_mul_ps(_mm256_sub_ps(d, _mm256_mul_ps(value, dq)), w); };
        const __m256 lod = sampler.levelOfDetail(
            derivative(m_u[stage].ddx, u, m_q.ddx), derivative(m_v[stage].ddx, v, m_q.ddx),
            derivative(m_u[stage].ddy, u, m_q.ddy), derivative(m_v[stage].ddy, v, m_q.ddy));
        return sampler.sample(u, v, lod, tame);
    }

    [[gnu::always_inline]] inline simd8::Colour8 stages(__m256 dx, __m256 dy, __m256 w) const
    {
        simd8::Colour8 current = diffuse(dx, dy, w);
        if (kTex0)
        {
            const simd8::Colour8 tex = texture(0, dx, dy, w);
            const simd8::Colour8 product = m_white ? tex : simd8::modulate(tex, current);
            current = kAlphaMod0 ? product : simd8::withAlphaOf(product, current);
        }
        if (kTex1)
        {
            const simd8::Colour8 product = simd8::modulate(texture(1, dx, dy, w), current);
            current = m_alphaMod1 ? product : simd8::withAlphaOf(product, current);
        }
        return current;
    }

    // run: the eight pixels are consecutive in one row, from at's first lane.
    [[gnu::always_inline]] inline __m256i blend(const simd8::Colour8& source, __m256i at,
                                                bool run) const
    {
        const uint32_t opaque = c.targetAlpha ? 0u : 0xFF000000u;
        const __m256i old =
            run ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                      c.colour + _mm256_cvtsi256_si32(at)))
                : simd8::gather(c.colour, at);
        const __m256i dest = _mm256_or_si256(old, _mm256_set1_epi32(static_cast<int>(opaque)));
        if constexpr (kBlend == BlendKind::add)
            return _mm256_adds_epu8(simd8::narrow(source), dest);
        const simd8::Colour8 alpha = simd8::spreadAlpha(source);
        const __m256i full = _mm256_set1_epi16(255);
        const simd8::Colour8 inverse = {_mm256_sub_epi16(full, alpha.lo),
                                        _mm256_sub_epi16(full, alpha.hi)};
        const simd8::Colour8 s1 = simd8::modulate(source, alpha);
        const simd8::Colour8 d1 = simd8::modulate(simd8::widen(dest), inverse);
        return simd8::narrow({_mm256_adds_epu16(s1.lo, d1.lo), _mm256_adds_epu16(s1.hi, d1.hi)});
    }

    // Eight queued pixels; `lanes` of them are real.
    void shadeEight(const int32_t* queued, int lanes)
    {
        const __m256i xy = positions(queued);
        __m256 dx, dy, w;
        pixelPosition(xy, &dx, &dy, &w);
        write(xy, stages(dx, dy, w), lanes);
    }

    // Two groups of eight: the first full, `lanes` of the second real. Their work is
    // independent, so the processor overlaps one group's waits (division, gathers) with the
    // other's.
    void shadeSixteen(const int32_t* queued, int lanes)
    {
        const __m256i xy0 = positions(queued), xy1 = positions(queued + 8);
        __m256 dx0, dy0, w0, dx1, dy1, w1;
        pixelPosition(xy0, &dx0, &dy0, &w0);
        pixelPosition(xy1, &dx1, &dy1, &w1);
        const simd8::Colour8 shaded0 = stages(dx0, dy0, w0);
        const simd8::Colour8 shaded1 = stages(dx1, dy1, w1);
        write(xy0, shaded0, 8);
        write(xy1, shaded1, lanes < 8 ? lanes : 8);
    }

    [[gnu::always_inline]] static inline __m256i positions(const int32_t* queued)
    {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(queued));
    }

    // Offsets from the plane origin and w (1 / interpolated 1/w) of eight pixels.
    [[gnu::always_inline]] inline void pixelPosition(__m256i xy, __m256* dx, __m256* dy,
                                                     __m256* w) const
    {
        const __m256 x = _mm256_cvtepi32_ps(_mm256_and_si256(xy, _mm256_set1_epi32(0xFFFF)));
        const __m256 y = _mm256_cvtepi32_ps(_mm256_srli_epi32(xy, 16));
        *dx = _mm256_sub_ps(x, m_origin.x);
        *dy = _mm256_sub_ps(y, m_origin.y);
        *w = m_affine ? m_w : _mm256_div_ps(_mm256_set1_ps(1.0f), m_q.at(*dx, *dy));
    }

    [[gnu::always_inline]] inline void write(__m256i xy, const simd8::Colour8& shaded, int lanes)
    {
        const __m256i at = _mm256_madd_epi16(xy, _mm256_set1_epi32(1 | c.colourPitch << 16));
        // Large triangles queue whole groups of a row: their eight pixels are read and
        // written with one load and one store.
        const __m256i first = _mm256_broadcastd_epi32(_mm256_castsi256_si128(xy));
        const bool run = lanes == 8 && simd8::allEqual(xy, _mm256_add_epi32(
                                                               first, _mm256_setr_epi32(
                                                                          0, 1, 2, 3, 4, 5, 6, 7)));
        const __m256i result =
            kBlend != BlendKind::none ? blend(shaded, at, run) : simd8::narrow(shaded);
        if (run)
        {
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(c.colour + _mm256_cvtsi256_si32(at)), result);
            return;
        }
        // Each lane's offset read back from memory, its colour stored straight from the
        // register; the lanes are distinct pixels, so their order does not matter.
        const simd8::LaneStore colourAt = simd8::storeLanes(at);
        const __m128i low = _mm256_castsi256_si128(result);
        const __m128i high = _mm256_extracti128_si256(result, 1);
        uint32_t* colour = c.colour;
        auto put = [colour, &colourAt](__m128i four, int lane, int index)
        {
            const int32_t pixel = index == 0   ? _mm_cvtsi128_si32(four)
                                  : index == 1 ? _mm_extract_epi32(four, 1)
                                  : index == 2 ? _mm_extract_epi32(four, 2)
                                               : _mm_extract_epi32(four, 3);
            colour[colourAt.lane[lane]] = static_cast<uint32_t>(pixel);
        };
        switch (lanes)
        {
        default:
            put(high, 7, 3);
            [[fallthrough]];
        case 7:
            put(high, 6, 2);
            [[fallthrough]];
        case 6:
            put(high, 5, 1);
            [[fallthrough]];
        case 5:
            put(high, 4, 0);
            [[fallthrough]];
        case 4:
            put(low, 3, 3);
            [[fallthrough]];
        case 3:
            put(low, 2, 2);
            [[fallthrough]];
        case 2:
            put(low, 1, 1);
            [[fallthrough]];
        case 1:
            put(low, 0, 0);
            [[fallthrough]];
        case 0:
            break;
        }
    }

    struct Origin
    {
        __m256 x, y;
    };

    const SpanSetup& s;
    const PixelConfig& c;
    GpuSimdSampler8 m_samplers[2];
    Origin m_origin;
    Plane8 m_q, m_u[2], m_v[2], m_colour[4];
    __m256 m_w;
    bool m_affine, m_alphaMod1, m_white;
    simd8::Colour8 m_flat;
};

template <bool kTex0, bool kAlphaMod0, bool kTex1, BlendKind kBlend> class SixteenLanes;

// EightPixelKernel with sixteen-lane passes (run only where the processor has AVX-512): the
// same set-up, and each sixteen of the queue shaded in one pass by SixteenLanes, which reads
// the set-up at twice the width where it is used and takes the same steps for each pixel, so
// the same colours to the bit (the eight-lane kernel shades them as two groups of eight).
// Eight pixels or fewer after the last sixteen are the eight-lane kernel's. Only the passes
// are built for AVX-512: the set-up and the queue stay inline in the entries that use it.
template <bool kTex0, bool kAlphaMod0, bool kTex1, BlendKind kBlend>
class SixteenLaneKernel : public EightPixelKernel<kTex0, kAlphaMod0, kTex1, kBlend>
{
    using Eight = EightPixelKernel<kTex0, kAlphaMod0, kTex1, kBlend>;
    using Lanes = SixteenLanes<kTex0, kAlphaMod0, kTex1, kBlend>;
    friend Lanes;

public:
    SixteenLaneKernel(const SpanSetup& setup, const PixelConfig& config) : Eight(setup, config) {}

    void shadeQueue(PixelQueue* queue)
    {
        if (queue->count == 0)
            return;
        queue->pad();
        int i = 0;
        // Two sixteens at a time with one texture; with two, a pass's registers are too many
        // for two at once (measured slower).
        if constexpr (!kTex1)
            for (; i + 24 < queue->count; i += 32)
            {
                const int left = queue->count - i - 16;
                Lanes::shadeTwo(*this, queue->xy + i, left < 16 ? left : 16);
            }
        for (; i + 8 < queue->count; i += 16)
        {
            const int left = queue->count - i;
            Lanes::shade(*this, queue->xy + i, left < 16 ? left : 16);
        }
        if (i < queue->count)
            this->shadeEight(queue->xy + i, queue->count - i);
        queue->count = 0;
    }
};

ZEZOV_AVX2_END

ZEZOV_AVX512_BEGIN

// An eight-lane vector in both halves of a sixteen-lane one.
[[gnu::always_inline]] inline __m512 twice(__m256 v)
{
    return _mm512_broadcast_f32x8(v);
}

// Plane8::at for sixteen pixels.
[[gnu::always_inline]] inline __m512 planeAt(const Plane8& p, __m512 dx, __m512 dy)
{
    return _mm512_add_ps(_mm512_add_ps(twice(p.value), _mm512_mul_ps(twice(p.ddy), dy)),
                         _mm512_mul_ps(twice(p.ddx), dx));
}

// toBytes8 of sixteen values.
[[gnu::always_inline]] inline __m512i toBytes16(__m512 f)
{
    const __m512 clamped =
        _mm512_min_ps(_mm512_max_ps(f, _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
    return _mm512_cvttps_epi32(
        _mm512_add_ps(_mm512_mul_ps(clamped, _mm512_set1_ps(255.0f)), _mm512_set1_ps(0.5f)));
}

// The sixteen-lane pass of SixteenLaneKernel, with AVX-512.
template <bool kTex0, bool kAlphaMod0, bool kTex1, BlendKind kBlend> class SixteenLanes
{
    using Kernel = SixteenLaneKernel<kTex0, kAlphaMod0, kTex1, kBlend>;

public:
    // Sixteen queued pixels; `lanes` of them (more than eight) are real.
    static void shade(const Kernel& k, const int32_t* queued, int lanes)
    {
        const __m512i xy = _mm512_loadu_si512(queued);
        __m512 dx, dy, w;
        pixelPosition(k, xy, &dx, &dy, &w);
        write(k, xy, stages(k, dx, dy, w), lanes);
    }

    // Two sixteens: the first full, `lanes` of the second (more than eight) real. Their work
    // is independent, so the processor overlaps one's waits (gathers) with the other's work.
    static void shadeTwo(const Kernel& k, const int32_t* queued, int lanes)
    {
        const __m512i xy0 = _mm512_loadu_si512(queued), xy1 = _mm512_loadu_si512(queued + 16);
        __m512 dx0, dy0, w0, dx1, dy1, w1;
        pixelPosition(k, xy0, &dx0, &dy0, &w0);
        pixelPosition(k, xy1, &dx1, &dy1, &w1);
        const simd16::Colour16 shaded0 = stages(k, dx0, dy0, w0);
        const simd16::Colour16 shaded1 = stages(k, dx1, dy1, w1);
        write(k, xy0, shaded0, 16);
        write(k, xy1, shaded1, lanes);
    }

private:
    // As EightPixelKernel::pixelPosition.
    [[gnu::always_inline]] static inline void pixelPosition(const Kernel& k, __m512i xy,
                                                            __m512* dx, __m512* dy, __m512* w)
    {
        const __m512 x = _mm512_cvtepi32_ps(_mm512_and_si512(xy, _mm512_set1_epi32(0xFFFF)));
        const __m512 y = _mm512_cvtepi32_ps(_mm512_srli_epi32(xy, 16));
        *dx = _mm512_sub_ps(x, twice(k.m_origin.x));
        *dy = _mm512_sub_ps(y, twice(k.m_origin.y));
        *w = k.m_affine ? twice(k.m_w)
                        : _mm512_div_ps(_mm512_set1_ps(1.0f), planeAt(k.m_q, *dx, *dy));
    }

    [[gnu::always_inline]] static inline simd16::Colour16 diffuse(const Kernel& k, __m512 dx,
                                                                  __m512 dy, __m512 w)
    {
        if (k.s.flatColour)
            return simd16::twice(k.m_flat);
        __m512i channel[4]; // red, green, blue, alpha
        for (int channelIndex = 0; channelIndex < 4; ++channelIndex)
            channel[channelIndex] =
                toBytes16(_mm512_mul_ps(planeAt(k.m_colour[channelIndex], dx, dy), w));
        // As EightPixelKernel::diffuse, in each 128-bit quarter.
        const __m512i bg = _mm512_packs_epi32(channel[2], channel[1]);
        const __m512i ra = _mm512_packs_epi32(channel[0], channel[3]);
        const __m512i br = _mm512_unpacklo_epi16(bg, ra), ga = _mm512_unpackhi_epi16(bg, ra);
        return {_mm512_unpacklo_epi16(br, ga), _mm512_unpackhi_epi16(br, ga)};
    }

    [[gnu::always_inline]] static inline simd16::Colour16 texture(const Kernel& k, int stage,
                                                                  __m512 dx, __m512 dy, __m512 w)
    {
        const GpuSimdSampler16 sampler(k.m_samplers[stage]);
        const __m512 u = _mm512_mul_ps(planeAt(k.m_u[stage], dx, dy), w);
        const __m512 v = _mm512_mul_ps(planeAt(k.m_v[stage], dx, dy), w);
        const bool tame = !k.s.modestTexCoords;
        if (k.s.fixedLod[stage])
            return sampler.sampleFixed(u, v, tame);
        auto derivative = [w](__m256 d, __m512 value, __m256 dq)
        { return _mm512_mul_ps(_mm512_sub_ps(twice(d), _mm512_mul_ps(value, twice(dq))), w); };
        const Plane8 &pu = k.m_u[stage], &pv = k.m_v[stage], &q = k.m_q;
        const __m512 lod = sampler.levelOfDetail(
            derivative(pu.ddx, u, q.ddx), derivative(pv.ddx, v, q.ddx),
            derivative(pu.ddy, u, q.ddy), derivative(pv.ddy, v, q.ddy));
        return sampler.sample(u, v, lod, tame);
    }

    [[gnu::always_inline]] static inline simd16::Colour16 stages(const Kernel& k, __m512 dx,
                                                                 __m512 dy, __m512 w)
    {
        simd16::Colour16 current = diffuse(k, dx, dy, w);
        if (kTex0)
        {
            const simd16::Colour16 tex = texture(k, 0, dx, dy, w);
            const simd16::Colour16 product =
                k.m_white ? tex : simd16::modulate(tex, current);
            current = kAlphaMod0 ? product : simd16::withAlphaOf(product, current);
        }
        if (kTex1)
        {
            const simd16::Colour16 product = simd16::modulate(texture(k, 1, dx, dy, w), current);
            current = k.m_alphaMod1 ? product : simd16::withAlphaOf(product, current);
        }
        return current;
    }

    // As EightPixelKernel::blend; run: the sixteen pixels are consecutive in one row, from
    // at's first lane.
    [[gnu::always_inline]] static inline __m512i blend(const Kernel& k,
                                                       const simd16::Colour16& source, __m512i at,
                                                       bool run)
    {
        const PixelConfig& c = k.c;
        const uint32_t opaque = c.targetAlpha ? 0u : 0xFF000000u;
        const __m512i old = run ? _mm512_loadu_si512(c.colour + _mm512_cvtsi512_si32(at))
                                : _mm512_i32gather_epi32(at, c.colour, 4);
        const __m512i dest = _mm512_or_si512(old, _mm512_set1_epi32(static_cast<int>(opaque)));
        if constexpr (kBlend == BlendKind::add)
            return _mm512_adds_epu8(simd16::narrow(source), dest);
        const simd16::Colour16 alpha = simd16::spreadAlpha(source);
        const __m512i full = _mm512_set1_epi16(255);
        const simd16::Colour16 inverse = {_mm512_sub_epi16(full, alpha.lo),
                                          _mm512_sub_epi16(full, alpha.hi)};
        const simd16::Colour16 s1 = simd16::modulate(source, alpha);
        const simd16::Colour16 d1 = simd16::modulate(simd16::widen(dest), inverse);
        return simd16::narrow({_mm512_adds_epu16(s1.lo, d1.lo), _mm512_adds_epu16(s1.hi, d1.hi)});
    }

    [[gnu::always_inline]] static inline void write(const Kernel& k, __m512i xy,
                                                    const simd16::Colour16& shaded, int lanes)
    {
        uint32_t* colour = k.c.colour;
        const __m512i at =
            _mm512_madd_epi16(xy, _mm512_set1_epi32(1 | k.c.colourPitch << 16));
        // A run along a row (large triangles queue whole groups of a row) is read and written
        // with one load and one store.
        const __m512i first = _mm512_broadcastd_epi32(_mm512_castsi512_si128(xy));
        const __m512i along =
            _mm512_add_epi32(first, _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                      13, 14, 15));
        const bool run = lanes == 16 && _mm512_cmpneq_epi32_mask(xy, along) == 0;
        const __m512i result =
            kBlend != BlendKind::none ? blend(k, shaded, at, run) : simd16::narrow(shaded);
        if (run)
        {
            _mm512_storeu_si512(colour + _mm512_cvtsi512_si32(at), result);
            return;
        }
        // Each lane's offset and colour read back from memory; the lanes are distinct pixels,
        // so their order does not matter.
        const simd16::LaneStore colourAt = simd16::storeLanes(at);
        const simd16::LaneStore pixels = simd16::storeLanes(result);
        for (int lane = 0; lane < lanes; ++lane)
            colour[colourAt.lane[lane]] = static_cast<uint32_t>(pixels.lane[lane]);
    }
};

ZEZOV_AVX512_END

// Asks for the depth and colour rows of a box at once: a small triangle's rows are scattered
// over its tile, and coverage would otherwise wait for each row's depth in turn.
template <bool kDepth> void prefetchTargets(const PixelConfig& c, const PixelBox& box)
{
    for (int32_t y = box.top; y <= box.bottom; ++y)
    {
        const uint32_t* colour = c.colour + static_cast<size_t>(y) * c.colourPitch;
        _mm_prefetch(reinterpret_cast<const char*>(colour + box.left), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(colour + box.right), _MM_HINT_T0);
        if (kDepth)
        {
            const float* depth = c.depth + static_cast<size_t>(y) * c.depthPitch;
            _mm_prefetch(reinterpret_cast<const char*>(depth + box.left), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(depth + box.right), _MM_HINT_T0);
        }
    }
}

template <typename Kernel, bool kDepth> struct Entries
{
    // Coverage queues the pixels that pass; a full queue is shaded before more join it.
    struct Queueing
    {
        Kernel& kernel;
        PixelQueue queue;
        uint32_t shaded = 0;

        [[gnu::always_inline]] inline void operator()(int32_t x, int32_t y, __m128 pass)
        {
            queue.append(x, y, _mm_movemask_ps(pass));
            if (queue.full())
            {
                shaded += static_cast<uint32_t>(queue.count);
                kernel.shadeQueue(&queue);
            }
        }
    };

    static uint32_t spans(const SpanSetup& s, const PixelConfig& c, const Span* spans, int count)
    {
        Kernel kernel(s, c);
        Queueing sink = {kernel, {}};
        Coverage<kDepth>(s, c).spans(spans, count, sink);
        const uint32_t written = sink.shaded + static_cast<uint32_t>(sink.queue.count);
        kernel.shadeQueue(&sink.queue);
        return written;
    }

    // Coverage only queues: the queue has room for every group of the rows covered before
    // they are shaded, so that no call interrupts the coverage loops (a call would make them
    // keep their vector registers on the stack).
    // The count is kept apart from the queue's entries: the stores of the entries (vector
    // stores may alias anything) would otherwise force it through memory at every group.
    struct Appending
    {
        int32_t* xy;
        int count;

        [[gnu::always_inline]] inline void operator()(int32_t x, int32_t y, __m128 pass)
        {
            count += PixelQueue::appendLanes(xy + count, x, y, _mm_movemask_ps(pass));
        }
    };

    static uint32_t triangle(const SpanSetup& s, const PixelConfig& c, const EdgeFunctions& edges,
                             const PixelBox& box)
    {
        uint32_t written = 0;
        prefetchTargets<kDepth>(c, box);
        Kernel kernel(s, c);
        Coverage<kDepth> coverage(s, c);
        PixelQueue queue;
        Appending sink = {queue.xy, 0};
        const int32_t groups = (box.right >> 2) - (box.left >> 2) + 1;
        static_assert(PixelQueue::kCapacity / 4 >= kEdgeFunctionSpan / 4 + 2,
                      "a row of a small triangle's groups fits the queue");
        // Small triangles' boxes fit one band: no division.
        const int32_t height = box.bottom - box.top + 1;
        const int32_t bandGroups = PixelQueue::kCapacity / 4;
        const int32_t rows = height * groups <= bandGroups ? height : bandGroups / groups;
        for (int32_t top = box.top; top <= box.bottom; top += rows)
        {
            const PixelBox band = {box.left, top, box.right, std::min(top + rows - 1, box.bottom)};
            coverage.triangle(edges, band, sink);
            queue.count = sink.count;
            written += static_cast<uint32_t>(sink.count);
            sink.count = 0;
            kernel.shadeQueue(&queue);
        }
        return written;
    }
};

ZEZOV_AVX2_BEGIN

// The lanes of eight pixels from x that lie before the end of the row (pitch), all ones.
[[gnu::always_inline]] inline __m256i lanesInRow(int32_t x, int32_t pitch)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(pitch - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Eight pixels of a row; past the end of the row (pitch) the lanes read 0 (and nothing is read
// there).
[[gnu::always_inline]] inline __m256 loadDepth8(const float* row, int32_t x, int32_t pitch)
{
    if (x + 8 <= pitch)
        return _mm256_loadu_ps(row + x);
    return _mm256_maskload_ps(row + x, lanesInRow(x, pitch));
}

// Writes the lanes of `mask` of eight depths of a row, the others back unchanged; past the end
// of the row (pitch) nothing.
[[gnu::always_inline]] inline void storeDepth8(float* row, int32_t x, int32_t pitch, __m256 z,
                                               __m256 old, __m256 mask)
{
    const __m256 merged = _mm256_blendv_ps(old, z, mask);
    if (x + 8 <= pitch)
        _mm256_storeu_ps(row + x, merged);
    else
        _mm256_maskstore_ps(row + x, lanesInRow(x, pitch), merged);
}

// depthPasses for eight pixels, by the same comparisons (not equal holds for NaN, the others
// do not).
template <Compare kFunction> [[gnu::always_inline]] inline __m256 depthPasses8(__m256 z, __m256 depth)
{
    if constexpr (kFunction == Compare::never)
        return _mm256_setzero_ps();
    else if constexpr (kFunction == Compare::less)
        return _mm256_cmp_ps(z, depth, _CMP_LT_OQ);
    else if constexpr (kFunction == Compare::equal)
        return _mm256_cmp_ps(z, depth, _CMP_EQ_OQ);
    else if constexpr (kFunction == Compare::lessEqual)
        return _mm256_cmp_ps(z, depth, _CMP_LE_OQ);
    else if constexpr (kFunction == Compare::greater)
        return _mm256_cmp_ps(z, depth, _CMP_GT_OQ);
    else if constexpr (kFunction == Compare::notEqual)
        return _mm256_cmp_ps(z, depth, _CMP_NEQ_UQ);
    else if constexpr (kFunction == Compare::greaterEqual)
        return _mm256_cmp_ps(z, depth, _CMP_GE_OQ);
    else
        return _mm256_castsi256_ps(_mm256_set1_epi32(-1));
}

// Coverage::triangle eight aligned pixels at a time (a group never leaves its 64-pixel screen
// tile): the same edge values, depths and tests for each pixel, so the same pixels pass with
// the same depths, in the same order. Small triangles' boxes are a few groups wide, so half
// as many groups halves the work of the loop.
template <bool kDepth> class Coverage8
{
public:
    Coverage8(const SpanSetup& setup, const PixelConfig& config)
        : s(setup), c(config), m_x0(_mm256_set1_ps(setup.x0)),
          m_dzdx(_mm256_set1_ps(setup.dzdx)), m_depthPitch(config.depthPitch),
          m_depthWrite(config.depthWrite)
    {
    }

    // As Coverage::coverTriangle: a row's covered pixels are one run, so the first empty
    // group after a covered one ends the row. Inline: the caller gives each depth function
    // its own copy, so that no call stands between a small triangle and its coverage.
    template <Compare kFunction, typename Sink>
    [[gnu::always_inline]] inline void triangle(const EdgeFunctions& e, const PixelBox& box,
                                                Sink& caller)
    {
        // A copy in registers: the caller's may alias the queue entries the loop stores.
        Sink sink = caller;
        const int32_t firstX = box.left & ~7, lastX = box.right & ~7;
        __m256i rowStart[3], stepRow[3];
        for (int k = 0; k < 3; ++k)
        {
            const int32_t start =
                e.value[k] + e.stepX[k] * (firstX - e.originX) + e.stepY[k] * (box.top - e.originY);
            rowStart[k] = _mm256_add_epi32(_mm256_set1_epi32(start),
                                           _mm256_mullo_epi32(_mm256_set1_epi32(e.stepX[k]), lanes()));
            stepRow[k] = _mm256_set1_epi32(e.stepY[k]);
        }
        const __m256i firstLanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(box.left & 7), lanes());
        const __m256i lastLanes = _mm256_cmpgt_epi32(lanes(), _mm256_set1_epi32(box.right & 7));
        // The planes' values, kept apart: the stores of the loop may alias the set-up.
        const float z0 = s.z, dzdy = s.dzdy, y0 = s.y0;
        float* depth = kDepth ? c.depth + static_cast<size_t>(box.top) * m_depthPitch : nullptr;
        if (firstX == lastX)
        {
            // Most small triangles' boxes lie within one group: a row is that group alone, so
            // its depth step and its place in the row are the same for every row. Its colour
            // was asked for with the box's. Rows the triangle misses go through the depth test
            // and the queue too (their depths written back unchanged, nothing queued): which
            // rows of a small box are empty changes from triangle to triangle, and a branch on
            // it, often mispredicted, costs more than the test.
            const __m256i boxLanes = _mm256_or_si256(firstLanes, lastLanes);
            const __m256 dz = depthStep(firstX);
            const bool inRow = firstX + 8 <= m_depthPitch;
            for (int32_t y = box.top; y <= box.bottom; ++y, depth += kDepth ? m_depthPitch : 0)
            {
                const __m256i outside = _mm256_or_si256(
                    _mm256_srai_epi32(
                        _mm256_or_si256(_mm256_or_si256(rowStart[0], rowStart[1]), rowStart[2]),
                        31),
                    boxLanes);
                for (int k = 0; k < 3; ++k)
                    rowStart[k] = _mm256_add_epi32(rowStart[k], stepRow[k]);
                const __m256 pass =
                    _mm256_castsi256_ps(_mm256_xor_si256(outside, _mm256_set1_epi32(-1)));
                const __m256 z = _mm256_add_ps(rowDepth(z0, dzdy, y0, y), dz);
                sink(firstX, y, depthTest<kFunction>(depth, firstX, inRow, z, pass));
            }
            caller = sink;
            return;
        }
        __m256i stepGroup[3];
        for (int k = 0; k < 3; ++k)
            stepGroup[k] = _mm256_set1_epi32(8 * e.stepX[k]);
        // Boxes two or three groups wide (small boxes across group boundaries): every group of
        // every row tested whether covered or not, as the one group above, giving the same
        // entries as the walk below, in the same order. (Wider, the empty groups would cost
        // more than the branches: measured.) Their colour, at most 24 pixels a row, was asked
        // for with the box's, but for the middle group of three, asked for here.
        auto fewGroups = [&](auto groups)
        {
            constexpr int kGroups = decltype(groups)::value;
            __m256i offset[kGroups][3];
            __m256 dz[kGroups];
            bool inRow[kGroups];
            for (int g = 0; g < kGroups; ++g)
            {
                const int32_t x = firstX + 8 * g;
                for (int k = 0; k < 3; ++k)
                    offset[g][k] = _mm256_set1_epi32(8 * g * e.stepX[k]);
                dz[g] = depthStep(x);
                inRow[g] = x + 8 <= m_depthPitch;
            }
            const uint32_t* colour = c.colour + static_cast<size_t>(box.top) * c.colourPitch;
            for (int32_t y = box.top; y <= box.bottom;
                 ++y, depth += kDepth ? m_depthPitch : 0, colour += c.colourPitch)
            {
                __m256i outside[kGroups];
                for (int g = 0; g < kGroups; ++g)
                {
                    const __m256i edges = _mm256_or_si256(
                        _mm256_or_si256(_mm256_add_epi32(rowStart[0], offset[g][0]),
                                        _mm256_add_epi32(rowStart[1], offset[g][1])),
                        _mm256_add_epi32(rowStart[2], offset[g][2]));
                    outside[g] = _mm256_srai_epi32(edges, 31);
                }
                outside[0] = _mm256_or_si256(outside[0], firstLanes);
                outside[kGroups - 1] = _mm256_or_si256(outside[kGroups - 1], lastLanes);
                for (int k = 0; k < 3; ++k)
                    rowStart[k] = _mm256_add_epi32(rowStart[k], stepRow[k]);
                if (kGroups > 2)
                    _mm_prefetch(reinterpret_cast<const char*>(colour + firstX + 8), _MM_HINT_T0);
                const __m256 rowZ = rowDepth(z0, dzdy, y0, y);
                for (int g = 0; g < kGroups; ++g)
                {
                    const int32_t x = firstX + 8 * g;
                    const __m256 pass = _mm256_castsi256_ps(
                        _mm256_xor_si256(outside[g], _mm256_set1_epi32(-1)));
                    sink(x, y,
                         depthTest<kFunction>(depth, x, inRow[g], _mm256_add_ps(rowZ, dz[g]),
                                              pass));
                }
            }
            caller = sink;
        };
        if (lastX == firstX + 8)
            return fewGroups(std::integral_constant<int, 2>());
        if (lastX == firstX + 16)
            return fewGroups(std::integral_constant<int, 3>());
        const uint32_t* colour = c.colour + static_cast<size_t>(box.top) * c.colourPitch;
        const int32_t colourPitch = c.colourPitch;
        for (int32_t y = box.top; y <= box.bottom;
             ++y, depth += kDepth ? m_depthPitch : 0, colour += colourPitch)
        {
            const __m256 rowZ = rowDepth(z0, dzdy, y0, y);
            __m256i f0 = rowStart[0], f1 = rowStart[1], f2 = rowStart[2];
            bool covered = false;
            for (int32_t x = firstX; x <= lastX; x += 8)
            {
                __m256i outside =
                    _mm256_srai_epi32(_mm256_or_si256(_mm256_or_si256(f0, f1), f2), 31);
                if (x == firstX)
                    outside = _mm256_or_si256(outside, firstLanes);
                if (x == lastX)
                    outside = _mm256_or_si256(outside, lastLanes);
                f0 = _mm256_add_epi32(f0, stepGroup[0]);
                f1 = _mm256_add_epi32(f1, stepGroup[1]);
                f2 = _mm256_add_epi32(f2, stepGroup[2]);
                if (_mm256_movemask_ps(_mm256_castsi256_ps(outside)) == 0xFF)
                {
                    if (covered)
                        break;
                    continue;
                }
                covered = true;
                const __m256 pass =
                    _mm256_castsi256_ps(_mm256_xor_si256(outside, _mm256_set1_epi32(-1)));
                const __m256 z = _mm256_add_ps(rowZ, depthStep(x));
                const __m256 passed =
                    depthTest<kFunction>(depth, x, x + 8 <= m_depthPitch, z, pass);
                // The colour is written only when the pixels are shaded: ask for it now.
                _mm_prefetch(reinterpret_cast<const char*>(colour + x), _MM_HINT_T0);
                sink(x, y, passed);
            }
            for (int k = 0; k < 3; ++k)
                rowStart[k] = _mm256_add_epi32(rowStart[k], stepRow[k]);
        }
        caller = sink;
    }

private:
    [[gnu::always_inline]] static inline __m256i lanes()
    {
        return _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    }

    // depthRowBase of row y in every lane.
    [[gnu::always_inline]] static inline __m256 rowDepth(float z0, float dzdy, float y0,
                                                         int32_t y)
    {
        return _mm256_set1_ps(z0 + dzdy * (static_cast<float>(y) - y0));
    }

    // The part of depthAt that the row does not change, for the eight pixels from x.
    [[gnu::always_inline]] inline __m256 depthStep(int32_t x) const
    {
        const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x), lanes());
        return _mm256_mul_ps(m_dzdx, _mm256_sub_ps(_mm256_cvtepi32_ps(xs), m_x0));
    }

    // Tests the lanes of `pass` of the eight pixels from x of a depth row against their
    // depths z, writes the depths of those that pass and returns them. inRow: all eight lie
    // before the end of the row.
    template <Compare kFunction>
    [[gnu::always_inline]] inline __m256 depthTest(float* row, int32_t x, bool inRow, __m256 z,
                                                   __m256 pass) const
    {
        if (!kDepth)
            return pass;
        const __m256 old = inRow ? _mm256_loadu_ps(row + x) : loadDepth8(row, x, m_depthPitch);
        pass = _mm256_and_ps(pass, depthPasses8<kFunction>(z, old));
        // The group lies inside this thread's tile, so writing its other lanes back unchanged
        // is safe; shading never reads the depth.
        if (m_depthWrite)
        {
            if (inRow)
                _mm256_storeu_ps(row + x, _mm256_blendv_ps(old, z, pass));
            else
                storeDepth8(row, x, m_depthPitch, z, old, pass);
        }
        return pass;
    }

    const SpanSetup& s;
    const PixelConfig& c;
    __m256 m_x0, m_dzdx;
    // Of the config, kept apart: the stores of the loop may alias it.
    int32_t m_depthPitch;
    bool m_depthWrite;
};

// Writes the queue entries (x | y << 16) of the lanes of `pass` among eight pixels of a row
// from `first` (x | y << 16 of the first), packed, at `at`; returns how many pass. Eight entries
// are written whatever the mask (the next append or pad overwrites the extra ones), so that no
// lane needs a branch.
[[gnu::always_inline]] inline int appendPassing8(int32_t* at, int32_t first, __m256 pass)
{
    const int mask = _mm256_movemask_ps(pass);
    const __m256i lanes =
        _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(kLaneLists8.lanes[mask])));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                        _mm256_add_epi32(_mm256_set1_epi32(first), lanes));
    return kLaneLists8.counts[mask];
}

// Entries of the eight-pixel kernels: small triangles covered eight pixels at a time, spans as
// Entries covers them.
template <typename Kernel, bool kDepth> struct Entries8
{
    // As Entries::Appending, eight lanes at a time.
    struct Appending
    {
        int32_t* xy;
        int count;

        [[gnu::always_inline]] inline void operator()(int32_t x, int32_t y, __m256 pass)
        {
            count += appendPassing8(xy + count, x | y << 16, pass);
        }
    };

    static uint32_t triangle(const SpanSetup& s, const PixelConfig& c, const EdgeFunctions& edges,
                             const PixelBox& box)
    {
        prefetchTargets<kDepth>(c, box);
        Kernel kernel(s, c);
        // withDepthFunction's cases, here among the eight-wide code so that each case's
        // coverage is inlined.
        switch (kDepth ? c.depthFunc : Compare::always)
        {
        case Compare::never:
            return 0;
        case Compare::less:
            return cover<Compare::less>(kernel, s, c, edges, box);
        case Compare::equal:
            return cover<Compare::equal>(kernel, s, c, edges, box);
        case Compare::lessEqual:
            return cover<Compare::lessEqual>(kernel, s, c, edges, box);
        case Compare::greater:
            return cover<Compare::greater>(kernel, s, c, edges, box);
        case Compare::notEqual:
            return cover<Compare::notEqual>(kernel, s, c, edges, box);
        case Compare::greaterEqual:
            return cover<Compare::greaterEqual>(kernel, s, c, edges, box);
        default:
            return cover<Compare::always>(kernel, s, c, edges, box);
        }
    }

    // Covers the box in bands whose groups fill the queue at most (each group writes eight
    // entries), shading each band's pixels after it.
    template <Compare kFunction>
    [[gnu::always_inline]] static inline uint32_t cover(Kernel& kernel, const SpanSetup& s,
                                                        const PixelConfig& c,
                                                        const EdgeFunctions& edges,
                                                        const PixelBox& box)
    {
        uint32_t written = 0;
        Coverage8<kDepth> coverage(s, c);
        PixelQueue queue;
        Appending sink = {queue.xy, 0};
        const int32_t groups = (box.right >> 3) - (box.left >> 3) + 1;
        static_assert(PixelQueue::kCapacity / 8 >= kEdgeFunctionSpan / 8 + 2,
                      "a row of a small triangle's groups fits the queue");
        // Small triangles' boxes fit one band: no division.
        const int32_t height = box.bottom - box.top + 1;
        const int32_t bandGroups = PixelQueue::kCapacity / 8;
        const int32_t rows = height * groups <= bandGroups ? height : bandGroups / groups;
        for (int32_t top = box.top; top <= box.bottom; top += rows)
        {
            const PixelBox band = {box.left, top, box.right, std::min(top + rows - 1, box.bottom)};
            coverage.template triangle<kFunction>(edges, band, sink);
            queue.count = sink.count;
            written += static_cast<uint32_t>(sink.count);
            sink.count = 0;
            kernel.shadeQueue(&queue);
        }
        return written;
    }
};

// EightPixelKernel over the pixels of up to eight small triangles of an unblended draw at once:
// each lane reads the planes of its own triangle (its slot), taken from the slots' values by one
// permutation per plane, so that the same operations meet the same values as when each triangle
// is shaded alone, and the colours agree to the bit. Small triangles hold a few pixels each: one
// pass per triangle would leave most of its lanes empty. The triangles of one kernel agree on
// what it decides once for all its pixels (accepts).
template <bool kTex0, bool kAlphaMod0, bool kTex1>
class SlotKernel : public EightPixelKernel<kTex0, kAlphaMod0, kTex1, BlendKind::none>
{
    using Eight = EightPixelKernel<kTex0, kAlphaMod0, kTex1, BlendKind::none>;

public:
    static constexpr int kSlots = 8;

    // Whether a triangle's pixels may be shaded with others': each textured stage samples one
    // level of detail for the whole triangle.
    static bool groupable(const SpanSetup& s)
    {
        return (!kTex0 || s.fixedLod[0]) && (!kTex1 || s.fixedLod[1]);
    }

    // Set up by the first triangle of a group (groupable), which takes slot 0.
    SlotKernel(const SpanSetup& first, const PixelConfig& config) : Eight(first, config)
    {
        clearSlots();
        for (int stage = 0; stage < 2; ++stage)
            if (textured(stage))
                m_level[stage] = this->m_samplers[stage].fixedLevel(first.lod[stage]).level;
        add(first);
    }

    bool full() const { return m_count == kSlots; }

    // Whether a groupable triangle may join: what the kernel decides once for all its pixels
    // holds for it too (a flat diffuse colour or not, and white or not; modest texture
    // coordinates or not; each stage's level).
    bool accepts(const SpanSetup& t) const
    {
        if (t.flatColour != this->s.flatColour || t.modestTexCoords != this->s.modestTexCoords ||
            (t.flatColour && (t.colour == 0xFFFFFFFFu) != this->m_white))
            return false;
        for (int stage = 0; stage < 2; ++stage)
            if (textured(stage) &&
                this->m_samplers[stage].fixedLevel(t.lod[stage]).level != m_level[stage])
                return false;
        return true;
    }

    // The next slot, for a triangle the kernel accepts.
    int add(const SpanSetup& t)
    {
        const int k = m_count++;
        Slots& slots = m_slots;
        slots.x0[k] = t.x0;
        slots.y0[k] = t.y0;
        slots.q[0][k] = t.q;
        slots.q[1][k] = t.dqdx;
        slots.q[2][k] = t.dqdy;
        // As EightPixelKernel: w at the origin serves every pixel where 1/w does not change
        // (read only when that holds for every slot).
        if (Eight::isZero(t.dqdx, t.dqdy))
            slots.w[k] = 1.0f / t.q;
        else
            m_allAffine = false;
        if (t.flatColour)
            slots.flat[k] = static_cast<int32_t>(t.colour);
        else
            for (int channel = 0; channel < 4; ++channel)
                setPlane(slots.colour[channel], k, t, kAttrRed + channel);
        for (int stage = 0; stage < 2; ++stage)
            if (textured(stage))
            {
                const int ku = kAttrU0 + this->c.stages[stage].texCoordSet * 2;
                setPlane(slots.u[stage], k, t, ku);
                setPlane(slots.v[stage], k, t, ku + 1);
                const uint32_t weight = this->m_samplers[stage].fixedLevel(t.lod[stage]).weight;
                slots.weight[stage][k] = static_cast<int32_t>(weight);
                m_blend[stage] = m_blend[stage] || weight != 0;
            }
        return k;
    }

    // Gives back the last slot taken (its triangle covered no pixel).
    void dropLast() { --m_count; }

    // Shades `count` queued pixels with their slots, eight at a time; the entries after the
    // last, to a multiple of eight, repeat it (slot included).
    void shade(const int32_t* xy, const int32_t* slots, int count)
    {
        for (int stage = 0; stage < 2; ++stage)
            if (textured(stage))
                this->m_samplers[stage].fixLevel(m_level[stage], m_blend[stage]);
        this->m_affine = m_allAffine;
        for (int i = 0; i < count; i += 8)
        {
            select(_mm256_load_si256(reinterpret_cast<const __m256i*>(slots + i)));
            const __m256i at = Eight::positions(xy + i);
            __m256 dx, dy, w;
            this->pixelPosition(at, &dx, &dy, &w);
            write(at, this->stages(dx, dy, w));
        }
    }

private:
    static constexpr bool textured(int stage) { return stage == 0 ? kTex0 : kTex1; }

    // Each plane's value, d/dx and d/dy, a slot to a lane.
    struct SlotPlane
    {
        alignas(32) float value[kSlots];
        alignas(32) float ddx[kSlots];
        alignas(32) float ddy[kSlots];
    };
    // Every slot's values, zeroed at first so that lanes of unused slots read numbers (the
    // shading passes load all eight lanes, and pick the taken slots' values from them).
    struct Slots
    {
        alignas(32) float x0[kSlots];
        alignas(32) float y0[kSlots];
        alignas(32) float q[3][kSlots]; // value, d/dx, d/dy
        alignas(32) float w[kSlots];
        alignas(32) int32_t flat[kSlots];
        SlotPlane colour[4];
        SlotPlane u[2], v[2];
        alignas(32) int32_t weight[2][kSlots];
    };

    // Zeroes every slot with whole-vector stores: a kernel is built for every few small
    // triangles, and a string store would cost more than the rest of its set-up.
    [[gnu::always_inline]] inline void clearSlots()
    {
        static_assert(sizeof(Slots) % sizeof(__m256i) == 0 && alignof(Slots) >= 32,
                      "slots are whole aligned vectors");
        __m256i* at = reinterpret_cast<__m256i*>(&m_slots);
        const __m256i zero = _mm256_setzero_si256();
        for (size_t i = 0; i < sizeof(Slots) / sizeof(__m256i); ++i)
            _mm256_store_si256(at + i, zero);
    }

    static void setPlane(SlotPlane& plane, int k, const SpanSetup& t, int attribute)
    {
        plane.value[k] = t.a[attribute];
        plane.ddx[k] = t.dadx[attribute];
        plane.ddy[k] = t.dady[attribute];
    }

    // The kernel's planes for eight pixels of the given slots.
    [[gnu::always_inline]] inline void select(__m256i slot)
    {
        auto lane = [slot](const float* values)
        { return _mm256_permutevar8x32_ps(_mm256_load_ps(values), slot); };
        auto plane = [&lane](const SlotPlane& p) -> Plane8
        { return {lane(p.value), lane(p.ddx), lane(p.ddy)}; };
        const Slots& slots = m_slots;
        this->m_origin = {lane(slots.x0), lane(slots.y0)};
        this->m_q = {lane(slots.q[0]), lane(slots.q[1]), lane(slots.q[2])};
        if (m_allAffine)
            this->m_w = lane(slots.w);
        if (this->s.flatColour)
            this->m_flat = simd8::widen(_mm256_permutevar8x32_epi32(
                _mm256_load_si256(reinterpret_cast<const __m256i*>(slots.flat)), slot));
        else
            for (int channel = 0; channel < 4; ++channel)
                this->m_colour[channel] = plane(slots.colour[channel]);
        for (int stage = 0; stage < 2; ++stage)
            if (textured(stage))
            {
                this->m_u[stage] = plane(slots.u[stage]);
                this->m_v[stage] = plane(slots.v[stage]);
                if (m_blend[stage])
                    this->m_samplers[stage].setFixedWeights(_mm256_permutevar8x32_epi32(
                        _mm256_load_si256(reinterpret_cast<const __m256i*>(slots.weight[stage])),
                        slot));
            }
    }

    // All eight lanes, in lane order: where two triangles meet a pixel, the later one's colour
    // is stored last. Lanes past the last pixel repeat it, colour and all.
    [[gnu::always_inline]] inline void write(__m256i xy, const simd8::Colour8& shaded)
    {
        const __m256i at =
            _mm256_madd_epi16(xy, _mm256_set1_epi32(1 | this->c.colourPitch << 16));
        const __m256i result = simd8::narrow(shaded);
        const simd8::LaneStore colourAt = simd8::storeLanes(at);
        const __m128i low = _mm256_castsi256_si128(result);
        const __m128i high = _mm256_extracti128_si256(result, 1);
        uint32_t* colour = this->c.colour;
        colour[colourAt.lane[0]] = static_cast<uint32_t>(_mm_cvtsi128_si32(low));
        colour[colourAt.lane[1]] = static_cast<uint32_t>(_mm_extract_epi32(low, 1));
        colour[colourAt.lane[2]] = static_cast<uint32_t>(_mm_extract_epi32(low, 2));
        colour[colourAt.lane[3]] = static_cast<uint32_t>(_mm_extract_epi32(low, 3));
        colour[colourAt.lane[4]] = static_cast<uint32_t>(_mm_cvtsi128_si32(high));
        colour[colourAt.lane[5]] = static_cast<uint32_t>(_mm_extract_epi32(high, 1));
        colour[colourAt.lane[6]] = static_cast<uint32_t>(_mm_extract_epi32(high, 2));
        colour[colourAt.lane[7]] = static_cast<uint32_t>(_mm_extract_epi32(high, 3));
    }

    Slots m_slots; // zeroed by clearSlots
    int m_count = 0;
    bool m_allAffine = true;
    int32_t m_level[2] = {0, 0};
    bool m_blend[2] = {false, false};
};

// Pixels of several triangles queued for one SlotKernel, each with its triangle's slot.
struct SlotQueue
{
    static constexpr int kCapacity = PixelQueue::kCapacity;
    SlotQueue() {} // entries are written before they are read: not zeroed first
    alignas(32) int32_t xy[kCapacity + 8]; // x | y << 16; room to pad to a multiple of eight
    alignas(32) int32_t slot[kCapacity + 8];
    int count = 0;

    // As PixelQueue::pad, the slot too.
    void pad()
    {
        const __m256i lastXy = _mm256_set1_epi32(xy[count - 1]);
        const __m256i lastSlot = _mm256_set1_epi32(slot[count - 1]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(xy + count), lastXy);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(slot + count), lastSlot);
    }
};

// Small triangles of an unblended eight-lane draw: each triangle's pixels are covered and
// depth-tested in order as Entries8 covers them, and queued with its slot; up to eight
// triangles' pixels are then shaded together by a SlotKernel. Triangles it cannot group (a
// level of detail per pixel, or a box whose pixels might overfill the queue) are drawn alone,
// in their turn.
template <bool kTex0, bool kAlphaMod0, bool kTex1, bool kDepth> struct SlotEntries8
{
    using Kernel = SlotKernel<kTex0, kAlphaMod0, kTex1>;
    using Alone = Entries8<EightPixelKernel<kTex0, kAlphaMod0, kTex1, BlendKind::none>, kDepth>;

    // As Entries8::Appending, with each pixel's slot.
    struct Appending
    {
        int32_t* xy;
        int32_t* slots;
        int count;
        __m256i slot;

        [[gnu::always_inline]] inline void operator()(int32_t x, int32_t y, __m256 pass)
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(slots + count), slot);
            count += appendPassing8(xy + count, x | y << 16, pass);
        }
    };

    static uint32_t triangles(const PixelConfig& c, const SmallTriangle* list, int count)
    {
        uint32_t written = 0;
        withDepthFunction<kDepth>(c, [&](auto function)
                                  { written = draw<decltype(function)::value>(c, list, count); });
        return written;
    }

    // The most entries covering a box may queue: eight for each group of each row.
    static int mostEntries(const PixelBox& box)
    {
        return (box.bottom - box.top + 1) * ((box.right >> 3) - (box.left >> 3) + 1) * 8;
    }

    template <Compare kFunction>
    static uint32_t draw(const PixelConfig& c, const SmallTriangle* list, int count)
    {
        uint32_t written = 0;
        SlotQueue queue;
        for (int i = 0; i < count;)
        {
            const SmallTriangle& first = list[i++];
            if (!Kernel::groupable(*first.setup) ||
                mostEntries(first.box) > SlotQueue::kCapacity)
            {
                written += Alone::triangle(*first.setup, c, *first.edges, first.box);
                continue;
            }
            Kernel kernel(*first.setup, c);
            queue.count = 0;
            if (!cover<kFunction>(c, first, 0, &queue))
                kernel.dropLast();
            for (; i < count && !kernel.full(); ++i)
            {
                const SmallTriangle& t = list[i];
                if (!Kernel::groupable(*t.setup) || !kernel.accepts(*t.setup) ||
                    queue.count + mostEntries(t.box) > SlotQueue::kCapacity)
                    break;
                if (!cover<kFunction>(c, t, kernel.add(*t.setup), &queue))
                    kernel.dropLast();
            }
            if (queue.count == 0)
                continue;
            written += static_cast<uint32_t>(queue.count);
            queue.pad();
            kernel.shade(queue.xy, queue.slot, queue.count);
        }
        return written;
    }

    // Queues a triangle's pixels that pass with its slot; false when none does.
    template <Compare kFunction>
    [[gnu::always_inline]] static inline bool cover(const PixelConfig& c, const SmallTriangle& t,
                                                    int slot, SlotQueue* queue)
    {
        prefetchTargets<kDepth>(c, t.box);
        Coverage8<kDepth> coverage(*t.setup, c);
        Appending sink = {queue->xy, queue->slot, queue->count, _mm256_set1_epi32(slot)};
        coverage.template triangle<kFunction>(*t.edges, t.box, sink);
        const bool any = sink.count != queue->count;
        queue->count = sink.count;
        return any;
    }
};

// Spans of the eight-pixel kernels (the rows of large triangles: layers across the screen),
// covered and depth-tested eight aligned pixels at a time (a group never leaves its 64-pixel
// screen tile) by the same sums as Coverage::coverSpans, so the same pixels pass with the same
// depths, queued in the same order.
template <typename Kernel, bool kDepth> struct SpanEntries8
{
    static uint32_t spans(const SpanSetup& s, const PixelConfig& c, const Span* spans, int count)
    {
        uint32_t written = 0;
        withDepthFunction<kDepth>(
            c, [&](auto function)
            { written = cover<decltype(function)::value>(s, c, spans, count); });
        return written;
    }

    template <Compare kFunction>
    static uint32_t cover(const SpanSetup& s, const PixelConfig& c, const Span* spans, int count)
    {
        Kernel kernel(s, c);
        PixelQueue queue;
        uint32_t written = 0;
        int queued = 0; // apart from the queue: its entries' stores may alias anything
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256 x0 = _mm256_set1_ps(s.x0), dzdx = _mm256_set1_ps(s.dzdx);
        const int32_t depthPitch = c.depthPitch;
        const bool depthWrite = c.depthWrite;
        for (int i = 0; i < count; ++i)
        {
            const Span& span = spans[i];
            const __m256 rowZ = _mm256_set1_ps(depthRowBase(s, span.y));
            float* depth = kDepth ? c.depth + static_cast<size_t>(span.y) * depthPitch : nullptr;
            const uint32_t* colour = c.colour + static_cast<size_t>(span.y) * c.colourPitch;
            const __m256i first = _mm256_set1_epi32(span.xl - 1), end = _mm256_set1_epi32(span.xr);
            const int32_t y = span.y << 16;
            for (int32_t x = span.xl & ~7; x < span.xr; x += 8)
            {
                const __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x), lanes);
                __m256 pass = _mm256_castsi256_ps(_mm256_and_si256(
                    _mm256_cmpgt_epi32(xs, first), _mm256_cmpgt_epi32(end, xs)));
                if (kDepth)
                {
                    // depthAt, eight pixels at a time.
                    const __m256 dx = _mm256_sub_ps(_mm256_cvtepi32_ps(xs), x0);
                    const __m256 z = _mm256_add_ps(rowZ, _mm256_mul_ps(dzdx, dx));
                    const bool inRow = x + 8 <= depthPitch;
                    const __m256 old =
                        inRow ? _mm256_loadu_ps(depth + x) : loadDepth8(depth, x, depthPitch);
                    pass = _mm256_and_ps(pass, depthPasses8<kFunction>(z, old));
                    // The group lies inside this thread's tile, so writing its other lanes
                    // back unchanged is safe; shading never reads the depth.
                    if (depthWrite)
                    {
                        if (inRow)
                            _mm256_storeu_ps(depth + x, _mm256_blendv_ps(old, z, pass));
                        else
                            storeDepth8(depth, x, depthPitch, z, old, pass);
                    }
                }
                // The colour is written only when the pixels are shaded: ask for it now.
                _mm_prefetch(reinterpret_cast<const char*>(colour + x), _MM_HINT_T0);
                queued += appendPassing8(queue.xy + queued, x | y, pass);
                if (queued > PixelQueue::kCapacity - 8)
                {
                    queue.count = queued;
                    written += static_cast<uint32_t>(queued);
                    queued = 0;
                    kernel.shadeQueue(&queue);
                }
            }
        }
        queue.count = queued;
        written += static_cast<uint32_t>(queued);
        kernel.shadeQueue(&queue);
        return written;
    }
};

ZEZOV_AVX2_END

// Writes the lanes of `mask` of four colours of a row; past the end of the row (pitch)
// nothing. The other lanes are written back unchanged: the group lies in this thread's tile.
[[gnu::always_inline]] inline void storeColour(uint32_t* row, int32_t x, int32_t pitch,
                                               __m128i colour, __m128i mask)
{
    if (x + 4 <= pitch)
    {
        __m128i* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i old = _mm_loadu_si128(at);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(mask, colour), _mm_andnot_si128(mask, old)));
        return;
    }
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), mask);
    for (int i = 0; x + i < pitch; ++i)
        if (lanes[i])
            row[x + i] = static_cast<uint32_t>(_mm_cvtsi128_si32(colour));
}

// Untextured, unblended triangles of one colour: every pixel that passes takes the colour
// itself (what the kernel's stages give it), so coverage writes it at once, without queueing.
// Others go to the four-pixel kernel.
template <bool kDepth> struct FlatEntries
{
    using Four = Entries<FourPixelKernel<false, false, false, BlendKind::none>, kDepth>;

    struct Writing
    {
        const PixelConfig& c;
        __m128i colour;
        uint32_t written;

        [[gnu::always_inline]] inline void operator()(int32_t x, int32_t y, __m128 pass)
        {
            const int mask = _mm_movemask_ps(pass);
            if (mask == 0)
                return;
            written += static_cast<uint32_t>(kLaneLists[mask].count);
            storeColour(c.colour + static_cast<size_t>(y) * c.colourPitch, x, c.colourPitch,
                        colour, _mm_castps_si128(pass));
        }
    };

    static uint32_t spans(const SpanSetup& s, const PixelConfig& c, const Span* spans, int count)
    {
        if (!s.flatColour)
            return Four::spans(s, c, spans, count);
        Writing sink = {c, _mm_set1_epi32(static_cast<int>(s.colour)), 0};
        Coverage<kDepth>(s, c).spans(spans, count, sink);
        return sink.written;
    }

    static uint32_t triangle(const SpanSetup& s, const PixelConfig& c, const EdgeFunctions& edges,
                             const PixelBox& box)
    {
        if (!s.flatColour)
            return Four::triangle(s, c, edges, box);
        prefetchTargets<kDepth>(c, box);
        Writing sink = {c, _mm_set1_epi32(static_cast<int>(s.colour)), 0};
        Coverage<kDepth>(s, c).triangle(edges, box, sink);
        return sink.written;
    }
};

using Kernel = PixelFunctions;

// The TrianglesFunction of a kernel that shades each small triangle by itself.
template <TriangleFunction kTriangle>
uint32_t eachTriangle(const PixelConfig& c, const SmallTriangle* list, int count)
{
    uint32_t written = 0;
    for (int i = 0; i < count; ++i)
        written += kTriangle(*list[i].setup, c, *list[i].edges, list[i].box);
    return written;
}

template <bool kTex0, bool kAlphaMod0, bool kTex1, BlendKind kBlend, bool kDepth>
Kernel entries(bool wide, bool sixteen)
{
    // Untextured pixels gain nothing from the width: they are always shaded four at a time.
    if constexpr (kTex0 || kTex1)
        if (wide)
        {
            using EightKernel = EightPixelKernel<kTex0, kAlphaMod0, kTex1, kBlend>;
            constexpr TriangleFunction triangle = Entries8<EightKernel, kDepth>::triangle;
            // Unblended, several small triangles share the passes over their pixels (blending
            // reads the target, which a later triangle of the same pass may not have written).
            TrianglesFunction triangles = eachTriangle<triangle>;
            if constexpr (kBlend == BlendKind::none)
                triangles = SlotEntries8<kTex0, kAlphaMod0, kTex1, kDepth>::triangles;
            if (sixteen)
            {
                // Sixteen lanes for the spans of large triangles, whose queues are long. Small
                // triangles' few pixels stay eight-lane work: measured, sixteen-lane passes
                // gained them nothing sure.
                using SixteenKernel = SixteenLaneKernel<kTex0, kAlphaMod0, kTex1, kBlend>;
                return {SpanEntries8<SixteenKernel, kDepth>::spans, triangle, triangles};
            }
            return {SpanEntries8<EightKernel, kDepth>::spans, triangle, triangles};
        }
    if constexpr (!kTex0 && !kTex1 && kBlend == BlendKind::none)
        return {FlatEntries<kDepth>::spans, FlatEntries<kDepth>::triangle,
                eachTriangle<FlatEntries<kDepth>::triangle>};
    using Four = Entries<FourPixelKernel<kTex0, kAlphaMod0, kTex1, kBlend>, kDepth>;
    return {Four::spans, Four::triangle, eachTriangle<Four::triangle>};
}

template <bool kTex0, bool kAlphaMod0, bool kTex1, BlendKind kBlend>
Kernel pickDepth(bool depth, bool wide, bool sixteen)
{
    return depth ? entries<kTex0, kAlphaMod0, kTex1, kBlend, true>(wide, sixteen)
                 : entries<kTex0, kAlphaMod0, kTex1, kBlend, false>(wide, sixteen);
}

template <bool kTex0, bool kAlphaMod0, bool kTex1>
Kernel pickBlend(BlendKind blend, bool depth, bool wide, bool sixteen)
{
    switch (blend)
    {
    case BlendKind::alpha:
        return pickDepth<kTex0, kAlphaMod0, kTex1, BlendKind::alpha>(depth, wide, sixteen);
    case BlendKind::add:
        return pickDepth<kTex0, kAlphaMod0, kTex1, BlendKind::add>(depth, wide, sixteen);
    default:
        return pickDepth<kTex0, kAlphaMod0, kTex1, BlendKind::none>(depth, wide, sixteen);
    }
}

} // namespace

} // namespace sys
