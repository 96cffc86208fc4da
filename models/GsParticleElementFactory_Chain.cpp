/*
 * Reads a chain block and makes the elements that share the factory's one strip. Reading stores
 * only bitmap names; the bitmaps themselves are requested once the block is complete.
 */
#include "models/GsParticleElementFactory_Chain.h"

#include "base/BcTokeniser.h"
#include "models/GsParticleElement_Chain.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_Chain::createInstance()
{
    // The strip takes what m_bitmap holds now, which is null until the requested bitmap has been
    // loaded, so this is done here and not while parsing.
    m_strip.setBitmap(m_bitmap);
    return std::make_unique<GsParticleElement_Chain>(this);
}

int32_t GsParticleElementFactory_Chain::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_Chain::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                          GsParticleGroup&)
{
    if (keyword.equalsNoCase("scale"))
        return readValue(tokeniser, m_scale);
    if (keyword.equalsNoCase("alpha"))
        return readValue(tokeniser, m_alpha);
    if (keyword.equalsNoCase("tilelength"))
        return readValue(tokeniser, m_tileLength);
    if (keyword.equalsNoCase("map"))
        return readWord(tokeniser, m_bitmapName);
    if (keyword.equalsNoCase("endmap"))
        return readWord(tokeniser, m_endBitmapName);
    if (!keyword.equalsNoCase("chain"))
        return Line::kUnknown;
    // Checked here and not through readWord, which would step to the next line before the mode is
    // known to be valid.
    if (tokeniser.tokenCount() != 2)
        return fail(tokeniser, "an element word needs exactly one value");
    // The order must match Mode, as the index is stored as the mode: "back" is entry 1, kBack.
    static const char* const kModes[] = {"forward", "back", "backtoemit"};
    const BcString word = tokeniser.token(1);
    for (int32_t mode = 0; mode < 3; ++mode)
        if (word.equalsNoCase(kModes[mode]))
        {
            m_mode = mode;
            tokeniser.nextLine();
            return Line::kRead;
        }
    return fail(tokeniser, "\"chain\" is forward, back or backtoemit");
}

void GsParticleElementFactory_Chain::requestResources()
{
    requestBitmap(&m_bitmap, m_bitmapName);
    requestBitmap(&m_endBitmap, m_endBitmapName);
}
