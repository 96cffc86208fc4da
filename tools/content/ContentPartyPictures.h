#pragma once

#include "tools/content/ContentImage.h"

#include <string>

namespace content
{

class ContentOutput;

// The pictures the party games and the venue menu show: each mode folder's board and
// background, the target highlights, the side panel's darts, target icons, digit sheets,
// bat, ball, lives and sliders, and a picture per venue.
//
// The flat board is drawn by the party games' own rings (radii 0.02, 0.07, 0.38, 0.43, 0.64
// and 0.69 of half the screen height) and shown 512 x 512 pixels at the screen's centre, so
// one board unit is 240 pixels. Digit sheets hold the digits 0 to 9 in ten equal columns and
// one row per drawing of a digit (four for the chalk digits, one for the others).
class ContentPartyPictures
{
public:
    static constexpr int kBoardSize = 512;
    static constexpr double kPixelsPerUnit = 240.0;

    // The bed under a pixel offset (x right, y down) from the board's centre, by the party
    // games' lookup: number 1-20, 25 or 50 and multiplier; -1 and -1 off the board.
    static void bedAt(double dx, double dy, int& number, int& multiplier);
    static ContentImage drawBoard();
    // False when the lettering font is missing.
    static bool write(ContentOutput& out, const std::string& fontFolder);
};

} // namespace content
