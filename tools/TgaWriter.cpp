/*
 * Assembles a TGA from its fields in file order, and packs pixels into run-length packets that can
 * serve as its pixel data.
 */
#include "tools/TgaWriter.h"

#include "tools/ImageBytes.h"

namespace tools
{

std::string writeTga(const TgaFile& file)
{
    std::string out;
    // The length has a single byte in the header, so the id must stay within 255 bytes.
    appendU8(out, static_cast<uint32_t>(file.id.size()));
    appendU8(out, file.colourMapType);
    appendU8(out, file.imageType);
    appendU16(out, file.firstEntry);
    appendU16(out, file.colourMapLength);
    appendU8(out, file.colourMapEntryBits);
    appendU16(out, 0); // x origin
    appendU16(out, 0); // y origin
    appendU16(out, file.width);
    appendU16(out, file.height);
    appendU8(out, file.pixelDepth);
    appendU8(out, file.descriptor);
    return out + file.id + file.colourMap + file.pixelData;
}

std::string encodeTgaRle(const std::string& pixels, std::size_t pixelBytes)
{
    // pixelBytes must not be zero; bytes after the last whole pixel are dropped.
    const std::size_t count = pixels.size() / pixelBytes;
    auto pixel = [&](std::size_t i) { return pixels.substr(i * pixelBytes, pixelBytes); };
    std::string out;
    std::size_t i = 0;
    while (i < count)
    {
        std::size_t run = 1;
        while (i + run < count && run < 128 && pixel(i + run) == pixel(i))
            ++run;
        if (run >= 2)
        {
            // The top bit marks a repeat packet and the low seven hold the count less one: five
            // equal pixels give 0x84 and one pixel.
            appendU8(out, 0x80u | static_cast<uint32_t>(run - 1));
            out += pixel(i);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // Stops before a pixel that equals its successor, leaving the pair to a repeat packet: A B
        // B gives raw A, then B twice.
        while (i + raw < count && raw < 128 &&
               !(i + raw + 1 < count && pixel(i + raw) == pixel(i + raw + 1)))
            ++raw;
        appendU8(out, static_cast<uint32_t>(raw - 1));
        out += pixels.substr(i * pixelBytes, raw * pixelBytes);
        i += raw;
    }
    return out;
}

} // namespace tools
