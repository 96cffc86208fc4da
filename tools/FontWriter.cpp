/*
 * Writes a font description as script text and can generate a simple sheet of coloured cells to go
 * with it. writeFontWithSheet fills the texels first, then describes the same cells as glyphs and
 * passes that description to writeFontScript. Sheet and script agree because both take a glyph's
 * position in the input as its column.
 */
#include "tools/FontWriter.h"

#include "tools/TgaWriter.h"

#include <sstream>

namespace tools
{

std::string writeFontScript(const FontText& font)
{
    std::ostringstream out;
    out << "font " << font.name << "\n{\n";
    // An empty name drops the line altogether instead of writing "bitmap" without a value.
    if (!font.bitmap.empty())
        out << "bitmap " << font.bitmap << "\n";
    out << "spacewidth " << font.spaceWidth << "\n";
    out << "maxwidth " << font.maxWidth << "\n";
    out << "maxheight " << font.maxHeight << "\n";
    for (const std::string& line : font.extraLines)
        out << line << "\n";
    for (const FontGlyphText& glyph : font.glyphs)
    {
        out << "fontchar " << glyph.code << "\n{\n";
        if (glyph.writeCoords)
            out << "coords " << glyph.s0 << " " << glyph.t0 << " " << glyph.s1 << " " << glyph.t1
                << "\n";
        if (glyph.writeSpacing)
            out << "spacing " << glyph.spacing[0] << " " << glyph.spacing[1] << " "
                << glyph.spacing[2] << "\n";
        if (glyph.writeDimension)
            out << "dimension " << glyph.width << " " << glyph.height << "\n";
        for (const std::string& line : glyph.extraLines)
            out << line << "\n";
        out << "}\n";
    }
    out << "}\n";
    return out.str();
}

FontFiles writeFontWithSheet(const std::string& sheetPath, int cellSize,
                             const std::vector<FontSheetGlyph>& glyphs, int spaceWidth,
                             int maxWidth, int maxHeight)
{
    // Without glyphs the sheet still gets one cell, filled with zero bytes, so its width does not
    // become 0.
    const int columns = glyphs.empty() ? 1 : static_cast<int>(glyphs.size());
    TgaFile sheet;
    sheet.width = static_cast<uint16_t>(cellSize * columns);
    sheet.height = static_cast<uint16_t>(cellSize);
    // The low four bits give 8 alpha bits per pixel, and bit 5 (0x20) says that the top row is
    // stored first.
    sheet.descriptor = 0x28;
    // Pixels are stored row by row across the whole sheet, so the cells' colours take turns within
    // a row.
    for (int row = 0; row < cellSize; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const uint32_t argb = glyphs.empty() ? 0u : glyphs[static_cast<size_t>(column)].argb;
            for (int texel = 0; texel < cellSize; ++texel)
                for (int shift : {0, 8, 16, 24})
                    sheet.pixelData += static_cast<char>((argb >> shift) & 0xFF);
        }

    FontText font;
    font.bitmap = sheetPath;
    font.spaceWidth = spaceWidth;
    font.maxWidth = maxWidth;
    font.maxHeight = maxHeight;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        FontGlyphText text;
        text.code = glyphs[i].code;
        // With four glyphs, the one at index 1 spans s 0.25 to 0.5.
        text.s0 = static_cast<float>(i) / static_cast<float>(columns);
        text.s1 = static_cast<float>(i + 1) / static_cast<float>(columns);
        // The first corner is the cell's top edge, which is t = 1 because t runs upwards.
        text.t0 = 1.0f;
        text.t1 = 0.0f;
        // The advance goes into the first spacing number; the other two stay 0.
        text.spacing[0] = glyphs[i].advance;
        text.width = glyphs[i].width;
        text.height = glyphs[i].height;
        font.glyphs.push_back(text);
    }
    return {writeFontScript(font), writeTga(sheet)};
}

} // namespace tools
