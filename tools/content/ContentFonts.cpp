#include "tools/content/ContentFonts.h"

#include "tools/FontWriter.h"
#include "tools/content/ContentImage.h"
#include "tools/content/ContentOutput.h"
#include "tools/content/ContentScreenLayer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace content
{

namespace
{

// The "hud" sort order of the data's shader settings, in the screen layer: above every panel.
constexpr int kTextSortOrder = ContentScreenLayer::order(40);
// The box font prints inside the question and save boxes, which sort above the menus'
// texts (50 above the screen layer's base): it sorts above them.
constexpr int kBoxTextSortOrder = ContentScreenLayer::order(60);

struct FontSpec
{
    const char* stem; // the font's file name without ".font", under "scripts/fonts/"
    int pixels;       // the line's em size in virtual-screen pixels
    int sortOrder;
};

constexpr FontSpec kFonts[] = {
    {"ariel_12_bold_pc", 16, kTextSortOrder},
    {"ariel_12_bold_save_pc", 16, kBoxTextSortOrder},
    {"ariel_10_bold", 13, kTextSortOrder},
    {"player_title_font", 24, kTextSortOrder},
};

constexpr int kFirstCode = 32;
constexpr int kLastCode = 255;
constexpr int kSheetWidth = 512;
// The font reader adds this to s0 and s1 of every glyph as it reads them: the coordinates are
// written that much lower, so that the glyph's quad reads exactly its cell.
constexpr float kReaderShift = 0.005f;
// Clear texels around every cell: a filtered sample at a quad's edge reads half a texel
// beyond it, and a smaller screen a coarser mip level; neither may reach another glyph.
constexpr int kCellGap = 3;
constexpr uint32_t kInk = 0x00FFFFFFu; // white; coverage goes into alpha
struct FaceDeleter
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct LibraryDeleter
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;

// One glyph rendered into a cell as wide as its advance and as high as the line.
struct Cell
{
    int code = 0;
    int advance = 0;
    int x = 0;
    int y = 0;
};

// Copies the rendered glyph's coverage into the image, with the pen at (penX, baseline).
void blitGlyph(const FT_GlyphSlot slot, ContentImage& image, const Cell& cell, int lineHeight,
               int baseline)
{
    const FT_Bitmap& bitmap = slot->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
        {
            const int x = slot->bitmap_left + static_cast<int>(column);
            const int y = baseline - slot->bitmap_top + static_cast<int>(row);
            if (x < 0 || x >= cell.advance || y < 0 || y >= lineHeight)
                continue;
            const uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
            image.set(cell.x + x, cell.y + y, kInk | static_cast<uint32_t>(coverage) << 24);
        }
}

bool loadGlyph(FT_Face face, int code)
{
    return FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0 &&
           face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
}

// Lays the glyphs of codes 32-255 out in rows of the sheet, renders them and writes the
// sheet, its shader and the ".font" script.
bool writeFont(ContentOutput& out, FT_Face face, const FontSpec& spec)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.pixels)) != 0)
        return false;
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int lineHeight = ascender - static_cast<int>(face->size->metrics.descender >> 6);
    std::vector<Cell> cells;
    int x = kCellGap, y = kCellGap;
    for (int code = kFirstCode; code <= kLastCode; ++code)
    {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT) != 0)
            return false;
        Cell cell;
        cell.code = code;
        cell.advance = std::max(1, static_cast<int>((face->glyph->advance.x + 32) >> 6));
        if (x + cell.advance + kCellGap > kSheetWidth)
        {
            x = kCellGap;
            y += lineHeight + kCellGap;
        }
        cell.x = x;
        cell.y = y;
        x += cell.advance + kCellGap;
        cells.push_back(cell);
    }
    // The texture loader keeps square sheets as they are and stretches any other: the sheet is
    // as high as it is wide, its rows from the top and clear below the last.
    if (y + lineHeight + kCellGap > kSheetWidth)
        return false;
    ContentImage sheet(kSheetWidth, kSheetWidth, 0u);
    tools::FontText font;
    font.name = spec.stem;
    const std::string base = std::string("scripts/fonts/") + spec.stem;
    font.bitmap = base + ".tga";
    font.maxHeight = lineHeight;
    const float width = static_cast<float>(sheet.width());
    const float height = static_cast<float>(sheet.height());
    for (const Cell& cell : cells)
    {
        if (!loadGlyph(face, cell.code))
            return false;
        blitGlyph(face->glyph, sheet, cell, lineHeight, ascender);
        tools::FontGlyphText glyph;
        glyph.code = cell.code;
        glyph.s0 = static_cast<float>(cell.x) / width - kReaderShift;
        glyph.s1 = static_cast<float>(cell.x + cell.advance) / width - kReaderShift;
        // Measured down from the top: the font draws with -t, which wraps onto the rows
        // counted up from the bottom that the texture keeps.
        glyph.t0 = static_cast<float>(cell.y) / height;
        glyph.t1 = static_cast<float>(cell.y + lineHeight) / height;
        glyph.spacing[0] = cell.advance;
        glyph.width = cell.advance;
        glyph.height = lineHeight;
        font.maxWidth = std::max(font.maxWidth, cell.advance);
        if (cell.code == ' ')
            font.spaceWidth = cell.advance;
        font.glyphs.push_back(glyph);
    }
    // Text goes over the menu and HUD panels (16 and 20 above the screen layer's base): the
    // fonts draw at the "hud" order the data's shader settings declare, the box font above the
    // boxes.
    sheet.writeWithShader(out, font.bitmap, base + ".shader", true, spec.sortOrder);
    return out.write(base + ".font", tools::writeFontScript(font));
}

// The console's sheet: 16 x 16 cells of 16 x 16 texels, character code = row * 16 + column,
// white ink whose coverage is the alpha, on clear white (so that filtering at the glyphs' edges
// darkens nothing). Textures are square: the console draws a cell 8 units wide and 16 high,
// so each glyph is rendered twice as wide as it stands. The console draws over everything:
// its backdrop sorts above every screen, and its text above its backdrop.
bool writeConsoleFont(ContentOutput& out, FT_Face face)
{
    constexpr int kCell = 16;
    if (FT_Set_Pixel_Sizes(face, 22, 11) != 0)
        return false;
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    ContentImage sheet(16 * kCell, 16 * kCell, kInk);
    for (int code = 33; code <= 255; ++code)
    {
        if (code >= 127 && code < 160)
            continue;
        if (!loadGlyph(face, code))
            return false;
        // A clear texel round each glyph: the console draws whole cells, and the filtered
        // edges of a cell must not pick up its neighbours' ink.
        const Cell cell{code, kCell - 2, (code % 16) * kCell + 1, (code / 16) * kCell + 1};
        blitGlyph(face->glyph, sheet, cell, kCell - 2, ascender);
    }
    sheet.writeWithShader(out, "Shaders/console/font.tga", "Shaders/console/font.shader", true,
                          ContentFonts::kConsoleSortOrder + 1);
    return out.ok();
}

Face openFace(FT_Library library, const std::string& path)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        std::fprintf(stderr, "zezov_content: cannot open the font %s\n", path.c_str());
        return Face();
    }
    return Face(face);
}

bool copyLicence(ContentOutput& out)
{
    std::ifstream in(ContentFonts::kLicencePath, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "zezov_content: cannot read DejaVu's licence at %s\n",
                     ContentFonts::kLicencePath);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return out.write("scripts/fonts/DejaVu-LICENSE.txt", text);
}

} // namespace

bool ContentFonts::write(ContentOutput& out, const std::string& fontFolder)
{
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0)
        return false;
    const Library library(raw);
    const Face sans = openFace(raw, fontFolder + "/DejaVuSans-Bold.ttf");
    const Face mono = openFace(raw, fontFolder + "/DejaVuSansMono-Bold.ttf");
    if (!sans || !mono)
        return false;
    for (const FontSpec& spec : kFonts)
        if (!writeFont(out, sans.get(), spec))
        {
            std::fprintf(stderr, "zezov_content: cannot render the font %s\n", spec.stem);
            return false;
        }
    return writeConsoleFont(out, mono.get()) && copyLicence(out);
}

} // namespace content
