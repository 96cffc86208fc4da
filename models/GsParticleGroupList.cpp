/*
 * Searches group by group, so an earlier group's emitter hides a later one's namesake.
 */
#include "models/GsParticleGroupList.h"

GsParticleEmitterDef* GsParticleGroupList::findEmitter(const BcString& name) const
{
    for (const BcRefPointer<GsParticleGroup>& group : m_groups)
        if (GsParticleEmitterDef* emitter = group->findEmitter(name))
            return emitter;
    return nullptr;
}
