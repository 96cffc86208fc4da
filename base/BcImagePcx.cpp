/*
 * Decodes run-length PCX pictures with 8 bits per plane, either with a 256-colour palette at the
 * end of the file or as three colour planes. The header and a lower bound on the data size are
 * checked before the picture is allocated. Then one scan line at a time is unpacked into a buffer
 * and copied into a local image, which replaces the current one only when every line has decoded.
 * The current picture is cleared at the start, so a refused file leaves none.
 */
#include "base/BcImage.h"

#include <cstring>

namespace
{
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kPaletteTail = 769; // the marker byte and 256 R, G, B triples

uint32_t read16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0] | p[1] << 8);
}

// Run-length decoding of one scan line of `count` bytes from data[at, end). A byte of 192 or
// more repeats the next byte (its low six bits) times. False when the data ends first or a
// run is longer than what the scan line still misses.
enum class LineResult
{
    ok,
    endsEarly,
    runTooLong
};

// `at` moves on past the bytes used, so the next call goes on with the next scan line. 0xC5 0x07
// yields five bytes of 7, and a literal value of 192 or more has to be stored as a run of 1.
LineResult decodeLine(const uint8_t* data, std::size_t& at, std::size_t end, uint8_t* out,
                      std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count)
    {
        if (at >= end)
            return LineResult::endsEarly;
        const uint32_t c = data[at++];
        if (c < 192)
        {
            out[filled++] = static_cast<uint8_t>(c);
            continue;
        }
        // A byte of exactly 192 is a run of 0: its value byte is consumed and nothing is written.
        const std::size_t run = c & 63u;
        if (at >= end)
            return LineResult::endsEarly;
        const uint8_t value = data[at++];
        // Tested before memset, since out has room for count bytes only.
        if (run > count - filled)
            return LineResult::runTooLong;
        std::memset(out + filled, value, run);
        filled += run;
    }
    return LineResult::ok;
}
} // namespace

bool BcImage::readPcxData(const uint8_t* data, std::size_t size, int pixelType, const char* name)
{
    clear();
    if (size < kHeaderBytes)
        return refuse(name, "shorter than the 128-byte PCX header");
    if (data[0] != 10 || data[1] <= 4 || data[2] != 1 || data[3] != 8)
        return refuse(name, "not an 8-bit run-length PCX file");
    // Both edges are inclusive: 0 to 319 is 320 pixels. Signed 64-bit arithmetic turns swapped
    // edges into a value that the test below catches, not into a huge unsigned one.
    const int64_t width = int64_t{read16(data + 8)} - read16(data + 4) + 1;
    const int64_t height = int64_t{read16(data + 10)} - read16(data + 6) + 1;
    const uint32_t planes = data[65];
    const std::size_t bytesPerLine = read16(data + 66);
    if (width <= 0 || height <= 0)
        return refuse(name, "width or height is not positive");
    if (!sizeWithinCap(static_cast<uint64_t>(width), static_cast<uint64_t>(height)))
        return refuse(name, "%lld x %lld pixels is larger than the engine accepts",
                      static_cast<long long>(width), static_cast<long long>(height));
    // The copies below take width bytes from each plane, so a shorter line would be read past its
    // end.
    if (bytesPerLine < static_cast<std::size_t>(width))
        return refuse(name, "scan lines of %zu bytes are shorter than the width", bytesPerLine);

    // The size test comes first, so the marker byte is looked up only when the header and the
    // palette both fit.
    const bool paletted = size >= kHeaderBytes + kPaletteTail && data[size - kPaletteTail] == 12;
    if (!paletted && planes != 3)
        return refuse(name, "%u planes without a 256-colour palette are not supported", planes);
    const std::size_t end = paletted ? size - kPaletteTail : size;
    // The three planes of a row are decoded as one line, so a run may cross from one plane to the
    // next but not into the next row.
    const std::size_t lineBytes = bytesPerLine * (paletted ? 1 : 3);
    // Each pair of bytes decodes to at most 63: refuse data too short for its size early.
    const uint64_t decoded = uint64_t{lineBytes} * static_cast<uint64_t>(height);
    // The added 63 covers an odd last byte. Ten data bytes allow at most 5 * 63 + 63 = 378, so 20
    // lines of 20 bytes are refused.
    if ((end - kHeaderBytes) / 2 * 63 + 63 < decoded)
        return refuse(name, "the pixel data is too short for the picture's size");

    BcImage image;
    image.m_pixelType = paletted ? kIndexed8 : kRgba32;
    image.allocateLevel(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true);
    Level& level = image.m_levels.back();
    if (paletted)
        for (uint32_t i = 0; i < 256; ++i)
        {
            // The 768 colour bytes directly follow the marker byte. Red goes to the lowest byte of
            // an entry.
            const uint8_t* rgb = data + size - 768 + i * 3;
            level.palette[i] = rgb[0] | rgb[1] << 8 | rgb[2] << 16 | 0xFF000000u;
        }

    std::vector<uint8_t> line(lineBytes);
    std::size_t at = kHeaderBytes;
    const std::size_t stride = image.rowBytes(0);
    for (int64_t row = 0; row < height; ++row)
    {
        const LineResult result = decodeLine(data, at, end, line.data(), lineBytes);
        if (result == LineResult::endsEarly)
            return refuse(name, "the pixel data ends early");
        if (result == LineResult::runTooLong)
            return refuse(name, "a run goes past the end of scan line %lld",
                          static_cast<long long>(row));
        uint8_t* out = level.pixels.data() + stride * static_cast<std::size_t>(row);
        if (paletted)
        {
            // Only width bytes are kept; the rest of bytesPerLine is padding.
            std::memcpy(out, line.data(), static_cast<std::size_t>(width));
            continue;
        }
        for (int64_t x = 0; x < width; ++x)
        {
            // Red, green and blue lie bytesPerLine apart: with 4 bytes per line, pixel 1 comes
            // from line[1], line[5] and line[9].
            out[x * 4] = line[static_cast<std::size_t>(x)];
            out[x * 4 + 1] = line[bytesPerLine + static_cast<std::size_t>(x)];
            out[x * 4 + 2] = line[2 * bytesPerLine + static_cast<std::size_t>(x)];
            out[x * 4 + 3] = 255;
        }
    }

    if (paletted)
        applyMagentaRule(level.palette);
    *this = std::move(image);
    // After the move m_pixelType is the decoded type, so kNoPicture asks for no change of type.
    return convert(pixelType == kNoPicture ? m_pixelType : pixelType);
}
