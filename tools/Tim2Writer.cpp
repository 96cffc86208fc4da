/*
 * Writes a TIM2 file with one picture: file header, picture header, optional mipmap header, padded
 * levels, then the colour table. The sizes are worked out first because the picture header
 * precedes the data it measures.
 */
#include "tools/Tim2Writer.h"

#include "tools/ImageBytes.h"

namespace tools
{

std::string writeTim2(const Tim2File& file)
{
    const std::size_t mipmaps = file.levels.size();
    // A single level has no mipmap header. Three levels need 16 + 12 = 28 bytes, rounded up to 32,
    // which makes the header size 48 + 32 = 80.
    const std::size_t mipmapHeader = mipmaps > 1 ? (16 + 4 * mipmaps + 15) / 16 * 16 : 0;
    const uint32_t headerSize = file.headerSize >= 0 ? static_cast<uint32_t>(file.headerSize)
                                                     : static_cast<uint32_t>(48 + mipmapHeader);
    std::size_t imageBytes = 0;
    // Counts the padding that the level loop below adds: a level of 20 bytes takes 32.
    for (const std::string& level : file.levels)
        imageBytes += (level.size() + 15) / 16 * 16;

    std::string out = "TIM2";
    appendU8(out, 4); // version
    appendU8(out, file.aligned ? 1 : 0);
    appendU16(out, file.pictureCount);
    out.append(8, '\0');
    if (file.aligned)
        padTo(out, 128);

    appendU32(out, static_cast<uint32_t>(headerSize + imageBytes + file.clut.size()));
    appendU32(out, static_cast<uint32_t>(file.clut.size()));
    appendU32(out, static_cast<uint32_t>(imageBytes));
    appendU16(out, headerSize);
    appendU16(out, file.clutColours);
    appendU8(out, 1); // picture format
    appendU8(out, static_cast<uint32_t>(mipmaps));
    appendU8(out, file.clutType);
    appendU8(out, file.imageType);
    appendU16(out, file.width);
    appendU16(out, file.height);
    out.append(24, '\0'); // register values
    if (mipmaps > 1)
    {
        out.append(16, '\0');
        // These are the levels' own sizes, without padding, unlike the image size above.
        for (const std::string& level : file.levels)
            appendU32(out, static_cast<uint32_t>(level.size()));
        padTo(out, 16);
    }
    if (file.aligned)
        padTo(out, 128);
    for (const std::string& level : file.levels)
    {
        out += level;
        padTo(out, 16);
    }
    if (file.aligned && !file.clut.empty())
        padTo(out, 128);
    return out + file.clut;
}

} // namespace tools
