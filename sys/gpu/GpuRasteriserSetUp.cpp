#include "sys/gpu/GpuRasteriser.h"

#include "sys/gpu/GpuClipPlanes.h"
#include "sys/gpu/GpuEdgeFunctions.h"
#include "sys/gpu/GpuLevelOfDetail.h"
#include "sys/gpu/GpuPlaneSolver.h"
#include "sys/gpu/GpuSubPixel.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

// The set-up of a triangle: its corners to the screen (one at a time, three at once, or the
// corners of a whole draw beforehand), snapped to sub-pixels, tested against the clip planes
// and the scissor rectangle, culled, and turned into the record its pixels are drawn from:
// the edges, the attribute planes and the texture stages' levels of detail.
namespace sys
{

// x, y and z in one go: offset + (position x q) x scale in each lane (y's scale is negative:
// adding the negated product rounds as subtracting it).
void GpuRasteriser::toScreen(const GpuVertexOut& in, ScreenVertex* out) const
{
    const __m128 position = _mm_loadu_ps(in.position);
    const __m128 q = _mm_div_ps(_mm_set1_ps(1.0f), _mm_shuffle_ps(position, position, 0xFF));
    const __m128 screen =
        _mm_add_ps(_mm_load_ps(m_screenOffset),
                   _mm_mul_ps(_mm_mul_ps(position, q), _mm_load_ps(m_screenScale)));
    _mm_storeu_ps(&out->x, screen);
    out->q = _mm_cvtss_f32(q);
    out->w = in.position[3];
    out->vertex = &in;
}

namespace
{
// Four vertices on screen at once (x, y, z and w of each in its lane), each lane computed as
// toScreen computes it, with the positions snapped as snap snaps them: times 256 is exact,
// and below 2^31 the 32-bit conversion rounds as snap's (half to even). `fits`: the lanes
// near enough for that.
struct ScreenLanes
{
    alignas(16) float x[4], y[4], z[4], q[4], w[4];
    alignas(16) int32_t sx[4], sy[4];
    int fits;

    [[gnu::always_inline]] inline ScreenLanes(__m128 px, __m128 py, __m128 pz, __m128 pw,
                                              const float offset[4], const float scale[4])
    {
        const __m128 pq = _mm_div_ps(_mm_set1_ps(1.0f), pw);
        auto screen = [&](__m128 position, int axis)
        {
            return _mm_add_ps(_mm_set1_ps(offset[axis]),
                              _mm_mul_ps(_mm_mul_ps(position, pq), _mm_set1_ps(scale[axis])));
        };
        const __m128 sxf = screen(px, 0), syf = screen(py, 1);
        const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 limit = _mm_set1_ps(8388600.0f); // pixels, 2^23 less a margin
        fits = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(_mm_and_ps(sxf, magnitude), limit),
                                          _mm_cmplt_ps(_mm_and_ps(syf, magnitude), limit)));
        const __m128 sub = _mm_set1_ps(static_cast<float>(raster::kSub));
        _mm_store_si128(reinterpret_cast<__m128i*>(sx), _mm_cvtps_epi32(_mm_mul_ps(sxf, sub)));
        _mm_store_si128(reinterpret_cast<__m128i*>(sy), _mm_cvtps_epi32(_mm_mul_ps(syf, sub)));
        _mm_store_ps(x, sxf);
        _mm_store_ps(y, syf);
        _mm_store_ps(z, screen(pz, 2));
        _mm_store_ps(q, pq);
        _mm_store_ps(w, pw);
    }
};
} // namespace

[[gnu::always_inline]] inline bool
GpuRasteriser::toScreenSnapped(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c,
                               ScreenVertex out[3], int64_t sx[3], int64_t sy[3]) const
{
    __m128 x = _mm_loadu_ps(a.position), y = _mm_loadu_ps(b.position);
    __m128 z = _mm_loadu_ps(c.position), w = z;
    _MM_TRANSPOSE4_PS(x, y, z, w);
    const ScreenLanes lanes(x, y, z, w, m_screenOffset, m_screenScale);
    if (lanes.fits != 0xF)
        return false;
    // Lanes to corners: x, y, z and q of each in one store.
    static_assert(offsetof(ScreenVertex, y) == offsetof(ScreenVertex, x) + sizeof(float) &&
                      offsetof(ScreenVertex, z) == offsetof(ScreenVertex, x) + 2 * sizeof(float) &&
                      offsetof(ScreenVertex, q) == offsetof(ScreenVertex, x) + 3 * sizeof(float),
                  "x, y, z and q side by side");
    __m128 px = _mm_load_ps(lanes.x), py = _mm_load_ps(lanes.y);
    __m128 pz = _mm_load_ps(lanes.z), pq = _mm_load_ps(lanes.q);
    _MM_TRANSPOSE4_PS(px, py, pz, pq);
    _mm_storeu_ps(&out[0].x, px);
    _mm_storeu_ps(&out[1].x, py);
    _mm_storeu_ps(&out[2].x, pz);
    const GpuVertexOut* corners[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
    {
        out[i].w = lanes.w[i];
        out[i].vertex = corners[i];
    }
    // The first two positions widened to 64 bits together (the sign in the high halves).
    const __m128i lanesX = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.sx));
    const __m128i lanesY = _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.sy));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sx),
                     _mm_unpacklo_epi32(lanesX, _mm_srai_epi32(lanesX, 31)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sy),
                     _mm_unpacklo_epi32(lanesY, _mm_srai_epi32(lanesY, 31)));
    sx[2] = lanes.sx[2];
    sy[2] = lanes.sy[2];
    return true;
}

void GpuRasteriser::prepareCorners(const GpuVertexOut* vertices, uint32_t count)
{
    if (m_corners.size() < count)
        m_corners.resize(count);
    for (uint32_t first = 0; first < count; first += 4)
    {
        // Four at a time; past the end, the last vertex again.
        const GpuVertexOut* v[4];
        for (uint32_t i = 0; i < 4; ++i)
            v[i] = &vertices[std::min(first + i, count - 1)];
        __m128 x = _mm_loadu_ps(v[0]->position), y = _mm_loadu_ps(v[1]->position);
        __m128 z = _mm_loadu_ps(v[2]->position), w = _mm_loadu_ps(v[3]->position);
        _MM_TRANSPOSE4_PS(x, y, z, w);
        alignas(16) uint32_t planes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(planes), raster::insidePlaneBits(x, y, z, w));
        const ScreenLanes lanes(x, y, z, w, m_screenOffset, m_screenScale);
        // Lanes to corners: x, y, z and q of each in one store.
        __m128 screen[4] = {_mm_load_ps(lanes.x), _mm_load_ps(lanes.y), _mm_load_ps(lanes.z),
                            _mm_load_ps(lanes.q)};
        _MM_TRANSPOSE4_PS(screen[0], screen[1], screen[2], screen[3]);
        for (uint32_t i = 0; i < 4 && first + i < count; ++i)
        {
            PreparedCorner& corner = m_corners[first + i];
            corner.planes = planes[i];
            corner.snapped = planes[i] == raster::kAllPlanes && (lanes.fits >> i & 1);
            _mm_storeu_ps(&corner.screen.x, screen[i]);
            corner.screen.w = lanes.w[i];
            corner.screen.vertex = v[i];
            corner.sx = lanes.sx[i];
            corner.sy = lanes.sy[i];
        }
    }
    m_cornerVertices = vertices;
    m_cornerCount = count;
}

// The inverse of an odd number modulo 2^64: Newton's iteration doubles the bits that are right
// (3 to begin with, as odd x odd is 1 modulo 8).
static constexpr uint64_t oddInverse(uint64_t odd)
{
    uint64_t x = odd;
    for (int i = 0; i < 5; ++i)
        x *= 2 - odd * x;
    return x;
}

// The prepared corner of a vertex of prepareCorners' run, or null. The offset from the run's
// start is a whole number of vertices exactly when, times the inverse of the vertex size's odd
// factor and rotated right by its power of two, it gives at most 2^64 / size: then that is
// the number, and any other offset gives more than every count.
const GpuRasteriser::PreparedCorner* GpuRasteriser::preparedCorner(const GpuVertexOut& v) const
{
    constexpr uint64_t kSize = sizeof(GpuVertexOut);
    constexpr int kShift = std::countr_zero(kSize);
    constexpr uint64_t kInverse = oddInverse(kSize >> kShift);
    static_assert((kSize >> kShift) * kInverse == 1, "the inverse of the odd factor");
    const uint64_t offset =
        reinterpret_cast<uintptr_t>(&v) - reinterpret_cast<uintptr_t>(m_cornerVertices);
    const uint64_t index = std::rotr(offset * kInverse, kShift);
    if (index >= m_cornerCount)
        return nullptr;
    return &m_corners[index];
}

void GpuRasteriser::setUpTriangle(const GpuVertexOut& a, const GpuVertexOut& b,
                                  const GpuVertexOut& c, Part& part) const
{
    if (m_cornerCount)
    {
        const PreparedCorner* pa = preparedCorner(a);
        const PreparedCorner* pb = preparedCorner(b);
        const PreparedCorner* pc = preparedCorner(c);
        if (pa && pb && pc)
        {
            // A plane none of the corners lies inside: outside, as clipSide finds.
            if ((pa->planes | pb->planes | pc->planes) != raster::kAllPlanes)
                return;
            if (pa->snapped && pb->snapped && pc->snapped)
            {
                const ScreenVertex* v[3] = {&pa->screen, &pb->screen, &pc->screen};
                int64_t sx[3] = {pa->sx, pb->sx, pc->sx}, sy[3] = {pa->sy, pb->sy, pc->sy};
                drawSnappedTriangle(v, sx, sy, part);
                return;
            }
        }
    }
    const raster::ClipSide side = raster::clipSide(a, b, c);
    if (side == raster::ClipSide::outside)
        return;
    if (side == raster::ClipSide::inside)
    {
        ScreenVertex screen[3];
        int64_t sx[3], sy[3];
        if (toScreenSnapped(a, b, c, screen, sx, sy))
        {
            const ScreenVertex* v[3] = {&screen[0], &screen[1], &screen[2]};
            drawSnappedTriangle(v, sx, sy, part);
            return;
        }
        ScreenVertex sa, sb, sc;
        toScreen(a, &sa);
        toScreen(b, &sb);
        toScreen(c, &sc);
        drawScreenTriangle(sa, sb, sc, part);
        return;
    }
    const GpuVertexOut* polygon[3] = {&a, &b, &c};
    clipAndDraw(polygon, 3, part);
}

void GpuRasteriser::drawScreenTriangle(const ScreenVertex& a, const ScreenVertex& b,
                                       const ScreenVertex& c, Part& part) const
{
    const ScreenVertex* v[3] = {&a, &b, &c};
    int64_t sx[3], sy[3];
    for (int i = 0; i < 3; ++i)
    {
        sx[i] = raster::snap(v[i]->x);
        sy[i] = raster::snap(v[i]->y);
    }
    drawSnappedTriangle(v, sx, sy, part);
}

// Flattened: every step of the set-up is inlined into one body, so that no call or register
// spill separates them. Most triangles that draw nothing (off the target, or too small to
// hold a pixel centre) end at the first test.
[[gnu::flatten]] void GpuRasteriser::drawSnappedTriangle(const ScreenVertex* v[3], int64_t sx[3],
                                                         int64_t sy[3], Part& part) const
{
    const int64_t minY = raster::least(sy), maxY = raster::most(sy);
    const int64_t minX = raster::least(sx), maxX = raster::most(sx);
    const int64_t top = std::max<int64_t>(raster::ceilPixel(minY), m_scissor.top);
    const int64_t bottom = std::min<int64_t>(raster::floorPixel(maxY), m_scissor.bottom - 1);
    const int64_t left = std::max<int64_t>(raster::ceilPixel(minX), m_scissor.left);
    const int64_t right = std::min<int64_t>(raster::floorPixel(maxX), m_scissor.right - 1);
    if (top > bottom || left > right)
        return;
    const int64_t area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (area == 0)
        return;
    // Positive area is clockwise on screen (y grows downwards).
    if ((m_cull == Cull::clockwise && area > 0) || (m_cull == Cull::counterClockwise && area < 0))
        return;
    if (area < 0)
    {
        std::swap(v[1], v[2]);
        std::swap(sx[1], sx[2]);
        std::swap(sy[1], sy[2]);
    }

    part.triangles.emplace_back();
    Triangle& t = part.triangles.back();
    t.top = static_cast<int32_t>(top);
    t.bottom = static_cast<int32_t>(bottom);
    t.left = static_cast<int32_t>(left);
    t.right = static_cast<int32_t>(right);
    constexpr int64_t kSpan = kEdgeFunctionSpan * raster::kSub;
    t.whole = m_functions.triangle && maxX - minX <= kSpan && maxY - minY <= kSpan;
    if (t.whole)
        raster::setEdgeFunctions(sx, sy, left, top, &t.functions);
    else
    {
        t.edgeBounds = static_cast<uint32_t>(part.edgeBounds.size());
        part.edgeBounds.emplace_back();
        raster::setEdgeBounds(sx, sy, top, part.edgeBounds.back().edges);
    }
    computePlanes(v, sx, sy, &t.setup);
    constexpr int64_t kSmall = 16 * raster::kSub;
    chooseLevelsOfDetail(v, maxX - minX <= kSmall && maxY - minY <= kSmall, part, &t.setup);
    if (!part.unbinned)
        binTriangle(part, t);
    part.area += (right - left + 1) * (bottom - top + 1);
}

namespace
{
// Two floats side by side as two doubles, the first in the low lane.
[[gnu::always_inline]] inline __m128d twoAsDoubles(const float* p)
{
    return _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)));
}

// Two floats as two doubles, `first` in the low lane.
[[gnu::always_inline]] inline __m128d pairAsDoubles(float first, float second)
{
    return _mm_cvtps_pd(_mm_unpacklo_ps(_mm_set_ss(first), _mm_set_ss(second)));
}

// The low two lanes of v to p[0] and p[1].
[[gnu::always_inline]] inline void storeTwo(float* p, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
}

float lane1(__m128 v)
{
    return _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1));
}
} // namespace

// Whether all three corners have the same colour (compared as floats, as the pixel work would
// see them interpolated).
static bool sameColour(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c)
{
    const __m128 first = _mm_loadu_ps(a.colour);
    const __m128 equal = _mm_and_ps(_mm_cmpeq_ps(first, _mm_loadu_ps(b.colour)),
                                    _mm_cmpeq_ps(first, _mm_loadu_ps(c.colour)));
    return _mm_movemask_ps(equal) == 0xF;
}

void GpuRasteriser::computePlanes(const ScreenVertex* v[3], const int64_t sx[3],
                                  const int64_t sy[3], SpanSetup* s) const
{
    const GpuPlaneSolver solver(sx, sy, raster::kSub);
    s->x0 = static_cast<float>(static_cast<double>(sx[0]) / raster::kSub);
    s->y0 = static_cast<float>(static_cast<double>(sy[0]) / raster::kSub);
    static_assert(offsetof(ScreenVertex, q) == offsetof(ScreenVertex, z) + sizeof(float),
                  "z and q side by side");
    const __m128d zq[3] = {twoAsDoubles(&v[0]->z), twoAsDoubles(&v[1]->z), twoAsDoubles(&v[2]->z)};
    __m128 ddx, ddy;
    solver.solve(zq, &ddx, &ddy);
    s->z = v[0]->z;
    s->q = v[0]->q;
    s->dzdx = _mm_cvtss_f32(ddx);
    s->dqdx = lane1(ddx);
    s->dzdy = _mm_cvtss_f32(ddy);
    s->dqdy = lane1(ddy);
    s->lineAttributes = nullptr;
    s->modestTexCoords = m_textureStageCount > 0 && modestTexCoords(v);
    // Only a flat triangle's pixels read `colour`.
    s->flatColour = sameColour(*v[0]->vertex, *v[1]->vertex, *v[2]->vertex);
    s->colour = s->flatColour ? packColour(v[0]->vertex->colour) : 0;
    // The planes the draw does not read stay zero.
    std::memset(s->a, 0, sizeof(s->a));
    std::memset(s->dadx, 0, sizeof(s->dadx));
    std::memset(s->dady, 0, sizeof(s->dady));
    const int shaded = s->flatColour ? 0 : 1;
    const int pairs = m_planePairCount[shaded];
    if (pairs == 0)
        return;
    // Each corner's attributes times its 1/w (GpuAttribute order), four products at a time:
    // each lane rounds as the product alone.
    alignas(16) float values[3][kAttrCount + 3];
    for (int corner = 0; corner < 3; ++corner)
    {
        const GpuVertexOut& vertex = *v[corner]->vertex;
        const float q = v[corner]->q;
        const __m128 q4 = _mm_set1_ps(q);
        _mm_store_ps(&values[corner][kAttrRed], _mm_mul_ps(_mm_loadu_ps(vertex.colour), q4));
        _mm_store_ps(&values[corner][kAttrU0],
                     _mm_mul_ps(_mm_loadu_ps(&vertex.texCoord[0][0]), q4));
        values[corner][kAttrFog] = vertex.fog * q;
    }
    for (int n = 0; n < pairs; ++n)
    {
        const int i = m_planePairs[shaded][n].first, j = m_planePairs[shaded][n].second;
        if (j == i + 1)
        {
            // Neighbours: both planes' corners loaded together, their results stored so.
            const __m128d corners[3] = {twoAsDoubles(&values[0][i]), twoAsDoubles(&values[1][i]),
                                        twoAsDoubles(&values[2][i])};
            solver.solve(corners, &ddx, &ddy);
            std::memcpy(&s->a[i], &values[0][i], 2 * sizeof(float));
            storeTwo(&s->dadx[i], ddx);
            storeTwo(&s->dady[i], ddy);
            continue;
        }
        const __m128d corners[3] = {pairAsDoubles(values[0][i], values[0][j]),
                                    pairAsDoubles(values[1][i], values[1][j]),
                                    pairAsDoubles(values[2][i], values[2][j])};
        solver.solve(corners, &ddx, &ddy);
        s->a[i] = values[0][i];
        s->dadx[i] = _mm_cvtss_f32(ddx);
        s->dady[i] = _mm_cvtss_f32(ddy);
        s->a[j] = values[0][j];
        s->dadx[j] = lane1(ddx);
        s->dady[j] = lane1(ddy);
    }
}

// Every vertex's texture coordinates lie within +-64 and 1/w changes at most a thousandfold:
// interpolated coordinates then stay near the corners' whatever the rounding.
bool GpuRasteriser::modestTexCoords(const ScreenVertex* v[3])
{
    const float qLow = std::min({v[0]->q, v[1]->q, v[2]->q});
    const float qHigh = std::max({v[0]->q, v[1]->q, v[2]->q});
    const __m128 limit = _mm_set1_ps(64.0f);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    __m128 modest = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int i = 0; i < 3; ++i)
    {
        const __m128 uv = _mm_loadu_ps(&v[i]->vertex->texCoord[0][0]);
        modest = _mm_and_ps(modest, _mm_cmple_ps(_mm_and_ps(uv, magnitude), limit));
    }
    return qHigh <= 1000.0f * qLow && _mm_movemask_ps(modest) == 0xF;
}

// Texture stages take one level of detail for the whole triangle where it hardly changes:
// on small triangles, the level at the first corner; on others whose corners' levels lie
// within a quarter level, their mean. Every tile and span of the triangle uses the same.
void GpuRasteriser::chooseLevelsOfDetail(const ScreenVertex* v[3], bool small, Part& part,
                                         SpanSetup* s) const
{
    constexpr float kSpread = 0.25f;
    std::memset(s->fixedLod, 0, sizeof(s->fixedLod));
    std::memset(s->lod, 0, sizeof(s->lod));
    if (m_textureStageCount == 0)
        return;
    if (small)
    {
        settleLevels(part);
        for (int n = 0; n < m_textureStageCount; ++n)
            s->fixedLod[m_textureStages[n].stage] = true;
        part.unsettled = static_cast<int32_t>(part.triangles.size() - 1);
        std::memcpy(part.unsettledTexCoord, v[0]->vertex->texCoord, sizeof(part.unsettledTexCoord));
        part.unsettledW = v[0]->w;
        return;
    }
    for (int n = 0; n < m_textureStageCount; ++n)
    {
        const TextureStage& stage = m_textureStages[n];
        const int set = stage.set;
        const float* uv[3] = {v[0]->vertex->texCoord[set], v[1]->vertex->texCoord[set],
                              v[2]->vertex->texCoord[set]};
        const float w[3] = {v[0]->w, v[1]->w, v[2]->w};
        float lod[3];
        raster::cornerLevelsOfDetail(*s, stage.width, stage.height, set, uv, w, lod);
        const float lowest = std::min({lod[0], lod[1], lod[2]});
        const float highest = std::max({lod[0], lod[1], lod[2]});
        s->fixedLod[stage.stage] = highest - lowest <= kSpread;
        s->lod[stage.stage] = (lod[0] + lod[1] + lod[2]) / 3.0f;
    }
}

void GpuRasteriser::settleLevels(Part& part) const
{
    if (part.unsettled < 0)
        return;
    SpanSetup& s = part.triangles[static_cast<size_t>(part.unsettled)].setup;
    part.unsettled = -1;
    for (int n = 0; n < m_textureStageCount; ++n)
    {
        const TextureStage& stage = m_textureStages[n];
        s.lod[stage.stage] =
            raster::vertexLevelOfDetail(s, stage.width, stage.height, stage.set,
                                        part.unsettledTexCoord[stage.set], part.unsettledW);
    }
}

} // namespace sys
