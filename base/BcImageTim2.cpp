/*
 * Reads a TIM2 file holding a single picture, with its mipmap levels and colour table, into a
 * BcImage. After the file header and the picture header come the pixels of each level and then,
 * for indexed types, the colour table, so palettes can only be filled once all levels exist. The
 * helpers move the stream over padding, map header codes to pixel types and entry sizes, and turn
 * table entries into 32-bit colours. Everything depends on the stream position, so the skips and
 * alignments must stay in their present order. The finished picture is built in a local image,
 * moved into this object and converted on request.
 */
#include "base/BcImage.h"

#include "base/BcStream.h"

#include <algorithm>
#include <cstring>

namespace
{
template <class T> T readValue(BcStream& stream)
{
    T value{};
    stream.serialise(&value, sizeof value);
    return value;
}

// Skips bytes until the offset from the start of the file is a multiple of `n`.
void alignTo(BcStream& stream, int64_t n)
{
    // At offset 130 with n = 128 this seeks to 130 + (128 - 2) = 256. An offset that is already a
    // multiple stays put, as does a negative one.
    const int64_t at = stream.tell();
    if (at >= 0 && at % n != 0)
        stream.seek(at + (n - at % n));
}

void skip(BcStream& stream, int64_t bytes)
{
    // Zero and negative distances are ignored, so a header size below 48 never moves the stream
    // backwards.
    if (bytes > 0)
        stream.seek(stream.tell() + bytes);
}

struct Tim2PictureHeader
{
    uint32_t headerSize = 0;
    uint32_t clutColours = 0;
    uint32_t mipmaps = 0;
    uint32_t clutType = 0;
    uint32_t imageType = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    // Consumes exactly 48 bytes: 24 of fields and 24 of registers. readTim2Stream subtracts that
    // 48 from headerSize, so a change to the fields read here must be matched there.
    void read(BcStream& s)
    {
        readValue<uint32_t>(s); // total size
        readValue<uint32_t>(s); // colour-table size
        readValue<uint32_t>(s); // image size
        headerSize = readValue<uint16_t>(s);
        clutColours = readValue<uint16_t>(s);
        readValue<uint8_t>(s); // picture format
        mipmaps = readValue<uint8_t>(s);
        clutType = readValue<uint8_t>(s);
        imageType = readValue<uint8_t>(s);
        width = readValue<uint16_t>(s);
        height = readValue<uint16_t>(s);
        uint8_t registers[24] = {};
        s.serialise(registers, sizeof registers);
    }
};

int pixelTypeOf(uint32_t imageType)
{
    switch (imageType)
    {
    case 1:
        return BcImage::kRgba1555;
    case 2:
        return BcImage::kRgb24;
    case 3:
        return BcImage::kRgba32;
    case 4:
        return BcImage::kIndexed4;
    case 5:
        return BcImage::kIndexed8;
    default:
        return BcImage::kNoPicture;
    }
}

uint32_t clutEntryBytes(uint32_t clutType)
{
    // Only the low three bits give the entry size; bit 7 is a separate flag that readTim2Stream
    // tests. A type of 0x83 therefore means 4 bytes. The result 0 marks an unsupported type and
    // must be refused before readClut, which divides by it.
    switch (clutType & 7u)
    {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    default:
        return 0;
    }
}

uint32_t clutColour(const uint8_t* p, uint32_t entryBytes)
{
    if (entryBytes == 2)
    {
        // Bit 15 clears the alpha, so 0x801F becomes 0x000000F8 while 0x001F becomes 0xFF0000F8.
        const uint32_t w = static_cast<uint32_t>(p[0] | p[1] << 8);
        const uint32_t rgb =
            (w & 31u) * 8 | ((w >> 5) & 31u) * 8 << 8 | ((w >> 10) & 31u) * 8 << 16;
        return rgb | ((w & 0x8000u) ? 0u : 0xFF000000u);
    }
    if (entryBytes == 3)
        return p[0] | p[1] << 8 | p[2] << 16 | 0xFF000000u;
    // The format's alpha runs 0 ... 128 for opaque.
    const uint32_t alpha = p[3] >= 128 ? 255u : p[3] * 2u;
    return p[0] | p[1] << 8 | p[2] << 16 | alpha << 24;
}

// Reads max(count, 256) entries into a table of that size: the declared `count` must be in the
// file, entries past it are read while the file still holds them and are zero otherwise.
bool readClut(BcStream& stream, uint32_t count, uint32_t entryBytes, std::vector<uint32_t>& table)
{
    // At least 256 entries are kept even for a small count, because unswizzle reaches up to entry
    // 255 and the palette copy takes as many entries as the palette has.
    table.assign(std::max<uint32_t>(count, 256), 0);
    if (!stream.checkCount(count, entryBytes))
        return false;
    const int64_t left = stream.bytesLeft();
    // A negative bytesLeft gives no usable size, so only the declared entries are read. Otherwise,
    // with count 16, 4-byte entries and 100 bytes left, 25 entries are present and 25 are read;
    // the other 231 stay zero.
    const uint64_t present = left < 0 ? count : static_cast<uint64_t>(left) / entryBytes;
    const uint64_t readable = std::min<uint64_t>(table.size(), std::max<uint64_t>(present, count));
    uint8_t entry[4] = {0, 0, 0, 0};
    for (uint64_t i = 0; i < readable && !stream.failed(); ++i)
    {
        stream.serialise(entry, entryBytes);
        table[i] = clutColour(entry, entryBytes);
    }
    return !stream.failed();
}

// Older tables of 8-bit pictures store each block of 32 colours with its second and third
// runs of eight exchanged.
void unswizzle(std::vector<uint32_t>& table)
{
    // In the first block, entries 8 to 15 trade places with 16 to 23, while 0 to 7 and 24 to 31
    // stay. The table must hold at least 256 entries.
    for (std::size_t block = 0; block < 256; block += 32)
        std::swap_ranges(table.begin() + static_cast<std::ptrdiff_t>(block + 8),
                         table.begin() + static_cast<std::ptrdiff_t>(block + 16),
                         table.begin() + static_cast<std::ptrdiff_t>(block + 16));
}
} // namespace

bool BcImage::readTim2Stream(BcStream& stream, int pixelType, const char* name)
{
    char magic[4] = {0, 0, 0, 0};
    stream.serialise(magic, 4);
    if (stream.failed() || std::memcmp(magic, "TIM2", 4) != 0)
        return refuse(name, "not a TIM2 file");
    readValue<uint8_t>(stream); // version
    const bool aligned = readValue<uint8_t>(stream) != 0;
    const uint32_t pictures = readValue<uint16_t>(stream);
    uint8_t reserved[8] = {};
    stream.serialise(reserved, sizeof reserved);
    if (stream.failed())
        return refuse(name, "the TIM2 header ends early");
    if (pictures != 1)
        return refuse(name, "%u pictures in one TIM2 file are not supported", pictures);
    // The old picture is given up here, so a refusal further down does not bring it back.
    clear();

    if (aligned)
        alignTo(stream, 128);
    Tim2PictureHeader h;
    h.read(stream);
    if (stream.failed())
        return refuse(name, "the picture header ends early");
    if (h.mipmaps == 0)
        return refuse(name, "the picture has no mipmap levels");
    if (h.mipmaps == 1)
        skip(stream, int64_t{h.headerSize} - 48);
    else
    {
        // Several levels add a block of 16 bytes plus 4 per level, padded to 16. With three levels
        // and the stream at 64, the skip of 28 reaches 92 and the alignment 96; a headerSize of 80
        // then leaves 80 - 48 - 32 = 0 bytes to skip.
        const int64_t afterHeader = stream.tell();
        skip(stream, 16 + 4 * int64_t{h.mipmaps});
        alignTo(stream, 16);
        skip(stream, int64_t{h.headerSize} - 48 - (stream.tell() - afterHeader));
    }
    if (aligned)
        alignTo(stream, 128);
    const int type = pixelTypeOf(h.imageType);
    if (type == kNoPicture)
        return refuse(name, "image type %u is not supported", h.imageType);
    if (h.width == 0 || h.height == 0 || !sizeWithinCap(h.width, h.height))
        return refuse(name, "%u x %u pixels is not a size the engine accepts", h.width, h.height);

    BcImage image;
    image.m_pixelType = type;
    for (uint32_t i = 0; i < h.mipmaps && !stream.failed(); ++i)
    {
        // Each level halves the one before, so 64 x 32 is followed by 32 x 16. The level count can
        // reach 255, and shifting a 32-bit value by 32 or more is undefined, hence the guard.
        const uint32_t w = i < 32 ? h.width >> i : 0;
        const uint32_t ht = i < 32 ? h.height >> i : 0;
        const uint64_t bytes = rowBytesFor(type, w) * uint64_t{ht};
        if (!stream.checkCount(bytes, 1))
            break;
        image.allocateLevel(w, ht, true);
        stream.serialise(image.m_levels.back().pixels.data(), static_cast<uint32_t>(bytes));
        // Levels start on 16-byte boundaries: one of 24 bytes from an aligned offset is followed
        // by 8 bytes of padding.
        alignTo(stream, 16);
    }
    if (stream.failed())
        return refuse(name, "the pixel data ends early");

    if (image.hasPalette())
    {
        if (aligned)
            alignTo(stream, 128);
        const uint32_t entryBytes = clutEntryBytes(h.clutType);
        if (entryBytes == 0)
            return refuse(name, "colour-table type %u is not supported", h.clutType);
        std::vector<uint32_t> table;
        if (!readClut(stream, h.clutColours, entryBytes, table))
            return refuse(name, "the colour table ends early");
        // A clear bit 7 marks the exchanged order. It must be undone before the copy below, since
        // the pixel indices refer to the restored order.
        if (type == kIndexed8 && (h.clutType & 0x80u) == 0)
            unswizzle(table);
        // Every level has a palette of its own, so the table is copied into each one.
        for (Level& level : image.m_levels)
        {
            std::copy_n(table.begin(), level.palette.size(), level.palette.begin());
            applyMagentaRule(level.palette);
        }
    }
    *this = std::move(image);
    // kNoPicture as the requested type keeps the type the file was stored in.
    return pixelType == kNoPicture ? true : convert(pixelType);
}
