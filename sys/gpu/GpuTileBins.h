#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Screen tiles of the rasteriser: 64 x 64 pixels numbered row by row from the top left of the
// draw's scissor grid. Set-up triangles are binned into the tiles their pixel boxes meet, and
// each tile's triangles are drawn in submission order, tiles side by side on the threads.
namespace sys::raster
{

constexpr int32_t kTileShift = 6; // tiles of 64 x 64 pixels

// Adds triangle `index`, whose pixels lie in the box (inclusive), to the bin of every tile the
// box meets; `tilesX` tiles to a row. Most triangles lie within one tile: their bin is found
// without the walk.
inline void binBox(std::vector<std::vector<uint32_t>>& bins, int32_t tilesX, uint32_t index,
                   int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const int32_t tileLeft = left >> kTileShift, tileTop = top >> kTileShift;
    if (tileLeft == right >> kTileShift && tileTop == bottom >> kTileShift)
    {
        bins[static_cast<size_t>(tileTop) * tilesX + tileLeft].push_back(index);
        return;
    }
    for (int32_t ty = top >> kTileShift; ty <= bottom >> kTileShift; ++ty)
        for (int32_t tx = left >> kTileShift; tx <= right >> kTileShift; ++tx)
            bins[static_cast<size_t>(ty) * tilesX + tx].push_back(index);
}

// The first of participant h's items out of `count`, shared among `homes` participants: each
// participant's share is one run of the items.
inline uint32_t shareStart(uint32_t h, uint32_t homes, uint32_t count)
{
    return static_cast<uint32_t>(uint64_t{h} * count / homes);
}

} // namespace sys::raster
