/*
 * Keeps a picture as one row-by-row vector of colours, and hashes, compares, joins and stores it,
 * using libpng's simplified interface for the files. The constructor takes only a pixel count that
 * matches the sides, and the loops elsewhere rely on that when they index. Comparing and joining
 * go through colour(), so a difference in the top byte alone does not count.
 */
#include "tests/tools/content/FramePicture.h"

#include "tests/tools/content/Sha256.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace
{

constexpr uint32_t kMaxSide = 16384;
constexpr uint32_t kMagenta = 0xFF00FFu;

} // namespace

FramePicture::FramePicture(uint32_t width, uint32_t height, std::vector<uint32_t> pixels)
{
    // A refused picture keeps its zero sides and empty vector. The product is taken in size_t
    // because 65536 x 65536 would wrap to 0 in 32 bits.
    if (width == 0 || height == 0 || pixels.size() != static_cast<size_t>(width) * height)
        return;
    m_width = width;
    m_height = height;
    m_pixels = std::move(pixels);
}

std::string FramePicture::digest() const
{
    Sha256 sha;
    // Hashing the size as well keeps a 2 x 3 picture apart from a 3 x 2 one with the same bytes.
    // An empty picture hashes its header alone.
    const std::string header =
        "P6\n" + std::to_string(m_width) + " " + std::to_string(m_height) + "\n255\n";
    sha.add(header.data(), header.size());
    std::vector<uint8_t> row(static_cast<size_t>(m_width) * 3);
    for (uint32_t y = 0; y < m_height; ++y)
    {
        const uint32_t* from = &m_pixels[static_cast<size_t>(y) * m_width];
        for (uint32_t x = 0; x < m_width; ++x)
        {
            // The casts keep the low eight bits: 0xFF123456 gives 0x12, 0x34 and 0x56, and the top
            // byte drops out.
            row[3 * x] = static_cast<uint8_t>(from[x] >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(from[x] >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(from[x]);
        }
        sha.add(row.data(), row.size());
    }
    return sha.hex();
}

uint64_t FramePicture::differingPixels(const FramePicture& a, const FramePicture& b)
{
    const uint32_t width = std::max(a.m_width, b.m_width);
    const uint32_t height = std::max(a.m_height, b.m_height);
    uint64_t count = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const bool inA = x < a.m_width && y < a.m_height;
            const bool inB = x < b.m_width && y < b.m_height;
            // The bounds tests come first so that colour() is not asked for a pixel outside its
            // picture. With equal shared pixels, 4 x 2 against 3 x 2 gives 2.
            count += !inA || !inB || a.colour(x, y) != b.colour(x, y);
        }
    return count;
}

FramePicture FramePicture::sideBySide(const FramePicture& reference, const FramePicture& now)
{
    // For a reference 100 wide and a new picture 120 wide the result is 340 wide, with its three
    // parts starting at 0, 100 and 220.
    const uint32_t width = reference.m_width + 2 * now.m_width;
    const uint32_t height = std::max(reference.m_height, now.m_height);
    if (width == 0 || height == 0)
        return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    const auto put = [&](uint32_t left, uint32_t x, uint32_t y, uint32_t colour)
    { pixels[static_cast<size_t>(y) * width + left + x] = colour; };
    for (uint32_t y = 0; y < reference.m_height; ++y)
        for (uint32_t x = 0; x < reference.m_width; ++x)
            put(0, x, y, reference.colour(x, y));
    for (uint32_t y = 0; y < now.m_height; ++y)
        for (uint32_t x = 0; x < now.m_width; ++x)
        {
            const uint32_t colour = now.colour(x, y);
            put(reference.m_width, x, y, colour);
            const bool same = x < reference.m_width && y < reference.m_height &&
                              reference.colour(x, y) == colour;
            // The shift quarters all three channels at once, and the mask removes the bits that
            // slide into the channel below: 0xFF8040 becomes 0x3FE010, then 0x3F2010. A dimmed
            // channel is at most 0x3F, so no matching pixel can look magenta.
            put(reference.m_width + now.m_width, x, y,
                same ? (colour >> 2) & 0x3F3F3Fu : kMagenta);
        }
    return FramePicture(width, height, std::move(pixels));
}

bool FramePicture::writePng(const std::string& path, std::string& error) const
{
    if (empty())
    {
        error = "an empty picture";
        return false;
    }
    std::vector<uint8_t> bytes(m_pixels.size() * 3);
    for (size_t i = 0; i < m_pixels.size(); ++i)
    {
        bytes[3 * i] = static_cast<uint8_t>(m_pixels[i] >> 16);
        bytes[3 * i + 1] = static_cast<uint8_t>(m_pixels[i] >> 8);
        bytes[3 * i + 2] = static_cast<uint8_t>(m_pixels[i]);
    }
    png_image image;
    // libpng expects the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = m_width;
    image.height = m_height;
    image.format = PNG_FORMAT_RGB;
    // Many frames are kept: speed matters more than size.
    image.flags = PNG_IMAGE_FLAG_FAST;
    const bool written =
        png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    if (!written)
        error = path + ": " + image.message;
    png_image_free(&image);
    return written;
}

bool FramePicture::readPng(const std::string& path, FramePicture& out, std::string& error)
{
    // Cleared first, so that a failed read leaves an empty picture and not the caller's old one.
    out = FramePicture();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // The header alone gives the size, so the limit is applied before the pixel buffers are
    // allocated. At the limit the RGB bytes take 805306368, which still fits in 32 bits.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide)
    {
        error = path + ": a picture of " + std::to_string(image.width) + " x " +
                std::to_string(image.height) + " pixels";
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which computes from this one. With no background given, libpng blends
    // transparent pixels onto the buffer, whose zeros make them black.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
    {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(bytes[3 * i]) << 16 |
                    static_cast<uint32_t>(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    out = FramePicture(image.width, image.height, std::move(pixels));
    png_image_free(&image);
    return true;
}
