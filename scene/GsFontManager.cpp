/*
 * Maps a script path to one shared font: a listed font is returned as it is, otherwise the script
 * is parsed and the new font listed under its path. The list holds plain pointers, so a font must
 * be removed from it before it is deleted.
 */
#include "scene/GsFontManager.h"

#include "base/BcFile.h"
#include "base/BcMissingAssetReport.h"
#include "base/BcTokeniser.h"
#include "scene/GsFont.h"

#include <algorithm>

GsFont* GsFontManager::load(const char* path)
{
    GsFont* font = readFontFile(BcString(path ? path : ""));
    if (font)
        font->addRef();
    return font;
}

GsFont* GsFontManager::find(const BcString& name) const
{
    for (GsFont* font : m_fonts)
        if (font->name().equalsNoCase(name))
            return font;
    return nullptr;
}

void GsFontManager::remove(GsFont* font)
{
    m_fonts.erase(std::remove(m_fonts.begin(), m_fonts.end(), font), m_fonts.end());
}

GsFont* GsFontManager::readFontFile(const BcString& path)
{
    if (GsFont* known = find(path))
        return known;
    // Names (the sheet's file) keep their case; keywords are compared ignoring it.
    BcTokeniser tokeniser(path, true);
    if (tokeniser.atEnd() || tokeniser.token(0).compareNoCase("font") != 0)
    {
        // Only an absent file is reported; one that exists but does not start with "font" just
        // gives null.
        if (!fileExists(path))
            reportMissingAsset(BcMissingAssetReport::kFile, path.c_str(), "GsFontManager");
        return nullptr;
    }
    auto* font = new GsFont(path);
    tokeniser.nextLine();
    font->readFontBlock(tokeniser);
    m_fonts.push_back(font);
    return font;
}
