/*
 * Reads uncompressed 4-, 8- and 24-bit BMP pictures into a BcImage and writes its first level back
 * in the same format. Reading checks the header, the size and the bytes left before it allocates.
 * It then fills a local image, so a refused file leaves the current picture as it was. Palette
 * entries and 24-bit pixels are blue first in the file and red first in memory, so both directions
 * swap them, and 4-bit pixels have the two halves of each byte exchanged.
 */
#include "base/BcImage.h"

#include "base/BcStream.h"

#include <cstring>

namespace
{
constexpr uint32_t kBmpType = 19778; // "BM"

// Reports no error itself: a short stream shows only in stream.failed(), which the callers test
// after a group of reads.
template <class T> T readValue(BcStream& stream)
{
    T value{};
    stream.serialise(&value, sizeof value);
    return value;
}

// The fields the reader uses, in file order.
struct BmpHeader
{
    uint32_t type = 0;
    uint32_t pixelOffset = 0;
    uint32_t infoSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;

    // The rest of the header, after the type.
    void read(BcStream& s)
    {
        // Unused fields are read too, because each later field is found only by its place in the
        // stream. With the type, 50 bytes are consumed, so the stream does not yet stand at the
        // palette.
        readValue<uint32_t>(s); // file size
        readValue<uint32_t>(s); // reserved
        pixelOffset = readValue<uint32_t>(s);
        infoSize = readValue<uint32_t>(s);
        width = readValue<int32_t>(s);
        height = readValue<int32_t>(s);
        readValue<uint16_t>(s); // planes
        bitsPerPixel = readValue<uint16_t>(s);
        compression = readValue<uint32_t>(s);
        uint8_t ignored[12] = {};
        s.serialise(ignored, sizeof ignored); // image size, resolutions
        coloursUsed = readValue<uint32_t>(s);
    }
};

// Rows are padded to a multiple of 4 bytes.
uint64_t fileRowBytes(uint64_t bitsPerPixel, uint64_t width)
{
    // 24 bits and width 3 give (72 + 31) / 32 * 4 = 12 bytes for 9 bytes of pixels.
    return (bitsPerPixel * width + 31) / 32 * 4;
}

void writeValue(BcStream& stream, uint32_t value, uint32_t bytes)
{
    // Passing fewer than 4 bytes relies on the low bytes coming first in memory: kBmpType is
    // 0x4D42, so 2 bytes give 'B', 'M'.
    stream.serialise(&value, bytes);
}
} // namespace

bool BcImage::readBmpStream(BcStream& stream, int pixelType, const char* name)
{
    BmpHeader h;
    h.type = readValue<uint16_t>(stream);
    if (stream.failed() || h.type != kBmpType)
        return refuse(name, "not a BMP file");
    h.read(stream);
    if (stream.failed())
        return refuse(name, "the BMP header ends early");
    if (h.compression != 0)
        return refuse(name, "compressed BMP files are not supported");
    const int type = h.bitsPerPixel == 4    ? kIndexed4
                     : h.bitsPerPixel == 8  ? kIndexed8
                     : h.bitsPerPixel == 24 ? kRgb24
                                            : kNoPicture;
    if (type == kNoPicture)
        return refuse(name, "%u bits per pixel are not supported", h.bitsPerPixel);
    // A negative height is a top-down bitmap.
    const bool topDown = h.height < 0;
    // A negative width becomes 0 and is refused together with a real 0.
    const uint64_t width = h.width > 0 ? static_cast<uint64_t>(h.width) : 0;
    // Widening before negating keeps the lowest int32_t value in range: -2147483648 becomes
    // 2147483648, as -2 becomes 2.
    const uint64_t height = topDown ? 0 - static_cast<uint64_t>(static_cast<int64_t>(h.height))
                                    : static_cast<uint64_t>(h.height);
    if (width == 0 || height == 0)
        return refuse(name, "width %d or height %d is not usable", h.width, h.height);
    if (!sizeWithinCap(width, height))
        return refuse(name, "%d x %d pixels is larger than the engine accepts", h.width, h.height);

    const uint64_t rowStride = fileRowBytes(h.bitsPerPixel, width);
    const std::size_t rowData = rowBytesFor(type, static_cast<uint32_t>(width));
    stream.seek(h.pixelOffset);
    const int64_t left = stream.bytesLeft();
    // The last row may lack its padding, so only rowData bytes are asked of it: a 3 x 2 picture in
    // 24 bits needs 12 + 9 = 21 bytes. A negative count skips this test and leaves a short file to
    // the failed() checks below.
    if (stream.failed() ||
        (left >= 0 && static_cast<uint64_t>(left) < rowStride * (height - 1) + rowData))
        return refuse(name, "the pixel data ends early");

    BcImage image;
    image.m_pixelType = type;
    image.allocateLevel(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true);
    Level& level = image.m_levels.back();

    if (image.hasPalette())
    {
        // Entries that the file does not supply stay opaque black.
        for (uint32_t& entry : level.palette)
            entry = 0xFF000000u;
        const uint32_t limit = image.paletteEntries();
        // A count of 0 means a full palette, and a larger count is cut to what the palette holds,
        // which also bounds the writes below.
        const uint32_t count = h.coloursUsed == 0 || h.coloursUsed > limit ? limit : h.coloursUsed;
        // The palette follows the 14-byte file header and an info header whose length the file
        // states, so it is not tied to where the header reads stopped.
        stream.seek(14 + static_cast<int64_t>(h.infoSize));
        for (uint32_t i = 0; i < count && !stream.failed(); ++i)
        {
            uint8_t bgr[4] = {0, 0, 0, 0};
            stream.serialise(bgr, 4);
            // File bytes 10 20 30 (hex; blue, green, red) become 0xFF102030, with red in the
            // lowest byte. The fourth file byte is ignored.
            level.palette[i] = bgr[2] | bgr[1] << 8 | bgr[0] << 16 | 0xFF000000u;
        }
    }

    for (uint64_t r = 0; r < height && !stream.failed(); ++r)
    {
        // Seeking to the start of each row steps over the padding of the row before.
        const uint64_t rowStart = h.pixelOffset + r * rowStride;
        stream.seek(static_cast<int64_t>(rowStart));
        uint8_t* out = level.pixels.data() + rowData * r;
        stream.serialise(out, static_cast<uint32_t>(rowData));
        // 24-bit pixels trade blue and red in place. In 4-bit rows the file keeps the left pixel
        // in the high half of a byte and memory keeps it in the low half, so 0x12 becomes 0x21.
        if (type == kRgb24)
            for (std::size_t x = 0; x < rowData; x += 3)
                std::swap(out[x], out[x + 2]);
        else if (type == kIndexed4)
            for (std::size_t x = 0; x < rowData; ++x)
                out[x] = static_cast<uint8_t>(out[x] << 4 | out[x] >> 4);
    }
    if (stream.failed())
        return refuse(name, "the BMP data ends early");

    // Rows were stored in file order, which is bottom row first unless the height was negative.
    if (!topDown)
        image.flipVertical();
    // This must come before the move, since level refers into image.
    if (image.hasPalette())
        applyMagentaRule(level.palette);
    *this = std::move(image);
    // kNoPicture as the wanted type keeps the type the file was read as.
    return pixelType == kNoPicture ? true : convert(pixelType);
}

bool BcImage::writeBmpStream(BcStream& stream) const
{
    if (m_pixelType < kRgba32 || m_pixelType > kIndexed4 || m_levels.empty())
        return false;
    const Level& level = m_levels.front();
    // Types without a palette are all written as 24-bit colour, so their alpha is not stored.
    const uint32_t bits = m_pixelType == kIndexed8 ? 8 : (m_pixelType == kIndexed4 ? 4 : 24);
    const uint32_t paletteCount = paletteEntries();
    const uint64_t rowStride = fileRowBytes(bits, level.width);
    // 14 + 40 header bytes, then 4 bytes for each palette entry: 256 entries put the pixels at
    // 1078.
    const uint64_t pixelOffset = 54 + uint64_t{paletteCount} * 4;
    const uint64_t fileSize = pixelOffset + rowStride * level.height;
    // The size field has only 32 bits, so a larger file is refused before anything is written.
    if (fileSize > 0xFFFFFFFFu)
        return false;

    writeValue(stream, kBmpType, 2);
    writeValue(stream, static_cast<uint32_t>(fileSize), 4);
    writeValue(stream, 0, 2);
    writeValue(stream, 0, 2);
    writeValue(stream, static_cast<uint32_t>(pixelOffset), 4);
    writeValue(stream, 40, 4);
    writeValue(stream, level.width, 4);
    // A positive height announces bottom-up rows, which the row loop below has to match.
    writeValue(stream, level.height, 4);
    writeValue(stream, 1, 2);
    writeValue(stream, bits, 2);
    writeValue(stream, 0, 4); // compression
    writeValue(stream, 0, 4); // image size
    writeValue(stream, 2835, 4);
    writeValue(stream, 2835, 4);
    writeValue(stream, 0, 4); // colours used
    writeValue(stream, 0, 4); // important colours

    for (uint32_t i = 0; i < paletteCount; ++i)
    {
        // A palette shorter than paletteCount is filled up with black, so that the pixels still
        // start at pixelOffset.
        const uint32_t c = i < level.palette.size() ? level.palette[i] : 0;
        uint8_t bgr0[4] = {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                           static_cast<uint8_t>(c), 0};
        stream.serialise(bgr0, 4);
    }

    // Bytes past the pixels of a row stay 0 from here on and serve as the padding.
    std::vector<uint8_t> row(static_cast<std::size_t>(rowStride), 0);
    const std::size_t stride = rowBytesFor(m_pixelType, level.width);
    // The test comes before the decrement, so an unsigned r works down to 0: height 2 gives rows 1
    // and 0.
    for (uint32_t r = level.height; r-- > 0 && !stream.failed();)
    {
        const uint8_t* in = level.pixels.data() + stride * r;
        if (m_pixelType == kIndexed8)
            std::memcpy(row.data(), in, stride);
        else if (m_pixelType == kIndexed4)
            for (std::size_t x = 0; x < stride; ++x)
                row[x] = static_cast<uint8_t>(in[x] << 4 | in[x] >> 4);
        else
            for (uint32_t x = 0; x < level.width; ++x)
            {
                const uint32_t c = pixelRgba(x, r, 0);
                row[x * 3] = static_cast<uint8_t>(c >> 16);
                row[x * 3 + 1] = static_cast<uint8_t>(c >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(c);
            }
        stream.serialise(row.data(), static_cast<uint32_t>(row.size()));
    }
    return !stream.failed();
}
