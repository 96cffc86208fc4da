#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// The archive record of one texture: level count, size and memory size as 4-byte
// little-endian words, then every level's rows top to bottom, each width x 4 bytes (B, G, R,
// A per pixel). `levels` holds each level's bytes exactly as they go into the file, so tests
// can also write records that lie about their counts.
struct TextureRecord
{
    uint32_t levelCount = 1;
    uint32_t size = 0;
    uint32_t memorySize = 0;
    std::vector<std::string> levels;
};

std::string writeTextureRecord(const TextureRecord& record);

// A level of `size` x `size` pixels, every pixel the four bytes of `bgra` (B, G, R, A).
std::string solidTextureLevel(uint32_t size, uint32_t bgra);

} // namespace tools
