/*
 * Serialises a texture record without checking its counts against its levels, and makes
 * single-colour levels to put in it.
 */
#include "tools/TextureArchiveWriter.h"

#include "tools/BinaryWriter.h"

namespace tools
{

std::string writeTextureRecord(const TextureRecord& record)
{
    BinaryWriter writer;
    writer.u32(record.levelCount).u32(record.size).u32(record.memorySize);
    for (const std::string& level : record.levels)
        writer.raw(level);
    return writer.bytes();
}

std::string solidTextureLevel(uint32_t size, uint32_t bgra)
{
    BinaryWriter pixel;
    pixel.u32(bgra);
    std::string level;
    level.reserve(static_cast<size_t>(size) * size * 4);
    // The 64-bit product keeps a size of 65536 from wrapping to zero pixels.
    for (uint64_t i = 0; i < static_cast<uint64_t>(size) * size; ++i)
        level += pixel.bytes();
    return level;
}

} // namespace tools
