#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// A picture being drawn: width x height texels of 0xAARRGGBB, row 0 at the top.
class ContentImage
{
public:
    ContentImage(int width, int height, uint32_t argb = 0xFF000000u);

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint32_t at(int x, int y) const { return m_texels[index(x, y)]; }
    void set(int x, int y, uint32_t argb);
    void fillRect(int x, int y, int width, int height, uint32_t argb);
    // A vertical blend from `top` to `bottom` over the whole picture.
    void fillGradient(uint32_t top, uint32_t bottom);

    // The picture as a 32-bit TGA stored top row first.
    std::string tga() const;

    // Writes the TGA at `texturePath` and a ".shader" at `shaderPath` whose one shader maps it
    // (alpha-blended when `blend`; drawn at sort order `sortOrder` when one is given).
    void writeWithShader(ContentOutput& out, const std::string& texturePath,
                         const std::string& shaderPath, bool blend, int sortOrder = -1) const;

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(x);
    }

    int m_width;
    int m_height;
    std::vector<uint32_t> m_texels;
};

// Mixes two colours channel by channel; `t` 0 gives `a`, 1 gives `b`.
uint32_t mixColour(uint32_t a, uint32_t b, float t);

} // namespace content
