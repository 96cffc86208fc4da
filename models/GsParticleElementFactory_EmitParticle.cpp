#include "models/GsParticleElementFactory_EmitParticle.h"

#include "models/GsParticleElement_EmitParticle.h"
#include "models/GsParticleGroup.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_EmitParticle::createInstance()
{
    return std::make_unique<GsParticleElement_EmitParticle>(this);
}

int32_t GsParticleElementFactory_EmitParticle::parse(BcTokeniser& tokeniser,
                                                     GsParticleGroup& group)
{
    return parseBlock(tokeniser, group, false);
}

GsParticleElementFactory::Line
GsParticleElementFactory_EmitParticle::parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                                                 GsParticleGroup& group)
{
    if (keyword.equalsNoCase("emitrate"))
        return readValue(tokeniser, m_emitRate);
    if (keyword.equalsNoCase("alpha"))
        return readValue(tokeniser, m_alpha);
    if (keyword.equalsNoCase("triggeroncollision"))
        return readFlag(tokeniser, m_triggerOnCollision);
    if (keyword.equalsNoCase("minvelocity"))
        return readNumber(tokeniser, m_minVelocity);
    if (!keyword.equalsNoCase("emitter"))
        return Line::kUnknown;
    BcString name;
    if (readWord(tokeniser, name) == Line::kFailed)
        return Line::kFailed;
    m_emitter = group.findEmitter(name);
    if (!m_emitter)
        return fail(tokeniser, "\"emitter\" names no emitter block");
    return Line::kRead;
}
