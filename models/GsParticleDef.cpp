/*
 * Reads one particle block of a script into a definition and runs the pool its particles live in.
 * parse takes the header and hands each body line to parseLine, which moves the tokeniser on
 * itself, so the loop has no step of its own. createParticle and releaseParticle keep the records
 * in use packed at the front of m_pool: m_inUse is the boundary, and a record's pool index is its
 * slot. The attachments are borrowed from the group and must outlive the definition's use of them.
 */
#include "models/GsParticleDef.h"

#include "base/BcLog.h"
#include "base/BcTokeniser.h"
#include "models/GsParticle.h"
#include "models/GsParticleElementFactory.h"
#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleGroup.h"
#include "models/GsParticleScriptReader.h"

#include <algorithm>
#include <utility>

GsParticleDef::GsParticleDef(const BcString& name) : m_name(name) {}

GsParticleDef::~GsParticleDef() = default;

GsParticle* GsParticleDef::createParticle()
{
    ++m_inUse;
    // m_inUse already counts the new particle here. With 3 records and 2 in use it becomes 3 and
    // slot 2 is reused; with all 3 in use it becomes 4 and a fourth record is made.
    if (m_pool.size() < m_inUse)
        m_pool.push_back(std::make_unique<GsParticle>(this));
    GsParticle* particle = m_pool[m_inUse - 1].get();
    particle->setPoolIndex(static_cast<int32_t>(m_inUse - 1));
    return particle;
}

void GsParticleDef::releaseParticle(GsParticle* particle)
{
    // The stored index finds the slot without a search. A released record gets an index at or past
    // m_inUse, so releasing it again before its slot is handed out does nothing.
    const int32_t index = particle->poolIndex();
    if (m_inUse == 0 || index < 0 || static_cast<uint32_t>(index) >= m_inUse ||
        m_pool[static_cast<uint32_t>(index)].get() != particle)
        return; // not a record of this pool in use
    --m_inUse;
    // With 5 in use, releasing slot 1 makes m_inUse 4 and swaps slots 1 and 4: the last record
    // moves to 1 and the released one waits at 4. The order of the records is not kept, so a loop
    // over pooled() that releases slot i must look at slot i again.
    if (static_cast<uint32_t>(index) != m_inUse)
    {
        std::swap(m_pool[static_cast<uint32_t>(index)], m_pool[m_inUse]);
        m_pool[static_cast<uint32_t>(index)]->setPoolIndex(index);
        particle->setPoolIndex(static_cast<int32_t>(m_inUse));
    }
}

uint32_t GsParticleDef::carriedNestingDepth() const
{
    uint32_t depth = 0;
    for (const GsParticleElementFactory* factory : m_attachments)
        if (const GsParticleEmitterDef* child = factory->childEmitter())
            depth = std::max(depth, child->nestingDepth());
    return depth;
}

// The limits are added, where the depths above take the maximum, since all the carried emitters
// can hold particles at the same time. A factory attached twice counts twice.
uint64_t GsParticleDef::carriedLiveLimit() const
{
    uint64_t live = 0;
    for (const GsParticleElementFactory* factory : m_attachments)
        if (const GsParticleEmitterDef* child = factory->childEmitter())
            live += child->treeLiveLimit();
    return live;
}

// Without this, a chain would join the first segment of the next emitter drawn to the last segment
// of this one.
void GsParticleDef::resetElementFactories()
{
    for (GsParticleElementFactory* factory : m_attachments)
        factory->reset();
}

int32_t GsParticleDef::parse(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    if (tokeniser.tokenCount() != 2)
        return particleScriptFail(tokeniser, "a particle header needs exactly a name");
    m_name = tokeniser.token(1);
    // The line after the header is skipped whatever it holds, so the "{" must stand on a line of
    // its own; a body word there would be lost.
    tokeniser.nextLine(); // the "{" line
    if (!tokeniser.atEnd())
        tokeniser.nextLine();
    while (!tokeniser.atEnd())
    {
        // Collision and attachment are compared only at the closing brace because their words may
        // come in either order.
        if (tokeniser.token(0).equalsNoCase("}"))
        {
            if (tokeniser.tokenCount() != 1)
                return particleScriptFail(tokeniser, "text after the \"}\" of a particle");
            // A particle cannot both collide and ride along in emitter space.
            if (m_collide && m_attachToEmitter)
                return particleScriptFail(tokeniser, "a particle both collides and is attached");
            tokeniser.nextLine();
            return 1;
        }
        // A failed line ends the parse at once; the fields read before it keep their new values.
        if (!parseLine(tokeniser, group))
            return 0;
    }
    return particleScriptFail(tokeniser, "the file ends inside a particle block");
}

// Leaves the tokeniser on the line after what it read.
bool GsParticleDef::parseLine(BcTokeniser& tokeniser, GsParticleGroup& group)
{
    const BcString keyword = tokeniser.token(0);
    const uint32_t count = tokeniser.tokenCount();
    // Words that read the same way share a table of member pointers, so another evaluator word
    // needs only a field and a row.
    struct EvaluatorField
    {
        const char* keyword;
        std::unique_ptr<BcEvaluator> GsParticleDef::*field;
    };
    static const EvaluatorField kEvaluators[] = {
        {"lifetime", &GsParticleDef::m_lifetime},
        {"motiondelay", &GsParticleDef::m_motionDelay},
        {"trailstarttime", &GsParticleDef::m_trailStartTime},
        {"velocityoverride", &GsParticleDef::m_velocityOverride},
    };
    for (const EvaluatorField& entry : kEvaluators)
        if (keyword.equalsNoCase(entry.keyword))
        {
            // An evaluator sits on the keyword's own line, so the step to the next line comes
            // after reading. The animated values below start on the line after the keyword, so
            // there the step comes first.
            if (!readParticleEvaluator(tokeniser, this->*entry.field))
                return false;
            tokeniser.nextLine();
            return true;
        }
    struct ValueField
    {
        const char* keyword;
        std::unique_ptr<GsAnimatedValue> GsParticleDef::*field;
    };
    static const ValueField kValues[] = {
        {"gravity", &GsParticleDef::m_gravity},
        {"driftx", &GsParticleDef::m_driftX},
        {"driftz", &GsParticleDef::m_driftZ},
    };
    for (const ValueField& entry : kValues)
        if (keyword.equalsNoCase(entry.keyword))
        {
            // The value is built aside and moved in only once it has parsed, so a fault leaves the
            // field as it was. A repeated word replaces the earlier value.
            auto value = std::make_unique<GsAnimatedValue>();
            tokeniser.nextLine();
            if (!value->parse(tokeniser))
                return false;
            this->*entry.field = std::move(value);
            return true;
        }
    if (keyword.equalsNoCase("trackemitter"))
    {
        if (count != 3)
            return particleScriptFail(tokeniser, "\"trackemitter\" needs a mode and a speed");
        const BcString mode = tokeniser.token(1);
        static const char* const kModes[] = {"position", "velocity", "acceleration", "ncposition",
                                             "ncvelocity"};
        // Set before the search so that an unlisted mode is accepted as kTrackAccelerationFree
        // instead of failing the block. The order of kModes must match the Track values:
        // "ncposition" is entry 3, kTrackPositionFree.
        m_trackMode = kTrackAccelerationFree;
        for (int32_t i = 0; i < 5; ++i)
            if (mode.equalsNoCase(kModes[i]))
                m_trackMode = i;
        m_trackSpeed = static_cast<float>(tokeniser.token(2).toFloat());
        tokeniser.nextLine();
        return true;
    }
    // The words handled above have their own token rules and must come before this test. What
    // remains takes exactly one value, so an unknown word with any other count fails here too.
    if (count != 2)
        return particleScriptFail(tokeniser, "an unknown particle word or a wrong token count");
    const BcString word = tokeniser.token(1);
    if (keyword.equalsNoCase("damping"))
        m_damping = static_cast<float>(word.toFloat());
    else if (keyword.equalsNoCase("rebound"))
        m_rebound = static_cast<float>(word.toFloat());
    else if (keyword.equalsNoCase("collide"))
        m_collide = particleScriptFlag(word);
    else if (keyword.equalsNoCase("attachtoemitter"))
        m_attachToEmitter = particleScriptFlag(word);
    else if (keyword.equalsNoCase("rotatealongvelocityvec"))
        m_rotateAlongVelocity = particleScriptFlag(word);
    else if (keyword.equalsNoCase("size"))
        m_size = static_cast<float>(word.toFloat());
    else if (keyword.equalsNoCase("attachment"))
    {
        // The name is resolved at once, so the element block must already be known to the group
        // when the particle block is read. This comes before the cap, so an unknown name fails the
        // block even when the attachment would have been left out.
        GsParticleElementFactory* element = group.findElementFactory(word);
        if (!element)
            return particleScriptFail(tokeniser, "\"attachment\" names no element block");
        // Going over the cap does not fail the block: the 17th attachment is dropped and logged,
        // and m_attachmentsCut keeps the 18th and later ones silent.
        if (m_attachments.size() < kMaxAttachments)
            m_attachments.push_back(element);
        else if (!m_attachmentsCut)
        {
            logError("%s line %u: particle \"%s\" has more than %u attachments; the rest are "
                     "left out\n",
                     tokeniser.path().c_str(), tokeniser.lineNumber(), m_name.c_str(),
                     kMaxAttachments);
            m_attachmentsCut = true;
        }
    }
    else
        return particleScriptFail(tokeniser, "an unknown particle word");
    tokeniser.nextLine();
    return true;
}
