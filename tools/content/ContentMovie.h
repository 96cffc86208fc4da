#pragma once

#include "tools/FlashWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content
{

class ContentOutput;

// One quad of a movie frame, placed in pixels of the 640 x 480 virtual screen (y down) and
// tinted by `colour` (0xAARRGGBB).
struct ContentQuad
{
    int texture = 1; // 1-based, in the order the movie's textures were added
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
};

// The same quad with its alpha scaled by `fade` (0 to 1).
ContentQuad faded(ContentQuad quad, float fade);

// A panel movie being built: its textures (TGA files written elsewhere, shared between
// movies), labels and frames on a millisecond time line, written as "Cache/flash_<name>.flc"
// and the movie's own shader file "Shaders/Flash/<name>.shader", one shader a texture.
class ContentMovie
{
public:
    explicit ContentMovie(std::string name);

    const std::string& name() const { return m_name; }
    // Adds a texture shown alpha-blended; returns its number.
    int texture(const std::string& texturePath);
    // The same with a sort order of its own for this texture's shader, whatever the movie's.
    int texture(const std::string& texturePath, int sortOrder);
    // Gives every shader of the movie, those added later too, this sort order (the screen
    // layer's panels' order when never set), so that it draws above or below other movies and
    // texts. Movies draw in screen space: their orders lie in the screen layer
    // (ContentScreenLayer).
    void setSortOrder(int order);
    void label(const std::string& name, uint32_t timeMs);
    // A frame drawing `quads` from `timeMs` on. Frames must come in time order.
    void frame(uint32_t timeMs, const std::vector<ContentQuad>& quads);
    // A frame that draws nothing and ends the movie: without a label loop it stops there.
    void end(uint32_t timeMs);
    // Three frames from `from` to `to` fading the quads in, or out when `in` is false.
    void fade(uint32_t from, uint32_t to, const std::vector<ContentQuad>& quads, bool in);

    const tools::FlashMovieText& text() const { return m_text; }
    // Time of the named label; -1 without one.
    int64_t labelTime(const std::string& name) const;
    // Writes the cache and the shader file. False (named on stderr) when the movie is not a
    // valid cache.
    bool write(ContentOutput& out) const;

private:
    std::string m_name;
    tools::FlashMovieText m_text;
    std::vector<std::string> m_shaderWords; // the "sort" word of the movie's shaders
    // Textures (0-based) whose shaders keep a sort order of their own.
    std::vector<std::size_t> m_ownOrder;
};

} // namespace content
