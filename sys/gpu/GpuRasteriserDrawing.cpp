#include "sys/gpu/GpuRasteriser.h"

#include <algorithm>
#include <cstddef>

#include <xmmintrin.h>

// Drawing set-up triangles: small ones whole, a run of them at a time, larger ones span by span
// between their edges' bounds; the triangles waiting while drawing alone; and a screen tile's
// triangles of a batch, in submission order, clipped to the tile.
namespace sys
{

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
    GpuEdgeBound edges[3];
    std::copy_n(part.edgeBounds[t.edgeBounds].edges, 3, edges);
    for (GpuEdgeBound& edge : edges)
        edge.advance(top - t.top);
    constexpr int kBatch = 64;
    Span spans[kBatch];
    int count = 0;
    for (int32_t y = top; y <= bottom; ++y)
    {
        int64_t lower = left, upper = right;
        bool inside = true;
        for (GpuEdgeBound& edge : edges)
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
    m_immediateWritten += drawPartWhole(part);
    part.triangles.clear();
    part.edgeBounds.clear();
    part.area = 0;
    m_waiting = false;
}

uint32_t GpuRasteriser::drawPartWhole(const Part& part)
{
    uint32_t written = 0;
    WholeRun run;
    for (const Triangle& t : part.triangles)
        written += rasterise(part, t, {t.left, t.top, t.right, t.bottom}, run);
    return written + drawRun(run);
}

// The next triangles of a tile are spread over the batch: asking for them early hides the
// memory latency behind the current triangle's pixels.
static void prefetch(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    for (size_t offset = 0; offset < size; offset += 64)
        _mm_prefetch(p + offset, _MM_HINT_T0);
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

} // namespace sys
