/*
 * Resizes picture levels with a smooth filter in two passes, first along the rows and then down
 * the columns. For each pass a table of source offsets and fixed-point weights is built once and
 * used for every row or column. All work is done on 32-bit colours. Pictures with a palette keep
 * it: each resulting colour is matched to an entry that the old pixels used, so those entries must
 * be collected before the level is overwritten.
 */
#include "base/BcImage.h"

#include "base/BcColourQuantiser.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// Weights below 1/256 are dropped.
constexpr float kSmallestWeight = 0.00390625f;
// The kernel is zero from 1.5 on, so taps farther out would all be dropped.
constexpr float kKernelReach = 1.5f;

// The quadratic B-spline.
float kernel(float x)
{
    // The values are 0.75 at 0, 0.5 at 0.5 and 0.125 at 1, so taps at -1, 0 and 1 add up to 1.
    x = std::fabs(x);
    if (x < 0.5f)
        return 0.75f - x * x;
    if (x < 1.5f)
        return 0.5f * (x - 1.5f) * (x - 1.5f);
    return 0.0f;
}

// The source index of tap j, mirrored at the edges. A tap more than one source length outside
// (a 1-pixel source, a large shrink) would still fall outside after one reflection: clamp it.
int64_t mirroredIndex(int64_t j, int64_t count)
{
    // With a count of 4, -1 gives 1, 4 gives 3 and 5 gives 2. With a count of 1, -1 first becomes
    // 1 and the clamp brings it back to 0.
    if (j < 0)
        j = -j;
    else if (j >= count)
        j = 2 * count - j - 1;
    return std::clamp<int64_t>(j, 0, count - 1);
}

// For every destination index: the tap count, then (source offset, 16.16 weight) pairs.
struct TapList
{
    std::vector<int64_t> entries;
    // Tap counts vary, so the start of each index's record in entries is kept here.
    std::vector<std::size_t> starts;
};

// `stride` is the distance between neighbouring source pixels: 1 along a row, the row width down a
// column. It is multiplied into the stored offsets, so filtered() needs no notion of direction.
TapList buildTaps(uint32_t sourceCount, uint32_t destinationCount, float radius, int64_t stride)
{
    TapList taps;
    const float scale = static_cast<float>(destinationCount) / static_cast<float>(sourceCount);
    const bool shrinking = scale < 1.0f;
    // Shrinking widens the kernel in source pixels so that each one contributes: 8 to 4 has scale
    // 0.5 and support 3.
    const float support =
        shrinking ? std::min(radius, kKernelReach) / scale : std::min(radius, kKernelReach);
    for (uint32_t i = 0; i < destinationCount; ++i)
    {
        const float centre = static_cast<float>(i) / scale;
        const int64_t first = static_cast<int64_t>(std::floor(centre - support));
        const int64_t last = static_cast<int64_t>(std::ceil(centre + support));
        taps.starts.push_back(taps.entries.size());
        // The count starts at 0 and grows with each tap kept, because it is unknown until the
        // weights have been tested. It is reached by index, since push_back may move the storage.
        taps.entries.push_back(0);
        for (int64_t j = first; j <= last; ++j)
        {
            const float offset = centre - static_cast<float>(j);
            // The extra factor makes up for the wider kernel. For 8 to 4 the weights are 0.375 in
            // the centre, 0.25 at distance 1 and 0.0625 at distance 2, which add up to 1.
            const float weight = shrinking ? kernel(offset * scale) * scale : kernel(offset);
            if (!(weight >= kSmallestWeight))
                continue;
            taps.entries.push_back(mirroredIndex(j, sourceCount) * stride);
            // 0.75 is stored as 49152.
            taps.entries.push_back(static_cast<int64_t>(weight * 65536.0f));
            ++taps.entries[taps.starts.back()];
        }
    }
    return taps;
}

uint32_t channelByte(int64_t sum)
{
    // A full channel of 255 with weights adding up to 1 is 255 * 65536, which shifts back to 255.
    // The clamp keeps a larger sum from spilling into the next channel.
    return static_cast<uint32_t>(std::clamp<int64_t>(sum, 0, 0xFFFFFF) >> 16);
}

// One destination colour from the taps of index i over `source` (offsets from `base`).
uint32_t filtered(const TapList& taps, uint32_t i, const uint32_t* base)
{
    const int64_t* entry = taps.entries.data() + taps.starts[i];
    const int64_t count = *entry++;
    int64_t sums[4] = {0, 0, 0, 0};
    for (int64_t t = 0; t < count; ++t, entry += 2)
    {
        const uint32_t colour = base[entry[0]];
        // Alpha is filtered just like the colours, and the colours are not weighted by it.
        for (int c = 0; c < 4; ++c)
            sums[c] += static_cast<int64_t>((colour >> (8 * c)) & 0xFFu) * entry[1];
    }
    return channelByte(sums[0]) | channelByte(sums[1]) << 8 | channelByte(sums[2]) << 16 |
           channelByte(sums[3]) << 24;
}

// The palette entry that stands for each resampled colour. Resampling only blends the colours
// the level uses, so the entries its pixels index are the candidates: a quantiser of their
// colours finds the colour, and among used entries of that colour the nearest alpha wins.
class PaletteMatcher
{
public:
    PaletteMatcher(const std::vector<uint32_t>& palette, const std::vector<uint32_t>& usedEntries)
        : m_palette(palette), m_quantiser(static_cast<uint32_t>(usedEntries.size()))
    {
        std::vector<uint32_t> colours;
        for (uint32_t e : usedEntries)
            colours.push_back(palette[e]);
        // When the build fails m_entries stays empty, and indexOf() then answers 0 for every
        // colour.
        if (!m_quantiser.buildFromPalette(static_cast<uint32_t>(colours.size()), colours.data()))
            return;
        m_entries.resize(m_quantiser.palette().size());
        for (uint32_t e : usedEntries)
        {
            // Entries that the quantiser maps to the same index share one list, such as equal
            // colours that differ only in alpha.
            const uint32_t q = m_quantiser.indexOf(palette[e]);
            if (q < m_entries.size())
                m_entries[q].push_back(e);
        }
    }

    uint32_t indexOf(uint32_t colour) const
    {
        const uint32_t q = m_quantiser.indexOf(colour);
        if (q >= m_entries.size() || m_entries[q].empty())
            return 0;
        uint32_t best = m_entries[q].front();
        // Larger than any possible gap, so the first entry is always taken. On a tie the earlier
        // entry stays: alphas 0 and 255 against 100 give gaps of 100 and 155.
        int bestGap = 256;
        for (uint32_t e : m_entries[q])
        {
            const int gap =
                std::abs(static_cast<int>(m_palette[e] >> 24) - static_cast<int>(colour >> 24));
            if (gap < bestGap)
            {
                best = e;
                bestGap = gap;
            }
        }
        return best;
    }

private:
    // Only a reference, so the palette must outlive the matcher and stay unchanged while it is
    // used.
    const std::vector<uint32_t>& m_palette;
    BcColourQuantiser m_quantiser;
    std::vector<std::vector<uint32_t>> m_entries;
};
} // namespace

std::vector<uint32_t> BcImage::usedPaletteEntries(int level) const
{
    // The level is not checked here; resample() has done so before the call.
    const Level& l = m_levels[static_cast<std::size_t>(level)];
    std::vector<bool> used(l.palette.size(), false);
    const std::size_t stride = rowBytesFor(m_pixelType, l.width);
    for (uint32_t row = 0; row < l.height; ++row)
    {
        const uint8_t* line = l.pixels.data() + stride * row;
        for (uint32_t column = 0; column < l.width; ++column)
        {
            // Two 4-bit pixels share a byte, with the even column in the low half: 0x21 holds 1
            // and then 2.
            const uint32_t index =
                m_pixelType == kIndexed8
                    ? line[column]
                    : ((column & 1) ? line[column / 2] >> 4 : line[column / 2] & 15u);
            // A pixel may hold an index beyond a short palette; such an index is left out.
            if (index < used.size())
                used[index] = true;
        }
    }
    // Walking the flags gives each entry once, in ascending order.
    std::vector<uint32_t> entries;
    for (uint32_t e = 0; e < used.size(); ++e)
        if (used[e])
            entries.push_back(e);
    return entries;
}

void BcImage::storeResampled(int pixelType, Level& level, const std::vector<uint32_t>& colours,
                             const std::vector<uint32_t>& usedEntries)
{
    if (pixelType != kIndexed8 && pixelType != kIndexed4)
    {
        storeDirectColours(pixelType, level, colours);
        return;
    }
    const PaletteMatcher matcher(level.palette, usedEntries);
    std::vector<uint32_t> indices;
    indices.reserve(colours.size());
    for (uint32_t colour : colours)
        indices.push_back(matcher.indexOf(colour));
    packIndices(pixelType, level, indices);
}

bool BcImage::resample(int level, uint32_t newWidth, uint32_t newHeight, float filterRadius)
{
    if (newWidth == 0 || newHeight == 0 || !findLevel(level))
        return false;
    // Written as a negation so that NaN also becomes 0.
    if (!(filterRadius > 0.0f))
        filterRadius = 0.0f;
    if (m_pixelType < kRgba32 || m_pixelType > kIndexed4)
    {
        clear();
        return false;
    }
    Level& target = m_levels[static_cast<std::size_t>(level)];
    const uint32_t w = target.width;
    const uint32_t h = target.height;
    if (w == 0 || h == 0)
        return false;
    // Both copies are taken while the level still has its old size and pixels, since the steps
    // below replace them.
    const std::vector<uint32_t> source = rgbaBuffer(level);
    const std::vector<uint32_t> usedEntries =
        hasPalette() ? usedPaletteEntries(level) : std::vector<uint32_t>();

    const TapList across = buildTaps(w, newWidth, filterRadius, 1);
    // The first pass changes only the width: 640 x 480 to 320 x 240 goes through 320 x 480.
    std::vector<uint32_t> horizontal(static_cast<std::size_t>(newWidth) * h);
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t column = 0; column < newWidth; ++column)
            horizontal[static_cast<std::size_t>(row) * newWidth + column] =
                filtered(across, column, source.data() + static_cast<std::size_t>(row) * w);

    // The first pass left rows of newWidth pixels, so that is the step from one source row to the
    // next.
    const TapList down = buildTaps(h, newHeight, filterRadius, newWidth);
    std::vector<uint32_t> result(static_cast<std::size_t>(newWidth) * newHeight);
    for (uint32_t row = 0; row < newHeight; ++row)
        for (uint32_t column = 0; column < newWidth; ++column)
            result[static_cast<std::size_t>(row) * newWidth + column] =
                filtered(down, row, horizontal.data() + column);

    // The new size is set before storing, because storeResampled() gets it only through the level.
    target.width = newWidth;
    target.height = newHeight;
    storeResampled(m_pixelType, target, result, usedEntries);
    return true;
}

bool BcImage::resampleAll(uint32_t newWidth, uint32_t newHeight, float filterRadius)
{
    for (std::size_t i = 0; i < m_levels.size(); ++i)
    {
        // Sizes halve from level to level, and a level whose size would reach 0 is left as it is:
        // from 8 x 2 come 8 x 2 and 4 x 1, and level 2 at 2 x 0 is skipped.
        if (newWidth != 0 && newHeight != 0)
            resample(static_cast<int>(i), newWidth, newHeight, filterRadius);
        newWidth /= 2;
        newHeight /= 2;
    }
    return true;
}
