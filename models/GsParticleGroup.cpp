#include "models/GsParticleGroup.h"

#include "models/GsParticleEmitterDef.h"

GsParticleGroup::GsParticleGroup(const BcString& name) : m_name(name) {}

GsParticleGroup::~GsParticleGroup() = default;

GsParticleEmitterDef* GsParticleGroup::addEmitter(std::unique_ptr<GsParticleEmitterDef> emitter)
{
    m_emitters.push_back(std::move(emitter));
    return m_emitters.back().get();
}

GsParticleEmitterDef* GsParticleGroup::findEmitter(const BcString& name) const
{
    for (const std::unique_ptr<GsParticleEmitterDef>& emitter : m_emitters)
        if (emitter->name().compareNoCaseTo(name) == 0)
            return emitter.get();
    return nullptr;
}
