/*
 * Keeps a picture as one array of texels, row after row, and writes it out as a TGA with a shader
 * script that maps it. The drawing methods clip to the picture's bounds, whereas at() does not
 * check its coordinates.
 */
#include "tools/content/ContentImage.h"

#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"
#include "tools/content/ContentOutput.h"

#include <algorithm>
#include <cmath>

namespace content
{

ContentImage::ContentImage(int width, int height, uint32_t argb)
    : m_width(width), m_height(height),
      m_texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), argb)
{
}

void ContentImage::set(int x, int y, uint32_t argb)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_texels[index(x, y)] = argb;
}

void ContentImage::fillRect(int x, int y, int width, int height, uint32_t argb)
{
    // Clipping the loop's limits lets a rectangle hang over any edge: x -2 with width 5 fills
    // columns 0 to 2.
    for (int row = std::max(y, 0); row < std::min(y + height, m_height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + width, m_width); ++column)
            m_texels[index(column, row)] = argb;
}

void ContentImage::fillGradient(uint32_t top, uint32_t bottom)
{
    for (int row = 0; row < m_height; ++row)
    {
        // Dividing by the height less one gives the last row exactly `bottom`; a picture one row
        // high takes `top` instead of dividing by zero.
        const float t = m_height > 1 ? static_cast<float>(row) / static_cast<float>(m_height - 1)
                                     : 0.0f;
        fillRect(0, row, m_width, 1, mixColour(top, bottom, t));
    }
}

std::string ContentImage::tga() const
{
    tools::TgaFile file;
    file.width = static_cast<uint16_t>(m_width);
    file.height = static_cast<uint16_t>(m_height);
    file.pixelDepth = 32;
    file.descriptor = 0x28; // eight alpha bits, top row first
    file.pixelData.reserve(m_texels.size() * 4);
    for (uint32_t argb : m_texels)
        for (int shift : {0, 8, 16, 24}) // B, G, R, A
            file.pixelData += static_cast<char>((argb >> shift) & 0xFF);
    return tools::writeTga(file);
}

void ContentImage::writeWithShader(ContentOutput& out, const std::string& texturePath,
                                   const std::string& shaderPath, bool blend,
                                   int sortOrder) const
{
    out.write(texturePath, tga());
    tools::ShaderLayerText layer;
    layer.words.push_back("map " + texturePath);
    if (blend)
        layer.words.push_back("blendfunc blend");
    // The shader is named after its file, up to the first dot: "Shaders/console/font.shader" gives
    // "font". A path without a slash is used from its start.
    std::string name = shaderPath.substr(shaderPath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    std::vector<std::string> words;
    if (sortOrder >= 0)
        words.push_back("sort " + std::to_string(sortOrder));
    out.write(shaderPath, tools::writeShaderScript({{name, words, {layer}}}));
}

uint32_t mixColour(uint32_t a, uint32_t b, float t)
{
    uint32_t result = 0;
    for (int shift : {0, 8, 16, 24})
    {
        const float from = static_cast<float>((a >> shift) & 0xFF);
        const float to = static_cast<float>((b >> shift) & 0xFF);
        // Rounds to the nearest step: 0 to 255 at `t` 0.5 gives 128. `t` belongs within 0 to 1,
        // since a negative channel would wrap round and end up as 255.
        const auto channel = static_cast<uint32_t>(std::lround(from + (to - from) * t));
        result |= std::min(channel, 255u) << shift;
    }
    return result;
}

} // namespace content
