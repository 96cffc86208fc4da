/*
 * Builds the commands of a panel movie, checks the movie as a whole and turns it into the bytes of
 * its cache and the text of its shader file. The command builders only pair a type with its
 * values; judging them is left to flashMovieProblem. Both writers run that check first and return
 * an empty string when it reports something, so no partly written result comes out. The path
 * helpers depend on the movie name alone.
 */
#include "tools/FlashWriter.h"

#include "tools/BinaryWriter.h"

#include <cmath>

namespace tools
{

FlashCommandText flashSetTexture(int number)
{
    // The number travels as a float like the other command values; its range is checked later,
    // against the movie's texture list.
    return {kFlashSetTexture, {static_cast<float>(number)}};
}

FlashCommandText flashCoords(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                             float y3)
{
    return {kFlashCoords, {x0, y0, x1, y1, x2, y2, x3, y3}};
}

FlashCommandText flashRectangle(float left, float top, float right, float bottom)
{
    // The corners go row by row, not around the outline: left -1, top 1, right 1, bottom -1 gives
    // (-1,1), (1,1), (-1,-1), (1,-1).
    return flashCoords(left, top, right, top, left, bottom, right, bottom);
}

FlashCommandText flashColourMult(float red, float green, float blue, float alpha)
{
    return {kFlashColourMult, {red, green, blue, alpha}};
}

FlashCommandText flashEnd()
{
    return {kFlashEnd, {}};
}

namespace
{

// Counts are stored in 16 bits, so this is the largest one that survives the casts in
// writeFlashCache.
constexpr size_t kMaxCount = 65535;

size_t valuesOf(uint8_t type)
{
    switch (type)
    {
    case kFlashSetTexture:
        return 1;
    case kFlashCoords:
        return 8;
    case kFlashColourMult:
        return 4;
    // kFlashEnd takes no values and lands here, but so does an unknown type, which is why
    // commandProblem rejects unknown types before it compares counts.
    default:
        return 0;
    }
}

std::string commandProblem(const FlashCommandText& command, bool textureSelected,
                           size_t textureCount)
{
    if (command.type != kFlashSetTexture && command.type != kFlashCoords &&
        command.type != kFlashColourMult && command.type != kFlashEnd)
        return "a command type the movies do not use";
    // This has to come before the texture check below, which reads values[0] without looking at
    // the size.
    if (command.values.size() != valuesOf(command.type))
        return "a command with another number of values than its kind takes";
    for (float value : command.values)
        if (!std::isfinite(value))
            return "a value that is not finite";
    if ((command.type == kFlashCoords || command.type == kFlashColourMult) && !textureSelected)
        return "a Coords or ColourMult before the frame's first SetTexture";
    if (command.type == kFlashSetTexture)
    {
        const float number = command.values[0];
        // With three textures, 1, 2 and 3 pass while 0, 1.5 and 4 fail; with no textures, no
        // number passes.
        if (number != std::round(number) || number < 1.0f ||
            number > static_cast<float>(textureCount))
            return "a texture number outside the shader file";
    }
    return "";
}

} // namespace

std::string flashMovieProblem(const FlashMovieText& movie)
{
    if (movie.labels.size() > kMaxCount || movie.frames.size() > kMaxCount)
        return "more than 65535 labels or frames";
    for (const FlashLabelText& label : movie.labels)
        if (label.timeMs > 65535)
            return "a label time past 65535";
    uint32_t previousTime = 0;
    for (const FlashFrameText& frame : movie.frames)
    {
        // Equal times are allowed: 0, 40, 40 passes and 0, 40, 20 fails.
        if (frame.timeMs < previousTime)
            return "frames out of time order";
        previousTime = frame.timeMs;
        if (frame.commands.size() > kMaxCount)
            return "more than 65535 commands in a frame";
        // The selection starts afresh in each frame, so a texture chosen in one frame does not
        // serve the next.
        bool textureSelected = false;
        for (const FlashCommandText& command : frame.commands)
        {
            const std::string problem =
                commandProblem(command, textureSelected, movie.textures.size());
            if (!problem.empty())
                return problem;
            // Updated after the check, so a Coords cannot count on a SetTexture that follows it.
            textureSelected = textureSelected || command.type == kFlashSetTexture;
        }
    }
    return "";
}

std::string writeFlashCache(const FlashMovieText& movie)
{
    if (!flashMovieProblem(movie).empty())
        return "";
    BinaryWriter out;
    out.string(movie.shaderFile);
    out.u16(static_cast<uint16_t>(movie.labels.size()));
    for (const FlashLabelText& label : movie.labels)
        out.u16(static_cast<uint16_t>(label.timeMs)).string(label.name);
    out.u16(static_cast<uint16_t>(movie.frames.size()));
    for (const FlashFrameText& frame : movie.frames)
    {
        // A frame time keeps its 32 bits, unlike a label time, which is cut to 16 and therefore
        // limited by the check.
        out.u32(frame.timeMs).u16(static_cast<uint16_t>(frame.commands.size()));
        for (const FlashCommandText& command : frame.commands)
        {
            out.u8(command.type).u16(static_cast<uint16_t>(command.values.size()));
            for (float value : command.values)
                out.f32(value);
        }
    }
    return out.bytes();
}

std::string writeFlashShader(const FlashMovieText& movie)
{
    if (!flashMovieProblem(movie).empty())
        return "";
    return writeShaderScript(movie.textures);
}

std::string flashCachePath(const std::string& movieName)
{
    return "Cache/flash_" + movieName + ".flc";
}

std::string flashDefaultShaderPath(const std::string& movieName)
{
    return "Shaders/Flash/" + movieName + ".shader";
}

} // namespace tools
