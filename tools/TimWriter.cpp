/*
 * Writes a TIM file block by block, leaving out the colour-table block when there are no colours;
 * flags and dimensions are not checked against the data.
 */
#include "tools/TimWriter.h"

#include "tools/ImageBytes.h"

namespace tools
{

std::string writeTim(const TimFile& file)
{
    std::string out;
    appendU32(out, 0x10);
    appendU32(out, file.flags);
    if (!file.clut.empty())
    {
        // The block length counts itself and the four 16-bit fields, 12 bytes in all: 256 colours
        // give 524.
        appendU32(out, static_cast<uint32_t>(12 + file.clut.size() * 2));
        appendU16(out, file.clutX);
        appendU16(out, file.clutY);
        appendU16(out, file.clutWidth);
        appendU16(out, file.clutHeight);
        for (uint16_t colour : file.clut)
            appendU16(out, colour);
    }
    appendU32(out, static_cast<uint32_t>(12 + file.pixels.size()));
    appendU16(out, file.imageX);
    appendU16(out, file.imageY);
    appendU16(out, file.imageWidthUnits);
    appendU16(out, file.imageHeight);
    return out + file.pixels;
}

} // namespace tools
