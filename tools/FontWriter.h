#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools
{

// One "fontchar" block of a ".font" script. Each line is written when its flag is set;
// `extraLines` follow as given (lines that break the rules).
struct FontGlyphText
{
    int code = 0;
    float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f; // "coords s0 t0 s1 t1"
    int spacing[3] = {0, 0, 0};                       // "spacing a b c"
    int width = 0, height = 0;                        // "dimension w h"
    bool writeCoords = true;
    bool writeSpacing = true;
    bool writeDimension = true;
    std::vector<std::string> extraLines;
};

// A ".font" script: "font <name>", "{", the "bitmap" line (when a sheet is named), the three
// sizes, `extraLines` as given, the glyph blocks and "}".
struct FontText
{
    std::string name = "font";
    std::string bitmap;
    int spaceWidth = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    std::vector<std::string> extraLines;
    std::vector<FontGlyphText> glyphs;
};

std::string writeFontScript(const FontText& font);

// A glyph of a generated sheet: a solid cell of one colour with its advance and drawn size.
struct FontSheetGlyph
{
    int code = 0;
    uint32_t argb = 0xFFFFFFFFu;
    int advance = 0;
    int width = 0;
    int height = 0;
};

// A font and its sheet together: the sheet is a row of cells of `cellSize` texels, one per
// glyph in order, each filled with its glyph's colour, stored as a 32-bit TGA top row first.
// The script names `sheetPath` as its bitmap and maps each glyph to its cell (t measured up
// from the sheet's bottom edge, as the font's texture coordinates are).
struct FontFiles
{
    std::string script;
    std::string sheet;
};

FontFiles writeFontWithSheet(const std::string& sheetPath, int cellSize,
                             const std::vector<FontSheetGlyph>& glyphs, int spaceWidth,
                             int maxWidth, int maxHeight);

} // namespace tools
