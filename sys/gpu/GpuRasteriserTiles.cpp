#include "sys/gpu/GpuRasteriser.h"

#include <algorithm>

// The screen tiles of a draw and their sharing among the threads: each participant has a run
// of tiles (or of parts to set up) of its own, the same from batch to batch, and takes others'
// once its own are done.
namespace sys
{

void GpuRasteriser::assignTiles()
{
    const uint32_t homes = m_workers.threadCount() + 1;
    if (homes == m_homes)
        return;
    m_homes = homes;
    m_homeNext = std::make_unique<HomeClaim[]>(2 * homes);
}

void GpuRasteriser::forEachTile(const Rect& area, int32_t gridRight, TileFill fill, void* context)
{
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // Within one tile: not worth waking the threads.
    if ((area.left >> raster::kTileShift) == ((area.right - 1) >> raster::kTileShift) &&
        (area.top >> raster::kTileShift) == ((area.bottom - 1) >> raster::kTileShift))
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
    const int32_t tilesX = ((std::max(gridRight, area.right) - 1) >> raster::kTileShift) + 1;
    const uint32_t first = static_cast<uint32_t>((area.top >> raster::kTileShift) * tilesX);
    const uint32_t end =
        static_cast<uint32_t>((((area.bottom - 1) >> raster::kTileShift) + 1) * tilesX);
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
                                << raster::kTileShift;
            const int32_t left = static_cast<int32_t>(tile % static_cast<uint32_t>(w.tilesX))
                                 << raster::kTileShift;
            const Rect piece = {std::max(left, w.area.left), std::max(top, w.area.top),
                                std::min(left + (1 << raster::kTileShift), w.area.right),
                                std::min(top + (1 << raster::kTileShift), w.area.bottom)};
            if (piece.left < piece.right && piece.top < piece.bottom)
                w.fill(w.context, piece);
        }
    };
    Walk walk = {this, fill, context, area, tilesX, end};
    // The tiles above the area count as handed out already: one claim per tile that is left.
    for (uint32_t h = 0; h < m_homes; ++h)
    {
        const uint32_t start = raster::shareStart(h, m_homes, end);
        const uint32_t size = raster::shareStart(h + 1, m_homes, end) - start;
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
        const uint32_t start = raster::shareStart(h, m_homes, count);
        const uint32_t size = raster::shareStart(h + 1, m_homes, count) - start;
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

// Drawing the tiles empties their bins; a batch drawn without them empties them here.
void GpuRasteriser::clearBins(Batch& batch)
{
    for (uint32_t p = 0; p < batch.partCount; ++p)
        for (uint32_t tile = 0; tile < m_tileCount; ++tile)
            batch.parts[p].bins[tile].clear();
}

Rect GpuRasteriser::tileRect(uint32_t tile) const
{
    const int32_t top = static_cast<int32_t>(tile / static_cast<uint32_t>(m_tilesX))
                        << raster::kTileShift;
    const int32_t left = static_cast<int32_t>(tile % static_cast<uint32_t>(m_tilesX))
                         << raster::kTileShift;
    return {std::max(left, m_scissor.left), std::max(top, m_scissor.top),
            std::min(left + (1 << raster::kTileShift), m_scissor.right),
            std::min(top + (1 << raster::kTileShift), m_scissor.bottom)};
}

} // namespace sys
