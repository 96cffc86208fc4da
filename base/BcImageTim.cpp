/*
 * Reads a TIM picture from a stream into a BcImage with one level. The flags word, the optional
 * colour table and the image block are taken strictly in that order, because each part starts
 * where the one before it ended. The table waits in a local vector until the pixels are read and
 * then fills the level's palette. The picture is built in a local BcImage, moved into this object
 * after the last read, and then converted if the caller named a pixel type.
 */
#include "base/BcImage.h"

#include "base/BcStream.h"

namespace
{
template <class T> T readValue(BcStream& stream)
{
    T value{};
    stream.serialise(&value, sizeof value);
    return value;
}

// A block header: its length (not used), then the frame-buffer rectangle.
struct TimBlock
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    void read(BcStream& s)
    {
        readValue<uint32_t>(s);
        x = readValue<uint16_t>(s);
        y = readValue<uint16_t>(s);
        width = readValue<uint16_t>(s);
        height = readValue<uint16_t>(s);
    }
};

// A colour-table entry: 0 is transparent black, 0x8000 opaque black, and otherwise bit 15
// marks a see-through colour.
uint32_t tableColour(uint32_t w)
{
    if (w == 0)
        return 0;
    if (w == 0x8000)
        return 0xFF000000u;
    // Each channel has five bits, scaled by 8, with the lowest bits going to the lowest byte:
    // 0x7FFF gives 0xFFF8F8F8 and 0x801F gives 0x000000F8.
    const uint32_t rgb = (w & 31u) * 8 | ((w >> 5) & 31u) * 8 << 8 | ((w >> 10) & 31u) * 8 << 16;
    return rgb | ((w & 0x8000u) ? 0u : 0xFF000000u);
}
} // namespace

bool BcImage::readTimStream(BcStream& stream, int framePositions[4], int pixelType,
                            const char* name)
{
    readValue<uint32_t>(stream); // identifier, not checked
    const uint32_t flags = readValue<uint32_t>(stream);
    if (stream.failed())
        return refuse(name, "the TIM header ends early");
    if (flags != 2 && flags != 8 && flags != 9)
        return refuse(name, "TIM flags %u are not supported", flags);
    const int type = flags == 2 ? kRgba1555 : (flags == 8 ? kIndexed4 : kIndexed8);
    // Block widths count 16-bit units, so a width of 10 means 10, 40 or 20 pixels for flags 2, 8
    // and 9.
    const uint32_t unitsToPixels = flags == 2 ? 1 : (flags == 8 ? 4 : 2);

    std::vector<uint32_t> table;
    if (flags != 2)
    {
        TimBlock clut;
        clut.read(stream);
        const uint64_t count = uint64_t{clut.width} * clut.height;
        if (stream.failed() || !stream.checkCount(count, 2))
            return refuse(name, "the colour table ends early");
        // With flags 2 there is no table, and these two entries keep the caller's values.
        framePositions[2] = static_cast<int>(clut.x);
        framePositions[3] = static_cast<int>(clut.y);
        // Only the first 256 (16) colours are used; the rest of the table is skipped.
        const uint64_t kept = count < 256 ? count : 256;
        for (uint64_t i = 0; i < kept; ++i)
            table.push_back(tableColour(readValue<uint16_t>(stream)));
        // A table of 512 entries leaves 256 unread, so 512 bytes are skipped to reach the image
        // block.
        stream.seek(stream.tell() + static_cast<int64_t>((count - kept) * 2));
    }

    TimBlock block;
    block.read(stream);
    if (stream.failed())
        return refuse(name, "the image block header ends early");
    const uint64_t width = uint64_t{block.width} * unitsToPixels;
    if (width == 0 || block.height == 0 || !sizeWithinCap(width, block.height))
        return refuse(name, "%llu x %u pixels is not a size the engine accepts",
                      static_cast<unsigned long long>(width), block.height);
    framePositions[0] = static_cast<int>(block.x);
    framePositions[1] = static_cast<int>(block.y);

    // Checked before allocateLevel, so a short file is refused without reserving memory for its
    // declared size.
    if (!stream.checkCount(rowBytesFor(type, static_cast<uint32_t>(width)) * block.height, 1))
        return refuse(name, "the pixel data ends early");
    BcImage image;
    image.m_pixelType = type;
    image.allocateLevel(static_cast<uint32_t>(width), block.height, true);
    Level& level = image.m_levels.back();
    stream.serialise(level.pixels.data(), static_cast<uint32_t>(level.pixels.size()));
    if (stream.failed())
        return refuse(name, "the pixel data ends early");

    // Bounded by both sizes: a short table leaves the remaining palette entries as allocated, and
    // with flags 2 the table is empty and nothing is copied.
    for (std::size_t i = 0; i < level.palette.size() && i < table.size(); ++i)
        level.palette[i] = table[i];
    *this = std::move(image);
    return pixelType == kNoPicture ? true : convert(pixelType);
}
