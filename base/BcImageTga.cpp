/*
 * Decodes colour-mapped and true-colour TGA pictures, raw or run-length packed. The header decides
 * the pixel type and where the colour map and the pixels start, and unsupported combinations are
 * refused before decoding. All pixels are first unpacked in file order into a buffer, then placed
 * in a local image with red and blue exchanged and the rows and columns put in top-left order.
 * Last come the fixes for meaningless alpha and for the palette, and then the image replaces the
 * current one, which was cleared at the start.
 */
#include "base/BcImage.h"

#include <cstring>

namespace
{
uint32_t read16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}

// The 18-byte header, field by field.
struct TgaHeader
{
    uint32_t idLength;
    uint32_t colourMapType;
    uint32_t imageType;
    uint32_t firstEntry;
    uint32_t mapLength;
    uint32_t entryBits;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint32_t descriptor;

    // `p` must point to at least 18 bytes, which the caller checks. The 16-bit fields have their
    // low byte first.
    explicit TgaHeader(const uint8_t* p)
        : idLength(p[0]), colourMapType(p[1]), imageType(p[2]), firstEntry(read16(p + 3)),
          mapLength(read16(p + 5)), entryBits(p[7]), width(read16(p + 12)), height(read16(p + 14)),
          depth(p[16]), descriptor(p[17])
    {
    }
    // The low four bits of the descriptor are the alpha depth. Bits 4 and 5 give the pixel order
    // and are used when the rows are placed.
    uint32_t alphaBits() const { return descriptor & 15u; }
    bool colourMapped() const { return imageType == 1 || imageType == 9; }
    bool runLength() const { return imageType == 9 || imageType == 10; }
};

uint32_t entryBytesFor(uint32_t bits)
{
    // 0 marks an entry size that the caller must refuse.
    return bits == 16 ? 2 : (bits == 24 ? 3 : (bits == 32 ? 4 : 0));
}

// A colour-map entry as bytes R, G, B, A.
uint32_t mapColour(const uint8_t* p, uint32_t entryBytes)
{
    if (entryBytes == 2)
    {
        const uint32_t w = read16(p);
        // Filling the low bits with ones takes 31 to 255 and 1 to 15, while 0 stays 0.
        auto widen = [](uint32_t five) { return five ? (five << 3 | 7u) : 0u; };
        // Red sits in bits 10 to 14 of the file word, so 0x7C00 becomes 0xFF0000FF. The top bit is
        // ignored and the entry is opaque.
        return widen((w >> 10) & 31u) | widen((w >> 5) & 31u) << 8 | widen(w & 31u) << 16 |
               0xFF000000u;
    }
    const uint32_t alpha = entryBytes == 4 ? p[3] : 255u;
    return p[2] | p[1] << 8 | p[0] << 16 | alpha << 24;
}

// Decodes `count` pixels of `pixelBytes` bytes from data[start, size) into `out`, run-length
// packets or raw. False when the data ends first.
bool decodePixels(const uint8_t* data, std::size_t size, std::size_t start, bool runLength,
                  uint32_t pixelBytes, std::size_t count, std::vector<uint8_t>& out)
{
    std::size_t at = start;
    // `start` must not exceed size, or this unsigned difference would wrap; readTgaData() refuses
    // such a file first.
    const std::size_t available = size - at;
    // A packet of 1 + pixelBytes bytes gives at most 128 pixels: data too short for the
    // picture is refused before anything is allocated.
    const std::size_t least =
        runLength ? (count + 127) / 128 * (1 + pixelBytes) : count * pixelBytes;
    if (available < least)
        return false;
    out.assign(count * pixelBytes, 0);
    if (!runLength)
    {
        std::memcpy(out.data(), data + at, out.size());
        return true;
    }
    std::size_t done = 0;
    while (done < count)
    {
        if (at >= size)
            return false;
        const uint32_t header = data[at++];
        // 0x83 repeats one pixel 4 times, and 0x03 is followed by 4 separate pixels. Each packet
        // gives at least one pixel, so the loop ends. Rows play no part here, so a packet may run
        // from one row into the next.
        const std::size_t packet = (header & 127u) + 1;
        // A packet may run past the last pixel: what lies beyond it is dropped.
        const std::size_t kept = packet < count - done ? packet : count - done;
        if (header & 128u)
        {
            if (size - at < pixelBytes)
                return false;
            for (std::size_t i = 0; i < kept; ++i)
                std::memcpy(out.data() + (done + i) * pixelBytes, data + at, pixelBytes);
            at += pixelBytes;
        }
        else
        {
            // The whole packet must be present, even when its last pixels are dropped.
            if (size - at < packet * pixelBytes)
                return false;
            std::memcpy(out.data() + done * pixelBytes, data + at, kept * pixelBytes);
            at += packet * pixelBytes;
        }
        done += kept;
    }
    return true;
}
} // namespace

bool BcImage::readTgaData(const uint8_t* data, std::size_t size, int pixelType, const char* name)
{
    clear();
    if (size < 18)
        return refuse(name, "shorter than the 18-byte TGA header");
    const TgaHeader h(data);
    if (h.width == 0 || h.height == 0)
        return refuse(name, "width or height is 0");
    if (h.imageType != 1 && h.imageType != 2 && h.imageType != 9 && h.imageType != 10)
        return refuse(name, "image type %u is not supported", h.imageType);
    if (!sizeWithinCap(h.width, h.height))
        return refuse(name, "%u x %u pixels is larger than the engine accepts", h.width, h.height);
    const uint32_t entryBytes = entryBytesFor(h.entryBits);
    // Applies to true-colour files too: their map is not used, but its length is needed to find
    // the pixels.
    if (h.colourMapType != 0 && entryBytes == 0)
        return refuse(name, "colour-map entries of %u bits are not supported", h.entryBits);
    if (h.colourMapped() && h.colourMapType == 0)
        return refuse(name, "a colour-mapped image without a colour map");

    // An image ID of idLength bytes lies between the header and the colour map.
    const std::size_t mapStart = 18 + h.idLength;
    const std::size_t pixelStart =
        mapStart + (h.colourMapType != 0 ? std::size_t{h.mapLength} * entryBytes : 0);
    // Besides the pixel start this covers the map, so the mapColour() reads below stay inside
    // data.
    if (pixelStart > size)
        return refuse(name, "the colour map runs past the end of the file");

    int type = kIndexed8;
    uint32_t pixelBytes = 1;
    if (!h.colourMapped())
    {
        // The alpha depth must fit the pixel: at most 1 bit in 16-bit pixels, none in 24-bit and
        // up to 8 in 32-bit ones.
        if (h.depth == 16 && h.alphaBits() <= 1)
            type = kRgba1555;
        else if ((h.depth == 24 && h.alphaBits() == 0) || (h.depth == 32 && h.alphaBits() <= 8))
            type = kRgba32;
        else
            return refuse(name, "%u-bit pixels with %u alpha bits are not supported", h.depth,
                          h.alphaBits());
        pixelBytes = h.depth / 8;
    }

    const std::size_t count = std::size_t{h.width} * h.height;
    std::vector<uint8_t> filePixels;
    if (!decodePixels(data, size, pixelStart, h.runLength(), pixelBytes, count, filePixels))
        return refuse(name, "the pixel data ends early");

    BcImage image;
    image.m_pixelType = type;
    image.allocateLevel(h.width, h.height, true);
    Level& level = image.m_levels.back();
    if (type == kIndexed8)
    {
        // The map's stored entries are palette indices f ... f + L - 1; indices past 255
        // have no place in the palette.
        for (uint32_t k = 0; k < h.mapLength && h.firstEntry + k < 256; ++k)
            level.palette[h.firstEntry + k] =
                mapColour(data + mapStart + std::size_t{k} * entryBytes, entryBytes);
    }

    const bool topFirst = (h.descriptor & 32u) != 0;
    const bool rightToLeft = (h.descriptor & 16u) != 0;
    const std::size_t stride = rowBytesFor(type, h.width);
    const uint32_t outBytes = type == kRgba32 ? 4 : (type == kRgba1555 ? 2 : 1);
    for (uint32_t fileRow = 0; fileRow < h.height; ++fileRow)
    {
        // Without the top-first bit the file starts with the bottom row: at height 4, file row 0
        // goes to row 3.
        const uint32_t row = topFirst ? fileRow : h.height - 1 - fileRow;
        for (uint32_t x = 0; x < h.width; ++x)
        {
            const uint32_t column = rightToLeft ? h.width - 1 - x : x;
            const uint8_t* in =
                filePixels.data() + (std::size_t{fileRow} * h.width + x) * pixelBytes;
            uint8_t* out = level.pixels.data() + stride * row + std::size_t{column} * outBytes;
            if (pixelBytes == 1)
                out[0] = in[0];
            else if (pixelBytes == 2)
            {
                const uint32_t w = read16(in);
                // Red and blue trade places while green and the alpha bit stay put: 0x7C00 becomes
                // 0x001F.
                const uint32_t word =
                    ((w >> 10) & 31u) | (w & 0x3E0u) | (w & 31u) << 10 | (w & 0x8000u);
                out[0] = static_cast<uint8_t>(word);
                out[1] = static_cast<uint8_t>(word >> 8);
            }
            else
            {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                // 24-bit pixels also take 4 bytes in memory and get full alpha.
                out[3] = pixelBytes == 4 ? in[3] : 255;
            }
        }
    }

    // An alpha that never varies carries no information: make the picture opaque.
    if (type == kRgba1555)
    {
        bool uniform = true;
        // The alpha bit is the top bit of the second byte, and each pixel is compared with the
        // first. A single pixel counts as uniform.
        for (std::size_t i = 1; i < count && uniform; ++i)
            uniform = ((level.pixels[i * 2 + 1] ^ level.pixels[1]) & 0x80u) == 0;
        if (uniform)
            for (std::size_t i = 0; i < count; ++i)
                level.pixels[i * 2 + 1] |= 0x80u;
    }
    else if (type == kRgba32 && pixelBytes == 4)
    {
        bool uniform = true;
        for (std::size_t i = 1; i < count && uniform; ++i)
            uniform = level.pixels[i * 4 + 3] == level.pixels[3];
        // An alpha of 0 throughout, which would hide the whole picture, becomes 255 like any other
        // constant value.
        if (uniform)
            for (std::size_t i = 0; i < count; ++i)
                level.pixels[i * 4 + 3] = 255;
    }

    // Only now is the palette complete; the rule needs entries 0 and 1 as the file gave them.
    if (type == kIndexed8)
        applyMagentaRule(level.palette);
    *this = std::move(image);
    if (pixelType != kNoPicture)
        convert(pixelType);
    return true;
}
