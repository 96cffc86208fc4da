#pragma once

#include "tools/ShaderScriptWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// Command types of a panel movie's frames.
enum FlashCommandType : uint8_t
{
    kFlashSetTexture = 0,
    kFlashCoords = 1,
    kFlashColourMult = 2,
    kFlashEnd = 4,
};

// One command of a frame: its type and values.
struct FlashCommandText
{
    uint8_t type = kFlashEnd;
    std::vector<float> values;
};

// The next element shows texture `number` (1-based, in the order of the movie's shader file).
FlashCommandText flashSetTexture(int number);
// The element's corners: upper left, upper right, lower left, lower right (clip space).
FlashCommandText flashCoords(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                             float y3);
// An axis-aligned rectangle as Coords.
FlashCommandText flashRectangle(float left, float top, float right, float bottom);
FlashCommandText flashColourMult(float red, float green, float blue, float alpha);
FlashCommandText flashEnd();

struct FlashLabelText
{
    std::string name;
    uint32_t timeMs = 0; // at most 65535
};

struct FlashFrameText
{
    uint32_t timeMs = 0;
    std::vector<FlashCommandText> commands;
};

// A panel movie: the shader file it names (empty: the default file of the movie's name), the
// shaders of that file (one per texture, in texture-number order), its labels and its frames.
struct FlashMovieText
{
    std::string shaderFile;
    std::vector<ShaderText> textures;
    std::vector<FlashLabelText> labels;
    std::vector<FlashFrameText> frames;
};

// What makes the description no valid cache (empty when valid): frames out of time order,
// a Coords or ColourMult before the frame's first SetTexture, a texture number outside the
// shader file, a command type the movies do not use or with another number of values than
// its kind takes, a value that is not finite, a label time past 65535, a count past 65535.
std::string flashMovieProblem(const FlashMovieText& movie);

// The bytes of "Cache/flash_<name>.flc"; empty when flashMovieProblem finds a problem.
std::string writeFlashCache(const FlashMovieText& movie);
// The movie's shader file; empty when flashMovieProblem finds a problem.
std::string writeFlashShader(const FlashMovieText& movie);

// Where the game looks for a movie's cache, and for its shader file when the cache names none.
std::string flashCachePath(const std::string& movieName);
std::string flashDefaultShaderPath(const std::string& movieName);

} // namespace tools
