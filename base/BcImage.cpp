/*
 * Holds a picture as levels of packed pixels and converts between the pixel types. Reading goes
 * through pixelRgba, which turns a pixel of a known type into one 32-bit colour; counting, the
 * translucency test and conversion build on it. Conversion writes back through storeDirectColours,
 * or through the colour quantiser and packIndices. The image's pixel type applies to all levels at
 * once, so it has to match the bytes of a level whenever that level is read.
 */
#include "base/BcImage.h"

#include "base/BcColourQuantiser.h"
#include "base/BcHashTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
const std::vector<uint32_t> kNoPalette;

uint32_t alphaOf(uint32_t colour)
{
    return colour >> 24;
}

// Pixel type 2 from a colour: 5 bits a channel, bit 15 only for a fully opaque colour.
uint16_t packRgba1555(uint32_t colour)
{
    const uint32_t r = (colour & 0xFFu) >> 3;
    const uint32_t g = ((colour >> 8) & 0xFFu) >> 3;
    const uint32_t b = ((colour >> 16) & 0xFFu) >> 3;
    return static_cast<uint16_t>(r | g << 5 | b << 10 | (alphaOf(colour) == 255 ? 0x8000u : 0u));
}

// The low three bits lost in packing come back as zero, so a full channel of 255 is stored as 31
// and reads as 248. Alpha is either 0 or 255.
uint32_t unpackRgba1555(uint32_t word)
{
    const uint32_t r = (word & 31u) * 8;
    const uint32_t g = ((word >> 5) & 31u) * 8;
    const uint32_t b = ((word >> 10) & 31u) * 8;
    return r | g << 8 | b << 16 | ((word & 0x8000u) ? 0xFF000000u : 0u);
}
} // namespace

BcImage::BcImage() = default;

BcImage::BcImage(const BcImage& other) : BcImage()
{
    // An empty source makes copyFrom do nothing, which leaves this image in its default empty
    // state.
    copyFrom(other);
}

BcImage::BcImage(BcImage&& other) noexcept
    : m_pixelType(std::exchange(other.m_pixelType, kNoPicture)), m_levels(std::move(other.m_levels))
{
    // The source ends with no levels to match its pixel type of -1.
    other.m_levels.clear();
}

BcImage& BcImage::operator=(const BcImage& other)
{
    // copyFrom refuses an empty source without touching this image, so the clear is what makes the
    // assignment copy emptiness too.
    if (this != &other && !copyFrom(other))
        clear();
    return *this;
}

BcImage& BcImage::operator=(BcImage&& other) noexcept
{
    if (this != &other)
    {
        m_pixelType = std::exchange(other.m_pixelType, kNoPicture);
        m_levels = std::move(other.m_levels);
        other.m_levels.clear();
    }
    return *this;
}

BcImage::~BcImage()
{
    clear();
}

void BcImage::clear()
{
    m_levels.clear();
    m_pixelType = kNoPicture;
}

bool BcImage::copyFrom(const BcImage& other)
{
    if (other.m_levels.empty())
        return false;
    // Must come before the clear below, which would otherwise wipe the source as well.
    if (this == &other)
        return true;
    clear();
    m_pixelType = other.m_pixelType;
    m_levels = other.m_levels;
    if (!hasPalette())
        for (Level& level : m_levels)
            level.palette.clear();
    return true;
}

bool BcImage::create(uint32_t width, uint32_t height, bool zeroFill, int pixelType)
{
    // Clearing also resets the pixel type, so it comes before the type is set; allocateLevel then
    // sizes the bytes and palette from that type.
    clear();
    m_pixelType = pixelType;
    allocateLevel(width, height, zeroFill);
    return true;
}

void BcImage::allocateLevel(uint32_t width, uint32_t height, bool)
{
    Level level;
    level.width = width;
    level.height = height;
    // A type 4 level of 5 x 2 pixels gets 3 bytes a row, 6 in all, and 16 palette entries.
    level.pixels.assign(rowBytesFor(m_pixelType, width) * height, 0);
    level.palette.assign(paletteEntries(), 0);
    m_levels.push_back(std::move(level));
}

uint32_t BcImage::paletteEntries() const
{
    return m_pixelType == kIndexed8 ? 256 : (m_pixelType == kIndexed4 ? 16 : 0);
}

// The range check behind the size and data queries. pixelRgba and the non-const palette index the
// list directly, so for them the level must exist.
const BcImage::Level* BcImage::findLevel(int level) const
{
    if (level < 0 || static_cast<std::size_t>(level) >= m_levels.size())
        return nullptr;
    return &m_levels[static_cast<std::size_t>(level)];
}

uint32_t BcImage::width(int level) const
{
    const Level* l = findLevel(level);
    return l ? l->width : 0;
}

uint32_t BcImage::height(int level) const
{
    const Level* l = findLevel(level);
    return l ? l->height : 0;
}

// The pointer goes stale once the level's pixels are replaced, as convert, create and clear do.
uint8_t* BcImage::levelData(int level)
{
    const Level* l = findLevel(level);
    return l ? const_cast<uint8_t*>(l->pixels.data()) : nullptr;
}

const uint8_t* BcImage::levelData(int level) const
{
    const Level* l = findLevel(level);
    return l ? l->pixels.data() : nullptr;
}

std::size_t BcImage::rowBytesFor(int pixelType, uint32_t width)
{
    const std::size_t w = width;
    switch (pixelType)
    {
    case kRgba32:
        return w * 4;
    case kRgb24:
        return w * 3;
    case kRgba1555:
        return w * 2;
    case kIndexed8:
        return w;
    case kIndexed4:
        // Rounds up so that an odd width keeps its last pixel: 5 pixels take 3 bytes.
        return (w + 1) / 2;
    default:
        return 0;
    }
}

std::size_t BcImage::rowBytes(int level) const
{
    const Level* l = findLevel(level);
    return l ? rowBytesFor(m_pixelType, l->width) : 0;
}

std::size_t BcImage::levelBytes(int level) const
{
    return rowBytes(level) * height(level);
}

std::vector<uint32_t>& BcImage::palette(int level)
{
    return m_levels[static_cast<std::size_t>(level)].palette;
}

const std::vector<uint32_t>& BcImage::palette(int level) const
{
    const Level* l = findLevel(level);
    // A reference is returned, so a missing level needs an empty palette that outlives the call.
    return l ? l->palette : kNoPalette;
}

uint32_t BcImage::pixelRgba(uint32_t column, uint32_t row, int level) const
{
    const Level& l = m_levels[static_cast<std::size_t>(level)];
    const uint8_t* line = l.pixels.data() + rowBytesFor(m_pixelType, l.width) * row;
    uint32_t index = 0;
    switch (m_pixelType)
    {
    case kRgba32:
    {
        uint32_t colour;
        // Copied bytewise because the pixel buffer promises no alignment for a 32-bit read.
        std::memcpy(&colour, line + column * 4, 4);
        return colour;
    }
    case kRgb24:
    {
        const uint8_t* p = line + column * 3;
        return p[0] | p[1] << 8 | p[2] << 16 | 0xFF000000u;
    }
    case kRgba1555:
    {
        const uint8_t* p = line + column * 2;
        return unpackRgba1555(static_cast<uint32_t>(p[0] | p[1] << 8));
    }
    case kIndexed8:
        index = line[column];
        break;
    case kIndexed4:
        // A byte of 0xA3 holds index 3 for the even column and 10 for the odd one.
        index = (column & 1) ? line[column / 2] >> 4 : line[column / 2] & 15u;
        break;
    default:
        return 0;
    }
    return index < l.palette.size() ? l.palette[index] : 0;
}

std::vector<uint32_t> BcImage::rgbaBuffer(int level) const
{
    const uint32_t w = width(level);
    const uint32_t h = height(level);
    std::vector<uint32_t> out;
    out.reserve(static_cast<std::size_t>(w) * h);
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t column = 0; column < w; ++column)
            out.push_back(pixelRgba(column, row, level));
    return out;
}

// Judges only colours that pixels use: a transparent palette entry no pixel refers to does not
// count. Stops at the first hit.
bool BcImage::hasTranslucency(int level) const
{
    const uint32_t w = width(level);
    const uint32_t h = height(level);
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t column = 0; column < w; ++column)
            if (alphaOf(pixelRgba(column, row, level)) != 255)
                return true;
    return false;
}

// Inserting without replacement leaves the count alone for a colour already present, so the count
// ends as the number of distinct colours. Colours that differ only in alpha count separately. The
// table's bucket number is fixed, so lookups slow down as distinct colours increase.
uint32_t BcImage::countColours(int level) const
{
    BcHashTable<uint32_t, uint32_t> seen;
    const uint32_t w = width(level);
    const uint32_t h = height(level);
    for (uint32_t row = 0; row < h; ++row)
        for (uint32_t column = 0; column < w; ++column)
        {
            const uint32_t colour = pixelRgba(column, row, level);
            seen.insert(colour, colour, 0);
        }
    return static_cast<uint32_t>(seen.count());
}

void BcImage::flipVertical()
{
    for (Level& level : m_levels)
    {
        const std::size_t stride = rowBytesFor(m_pixelType, level.width);
        if (stride == 0 || level.pixels.size() < stride * level.height)
            continue;
        uint8_t* data = level.pixels.data();
        // The height test keeps the unsigned subtraction from wrapping at height 0. With 5 rows, 0
        // swaps with 4 and 1 with 3, and the middle row stays.
        for (uint32_t top = 0, bottom = level.height - (level.height ? 1 : 0); top < bottom;
             ++top, --bottom)
            std::swap_ranges(data + stride * top, data + stride * (top + 1),
                             data + stride * bottom);
    }
}

// Replaces the level's pixels, so the colours must already be decoded into a buffer of their own,
// one for each pixel in row order. Type 1 drops the alpha.
void BcImage::storeDirectColours(int pixelType, Level& level, const std::vector<uint32_t>& colours)
{
    level.pixels.assign(rowBytesFor(pixelType, level.width) * level.height, 0);
    uint8_t* p = level.pixels.data();
    for (uint32_t colour : colours)
    {
        if (pixelType == kRgba32)
        {
            std::memcpy(p, &colour, 4);
            p += 4;
        }
        else if (pixelType == kRgb24)
        {
            *p++ = static_cast<uint8_t>(colour);
            *p++ = static_cast<uint8_t>(colour >> 8);
            *p++ = static_cast<uint8_t>(colour >> 16);
        }
        else
        {
            const uint16_t word = packRgba1555(colour);
            *p++ = static_cast<uint8_t>(word);
            *p++ = static_cast<uint8_t>(word >> 8);
        }
    }
}

void BcImage::packIndices(int pixelType, Level& level, const std::vector<uint32_t>& indices)
{
    const std::size_t stride = rowBytesFor(pixelType, level.width);
    // The zero fill matters for type 4, where the two pixels of a byte are merged into it with OR.
    level.pixels.assign(stride * level.height, 0);
    for (uint32_t row = 0; row < level.height; ++row)
    {
        uint8_t* line = level.pixels.data() + stride * row;
        const uint32_t* source = indices.data() + static_cast<std::size_t>(row) * level.width;
        for (uint32_t column = 0; column < level.width; ++column)
        {
            if (pixelType == kIndexed8)
                line[column] = static_cast<uint8_t>(source[column]);
            else
                line[column / 2] |=
                    static_cast<uint8_t>((source[column] & 15u) << ((column & 1) * 4));
        }
    }
}

// Reads the old pixels through pixelRgba while building the index list, and overwrites the level
// only afterwards. A level with translucent pixels gives up one quantiser colour for entry 0, and
// all those pixels share it, whatever their colour or alpha.
void BcImage::quantiseLevel(int pixelType, Level& level, int levelIndex) const
{
    const uint32_t entries = pixelType == kIndexed8 ? 256 : 16;
    const bool translucent = hasTranslucency(levelIndex);
    BcColourQuantiser quantiser(translucent ? entries - 1 : entries);
    quantiser.buildFromImage(*this, levelIndex);

    std::vector<uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(level.width) * level.height);
    for (uint32_t row = 0; row < level.height; ++row)
        for (uint32_t column = 0; column < level.width; ++column)
        {
            const uint32_t colour = pixelRgba(column, row, levelIndex);
            if (!translucent)
                indices.push_back(quantiser.indexOf(colour));
            else
                indices.push_back(alphaOf(colour) != 255 ? 0 : 1 + quantiser.indexOf(colour));
        }

    std::vector<uint32_t> palette;
    if (translucent)
        palette.push_back(0);
    palette.insert(palette.end(), quantiser.palette().begin(), quantiser.palette().end());
    // Unused entries are filled with opaque black, so the palette has its full 256 or 16 entries.
    palette.resize(entries, 0xFF000000u);
    level.palette = std::move(palette);
    packIndices(pixelType, level, indices);
}

bool BcImage::convert(int target)
{
    if (target == m_pixelType || target < kRgba32 || target > kIndexed4)
        return true;
    for (std::size_t i = 0; i < m_levels.size(); ++i)
    {
        Level& level = m_levels[i];
        if (target == kIndexed8 || target == kIndexed4)
        {
            quantiseLevel(target, level, static_cast<int>(i));
            continue;
        }
        // The whole level is decoded before storeDirectColours replaces its bytes.
        storeDirectColours(target, level, rgbaBuffer(static_cast<int>(i)));
        level.palette.clear();
        level.palette.shrink_to_fit();
    }
    // Set only after the loop, because pixelRgba decodes the levels still waiting by the old type.
    m_pixelType = target;
    return true;
}
