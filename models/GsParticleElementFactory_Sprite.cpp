/*
 * Reads the settings of a "sprite" block and creates elements that point back to this factory. It
 * holds draw settings for both kinds of quad, camera-facing and world-oriented, and readies both
 * whichever kind the script chose.
 */
#include "models/GsParticleElementFactory_Sprite.h"

#include "models/GsParticleElement_Sprite.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_Sprite::createInstance()
{
    // The bitmap arrives after parsing, so its pointer is copied into the settings here, before
    // the new element can draw with them.
    m_spriteSettings.setBitmap(m_bitmap);
    m_worldSettings.setBitmap(m_bitmap);
    return std::make_unique<GsParticleElement_Sprite>(this);
}

int32_t GsParticleElementFactory_Sprite::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_Sprite::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                           GsParticleGroup&)
{
    if (keyword.equalsNoCase("scale"))
        return readValue(tokeniser, m_scale);
    if (keyword.equalsNoCase("alpha"))
        return readValue(tokeniser, m_alpha);
    if (keyword.equalsNoCase("spinrate"))
        return readValue(tokeniser, m_spinRate);
    if (keyword.equalsNoCase("map"))
        return readWord(tokeniser, m_bitmapName);
    if (keyword.equalsNoCase("worldsprite"))
        return readFlag(tokeniser, m_worldSprite);
    return Line::kUnknown;
}

void GsParticleElementFactory_Sprite::requestResources()
{
    requestBitmap(&m_bitmap, m_bitmapName);
}
