/*
 * Assembles a PCX file from its fields as given, without checking that they agree, and run-length
 * encodes single scan lines for callers to place in the data.
 */
#include "tools/PcxWriter.h"

#include "tools/ImageBytes.h"

namespace tools
{

std::string writePcx(const PcxFile& file)
{
    std::string out;
    appendU8(out, file.manufacturer);
    appendU8(out, file.version);
    appendU8(out, file.encoding);
    appendU8(out, file.bitsPerPixel);
    appendU16(out, file.xMin);
    appendU16(out, file.yMin);
    appendU16(out, file.xMax);
    appendU16(out, file.yMax);
    // The fields so far fill 12 bytes; zeros up to offset 65 put the plane count in its fixed
    // place.
    out.resize(65, '\0');
    appendU8(out, file.planes);
    appendU16(out, file.bytesPerLine);
    out.resize(128, '\0');
    out += file.data;
    if (!file.palette.empty())
    {
        appendU8(out, 12);
        for (std::size_t i = 0; i < 256; ++i)
        {
            const uint32_t c = i < file.palette.size() ? file.palette[i] : 0;
            appendU8(out, c >> 16);
            appendU8(out, c >> 8);
            appendU8(out, c);
        }
    }
    return out;
}

std::string encodePcxLine(const std::string& line)
{
    std::string out;
    std::size_t i = 0;
    while (i < line.size())
    {
        std::size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i])
            ++run;
        const auto value = static_cast<unsigned char>(line[i]);
        // Three bytes of 5 become 195, 5. A lone 200 becomes 193, 200, since a reader would take a
        // bare 200 for a count.
        if (run > 1 || value >= 192)
            appendU8(out, 192u | static_cast<uint32_t>(run));
        appendU8(out, value);
        i += run;
    }
    return out;
}

} // namespace tools
