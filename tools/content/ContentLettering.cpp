/*
 * Draws centred UTF-8 text into a ContentImage through FreeType, shrinking or wrapping it to fit a
 * width. One face serves every call, and measure() sets its pixel size, which drawCentred() then
 * relies on. If the font did not open, ready() is false, measuring gives 0 and nothing is drawn.
 */
#include "tools/content/ContentLettering.h"

#include "tools/content/ContentImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <vector>

namespace content
{

namespace
{

// Code points of UTF-8 text; a malformed byte stands for itself.
std::vector<uint32_t> decodeUtf8(const std::string& text)
{
    std::vector<uint32_t> codes;
    for (std::size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size())
        {
            codes.push_back(lead);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For "ö", bytes 0xC3 0xB6, it leaves
        // 3, and 3 << 6 | 0x36 is 0xF6.
        uint32_t code = extra ? lead & (0x3Fu >> extra) : lead;
        for (int k = 1; k <= extra; ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        codes.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return codes;
}

} // namespace

struct ContentLettering::Library
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

ContentLettering::ContentLettering(const std::string& fontFile) : m_library(new Library)
{
    if (FT_Init_FreeType(&m_library->library) != 0)
        return;
    if (FT_New_Face(m_library->library, fontFile.c_str(), 0, &m_library->face) != 0)
    {
        std::fprintf(stderr, "zezov_content: cannot open the font %s\n", fontFile.c_str());
        m_library->face = nullptr;
    }
}

ContentLettering::~ContentLettering()
{
    // The face belongs to the library, so it has to be released first.
    if (m_library->face)
        FT_Done_Face(m_library->face);
    if (m_library->library)
        FT_Done_FreeType(m_library->library);
}

bool ContentLettering::ready() const
{
    return m_library->face != nullptr;
}

int ContentLettering::measure(const std::string& text, int pixels)
{
    if (!ready() || FT_Set_Pixel_Sizes(m_library->face, 0, static_cast<FT_UInt>(pixels)) != 0)
        return 0;
    long width = 0;
    for (uint32_t code : decodeUtf8(text))
        if (FT_Load_Char(m_library->face, code, FT_LOAD_DEFAULT) == 0)
            width += m_library->face->glyph->advance.x;
    // Advances come in 64ths of a pixel; adding 32 before the shift rounds their sum to the
    // nearest pixel.
    return static_cast<int>((width + 32) >> 6);
}

void ContentLettering::drawCentred(ContentImage& image, const std::string& text, int pixels,
                                   int centreX, int baselineY, int maxWidth, uint32_t argb)
{
    // Shrinking stops at 6 pixels, so a very long text can still come out wider than `maxWidth`.
    while (pixels > 6 && measure(text, pixels) > maxWidth)
        --pixels;
    // This call also leaves the face set to the final size, at which the glyphs below are
    // rendered.
    const int width = measure(text, pixels);
    if (!ready())
        return;
    int pen = centreX - width / 2;
    FT_Face face = m_library->face;
    for (uint32_t code : decodeUtf8(text))
    {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
                const int x = pen + face->glyph->bitmap_left + static_cast<int>(column);
                const int y = baselineY - face->glyph->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                    continue;
                const float coverage =
                    bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] / 255.0f;
                const uint32_t under = image.at(x, y);
                const uint32_t mixed = mixColour(under, argb, coverage);
                // Lettering on a clear picture makes its own coverage the alpha.
                const uint32_t alpha = std::max(under >> 24, static_cast<uint32_t>(coverage * 255.0f + 0.5f));
                image.set(x, y, (mixed & 0x00FFFFFFu) | alpha << 24);
            }
        pen += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
}

std::vector<std::string> ContentLettering::wrappedLines(const std::string& text, int pixels,
                                                        int maxWidth)
{
    // On one line the size may shrink by an eighth; a longer text takes two.
    std::vector<std::string> best = {text};
    // At 24 pixels this measures at 21, so a text that fits there stays on one line and
    // drawCentred() shrinks it.
    if (measure(text, pixels - pixels / 8) <= maxWidth)
        return best;
    int narrowest = measure(text, pixels);
    for (std::size_t blank = text.find(' '); blank != std::string::npos;
         blank = text.find(' ', blank + 1))
    {
        std::vector<std::string> lines = {text.substr(0, blank), text.substr(blank + 1)};
        const int wider = std::max(measure(lines[0], pixels), measure(lines[1], pixels));
        // Keeps the split whose wider half is narrowest, the earliest one on a tie. A text without
        // a blank stays on one line.
        if (wider < narrowest)
        {
            narrowest = wider;
            best = std::move(lines);
        }
    }
    return best;
}

void ContentLettering::drawWrapped(ContentImage& image, const std::string& text, int pixels,
                                   int centreX, int baselineY, int maxWidth, uint32_t argb)
{
    const std::vector<std::string> lines = wrappedLines(text, pixels, maxWidth);
    if (lines.size() == 1)
    {
        drawCentred(image, text, pixels, centreX, baselineY, maxWidth, argb);
        return;
    }
    // Both lines shrink together; left to drawCentred(), each would shrink by itself and their
    // sizes could differ.
    while (pixels > 6 && std::max(measure(lines[0], pixels), measure(lines[1], pixels)) > maxWidth)
        --pixels;
    // A line apart: the size and a tenth, so that one line's descenders keep off the next
    // line's capitals.
    const int pitch = pixels + (pixels + 5) / 10;
    // Subtracting half and then adding the whole keeps an odd distance exact: size 21 gives 23,
    // with baselines 11 above and 12 below `baselineY`.
    drawCentred(image, lines[0], pixels, centreX, baselineY - pitch / 2, maxWidth, argb);
    drawCentred(image, lines[1], pixels, centreX, baselineY - pitch / 2 + pitch, maxWidth, argb);
}

} // namespace content
