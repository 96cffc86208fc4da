/*
 * Sizes, makes and attaches a particle emitter over three steps. The constructor loads the group
 * and settles m_liveLimit and m_leftOut, createInstance acts on both, and postLoad needs the
 * m_emitter that createInstance stored.
 */
#include "objects/GsObjectDescription_ParticleEmitter.h"

#include "models/GsParticleEmitterDef.h"
#include "models/GsParticleEmitterInstance.h"
#include "models/GsParticleGroupManager.h"
#include "objects/Brush.h"
#include "objects/ParticleEmitter.h"
#include "world/GsLevel.h"
#include "world/GsModelObject.h"
#include "world/GsScriptValue.h"

#include <new>

GsObjectDescription_ParticleEmitter::GsObjectDescription_ParticleEmitter(int32_t zoneIndex,
                                                                         const uint8_t* record)
    : GsObjectDescription(zoneIndex, record)
{
    GsLevel::checkRecordVersion("1.1.1.1", record, "ParticleEmitter");
    GsParticleGroupManager::instance()->load(textAt(44), m_groups);
    const GsParticleEmitterDef* definition = m_groups.findEmitter(textAt(48));
    // This also keeps the division below from dividing by zero. m_leftOut stays false here, so the
    // emitter is still made, with a live limit of 0.
    if (!definition || definition->liveLimit() == 0)
        return; // holds no particles
    // Each particle of its own comes with what the emitters it carries may hold: cut to what
    // is left, the emitter holds whole particles with theirs.
    const uint64_t perParticle = definition->treeLiveLimit() / definition->liveLimit();
    // With 10 particles of its own and a tree limit of 50, perParticle is 5; a grant of 20 then
    // gives a live limit of 4.
    const uint64_t given = drawSomeFromBudget(BcVenueBudget::kParticles,
                                              definition->treeLiveLimit(), perParticle,
                                              "ParticleEmitter");
    m_leftOut = given == 0;
    m_liveLimit = static_cast<uint32_t>(given / perParticle);
}

GsObjectDescription* GsObjectDescription_ParticleEmitter::create(const uint8_t* record,
                                                                 int32_t zoneIndex)
{
    return new (std::nothrow) GsObjectDescription_ParticleEmitter(zoneIndex, record);
}

void GsObjectDescription_ParticleEmitter::createInstance()
{
    if (m_leftOut)
        return;
    m_emitter =
        new ParticleEmitter(textAt(12), m_groups, textAt(48), static_cast<int32_t>(word(72)),
                            BcVector3(floatAt(20), floatAt(24), floatAt(28)),
                            BcVector3(floatAt(32), floatAt(36), floatAt(40)), m_zoneIndex,
                            GsScriptValue(textAt(60)), GsScriptValue(textAt(68)));
    // The emitter may have no instance, and then there is nothing to limit.
    if (GsParticleEmitterInstance* instance = m_emitter->instance())
        instance->setLiveLimit(m_liveLimit);
}

void GsObjectDescription_ParticleEmitter::postLoad()
{
    // A record that was left out has no emitter, and an empty name means the emitter is not
    // attached to anything.
    if (!m_emitter || textAt(52).length() == 0)
        return;
    GsWorldObject* object = worldObjectAt(52, "ParticleEmitter");
    if (!object)
        return;
    // The brush cast is tried first; an object of neither kind is reported and the emitter stays
    // unattached.
    if (Brush* brush = bcCast<Brush>(object))
        m_emitter->setAttachedBrush(brush);
    else if (GsModelObject* model = bcCast<GsModelObject>(object))
        m_emitter->setAttachedModel(model);
    else
        reportSkipped("ParticleEmitter", "the named object is neither a brush nor a model");
}
