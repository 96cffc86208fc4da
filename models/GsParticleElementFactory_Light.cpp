/*
 * Reads the settings of a "light" block into one array of animated values, indexed by the Value
 * enum, and creates elements that point back to this factory. Plain keywords fill one entry, while
 * a colour keyword opens a sub-block that parseColour reads into three entries in a row.
 */
#include "models/GsParticleElementFactory_Light.h"

#include "base/BcTokeniser.h"
#include "models/GsParticleElement_Light.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_Light::createInstance()
{
    return std::make_unique<GsParticleElement_Light>(this);
}

int32_t GsParticleElementFactory_Light::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_Light::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                          GsParticleGroup&)
{
    if (keyword.equalsNoCase("radius"))
        return readValue(tokeniser, m_values[kRadius]);
    if (keyword.equalsNoCase("intensity"))
        return readValue(tokeniser, m_values[kIntensity]);
    if (keyword.equalsNoCase("vertexcolour"))
        return parseColour(tokeniser, kVertexRed);
    if (keyword.equalsNoCase("shadercolour"))
        return parseColour(tokeniser, kShaderRed);
    if (keyword.equalsNoCase("ambientcolour"))
        return parseColour(tokeniser, kAmbientRed);
    if (keyword.equalsNoCase("map"))
        return readWord(tokeniser, m_bitmapName);
    return Line::kUnknown;
}

// Keyword line, one line skipped unread (normally "{"), then "red", "green" and "blue"
// values up to a "}" alone. Any other line ends the sub-block where it is and is read as a
// line of the light block.
GsParticleElementFactory::Line GsParticleElementFactory_Light::parseColour(BcTokeniser& tokeniser,
                                                                           uint32_t first)
{
    // The order must match the enum, where green and blue follow red in each colour: with first =
    // kShaderRed (5), "green" has index 1 and goes to entry 6, kShaderGreen.
    static const char* const kChannels[] = {"red", "green", "blue"};
    tokeniser.nextLine();
    if (!tokeniser.atEnd())
        tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        const BcString channel = tokeniser.token(0);
        if (channel.equalsNoCase("}") && tokeniser.tokenCount() == 1)
        {
            tokeniser.nextLine();
            return Line::kRead;
        }
        // 3 stands for no match, as the channels are 0 to 2.
        uint32_t index = 3;
        for (uint32_t i = 0; i < 3; ++i)
            if (channel.equalsNoCase(kChannels[i]))
                index = i;
        // The tokeniser is not moved, so the block's own parsing gets this line next.
        if (index == 3)
            return Line::kRead;
        // The loop counts on readValue moving past the line it has read.
        if (readValue(tokeniser, m_values[first + index]) == Line::kFailed)
            return Line::kFailed;
    }
    return Line::kRead;
}

void GsParticleElementFactory_Light::requestResources()
{
    requestBitmap(&m_bitmap, m_bitmapName);
}
