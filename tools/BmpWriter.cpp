/*
 * Lays out a BMP as headers, palette and padded pixel rows, copying most header fields unchecked
 * so that a fixture can also describe a malformed image.
 */
#include "tools/BmpWriter.h"

#include "tools/ImageBytes.h"

namespace tools
{

std::string writeBmp(const BmpFile& file)
{
    // The rows are joined first because two header fields need their padded length.
    std::string pixels;
    for (const std::string& row : file.rows)
    {
        pixels += row;
        // The buffer is already a multiple of four long here, so this pads just the new row: 9
        // bytes grow to 12.
        padTo(pixels, 4);
    }
    // With two palette colours the derived offset is 54 + 8 = 62.
    const uint32_t offset = file.pixelOffset >= 0
                                ? static_cast<uint32_t>(file.pixelOffset)
                                : static_cast<uint32_t>(54 + file.palette.size() * 4);
    std::string out;
    appendU16(out, file.type);
    appendU32(out, static_cast<uint32_t>(54 + file.palette.size() * 4 + pixels.size()));
    appendU32(out, 0);
    appendU32(out, offset);
    appendU32(out, 40);
    appendU32(out, static_cast<uint32_t>(file.width));
    appendU32(out, static_cast<uint32_t>(file.height));
    appendU16(out, 1);
    appendU16(out, file.bitsPerPixel);
    appendU32(out, file.compression);
    appendU32(out, static_cast<uint32_t>(pixels.size()));
    appendU32(out, 2835);
    appendU32(out, 2835);
    appendU32(out, file.coloursUsed);
    appendU32(out, 0);
    for (uint32_t colour : file.palette)
    {
        appendU8(out, colour);
        appendU8(out, colour >> 8);
        appendU8(out, colour >> 16);
        appendU8(out, 0);
    }
    return out + pixels;
}

} // namespace tools
