/*
 * Reads the block structure of a font script into the font's metrics and glyph map, and ties the
 * font to its print state and to the manager's list. readFontBlock works line by line and hands
 * each "fontchar" entry to readGlyphBlock; both move the same tokeniser, so whichever one accepts
 * a line must also step past it. Brace errors are recorded without stopping the reading.
 */
#include "scene/GsFont.h"

#include "base/BcTokeniser.h"
#include "scene/GsBitmapRequest.h"
#include "scene/GsFontManager.h"
#include "scene/GsFontPrintState.h"

namespace
{

bool isKeyword(const BcString& token, const char* keyword)
{
    return token.compareNoCase(keyword) == 0;
}

// "{" alone on its line moves past it; anything else is recorded and read as block content.
void openBlock(BcTokeniser& tokeniser)
{
    // On an error the line stays current, so the caller's loop reads it as the block's first
    // entry.
    if (tokeniser.tokenCount() == 1 && tokeniser.token(0) == "{")
        tokeniser.nextLine();
    else
        tokeniser.setError("Expected { at this point");
}

// True (and past the line) for "}" alone; a "}" with more tokens is recorded and skipped.
bool closesBlock(BcTokeniser& tokeniser)
{
    if (tokeniser.token(0) != "}")
        return false;
    if (tokeniser.tokenCount() == 1)
    {
        tokeniser.nextLine();
        return true;
    }
    // The false result sends the line on to the keyword tests, where it matches nothing and the
    // caller's nextLine skips it.
    tokeniser.setError("Expected } on it's own");
    return false;
}

} // namespace

GsFont::GsFont(const BcString& name)
    : m_name(name), m_printState(&GsFontPrintState::sharedDefault())
{
}

GsFont::~GsFont()
{
    // A font can outlive the manager, so the list is touched only while there is one.
    if (GsFontManager::hasInstance())
        GsFontManager::instance()->remove(this);
}

void GsFont::setPrintState(GsFontPrintState* state)
{
    m_printState = state ? state : &GsFontPrintState::sharedDefault();
}

const GsFontGlyph* GsFont::glyph(int32_t code) const
{
    const auto it = m_glyphs.find(code);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

void GsFont::readFontBlock(BcTokeniser& tokeniser)
{
    openBlock(tokeniser);
    while (!tokeniser.atEnd())
    {
        if (closesBlock(tokeniser))
            return;
        const uint32_t count = tokeniser.tokenCount();
        const BcString keyword = tokeniser.token(0);
        // The request is given the address of m_bitmap, not a bitmap, so printing has to test the
        // field for null.
        if (count == 2 && isKeyword(keyword, "bitmap"))
            newBitmapRequest()->setTarget(&m_bitmap, tokeniser.token(1));
        else if (count == 2 && isKeyword(keyword, "spacewidth"))
            m_spaceWidth = tokeniser.token(1).toInt();
        else if (count == 2 && isKeyword(keyword, "maxwidth"))
            m_maxWidth = tokeniser.token(1).toInt();
        else if (count == 2 && isKeyword(keyword, "maxheight"))
            m_maxHeight = static_cast<uint32_t>(tokeniser.token(1).toInt());
        else if (count == 2 && isKeyword(keyword, "fontchar"))
        {
            const int32_t code = tokeniser.token(1).toInt();
            tokeniser.nextLine();
            readGlyphBlock(tokeniser, code);
            // readGlyphBlock has already moved past its closing brace; another nextLine would lose
            // the entry after it.
            continue;
        }
        tokeniser.nextLine();
    }
}

void GsFont::readGlyphBlock(BcTokeniser& tokeniser, int32_t code)
{
    // Texture columns are nudged inwards so that sampling stays on the glyph's own texels.
    constexpr float kColumnNudge = 0.005f;
    GsFontGlyph glyph;
    glyph.code = code;
    openBlock(tokeniser);
    while (!tokeniser.atEnd())
    {
        if (closesBlock(tokeniser))
            break;
        const uint32_t count = tokeniser.tokenCount();
        const BcString keyword = tokeniser.token(0);
        if (count == 5 && isKeyword(keyword, "coords"))
        {
            glyph.first = {static_cast<float>(tokeniser.token(1).toFloat()) + kColumnNudge,
                           static_cast<float>(tokeniser.token(2).toFloat())};
            glyph.second = {static_cast<float>(tokeniser.token(3).toFloat()) + kColumnNudge,
                            static_cast<float>(tokeniser.token(4).toFloat())};
        }
        else if (count == 4 && isKeyword(keyword, "spacing"))
        {
            // "spacing 1 10 2" makes advance() return 13, whatever width the "dimension" line
            // gives.
            for (int i = 0; i < 3; ++i)
                glyph.spacing[i] = tokeniser.token(static_cast<uint32_t>(i) + 1).toInt();
        }
        else if (count == 3 && isKeyword(keyword, "dimension"))
        {
            glyph.width = static_cast<uint32_t>(tokeniser.token(1).toInt());
            glyph.height = static_cast<uint32_t>(tokeniser.token(2).toInt());
        }
        tokeniser.nextLine();
    }
    // A later block with the same code replaces the earlier glyph, and a block cut short by the
    // end of the script is still stored.
    m_glyphs[code] = glyph;
}
