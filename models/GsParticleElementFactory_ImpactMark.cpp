/*
 * Reads the settings of an "impactmark" block and creates elements that point back to this factory
 * for them. Parsing stores just the bitmap's name; requestResources later turns that name into a
 * request for the bitmap.
 */
#include "models/GsParticleElementFactory_ImpactMark.h"

#include "models/GsParticleElement_ImpactMark.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_ImpactMark::createInstance()
{
    return std::make_unique<GsParticleElement_ImpactMark>(this);
}

int32_t GsParticleElementFactory_ImpactMark::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, true);
}

GsParticleElementFactory::Line
GsParticleElementFactory_ImpactMark::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                               GsParticleGroup&)
{
    // These four make an evaluator from the line, so a keyword that is absent leaves its pointer
    // null.
    if (keyword.equalsNoCase("radius"))
        return readEvaluator(tokeniser, m_radius);
    if (keyword.equalsNoCase("alpha"))
        return readEvaluator(tokeniser, m_alpha);
    if (keyword.equalsNoCase("lifetime"))
        return readEvaluator(tokeniser, m_lifetime);
    if (keyword.equalsNoCase("rotation"))
        return readEvaluator(tokeniser, m_rotation);
    if (keyword.equalsNoCase("map"))
        return readWord(tokeniser, m_bitmapName);
    if (keyword.equalsNoCase("minvelocity"))
        return readNumber(tokeniser, m_minVelocity);
    return Line::kUnknown;
}

void GsParticleElementFactory_ImpactMark::requestResources()
{
    // The address of the member is passed, so the factory must stay in place until the bitmap is
    // delivered.
    requestBitmap(&m_bitmap, m_bitmapName);
}
