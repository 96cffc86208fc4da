/*
 * Reads the settings of a "linesprite" block and creates elements that point back to this factory.
 * The elements share its settings and its one line strip, which gets the bitmap when an element is
 * created.
 */
#include "models/GsParticleElementFactory_LineSprite.h"

#include "base/BcTokeniser.h"
#include "models/GsParticleElement_LineSprite.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_LineSprite::createInstance()
{
    // Done here and not in parseLine, because parsing knows just the name; m_bitmap is filled
    // after requestResources has asked for it.
    m_strip.setBitmap(m_bitmap);
    return std::make_unique<GsParticleElement_LineSprite>(this);
}

int32_t GsParticleElementFactory_LineSprite::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_LineSprite::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                               GsParticleGroup&)
{
    if (keyword.equalsNoCase("scale"))
        return readValue(tokeniser, m_scale);
    if (keyword.equalsNoCase("alpha"))
        return readValue(tokeniser, m_alpha);
    if (keyword.equalsNoCase("length"))
        return readValue(tokeniser, m_length);
    if (keyword.equalsNoCase("map"))
        return readWord(tokeniser, m_bitmapName);
    if (keyword.equalsNoCase("normalisevelocity"))
        return readFlag(tokeniser, m_normaliseVelocity);
    if (!keyword.equalsNoCase("projection"))
        return Line::kUnknown;
    BcString word;
    // The result is returned whatever the word is, so an unknown projection is no error and, with
    // no earlier setting, leaves kBackward.
    const Line line = readWord(tokeniser, word);
    // Another word keeps the current setting.
    if (word.equalsNoCase("forward"))
        m_projection = kForward;
    else if (word.equalsNoCase("backward"))
        m_projection = kBackward;
    return line;
}

void GsParticleElementFactory_LineSprite::requestResources()
{
    requestBitmap(&m_bitmap, m_bitmapName);
}
