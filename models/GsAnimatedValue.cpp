/*
 * Reads animated values from particle scripts and evaluates them for single particles. One object
 * serves many particles: what differs between them sits in the Slot, which start() fills at birth
 * and update() refreshes from then on. The generator itself is shared, so its result is copied to
 * the slot straight after each evaluation.
 */
#include "models/GsAnimatedValue.h"

#include "base/BcRandom.h"
#include "base/BcTokeniser.h"
#include "models/GsParticle.h"
#include "models/GsParticleScriptReader.h"

int32_t GsAnimatedValue::parse(BcTokeniser& tokeniser)
{
    if (tokeniser.atEnd() || !tokeniser.token(0).equalsNoCase("{"))
        return particleScriptFail(tokeniser, "an animated value does not start with \"{\"");
    tokeniser.nextLine();
    // Lines may come in any order, and a repeated flag or start time replaces the earlier one. A
    // fault part way leaves the fields read so far in place.
    while (!tokeniser.atEnd())
    {
        const uint32_t count = tokeniser.tokenCount();
        const BcString keyword = tokeniser.token(0);
        if (keyword.equalsNoCase("}"))
        {
            if (count != 1)
                return particleScriptFail(tokeniser, "text after the \"}\" of an animated value");
            tokeniser.nextLine();
            return 1;
        }
        if (keyword.equalsNoCase("value"))
        {
            // The step to the next line is made at the end of the loop, so the reader has to stop
            // on the last line it used.
            if (!readParticleEvaluator(tokeniser, m_evaluator))
                return 0;
        }
        else if (keyword.equalsNoCase("lifelinked") || keyword.equalsNoCase("initonce") ||
                 keyword.equalsNoCase("starttime"))
        {
            if (count != 2)
                return particleScriptFail(tokeniser, "an animated-value line needs one word");
            // Any start time other than "random" or "world" counts as zero; it is not a fault.
            const BcString word = tokeniser.token(1);
            if (keyword.equalsNoCase("lifelinked"))
                m_lifeLinked = particleScriptFlag(word);
            else if (keyword.equalsNoCase("initonce"))
                m_initOnce = particleScriptFlag(word);
            else if (word.equalsNoCase("random"))
                m_startTime = kStartRandom;
            else if (word.equalsNoCase("world"))
                m_startTime = kStartWorld;
            else
                m_startTime = kStartZero;
        }
        else
            return particleScriptFail(tokeniser, "an unknown word in an animated value");
        tokeniser.nextLine();
    }
    return particleScriptFail(tokeniser, "the file ends inside an animated value");
}

void GsAnimatedValue::start(const GsParticle& particle, Slot& slot, float defaultValue) const
{
    slot.value = defaultValue;
    if (m_startTime == kStartRandom)
        slot.offset = randomRange(0.0f, 10000.0f);
    else if (m_startTime == kStartWorld)
        slot.offset = particle.birthTime();
    else
        slot.offset = 0.0f;
}

void GsAnimatedValue::update(const GsParticle& particle, Slot& slot) const
{
    // A value taken once needs an update at an age of exactly 0; if the first one comes later, the
    // slot keeps its default.
    if (!m_evaluator || (m_initOnce && particle.age() != 0.0f))
        return;
    // The offset is added before the division by the lifetime. Age 2 with offset 10 and lifetime 4
    // gives 3 when life-linked, and 12 seconds otherwise.
    float t = particle.age() + slot.offset;
    if (m_lifeLinked)
    {
        // A particle without a positive lifetime is at the end of its life at once.
        const float lifetime = particle.lifetime();
        t = lifetime > 0.0f ? t / lifetime : 1.0f;
    }
    m_evaluator->evaluateIfChanged(t);
    slot.value = m_evaluator->value();
}

void GsAnimatedValue::start(const GsAnimatedValue* value, const GsParticle& particle, Slot& slot,
                            float defaultValue)
{
    // Both slot fields are written without a value too, so a reused slot keeps nothing from its
    // former particle.
    if (value)
        value->start(particle, slot, defaultValue);
    else
        slot = {0.0f, defaultValue};
}

void GsAnimatedValue::update(const GsAnimatedValue* value, const GsParticle& particle, Slot& slot)
{
    if (value)
        value->update(particle, slot);
}
