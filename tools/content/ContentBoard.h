#pragma once

#include "tools/content/ContentImage.h"

#include <cstdint>

namespace content
{

class ContentOutput;

// The venue board's face texture, drawn from the board's bed radii and segment order. The
// picture shows the face as the thrower sees it: the 20 at the top, the numbers running
// clockwise, so the picture's right-hand side is the world's -x side. It spans
// 2 x kHalfWidth centimetres around the face centre; texels closer than half a texel to
// a bed edge are drawn as wire.
class ContentBoard
{
public:
    static constexpr int kSize = 512;
    static constexpr double kHalfWidth = 22.5;
    static constexpr const char* kTexturePath = "Textures/Venue/dartboard.tga";
    static constexpr const char* kShaderPath = "Shaders/Venue/dartboard.shader";
    static constexpr uint32_t kSurround = 0xFF0C0C0Cu;
    static constexpr uint32_t kWire = 0xFFB4B4BCu;

    // The colour of a bed: number 1-20, 25 or 50 with its multiplier; -1 is off the board.
    static uint32_t bedColour(int number, int multiplier);
    // The face offset from the centre (world x, world y, centimetres) of a texel's centre.
    static void texelOffset(int column, int row, double& dx, double& dy);
    // The bed at a face offset, as the board's scoring rule gives it.
    static void bedAt(double dx, double dy, int& number, int& multiplier);
    static ContentImage draw();
    static void write(ContentOutput& out);
};

} // namespace content
