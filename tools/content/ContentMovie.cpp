/*
 * Builds a movie in memory and writes it as a flash cache and a shader file. Callers register
 * textures, then add labels, timed frames of coloured rectangles and an end frame, all gathered in
 * m_text in call order; frames are not sorted by time here. A quad refers to its texture by the
 * number texture() returned, so registration comes before the frames that use it.
 */
#include "tools/content/ContentMovie.h"

#include "tools/content/ContentOutput.h"
#include "tools/content/ContentScreenLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content
{

namespace
{

// Pixels of the virtual screen to the clip space the movies are drawn in.
float clipX(float x)
{
    return x / 320.0f - 1.0f;
}

float clipY(float y)
{
    // Screen y grows downward and clip y upward, so 0 gives 1 and 480 gives -1.
    return 1.0f - y / 240.0f;
}

float channel(uint32_t argb, int shift)
{
    return static_cast<float>((argb >> shift) & 0xFFu) / 255.0f;
}

} // namespace

ContentQuad faded(ContentQuad quad, float fade)
{
    // fade must stay within 0 to 1 so that alpha fits its byte: 128 at 1/3 rounds to 43.
    const float alpha = std::round(static_cast<float>(quad.colour >> 24) * fade);
    quad.colour = (quad.colour & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
    return quad;
}

ContentMovie::ContentMovie(std::string name) : m_name(std::move(name))
{
    setSortOrder(ContentScreenLayer::kPanels);
}

int ContentMovie::texture(const std::string& texturePath)
{
    const std::string map = "map " + texturePath;
    // A path already registered gets its old number back; numbers are the index plus 1.
    for (std::size_t i = 0; i < m_text.textures.size(); ++i)
        if (m_text.textures[i].layers[0].words[0] == map)
            return static_cast<int>(i) + 1;
    tools::ShaderLayerText layer;
    layer.words = {map, "blendfunc blend"};
    m_text.textures.push_back(
        {"texture" + std::to_string(m_text.textures.size() + 1), m_shaderWords, {layer}});
    return static_cast<int>(m_text.textures.size());
}

int ContentMovie::texture(const std::string& texturePath, int sortOrder)
{
    const int number = texture(texturePath);
    const auto index = static_cast<std::size_t>(number - 1);
    // A reused path has one entry, so this order also applies to quads already using it.
    m_text.textures[index].words = {"sort " + std::to_string(sortOrder)};
    m_ownOrder.push_back(index);
    return number;
}

void ContentMovie::setSortOrder(int order)
{
    std::string word = "sort ";
    word.append(std::to_string(order));
    m_shaderWords = {word};
    // Textures registered earlier change too, except those given their own order.
    for (std::size_t i = 0; i < m_text.textures.size(); ++i)
        if (std::find(m_ownOrder.begin(), m_ownOrder.end(), i) == m_ownOrder.end())
            m_text.textures[i].words = m_shaderWords;
}

void ContentMovie::label(const std::string& name, uint32_t timeMs)
{
    m_text.labels.push_back({name, timeMs});
}

void ContentMovie::frame(uint32_t timeMs, const std::vector<ContentQuad>& quads)
{
    tools::FlashFrameText frame;
    frame.timeMs = timeMs;
    for (const ContentQuad& quad : quads)
    {
        frame.commands.push_back(tools::flashSetTexture(quad.texture));
        frame.commands.push_back(tools::flashRectangle(clipX(quad.left), clipY(quad.top),
                                                       clipX(quad.right), clipY(quad.bottom)));
        // Opaque white would multiply each channel by 1, so the command is left out.
        if (quad.colour != 0xFFFFFFFFu)
            frame.commands.push_back(
                tools::flashColourMult(channel(quad.colour, 16), channel(quad.colour, 8),
                                       channel(quad.colour, 0), channel(quad.colour, 24)));
    }
    m_text.frames.push_back(std::move(frame));
}

void ContentMovie::end(uint32_t timeMs)
{
    m_text.frames.push_back({timeMs, {tools::flashEnd()}});
}

void ContentMovie::fade(uint32_t from, uint32_t to, const std::vector<ContentQuad>& quads, bool in)
{
    for (int step = 0; step < 3; ++step)
    {
        // Fading in runs 1/3, 2/3, 1; fading out runs 2/3, 1/3, 0.
        const float fade =
            in ? static_cast<float>(step + 1) / 3.0f : static_cast<float>(2 - step) / 3.0f;
        std::vector<ContentQuad> shown;
        for (const ContentQuad& quad : quads)
            shown.push_back(faded(quad, fade));
        // No frame falls on the end time: 0 to 300 gives 0, 100 and 200. An end before the start
        // would wrap the unsigned difference.
        frame(from + (to - from) * static_cast<uint32_t>(step) / 3u, shown);
    }
}

int64_t ContentMovie::labelTime(const std::string& name) const
{
    for (const tools::FlashLabelText& label : m_text.labels)
        if (label.name == name)
            return label.timeMs;
    // The signed 64-bit result keeps -1 distinct from any uint32_t time.
    return -1;
}

bool ContentMovie::write(ContentOutput& out) const
{
    // Checked first, so a movie with a problem writes neither file.
    const std::string problem = tools::flashMovieProblem(m_text);
    if (!problem.empty())
    {
        std::fprintf(stderr, "zezov_content: movie %s: %s\n", m_name.c_str(), problem.c_str());
        return false;
    }
    return out.write(tools::flashCachePath(m_name), tools::writeFlashCache(m_text)) &&
           out.write(tools::flashDefaultShaderPath(m_name), tools::writeFlashShader(m_text));
}

} // namespace content
