/*
 * Reads the settings of an "emitparticle" block and creates the elements that use them. parse
 * hands the lines to parseBlock, parseLine takes them by keyword, and createInstance gives each
 * new element a pointer to this factory, so the elements share its settings.
 */
#include "models/GsParticleElementFactory_EmitParticle.h"

#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "models/GsParticleElement_EmitParticle.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleGroup.h"

std::unique_ptr<GsParticleElement> GsParticleElementFactory_EmitParticle::createInstance()
{
    return std::make_unique<GsParticleElement_EmitParticle>(this);
}

int32_t GsParticleElementFactory_EmitParticle::parse(BcTokeniser& tokeniser,
                                                     GsParticleGroup& group)
{
    // The false goes with a block whose body has no "{" line; the other factories here pass true.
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
    // Taken before readWord, which may move the tokeniser on, so that the log names the line of
    // the word.
    const uint32_t line = tokeniser.lineNumber();
    if (readWord(tokeniser, name) == Line::kFailed)
        return Line::kFailed;
    // Looked up while parsing, so the group must already know the emitter when this line is read.
    GsParticleEmitterDef* emitter = group.findEmitter(name);
    if (!emitter)
        return fail(tokeniser, "\"emitter\" names no emitter block");
    // Each depth of emitters riding on particles multiplies the particles of the one above:
    // an emitter already as deep as emitters may go is not carried any deeper. The element
    // then does nothing, as one without an emitter does.
    if (emitter->nestingDepth() >= GsParticleEmitterDef::kMaxNestingDepth)
    {
        logError("%s line %u: emitparticle \"%s\": emitter \"%s\" is %u deep, and emitters "
                 "nest at most %u deep; left out\n",
                 tokeniser.path().c_str(), line, this->name().c_str(),
                 name.c_str(), emitter->nestingDepth(), GsParticleEmitterDef::kMaxNestingDepth);
        // The line still counts as read, so parsing goes on; the null also replaces an emitter
        // from an earlier line.
        emitter = nullptr;
    }
    m_emitter = emitter;
    return Line::kRead;
}
