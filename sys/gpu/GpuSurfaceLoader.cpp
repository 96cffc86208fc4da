/*
 * Copies a rectangle of 32-bit pixels from memory into a colour surface, scaling it to the
 * destination rectangle. After the checks, each destination pixel is either one source pixel or
 * the average of the box it covers. Both paths read through Source::at, so alpha filling and the
 * colour key apply before any averaging.
 */
#include "sys/gpu/GpuSurfaceLoader.h"

#include <cstdint>

namespace sys
{

namespace
{
struct Source
{
    const uint8_t* bits;
    uint32_t pitch;
    bool alpha;
    uint32_t key;

    uint32_t at(int32_t x, int32_t y) const
    {
        uint32_t c;
        const uint8_t* p = bits + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
        c = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
            (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
        if (!alpha)
            c |= 0xFF000000u;
        // Alpha is ignored in the match, and a key of 0 turns keying off. A match becomes zero in
        // all four channels, which also enters box averages.
        if (key != 0 && (c | 0xFF000000u) == (key | 0xFF000000u))
            return 0;
        return c;
    }
};

bool validRect(const Rect& r, int32_t width, int32_t height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

uint32_t boxAverage(const Source& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    uint64_t sum[4] = {0, 0, 0, 0};
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
        {
            const uint32_t c = s.at(x, y);
            for (int k = 0; k < 4; ++k)
                sum[k] += (c >> (8 * k)) & 0xFF;
        }
    const uint64_t n = static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
    uint32_t out = 0;
    // Adding n / 2 rounds to nearest: bytes 0 and 1 average to (1 + 1) / 2 = 1. The result stays
    // within 255, so no channel spills into the next.
    for (int k = 0; k < 4; ++k)
        out |= static_cast<uint32_t>((sum[k] + n / 2) / n) << (8 * k);
    return out;
}
} // namespace

int loadSurfaceFromMemory(GpuSurface* destination, const Rect* destinationRect, const void* source,
                          Format sourceFormat, uint32_t sourcePitch, const Rect* sourceRect,
                          uint32_t filter, uint32_t colourKey)
{
    if (!destination || destination->isDepthStencil() || !source || !sourceRect ||
        !isColourFormat(sourceFormat))
        return kGpuInvalidCall;
    const Rect whole = {0, 0, static_cast<int32_t>(destination->width()),
                        static_cast<int32_t>(destination->height())};
    const Rect d = destinationRect ? *destinationRect : whole;
    const Rect& r = *sourceRect;
    // The source height is not passed in, so only the pitch bounds the rectangle; the caller must
    // provide r.bottom rows.
    if (!validRect(d, whole.right, whole.bottom) || r.left < 0 || r.top < 0 || r.left >= r.right ||
        r.top >= r.bottom || sourcePitch < static_cast<uint32_t>(r.right) * 4)
        return kGpuInvalidCall;
    const Source s = {static_cast<const uint8_t*>(source), sourcePitch,
                      sourceFormat == Format::a8r8g8b8, colourKey};
    const int64_t sw = r.right - r.left, sh = r.bottom - r.top;
    const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
    const bool point = (filter & 0xFF) == kFilterPoint || (filter & 0xFF) == kFilterNone;
    for (int64_t y = 0; y < dh; ++y)
    {
        uint32_t* row =
            destination->pixels() + static_cast<size_t>(d.top + y) * whole.right + d.left;
        for (int64_t x = 0; x < dw; ++x)
        {
            uint32_t c;
            // Samples at the centre of the destination pixel: shrinking 4 columns to 2 reads
            // columns 1 and 3.
            if (point)
                c = s.at(static_cast<int32_t>(r.left + (2 * x + 1) * sw / (2 * dw)),
                         static_cast<int32_t>(r.top + (2 * y + 1) * sh / (2 * dh)));
            else
            {
                // Start rounds down and end rounds up, so a box holds at least one pixel even when
                // enlarging, and boxAverage never divides by zero. For 3 columns into 2, the boxes
                // are 0..2 and 1..3 (end excluded), sharing the middle column at full weight.
                const int64_t x0 = x * sw / dw, x1 = ((x + 1) * sw + dw - 1) / dw;
                const int64_t y0 = y * sh / dh, y1 = ((y + 1) * sh + dh - 1) / dh;
                c = boxAverage(s, static_cast<int32_t>(r.left + x0),
                               static_cast<int32_t>(r.top + y0), static_cast<int32_t>(r.left + x1),
                               static_cast<int32_t>(r.top + y1));
            }
            // Without stored alpha the top byte is forced to 255, so a keyed pixel becomes opaque
            // black here.
            row[x] = destination->hasAlpha() ? c : (c | 0xFF000000u);
        }
    }
    return kGpuOk;
}

} // namespace sys
