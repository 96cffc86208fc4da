#include "sys/gpu/GpuRasteriser.h"

#include <algorithm>

// The flow of a draw: what its triangles share, how each is taken in (set up at once, drawn
// soon, gathered into batches, or handed to the threads) and how the draw ends.
namespace sys
{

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
    m_tilesX = ((m_scissor.right - 1) >> raster::kTileShift) + 1;
    const int32_t tilesY = ((m_scissor.bottom - 1) >> raster::kTileShift) + 1;
    m_tileCount = static_cast<uint32_t>(std::max(m_tilesX, 0) * std::max(tilesY, 0));
    for (Batch& batch : m_batches)
        for (Part& part : batch.parts)
            if (part.bins.size() < m_tileCount)
                part.bins.resize(m_tileCount);
    assignTiles();
}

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
        const bool small =
            std::all_of(part.triangles.begin() + static_cast<ptrdiff_t>(before),
                        part.triangles.end(), [](const Triangle& t) { return t.whole; });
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
        m_fragmentsWritten.fetch_add(drawPartWhole(part), std::memory_order_relaxed);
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

} // namespace sys
