#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// A band of the flat party board between two distances from the centre (board units: half
// the screen height is one).
struct PartyBoardBand
{
    float inner = 0.0f;
    float outer = 0.0f;
};

// The party board's highlight pictures as true-colour TGAs, `size` x `size` pixels, top row
// first. A picture is drawn as a square centred on the bull whose half side covers `extent`
// board units; every pixel is transparent except those whose centre lies in one of the bands
// and, for a segment picture, inside the top segment (the 20's, 18 degrees wide). The game
// turns a segment picture onto the other segments.
std::string writeSegmentHighlightTga(int size, float extent,
                                     const std::vector<PartyBoardBand>& bands, uint8_t red,
                                     uint8_t green, uint8_t blue);
// A whole ring or disc (inner 0) around the bull.
std::string writeRingHighlightTga(int size, float extent, const PartyBoardBand& band, uint8_t red,
                                  uint8_t green, uint8_t blue);

// A digit picture of the side panel: ten columns (digits 0 to 9) by `variants` rows (the
// drawings of each digit, the first on top), every cell `cellWidth` x `cellHeight` pixels of
// the solid colour digitCellColour gives it, so that a drawn digit tells which cell it is.
std::string writeDigitSheetTga(int cellWidth, int cellHeight, int variants);
// 0xAARRGGBB: red 20 + 20 x digit, green 40 + 60 x variant, blue 255, opaque.
uint32_t digitCellColour(int digit, int variant);

} // namespace tools
