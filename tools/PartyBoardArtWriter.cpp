/*
 * Paints the board's highlight pictures and the digit sheet pixel by pixel and hands them to
 * writeTga. Both highlight writers share writeBoardPicture, which turns each pixel centre into a
 * board point and asks a predicate whether it is lit; they differ only in that predicate. The
 * digit sheet instead takes each pixel's colour from its cell.
 */
#include "tools/PartyBoardArtWriter.h"

#include "tools/TgaWriter.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace tools
{

namespace
{

// Half a segment's angle: twenty segments make the turn.
constexpr double kHalfSegment = std::numbers::pi / 20.0;

bool inBand(double distance, const PartyBoardBand& band)
{
    return distance >= band.inner && distance < band.outer;
}

// A TGA whose pixel is opaque where `lit` holds for its centre's board point (x right, y up).
std::string writeBoardPicture(int size, float extent, uint8_t red, uint8_t green, uint8_t blue,
                              const std::function<bool(double, double)>& lit)
{
    TgaFile file;
    file.width = static_cast<uint16_t>(size);
    file.height = static_cast<uint16_t>(size);
    file.descriptor = 0x28; // eight alpha bits, top row first
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
        {
            // With size 4 and extent 1, column 0 gives x = -0.75 and row 0 gives y = 0.75; y is
            // flipped because rows run downwards.
            const double x = ((column + 0.5) / size * 2.0 - 1.0) * extent;
            const double y = (1.0 - (row + 0.5) / size * 2.0) * extent;
            const bool on = lit(x, y);
            file.pixelData += static_cast<char>(on ? blue : 0);
            file.pixelData += static_cast<char>(on ? green : 0);
            file.pixelData += static_cast<char>(on ? red : 0);
            file.pixelData += static_cast<char>(on ? 255 : 0);
        }
    return writeTga(file);
}

} // namespace

std::string writeSegmentHighlightTga(int size, float extent,
                                     const std::vector<PartyBoardBand>& bands, uint8_t red,
                                     uint8_t green, uint8_t blue)
{
    return writeBoardPicture(size, extent, red, green, blue,
                             [&](double x, double y)
                             {
                                 // Passing x first measures the angle from straight up instead of
                                 // from the right, so the segment spans 9 degrees to either side
                                 // of the top.
                                 if (std::fabs(std::atan2(x, y)) >= kHalfSegment)
                                     return false;
                                 const double distance = std::hypot(x, y);
                                 for (const PartyBoardBand& band : bands)
                                     if (inBand(distance, band))
                                         return true;
                                 return false;
                             });
}

std::string writeRingHighlightTga(int size, float extent, const PartyBoardBand& band, uint8_t red,
                                  uint8_t green, uint8_t blue)
{
    return writeBoardPicture(size, extent, red, green, blue,
                             [&](double x, double y) { return inBand(std::hypot(x, y), band); });
}

uint32_t digitCellColour(int digit, int variant)
{
    // Digits 0 to 9 give red 20 to 200. Green wraps at a byte: variant 3 gives 220, but variant 4
    // gives 280, kept as 24.
    const uint32_t red = static_cast<uint32_t>(20 + 20 * digit) & 0xFFu;
    const uint32_t green = static_cast<uint32_t>(40 + 60 * variant) & 0xFFu;
    return 0xFF0000FFu | (red << 16) | (green << 8);
}

std::string writeDigitSheetTga(int cellWidth, int cellHeight, int variants)
{
    TgaFile file;
    file.width = static_cast<uint16_t>(cellWidth * 10);
    file.height = static_cast<uint16_t>(cellHeight * variants);
    file.descriptor = 0x28; // eight alpha bits, top row first
    for (int row = 0; row < cellHeight * variants; ++row)
        for (int column = 0; column < cellWidth * 10; ++column)
        {
            const uint32_t colour = digitCellColour(column / cellWidth, row / cellHeight);
            // Lowest byte first yields blue, green, red, alpha, the same order as in
            // writeBoardPicture.
            for (int shift : {0, 8, 16, 24})
                file.pixelData += static_cast<char>((colour >> shift) & 0xFFu);
        }
    return writeTga(file);
}

} // namespace tools
