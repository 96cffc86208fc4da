/*
 * Reads the settings of a "wobblescreen" block and creates elements that point back to this
 * factory. Strength and frequency each take a start and an end value from one line, which readPair
 * reads.
 */
#include "models/GsParticleElementFactory_WobbleScreen.h"

#include "base/BcTokeniser.h"
#include "models/GsParticleElement_WobbleScreen.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_WobbleScreen::createInstance()
{
    return std::make_unique<GsParticleElement_WobbleScreen>(this);
}

int32_t GsParticleElementFactory_WobbleScreen::parse(BcTokeniser& tokeniser,
                                                     GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_WobbleScreen::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                                 GsParticleGroup&)
{
    if (keyword.equalsNoCase("instant"))
        return readFlag(tokeniser, m_instant);
    if (keyword.equalsNoCase("minvelocity"))
        return readNumber(tokeniser, m_minVelocity);
    if (keyword.equalsNoCase("maxvelocity"))
        return readNumber(tokeniser, m_maxVelocity);
    if (keyword.equalsNoCase("duration"))
        return readNumber(tokeniser, m_duration);
    if (keyword.equalsNoCase("strength"))
        return readPair(tokeniser, m_startStrength, m_endStrength);
    if (keyword.equalsNoCase("frequency"))
        return readPair(tokeniser, m_startFrequency, m_endFrequency);
    return Line::kUnknown;
}

GsParticleElementFactory::Line
GsParticleElementFactory_WobbleScreen::readPair(BcTokeniser& tokeniser, float& first,
                                                float& second)
{
    // The keyword counts as a token, so two numbers make three: "strength 0.06 0" sets the start
    // to 0.06 and the end to 0. The check comes before the writes, so a line of another length
    // leaves both values as they were.
    if (tokeniser.tokenCount() != 3)
        return fail(tokeniser, "an element word needs two numbers");
    first = static_cast<float>(tokeniser.token(1).toFloat());
    second = static_cast<float>(tokeniser.token(2).toFloat());
    // The tokens are read directly here, so the step to the next line must be made here too.
    tokeniser.nextLine();
    return Line::kRead;
}
