#include "sys/gpu/GpuRasteriser.h"

#include "sys/gpu/GpuSimd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

namespace sys
{

// Sub-pixel precision of the snapped vertex positions.
constexpr int kSubBits = 8;
constexpr int64_t kSub = 1 << kSubBits;
// Clip-space x and y may reach this many times w before a triangle is clipped; beyond, screen
// positions could leave the range the fixed-point edge functions hold.
constexpr float kGuardBand = 4.0f;
constexpr float kMinW = 1.0e-6f;
constexpr int kPlaneCount = 7;
constexpr int kMaxPolygon = 3 + kPlaneCount;

static float planeDistance(const GpuVertexOut& v, int plane)
{
    const float* p = v.position;
    switch (plane)
    {
    case 0:
        return p[2];
    case 1:
        return p[3] - p[2];
    case 2:
        return p[0] + kGuardBand * p[3];
    case 3:
        return kGuardBand * p[3] - p[0];
    case 4:
        return p[1] + kGuardBand * p[3];
    case 5:
        return kGuardBand * p[3] - p[1];
    default:
        return p[3] - kMinW;
    }
}

// Where a triangle lies against the clip planes of planeDistance, by the same sums: inside all
// of them, wholly outside one (NaN counts as outside), or crossing.
enum class ClipSide
{
    inside,
    outside,
    crossing
};

// The clip planes of planeDistance, by the same sums, for four vertices at once (x, y, z and w
// of each in its lane): in each lane, bit p set where that vertex lies inside plane p.
[[gnu::always_inline]] static inline __m128i insidePlaneBits(__m128 x, __m128 y, __m128 z,
                                                             __m128 w)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 band = _mm_mul_ps(_mm_set1_ps(kGuardBand), w);
    auto bit = [&](__m128 distance, int plane)
    {
        return _mm_and_ps(_mm_cmpge_ps(distance, zero),
                          _mm_castsi128_ps(_mm_set1_epi32(1 << plane)));
    };
    const __m128 bits = _mm_or_ps(
        _mm_or_ps(_mm_or_ps(bit(z, 0), bit(_mm_sub_ps(w, z), 1)),
                  _mm_or_ps(bit(_mm_add_ps(x, band), 2), bit(_mm_sub_ps(band, x), 3))),
        _mm_or_ps(_mm_or_ps(bit(_mm_add_ps(y, band), 4), bit(_mm_sub_ps(band, y), 5)),
                  bit(_mm_sub_ps(w, _mm_set1_ps(kMinW)), 6)));
    return _mm_castps_si128(bits);
}

static ClipSide clipSide(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c)
{
    // One lane per corner (the fourth repeats the third): x, y, z and w of each.
    __m128 x = _mm_loadu_ps(a.position), y = _mm_loadu_ps(b.position);
    __m128 z = _mm_loadu_ps(c.position), w = z;
    _MM_TRANSPOSE4_PS(x, y, z, w);
    // insidePlaneBits' tests, narrowed to a byte per lane and plane: bits 4p .. 4p + 3 hold
    // plane p's lanes (the eighth plane repeats the seventh).
    const __m128 zero = _mm_setzero_ps();
    const __m128 band = _mm_mul_ps(_mm_set1_ps(kGuardBand), w);
    auto inside = [&](__m128 distance)
    { return _mm_castps_si128(_mm_cmpge_ps(distance, zero)); };
    const __m128i plane6 = inside(_mm_sub_ps(w, _mm_set1_ps(kMinW)));
    const __m128i first = _mm_packs_epi16(
        _mm_packs_epi32(inside(z), inside(_mm_sub_ps(w, z))),
        _mm_packs_epi32(inside(_mm_add_ps(x, band)), inside(_mm_sub_ps(band, x))));
    const __m128i second =
        _mm_packs_epi16(_mm_packs_epi32(inside(_mm_add_ps(y, band)), inside(_mm_sub_ps(band, y))),
                        _mm_packs_epi32(plane6, plane6));
    const uint32_t lanes = static_cast<uint32_t>(_mm_movemask_epi8(first)) |
                           static_cast<uint32_t>(_mm_movemask_epi8(second)) << 16;
    // A plane none of the corners lies inside: a nibble of zeros.
    constexpr uint32_t kNibbles = 0x11111111u;
    if (((lanes | lanes >> 1 | lanes >> 2 | lanes >> 3) & kNibbles) != kNibbles)
        return ClipSide::outside;
    return lanes == 0xFFFFFFFFu ? ClipSide::inside : ClipSide::crossing;
}

static void lerpVertex(const GpuVertexOut& a, const GpuVertexOut& b, float t, GpuVertexOut* out)
{
    const float* fa = reinterpret_cast<const float*>(&a);
    const float* fb = reinterpret_cast<const float*>(&b);
    float* fo = reinterpret_cast<float*>(out);
    constexpr int kFloats = sizeof(GpuVertexOut) / sizeof(float);
    static_assert(sizeof(GpuVertexOut) == kFloats * sizeof(float), "vertex of floats only");
    for (int i = 0; i < kFloats; ++i)
        fo[i] = fa[i] + (fb[i] - fa[i]) * t;
}

void GpuRasteriser::setThreadCount(uint32_t count)
{
    m_workers.setThreadCount(count);
}

// The attributes the pixel work of a draw reads; the others' planes are left at zero.
static uint32_t attributesRead(const PixelConfig& c)
{
    uint32_t mask = 0xFu << kAttrRed;
    for (int i = 0; !c.stage0Disabled && i < c.stageCount; ++i)
        if (c.stages[i].readsTexture)
            mask |= 3u << (kAttrU0 + 2 * c.stages[i].texCoordSet);
    if (c.fog)
        mask |= 1u << kAttrFog;
    return mask;
}

// The attributes of a mask in pairs, in order; an odd one out pairs with itself.
static int planePairs(uint32_t mask, int first[kAttrCount], int second[kAttrCount])
{
    int list[kAttrCount], count = 0, pairs = 0;
    for (uint32_t left = mask; left; left &= left - 1)
        list[count++] = __builtin_ctz(left);
    for (int i = 0; i < count; i += 2, ++pairs)
    {
        first[pairs] = list[i];
        second[pairs] = i + 1 < count ? list[i + 1] : list[i];
    }
    return pairs;
}

void GpuRasteriser::beginDraw(const Viewport& viewport, const Rect& scissor, Cull cull,
                              const PixelConfig* config, const PixelFunctions& functions,
                              bool verticesStay)
{
    const float scaleX = static_cast<float>(viewport.width) * 0.5f;
    const float scaleY = static_cast<float>(viewport.height) * 0.5f;
    m_screenScale[0] = scaleX;
    m_screenScale[1] = -scaleY;
    m_screenScale[2] = viewport.maxZ - viewport.minZ;
    m_screenOffset[0] = static_cast<float>(viewport.x) + scaleX;
    m_screenOffset[1] = static_cast<float>(viewport.y) + scaleY;
    m_screenOffset[2] = viewport.minZ;
    m_scissor = scissor;
    m_cull = cull;
    m_config = config;
    m_functions = functions;
    m_deferred = verticesStay && m_workers.sharing();
    m_immediate = !m_workers.sharing();
    m_cornerCount = 0;
    prepareDraw();
}

// What every triangle of the draw shares: the planes and texture stages its pixel work reads,
// and the screen tiles.
void GpuRasteriser::prepareDraw()
{
    const uint32_t mask = attributesRead(*m_config);
    for (int shaded = 0; shaded < 2; ++shaded)
    {
        // A triangle of one colour takes `colour` without interpolating.
        int first[kAttrCount], second[kAttrCount];
        const int count = planePairs(shaded ? mask : mask & ~(0xFu << kAttrRed), first, second);
        for (int i = 0; i < count; ++i)
            m_planePairs[shaded][i] = {first[i], second[i]};
        m_planePairCount[shaded] = count;
    }
    m_textureStageCount = 0;
    for (int i = 0; !m_config->stage0Disabled && i < m_config->stageCount; ++i)
        if (m_config->stages[i].readsTexture)
            m_textureStages[m_textureStageCount++] = {i, m_config->stages[i].texCoordSet,
                                                      m_config->samplers[i].width(),
                                                      m_config->samplers[i].height()};
    m_tilesX = ((m_scissor.right - 1) >> kTileShift) + 1;
    const int32_t tilesY = ((m_scissor.bottom - 1) >> kTileShift) + 1;
    m_tileCount = static_cast<uint32_t>(std::max(m_tilesX, 0) * std::max(tilesY, 0));
    for (Batch& batch : m_batches)
        for (Part& part : batch.parts)
            if (part.bins.size() < m_tileCount)
                part.bins.resize(m_tileCount);
    assignTiles();
}

void GpuRasteriser::assignTiles()
{
    const uint32_t homes = m_workers.threadCount() + 1;
    if (homes == m_homes)
        return;
    m_homes = homes;
    m_homeNext = std::make_unique<HomeClaim[]>(2 * homes);
}

// The first of participant h's items: each participant's share is one run of the items.
static uint32_t shareStart(uint32_t h, uint32_t homes, uint32_t count)
{
    return static_cast<uint32_t>(uint64_t{h} * count / homes);
}

void GpuRasteriser::forEachTile(const Rect& area, int32_t gridRight, TileFill fill, void* context)
{
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // Within one tile: not worth waking the threads.
    if ((area.left >> kTileShift) == ((area.right - 1) >> kTileShift) &&
        (area.top >> kTileShift) == ((area.bottom - 1) >> kTileShift))
    {
        fill(context, area);
        return;
    }
    m_workers.wait(); // nothing of a draw is in flight between draws; the claims are free
    // Without the threads, no cache to prepare: the whole area at once.
    if (!m_workers.sharing())
    {
        fill(context, area);
        return;
    }
    assignTiles();
    // Tiles are numbered as a draw over the same rectangle numbers them, from the top left,
    // so that each goes to the participant that draws it; the walk covers the rows of tiles
    // that meet the area.
    const int32_t tilesX = ((std::max(gridRight, area.right) - 1) >> kTileShift) + 1;
    const uint32_t first = static_cast<uint32_t>((area.top >> kTileShift) * tilesX);
    const uint32_t end = static_cast<uint32_t>((((area.bottom - 1) >> kTileShift) + 1) * tilesX);
    struct Walk
    {
        GpuRasteriser* owner;
        TileFill fill;
        void* context;
        Rect area;
        int32_t tilesX;
        uint32_t end;
        static void run(void* context, uint32_t)
        {
            const Walk& w = *static_cast<const Walk*>(context);
            GpuRasteriser& r = *w.owner;
            const uint32_t tile = r.claimShared(&r.m_homeNext[0], w.end);
            if (tile >= w.end)
                return;
            const int32_t top = static_cast<int32_t>(tile / static_cast<uint32_t>(w.tilesX))
                                << kTileShift;
            const int32_t left = static_cast<int32_t>(tile % static_cast<uint32_t>(w.tilesX))
                                 << kTileShift;
            const Rect piece = {std::max(left, w.area.left), std::max(top, w.area.top),
                                std::min(left + (1 << kTileShift), w.area.right),
                                std::min(top + (1 << kTileShift), w.area.bottom)};
            if (piece.left < piece.right && piece.top < piece.bottom)
                w.fill(w.context, piece);
        }
    };
    Walk walk = {this, fill, context, area, tilesX, end};
    // The tiles above the area count as handed out already: one claim per tile that is left.
    for (uint32_t h = 0; h < m_homes; ++h)
    {
        const uint32_t start = shareStart(h, m_homes, end);
        const uint32_t size = shareStart(h + 1, m_homes, end) - start;
        m_homeNext[h].taken.store(first <= start ? 0 : std::min(first - start, size),
                                  std::memory_order_relaxed);
    }
    m_workers.run(end - first, &Walk::run, &walk);
}

void GpuRasteriser::resetTileClaims()
{
    for (uint32_t h = 0; h < 2 * m_homes; ++h)
        m_homeNext[h].taken.store(0, std::memory_order_relaxed);
}

uint32_t GpuRasteriser::claimShared(HomeClaim* groups, uint32_t count)
{
    const uint32_t me = m_workers.participant() % m_homes;
    for (uint32_t j = 0; j < m_homes; ++j)
    {
        const uint32_t h = me + j < m_homes ? me + j : me + j - m_homes;
        const uint32_t start = shareStart(h, m_homes, count);
        const uint32_t size = shareStart(h + 1, m_homes, count) - start;
        std::atomic<uint64_t>& taken = groups[h].taken;
        // Its own participant takes a run from the front, others from the back, so that the
        // items each processor touches stay neighbours.
        const uint64_t step = j == 0 ? 1 : uint64_t{1} << 32;
        for (uint64_t word = taken.load(std::memory_order_relaxed);;)
        {
            const uint32_t front = static_cast<uint32_t>(word);
            const uint32_t back = static_cast<uint32_t>(word >> 32);
            if (front + back >= size)
                break;
            if (taken.compare_exchange_weak(word, word + step, std::memory_order_relaxed))
                return j == 0 ? start + front : start + size - 1 - back;
        }
    }
    return count; // none left: cannot happen with one call per item
}

// Attribute k (GpuAttribute) of a vertex as the program wrote it: the attributes follow the
// position in the order of GpuAttribute.
static float attribute(const GpuVertexOut& v, int k)
{
    static_assert(offsetof(GpuVertexOut, colour) == 4 * sizeof(float) &&
                      offsetof(GpuVertexOut, texCoord) == (4 + kAttrU0) * sizeof(float) &&
                      offsetof(GpuVertexOut, fog) == (4 + kAttrFog) * sizeof(float),
                  "vertex attributes in GpuAttribute order");
    return (&v.colour[0])[k];
}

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

// Triangles in a batch, and in each part of a batch set up by the threads.
// A batch the caller draws (the threads drawing its tiles, or the caller alone when sharing
// stopped paying within the draw) is small enough for its set-up to stay in the cache while
// its tiles are walked. Set up by the threads, set-up and tiles run on different processors
// anyway, and every batch moves each tile's colour and depth to whichever thread draws it
// next: batches are larger.
constexpr size_t kBatchTriangles = 2048;
constexpr size_t kSharedBatchTriangles = 8192;
constexpr size_t kPartTriangles = 256;

void GpuRasteriser::drawTriangle(const GpuVertexOut& a, const GpuVertexOut& b,
                                 const GpuVertexOut& c)
{
    Batch& batch = m_batches[m_filling];
    if (m_deferred)
    {
        batch.input.push_back({{&a, &b, &c}});
        if (batch.input.size() >= kSharedBatchTriangles)
            launchSetUp();
        return;
    }
    Part& part = batch.parts[0];
    if (m_immediate && (m_waiting || part.triangles.empty()))
    {
        // Drawing alone with no batch open: small triangles wait, unbinned, and are drawn a
        // run at a time (their pixels shaded together). One too large to draw whole (a layer
        // across the screen) opens a batch instead, which those waiting join ahead of it, so
        // that its tiles keep their pixels in the cache for the triangles after it.
        const size_t before = part.triangles.size();
        part.unbinned = true;
        setUpTriangle(a, b, c, part);
        part.unbinned = false;
        const bool small = std::all_of(part.triangles.begin() + static_cast<ptrdiff_t>(before),
                                       part.triangles.end(),
                                       [](const Triangle& t) { return t.whole; });
        if (small)
        {
            m_waiting = !part.triangles.empty();
            if (part.triangles.size() >= WholeRun::kCapacity)
                drawWaiting();
            return;
        }
        m_waiting = false;
        for (const Triangle& t : part.triangles)
            binTriangle(part, t);
        return;
    }
    setUpTriangle(a, b, c, part);
    if (part.triangles.size() >= kBatchTriangles)
        startBatch();
}

void GpuRasteriser::drawTriangleRun(uint32_t count, VertexSource source, const void* context)
{
    if (!m_deferred)
    {
        // Set up at once: a part's worth of vertices at a time, read back from the cache.
        m_runVertices.resize(kPartTriangles * 3);
        for (uint32_t done = 0; done < count; done += kPartTriangles)
        {
            const uint32_t n = std::min<uint32_t>(kPartTriangles, count - done);
            source(context, done * 3, n * 3, m_runVertices.data());
            for (uint32_t i = 0; i < n; ++i)
                drawTriangle(m_runVertices[3 * i], m_runVertices[3 * i + 1],
                             m_runVertices[3 * i + 2]);
        }
        return;
    }
    // Triangles gathered before go first, in their own batch.
    if (!m_batches[m_filling].input.empty())
        launchSetUp();
    for (uint32_t done = 0; done < count;)
    {
        const uint32_t n = std::min<uint32_t>(kSharedBatchTriangles, count - done);
        m_batches[m_filling].run = {source, context, done, n};
        launchSetUp();
        done += n;
    }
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
            constexpr uint32_t kAllPlanes = (1u << kPlaneCount) - 1;
            if ((pa->planes | pb->planes | pc->planes) != kAllPlanes)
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
    const ClipSide side = clipSide(a, b, c);
    if (side == ClipSide::outside)
        return;
    if (side == ClipSide::inside)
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

void GpuRasteriser::clipAndDraw(const GpuVertexOut* const* input, int count, Part& part) const
{
    GpuVertexOut storage[2][kMaxPolygon];
    GpuVertexOut* current = storage[0];
    GpuVertexOut* next = storage[1];
    for (int i = 0; i < count; ++i)
        current[i] = *input[i];
    for (int plane = 0; plane < kPlaneCount && count >= 3; ++plane)
    {
        int out = 0;
        for (int i = 0; i < count; ++i)
        {
            const GpuVertexOut& p = current[i];
            const GpuVertexOut& q = current[(i + 1) % count];
            const float dp = planeDistance(p, plane), dq = planeDistance(q, plane);
            if (dp >= 0.0f)
                next[out++] = p;
            if ((dp >= 0.0f) != (dq >= 0.0f) && out < kMaxPolygon)
                lerpVertex(p, q, dp / (dp - dq), &next[out++]);
        }
        std::swap(current, next);
        count = out;
    }
    if (count < 3)
        return;
    ScreenVertex screen[kMaxPolygon];
    for (int i = 0; i < count; ++i)
        toScreen(current[i], &screen[i]);
    for (int i = 1; i + 1 < count; ++i)
        drawScreenTriangle(screen[0], screen[i], screen[i + 1], part);
}

// Rounded to the nearest sub-pixel (ties to even, as llrint in the default rounding mode);
// the SSE2 conversion saves a library call per coordinate.
static int64_t snap(float f)
{
    return _mm_cvtsd_si64(_mm_set_sd(static_cast<double>(f) * kSub));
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
        const __m128 sub = _mm_set1_ps(static_cast<float>(kSub));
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

[[gnu::always_inline]] inline bool GpuRasteriser::toScreenSnapped(const GpuVertexOut& a,
                                                                  const GpuVertexOut& b,
                                                                  const GpuVertexOut& c,
                                                                  ScreenVertex out[3],
                                                                  int64_t sx[3],
                                                                  int64_t sy[3]) const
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
        _mm_store_si128(reinterpret_cast<__m128i*>(planes), insidePlaneBits(x, y, z, w));
        const ScreenLanes lanes(x, y, z, w, m_screenOffset, m_screenScale);
        // Lanes to corners: x, y, z and q of each in one store.
        __m128 screen[4] = {_mm_load_ps(lanes.x), _mm_load_ps(lanes.y), _mm_load_ps(lanes.z),
                            _mm_load_ps(lanes.q)};
        _MM_TRANSPOSE4_PS(screen[0], screen[1], screen[2], screen[3]);
        for (uint32_t i = 0; i < 4 && first + i < count; ++i)
        {
            PreparedCorner& corner = m_corners[first + i];
            corner.planes = planes[i];
            corner.snapped = planes[i] == (1u << kPlaneCount) - 1 && (lanes.fits >> i & 1);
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

// floor(n / d) for d > 0.
static int64_t floorDiv(int64_t n, int64_t d)
{
    return n / d - (n % d < 0 ? 1 : 0);
}

// Whole pixels of a sub-pixel position, rounded down (an arithmetic shift) and up.
static int64_t floorPixel(int64_t sub)
{
    return sub >> kSubBits;
}

static int64_t ceilPixel(int64_t sub)
{
    return -floorPixel(-sub);
}

namespace
{
// Solves attribute planes two at a time in double precision, by the same operations in the same
// order as one at a time: value = a0, d/dx and d/dy from the differences to the other corners.
struct PlaneSolver
{
    __m128d x1, y1, x2, y2, inv;

    PlaneSolver(const int64_t sx[3], const int64_t sy[3], int64_t sub)
    {
        const double dx1 = static_cast<double>(sx[1] - sx[0]) / sub;
        const double dy1 = static_cast<double>(sy[1] - sy[0]) / sub;
        const double dx2 = static_cast<double>(sx[2] - sx[0]) / sub;
        const double dy2 = static_cast<double>(sy[2] - sy[0]) / sub;
        x1 = _mm_set1_pd(dx1);
        y1 = _mm_set1_pd(dy1);
        x2 = _mm_set1_pd(dx2);
        y2 = _mm_set1_pd(dy2);
        inv = _mm_set1_pd(1.0 / (dx1 * dy2 - dx2 * dy1));
    }

    // corners[k]: the two planes' values at corner k (the first plane in the low lane). Their
    // d/dx and d/dy rounded to float, in the low two lanes of *ddx and *ddy.
    void solve(const __m128d corners[3], __m128* ddx, __m128* ddy) const
    {
        const __m128d a0 = corners[0];
        const __m128d d1 = _mm_sub_pd(corners[1], a0);
        const __m128d d2 = _mm_sub_pd(corners[2], a0);
        const __m128d dx = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(d1, y2), _mm_mul_pd(d2, y1)), inv);
        const __m128d dy = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(d2, x1), _mm_mul_pd(d1, x2)), inv);
        *ddx = _mm_cvtpd_ps(dx);
        *ddy = _mm_cvtpd_ps(dy);
    }
};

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
    const PlaneSolver solver(sx, sy, kSub);
    s->x0 = static_cast<float>(static_cast<double>(sx[0]) / kSub);
    s->y0 = static_cast<float>(static_cast<double>(sy[0]) / kSub);
    static_assert(offsetof(ScreenVertex, q) == offsetof(ScreenVertex, z) + sizeof(float),
                  "z and q side by side");
    const __m128d zq[3] = {twoAsDoubles(&v[0]->z), twoAsDoubles(&v[1]->z),
                           twoAsDoubles(&v[2]->z)};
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

// The level of detail of a texture stage at a vertex, from the derivatives of its texture
// coordinates there.
static float vertexLevelOfDetail(const SpanSetup& s, float width, float height, int set,
                                 const float uv[2], float w)
{
    const int ku = kAttrU0 + 2 * set, kv = ku + 1;
    return levelOfDetail(width, height, (s.dadx[ku] - uv[0] * s.dqdx) * w,
                         (s.dadx[kv] - uv[1] * s.dqdx) * w, (s.dady[ku] - uv[0] * s.dqdy) * w,
                         (s.dady[kv] - uv[1] * s.dqdy) * w);
}

// vertexLevelOfDetail at the three corners at once (a lane each, by the same operations; the
// choice between the logarithm, 0 and 100 by masks).
static void cornerLevelsOfDetail(const SpanSetup& s, float texWidth, float texHeight, int set,
                                 const float* const uv[3], const float w3[3], float lod[3])
{
    const int ku = kAttrU0 + 2 * set, kv = ku + 1;
    const __m128 u = _mm_setr_ps(uv[0][0], uv[1][0], uv[2][0], uv[0][0]);
    const __m128 v = _mm_setr_ps(uv[0][1], uv[1][1], uv[2][1], uv[0][1]);
    const __m128 w = _mm_setr_ps(w3[0], w3[1], w3[2], w3[0]);
    const __m128 dqdx = _mm_set1_ps(s.dqdx), dqdy = _mm_set1_ps(s.dqdy);
    auto derivative = [&](float da, __m128 coordinate, __m128 dq)
    { return _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(da), _mm_mul_ps(coordinate, dq)), w); };
    auto scaledSquare = [](__m128 d, __m128 size)
    { return _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(d, d), size), size); };
    const __m128 width = _mm_set1_ps(texWidth), height = _mm_set1_ps(texHeight);
    const __m128 x = _mm_add_ps(scaledSquare(derivative(s.dadx[ku], u, dqdx), width),
                                scaledSquare(derivative(s.dadx[kv], v, dqdx), height));
    const __m128 y = _mm_add_ps(scaledSquare(derivative(s.dady[ku], u, dqdy), width),
                                scaledSquare(derivative(s.dady[kv], v, dqdy), height));
    const __m128 rho2 = _mm_max_ps(x, y); // x > y ? x : y, NaN included
    const __m128 huge = _mm_cmpgt_ps(rho2, _mm_set1_ps(1.0e30f));
    const __m128 valid = _mm_andnot_ps(huge, _mm_cmpge_ps(rho2, _mm_set1_ps(1.0e-30f)));
    const __m128 logarithm = _mm_mul_ps(_mm_set1_ps(0.5f), simd::fastLog2(rho2));
    alignas(16) float lanes[4];
    _mm_store_ps(lanes,
                 _mm_or_ps(_mm_and_ps(valid, logarithm), _mm_and_ps(huge, _mm_set1_ps(100.0f))));
    lod[0] = lanes[0];
    lod[1] = lanes[1];
    lod[2] = lanes[2];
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
        std::memcpy(part.unsettledTexCoord, v[0]->vertex->texCoord,
                    sizeof(part.unsettledTexCoord));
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
        cornerLevelsOfDetail(*s, stage.width, stage.height, set, uv, w, lod);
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
        s.lod[stage.stage] = vertexLevelOfDetail(s, stage.width, stage.height, stage.set,
                                                 part.unsettledTexCoord[stage.set],
                                                 part.unsettledW);
    }
}

void GpuRasteriser::EdgeBound::start(int64_t n, int64_t step, int64_t d)
{
    divisor = d;
    quotient = floorDiv(n, d);
    remainder = n - quotient * d;
    stepQuotient = floorDiv(step, d);
    stepRemainder = step - stepQuotient * d;
}

void GpuRasteriser::EdgeBound::advance(int64_t rows)
{
    if (rows == 0)
        return;
    const int64_t n =
        quotient * divisor + remainder + (stepQuotient * divisor + stepRemainder) * rows;
    quotient = floorDiv(n, divisor);
    remainder = n - quotient * divisor;
}

bool GpuRasteriser::EdgeBound::bound(int64_t* lower, int64_t* upper) const
{
    if (kind == 0)
        return quotient > 0;
    if (kind < 0)
        *lower = std::max(*lower, quotient + 1);
    else
        *upper = std::min(*upper, quotient);
    return true;
}

void GpuRasteriser::EdgeBound::next()
{
    quotient += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= divisor)
    {
        remainder -= divisor;
        ++quotient;
    }
}

void GpuRasteriser::drawScreenTriangle(const ScreenVertex& a, const ScreenVertex& b,
                                       const ScreenVertex& c, Part& part) const
{
    const ScreenVertex* v[3] = {&a, &b, &c};
    int64_t sx[3], sy[3];
    for (int i = 0; i < 3; ++i)
    {
        sx[i] = snap(v[i]->x);
        sy[i] = snap(v[i]->y);
    }
    drawSnappedTriangle(v, sx, sy, part);
}

// The least and the most of three sub-pixel positions, by arithmetic rather than branches: the
// corners of a triangle come in any order, so a branch on which is least goes wrong half the
// time. Positions lie far within 2^62, so their differences do not overflow.
[[gnu::always_inline]] static inline int64_t lesser(int64_t a, int64_t b)
{
    const int64_t d = b - a;
    return a + (d & (d >> 63));
}

[[gnu::always_inline]] static inline int64_t greater(int64_t a, int64_t b)
{
    const int64_t d = b - a;
    return b - (d & (d >> 63));
}

[[gnu::always_inline]] static inline int64_t least(const int64_t v[3])
{
    return lesser(lesser(v[0], v[1]), v[2]);
}

[[gnu::always_inline]] static inline int64_t most(const int64_t v[3])
{
    return greater(greater(v[0], v[1]), v[2]);
}

// Flattened: every step of the set-up is inlined into one body, so that no call or register
// spill separates them. Most triangles that draw nothing (off the target, or too small to
// hold a pixel centre) end at the first test.
[[gnu::flatten]] void GpuRasteriser::drawSnappedTriangle(const ScreenVertex* v[3], int64_t sx[3],
                                                         int64_t sy[3], Part& part) const
{
    const int64_t minY = least(sy), maxY = most(sy);
    const int64_t minX = least(sx), maxX = most(sx);
    const int64_t top = std::max<int64_t>(ceilPixel(minY), m_scissor.top);
    const int64_t bottom = std::min<int64_t>(floorPixel(maxY), m_scissor.bottom - 1);
    const int64_t left = std::max<int64_t>(ceilPixel(minX), m_scissor.left);
    const int64_t right = std::min<int64_t>(floorPixel(maxX), m_scissor.right - 1);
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
    constexpr int64_t kSpan = kEdgeFunctionSpan * kSub;
    t.whole = m_functions.triangle && maxX - minX <= kSpan && maxY - minY <= kSpan;
    if (t.whole)
        setEdgeFunctions(sx, sy, left, top, &t.functions);
    else
    {
        t.edgeBounds = static_cast<uint32_t>(part.edgeBounds.size());
        part.edgeBounds.emplace_back();
        setEdgeBounds(sx, sy, top, &part.edgeBounds.back());
    }
    computePlanes(v, sx, sy, &t.setup);
    constexpr int64_t kSmall = 16 * kSub;
    chooseLevelsOfDetail(v, maxX - minX <= kSmall && maxY - minY <= kSmall, part, &t.setup);
    if (!part.unbinned)
        binTriangle(part, t);
    part.area += (right - left + 1) * (bottom - top + 1);
}

// Top-left rule: pixels exactly on a left edge or a top edge belong to the triangle.
static int64_t topLeftBias(int64_t dx, int64_t dy)
{
    return (dy < 0 || (dy == 0 && dx > 0)) ? 1 : 0;
}

void GpuRasteriser::setEdgeBounds(const int64_t sx[3], const int64_t sy[3], int64_t top,
                                  EdgeBounds* t) const
{
    for (int e = 0; e < 3; ++e)
    {
        const int n = (e + 1) % 3;
        const int64_t dx = sx[n] - sx[e], dy = sy[n] - sy[e];
        EdgeBound& edge = t->edges[e];
        // Inside: k - dy x 256 x px > 0 with k below, growing by dx x 256 a row.
        const int64_t k = dx * (top * kSub - sy[e]) + dy * sx[e] + topLeftBias(dx, dy);
        edge.kind = dy < 0 ? -1 : (dy > 0 ? 1 : 0);
        if (edge.kind < 0)
            edge.start(-k, -dx * kSub, -dy * kSub);
        else if (edge.kind > 0)
            edge.start(k - 1, dx * kSub, dy * kSub);
        else
            edge.start(k, dx * kSub, 1);
    }
}

// The same rule as setEdgeBounds, as values to step: inside is k - dy x 256 x px > 0, that is
// k - 1 - dy x 256 x px >= 0. The three edges side by side: relative to (left, top) the corners
// of a triangle within kEdgeFunctionSpan pixels lie within 2^14 sub-pixels each way (left and
// top are pixels of its box), as do the edges' dx and dy, so that each k, dy x x - dx x y, is
// one multiply-add of 16-bit pairs, exact in 32 bits.
void GpuRasteriser::setEdgeFunctions(const int64_t sx[3], const int64_t sy[3], int64_t left,
                                     int64_t top, EdgeFunctions* functions) const
{
    static_assert(offsetof(EdgeFunctions, stepX) == offsetof(EdgeFunctions, value) + 12 &&
                      offsetof(EdgeFunctions, stepY) == offsetof(EdgeFunctions, stepX) + 12,
                  "edge values and steps follow one another");
    static_assert(kEdgeFunctionSpan * kSub < (1 << 15), "corners and steps in 16 bits");
    EdgeFunctions& f = *functions;
    f.originX = static_cast<int32_t>(left);
    f.originY = static_cast<int32_t>(top);
    const int64_t ox = left * kSub, oy = top * kSub;
    // Lane e: corner e (the fourth lane repeats the first); edge e runs to corner e + 1.
    const __m128i x = _mm_setr_epi32(static_cast<int32_t>(sx[0] - ox),
                                     static_cast<int32_t>(sx[1] - ox),
                                     static_cast<int32_t>(sx[2] - ox),
                                     static_cast<int32_t>(sx[0] - ox));
    const __m128i y = _mm_setr_epi32(static_cast<int32_t>(sy[0] - oy),
                                     static_cast<int32_t>(sy[1] - oy),
                                     static_cast<int32_t>(sy[2] - oy),
                                     static_cast<int32_t>(sy[0] - oy));
    const __m128i dx = _mm_sub_epi32(_mm_shuffle_epi32(x, _MM_SHUFFLE(0, 0, 2, 1)), x);
    const __m128i dy = _mm_sub_epi32(_mm_shuffle_epi32(y, _MM_SHUFFLE(0, 0, 2, 1)), y);
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_set1_epi32(0xFFFF);
    // Words (x, y) times words (dy, -dx), summed.
    const __m128i corner = _mm_or_si128(_mm_and_si128(x, low), _mm_slli_epi32(y, 16));
    const __m128i normal =
        _mm_or_si128(_mm_and_si128(dy, low), _mm_slli_epi32(_mm_sub_epi32(zero, dx), 16));
    const __m128i k = _mm_madd_epi16(corner, normal);
    // -1 on the edges the top-left rule gives their pixels to (topLeftBias 1).
    const __m128i topLeft =
        _mm_or_si128(_mm_cmpgt_epi32(zero, dy),
                     _mm_and_si128(_mm_cmpeq_epi32(dy, zero), _mm_cmpgt_epi32(dx, zero)));
    const __m128i value = _mm_sub_epi32(_mm_sub_epi32(k, topLeft), _mm_set1_epi32(1));
    const __m128i stepY = _mm_slli_epi32(dx, kSubBits);
    // Four lanes each: the fourth lands on the next array's first, written after.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(f.value), value);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(f.stepX),
                     _mm_slli_epi32(_mm_sub_epi32(zero, dy), kSubBits));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(f.stepY), stepY);
    f.stepY[2] = _mm_cvtsi128_si32(_mm_shuffle_epi32(stepY, _MM_SHUFFLE(3, 3, 3, 2)));
}

uint32_t GpuRasteriser::rasterise(const Part& part, const Triangle& t, const PixelBox& box,
                                  WholeRun& run)
{
    if (t.whole)
    {
        run.triangles[run.count++] = {&t.setup, &t.functions, box};
        return run.count == WholeRun::kCapacity ? drawRun(run) : 0;
    }
    uint32_t written = drawRun(run);
    const int32_t top = box.top, bottom = box.bottom, left = box.left, right = box.right;
    EdgeBound edges[3];
    std::copy_n(part.edgeBounds[t.edgeBounds].edges, 3, edges);
    for (EdgeBound& edge : edges)
        edge.advance(top - t.top);
    constexpr int kBatch = 64;
    Span spans[kBatch];
    int count = 0;
    for (int32_t y = top; y <= bottom; ++y)
    {
        int64_t lower = left, upper = right;
        bool inside = true;
        for (EdgeBound& edge : edges)
        {
            inside = edge.bound(&lower, &upper) && inside;
            edge.next();
        }
        if (inside && lower <= upper)
            spans[count++] = {y, static_cast<int32_t>(lower), static_cast<int32_t>(upper + 1)};
        if (count == kBatch)
        {
            written += m_functions.spans(t.setup, *m_config, spans, count);
            count = 0;
        }
    }
    if (count)
        written += m_functions.spans(t.setup, *m_config, spans, count);
    return written;
}

uint32_t GpuRasteriser::drawRun(WholeRun& run)
{
    if (run.count == 0)
        return 0;
    const uint32_t written = m_functions.triangles(*m_config, run.triangles, run.count);
    run.count = 0;
    return written;
}

void GpuRasteriser::drawWaiting()
{
    Part& part = m_batches[m_filling].parts[0];
    settleLevels(part);
    WholeRun run;
    for (const Triangle& t : part.triangles)
        m_immediateWritten += rasterise(part, t, {t.left, t.top, t.right, t.bottom}, run);
    m_immediateWritten += drawRun(run);
    part.triangles.clear();
    part.edgeBounds.clear();
    part.area = 0;
    m_waiting = false;
}

// The last batch of a draw is drawn at once (a handful of small triangles without tiling),
// after the one the workers may still be drawing.
void GpuRasteriser::endDraw()
{
    if (m_waiting)
        drawWaiting();
    if (m_immediateWritten)
    {
        m_fragmentsWritten.fetch_add(m_immediateWritten, std::memory_order_relaxed);
        m_immediateWritten = 0;
    }
    constexpr size_t kFewTriangles = 16;
    if (m_deferred)
    {
        Batch& batch = m_batches[m_filling];
        const bool few = !m_jobInFlight && !m_ready && batch.input.size() <= kFewTriangles;
        if (!few)
        {
            if (!batch.input.empty())
                launchSetUp();
            finishJob();
            if (m_ready)
            {
                m_job = {this, nullptr, 0, m_ready};
                resetTileClaims();
                m_workers.run(m_tileCount, &GpuRasteriser::jobTask, &m_job);
                emptyBatch(*m_ready);
                m_ready = nullptr;
            }
            return;
        }
        // A handful of triangles: set up here, as without the threads.
        for (const Corners& c : batch.input)
            setUpTriangle(*c.v[0], *c.v[1], *c.v[2], batch.parts[0]);
        batch.input.clear();
    }
    finishBatch();
    Batch& batch = m_batches[m_filling];
    Part& part = batch.parts[0];
    settleLevels(part);
    constexpr int64_t kSmallArea = 64 * 64;
    if (part.triangles.size() <= kFewTriangles && part.area <= kSmallArea)
    {
        uint32_t written = 0;
        WholeRun run;
        for (const Triangle& t : part.triangles)
            written += rasterise(part, t, {t.left, t.top, t.right, t.bottom}, run);
        written += drawRun(run);
        m_fragmentsWritten.fetch_add(written, std::memory_order_relaxed);
        clearBins(batch);
    }
    else
    {
        m_job = {this, nullptr, 0, &batch};
        resetTileClaims();
        m_workers.run(m_tileCount, &GpuRasteriser::jobTask, &m_job);
    }
    emptyBatch(batch);
}

// Hands a full batch to the workers and gathers the next triangles in the other one. Batches
// are kept small enough for their set-up to stay in the cache while the tiles are walked; so
// without workers, the caller draws a full batch at once rather than after setting up the next.
void GpuRasteriser::startBatch()
{
    finishBatch();
    Batch& batch = m_batches[m_filling];
    settleLevels(batch.parts[0]);
    m_job = {this, nullptr, 0, &batch};
    resetTileClaims();
    if (!m_workers.sharing())
    {
        m_workers.run(m_tileCount, &GpuRasteriser::jobTask, &m_job);
        emptyBatch(batch);
        return;
    }
    m_workers.start(m_tileCount, &GpuRasteriser::jobTask, &m_job);
    m_drawing = true;
    m_filling ^= 1;
}

// Waits for the batch the workers are drawing (joining in), so that every tile's triangles
// are drawn in submission order.
void GpuRasteriser::finishBatch()
{
    if (!m_drawing)
        return;
    m_workers.wait();
    m_drawing = false;
    emptyBatch(m_batches[m_filling ^ 1]);
}

// One job sets up the gathered triangles (a part per task, all parts independent) and draws
// the tiles of the batch the job before set up; the caller meanwhile gathers the next batch.
// Each tile's triangles are still drawn in submission order: batch after batch, part after
// part, and in each part in order.
void GpuRasteriser::launchSetUp()
{
    finishJob();
    Batch& batch = m_batches[m_filling];
    const uint32_t parts =
        static_cast<uint32_t>((batch.triangleCount() + kPartTriangles - 1) / kPartTriangles);
    batch.partCount = parts;
    m_job = {this, &batch, parts, m_ready};
    resetTileClaims();
    m_workers.start(parts + (m_ready ? m_tileCount : 0), &GpuRasteriser::jobTask, &m_job);
    m_jobInFlight = true;
    m_ready = nullptr;
    m_filling ^= 1;
}

void GpuRasteriser::finishJob()
{
    if (!m_jobInFlight)
        return;
    m_workers.wait();
    m_jobInFlight = false;
    if (m_job.drawn)
        emptyBatch(*m_job.drawn);
    m_job.setUp->input.clear();
    m_job.setUp->run = {};
    m_ready = m_job.setUp;
}

void GpuRasteriser::setUpPart(Batch& batch, uint32_t index) const
{
    static_assert(kBatchTriangles <= kPartTriangles * kParts &&
                      kSharedBatchTriangles <= kPartTriangles * kParts,
                  "a full batch fits its parts");
    Part& part = batch.parts[index];
    const size_t begin = index * kPartTriangles;
    const size_t end = std::min(batch.triangleCount(), begin + kPartTriangles);
    if (const Run& run = batch.run; run.source)
    {
        const uint32_t n = static_cast<uint32_t>(end - begin);
        part.vertices.resize(static_cast<size_t>(n) * 3);
        run.source(run.context, (run.first + static_cast<uint32_t>(begin)) * 3, n * 3,
                   part.vertices.data());
        for (uint32_t i = 0; i < n; ++i)
            setUpTriangle(part.vertices[3 * i], part.vertices[3 * i + 1],
                          part.vertices[3 * i + 2], part);
    }
    else
        for (size_t i = begin; i < end; ++i)
        {
            const Corners& c = batch.input[i];
            setUpTriangle(*c.v[0], *c.v[1], *c.v[2], part);
        }
    settleLevels(part);
}

void GpuRasteriser::jobTask(void* context, uint32_t task)
{
    const Job& job = *static_cast<const Job*>(context);
    GpuRasteriser& r = *job.owner;
    if (task < job.setUpTasks)
    {
        if (const uint32_t part = r.claimShared(&r.m_homeNext[r.m_homes], job.setUpTasks);
            part < job.setUpTasks)
            r.setUpPart(*job.setUp, part);
    }
    else if (const uint32_t tile = r.claimShared(&r.m_homeNext[0], r.m_tileCount);
             tile < r.m_tileCount)
        r.drawTile(*job.drawn, tile);
}

void GpuRasteriser::emptyBatch(Batch& batch)
{
    for (uint32_t p = 0; p < batch.partCount; ++p)
    {
        Part& part = batch.parts[p];
        part.triangles.clear();
        part.edgeBounds.clear();
        part.area = 0;
        part.unsettled = -1;
    }
    batch.partCount = 1;
}

// Most triangles lie within one tile: their bin is found without the walk.
void GpuRasteriser::binTriangle(Part& part, const Triangle& t) const
{
    const uint32_t index = static_cast<uint32_t>(&t - part.triangles.data());
    const int32_t tileLeft = t.left >> kTileShift, tileTop = t.top >> kTileShift;
    if (tileLeft == t.right >> kTileShift && tileTop == t.bottom >> kTileShift)
    {
        part.bins[static_cast<size_t>(tileTop) * m_tilesX + tileLeft].push_back(index);
        return;
    }
    for (int32_t ty = t.top >> kTileShift; ty <= t.bottom >> kTileShift; ++ty)
        for (int32_t tx = t.left >> kTileShift; tx <= t.right >> kTileShift; ++tx)
            part.bins[static_cast<size_t>(ty) * m_tilesX + tx].push_back(index);
}

// Drawing the tiles empties their bins; a batch drawn without them empties them here.
void GpuRasteriser::clearBins(Batch& batch)
{
    for (uint32_t p = 0; p < batch.partCount; ++p)
        for (uint32_t tile = 0; tile < m_tileCount; ++tile)
            batch.parts[p].bins[tile].clear();
}

// The next triangles of a tile are spread over the batch: asking for them early hides the
// memory latency behind the current triangle's pixels.
static void prefetch(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    for (size_t offset = 0; offset < size; offset += 64)
        _mm_prefetch(p + offset, _MM_HINT_T0);
}

Rect GpuRasteriser::tileRect(uint32_t tile) const
{
    const int32_t top = static_cast<int32_t>(tile / static_cast<uint32_t>(m_tilesX)) << kTileShift;
    const int32_t left = static_cast<int32_t>(tile % static_cast<uint32_t>(m_tilesX)) << kTileShift;
    return {std::max(left, m_scissor.left), std::max(top, m_scissor.top),
            std::min(left + (1 << kTileShift), m_scissor.right),
            std::min(top + (1 << kTileShift), m_scissor.bottom)};
}

// A tile's triangles in submission order, clipped to the tile: tiles never share a pixel, so
// they may be drawn by different threads. With threads, the triangles were mostly set up by
// other processors, so their records, and the bins naming them, sit in other caches: the bins
// are asked for all at once, then the tile's triangles are gathered and each asked for well
// before it is drawn, so that many of those slow reads overlap.
void GpuRasteriser::drawTile(Batch& batch, uint32_t tile)
{
    const Rect r = tileRect(tile);
    for (uint32_t p = 0; p < batch.partCount; ++p)
        _mm_prefetch(reinterpret_cast<const char*>(&batch.parts[p].bins[tile]), _MM_HINT_T0);
    for (uint32_t p = 0; p < batch.partCount; ++p)
    {
        const std::vector<uint32_t>& bin = batch.parts[p].bins[tile];
        if (!bin.empty())
            _mm_prefetch(reinterpret_cast<const char*>(bin.data()), _MM_HINT_T0);
    }
    // Gathered triangles, drawn a queue at a time; kAhead of them asked for ahead of drawing.
    constexpr uint32_t kQueue = 256, kAhead = 8;
    struct Entry
    {
        const Part* part;
        const Triangle* triangle;
    };
    Entry queue[kQueue];
    uint32_t queued = 0, written = 0;
    WholeRun run;
    auto drawQueue = [&]
    {
        for (uint32_t k = 0; k < queued; ++k)
        {
            if (k + kAhead < queued)
                prefetch(queue[k + kAhead].triangle, sizeof(Triangle));
            const Triangle& t = *queue[k].triangle;
            const PixelBox box = {std::max(t.left, r.left), std::max(t.top, r.top),
                                  std::min(t.right, r.right - 1), std::min(t.bottom, r.bottom - 1)};
            written += rasterise(*queue[k].part, t, box, run);
        }
        queued = 0;
    };
    for (uint32_t p = 0; p < batch.partCount; ++p)
    {
        Part& part = batch.parts[p];
        std::vector<uint32_t>& bin = part.bins[tile];
        for (const uint32_t index : bin)
        {
            if (queued == kQueue)
                drawQueue();
            const Triangle* t = &part.triangles[index];
            // The first few of a queue: at once, the rest while the queue is drawn.
            if (queued < kAhead)
                prefetch(t, sizeof(Triangle));
            queue[queued++] = {&part, t};
        }
        bin.clear();
    }
    drawQueue();
    written += drawRun(run);
    // One count per tile and batch keeps the shared counter off the pixel loops.
    if (written)
        m_fragmentsWritten.fetch_add(written, std::memory_order_relaxed);
}

void GpuRasteriser::drawLine(const GpuVertexOut& a, const GpuVertexOut& b, bool lastPixel)
{
    if (m_waiting)
        drawWaiting();
    float t0 = 0.0f, t1 = 1.0f;
    for (int plane = 0; plane < kPlaneCount; ++plane)
    {
        const float da = planeDistance(a, plane), db = planeDistance(b, plane);
        if (da < 0.0f && db < 0.0f)
            return;
        if (da < 0.0f)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0.0f)
            t1 = std::min(t1, da / (da - db));
    }
    if (t0 > t1)
        return;
    GpuVertexOut ca, cb;
    lerpVertex(a, b, t0, &ca);
    lerpVertex(a, b, t1, &cb);
    ScreenVertex sa, sb;
    toScreen(ca, &sa);
    toScreen(cb, &sb);

    const float dx = sb.x - sa.x, dy = sb.y - sa.y;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float start = xMajor ? sa.x : sa.y, end = xMajor ? sb.x : sb.y;
    const float length = end - start;
    if (length == 0.0f && !lastPixel)
        return;
    const int64_t first = static_cast<int64_t>(std::floor(start + 0.5f));
    int64_t last = static_cast<int64_t>(std::floor(end + 0.5f));
    const int64_t direction = length >= 0.0f ? 1 : -1;
    if (!lastPixel)
        last -= direction;
    SpanSetup setup = {};
    float attributes[kAttrCount];
    setup.lineAttributes = attributes;
    for (int64_t i = first; (last - i) * direction >= 0; i += direction)
    {
        const float t = length != 0.0f
                            ? std::clamp((static_cast<float>(i) - start) / length, 0.0f, 1.0f)
                            : 0.0f;
        const float minor = xMajor ? sa.y + dy * t : sa.x + dx * t;
        const int64_t m = static_cast<int64_t>(std::floor(minor + 0.5f));
        const int64_t px = xMajor ? i : m, py = xMajor ? m : i;
        if (px < m_scissor.left || px >= m_scissor.right || py < m_scissor.top ||
            py >= m_scissor.bottom)
            continue;
        const float q = sa.q + (sb.q - sa.q) * t;
        for (int k = 0; k < kAttrCount; ++k)
        {
            const float ak = attribute(ca, k) * sa.q, bk = attribute(cb, k) * sb.q;
            attributes[k] = (ak + (bk - ak) * t) / q;
        }
        setup.z = sa.z + (sb.z - sa.z) * t;
        setup.x0 = static_cast<float>(px);
        setup.y0 = static_cast<float>(py);
        const Span span = {static_cast<int32_t>(py), static_cast<int32_t>(px),
                           static_cast<int32_t>(px + 1)};
        m_fragmentsWritten.fetch_add(shadeSpanGeneral(setup, *m_config, &span, 1),
                                     std::memory_order_relaxed);
    }
}

} // namespace sys
