#include "models/GsParticleGroup.h"

#include "models/GsParticleDef.h"
#include "models/GsParticleElementFactory.h"
#include "models/GsParticleEmitterDef.h"

GsParticleGroup::GsParticleGroup(const BcString& name) : m_name(name) {}

GsParticleGroup::~GsParticleGroup()
{
    // Newest particle definitions first: records of a later definition may carry child
    // emitters whose live particles are records of an earlier one. Emitters and factories
    // go once no record is left to use them.
    while (!m_particles.empty())
        m_particles.pop_back();
    m_emitters.clear();
    m_elements.clear();
}

GsParticleEmitterDef* GsParticleGroup::addEmitter(std::unique_ptr<GsParticleEmitterDef> emitter)
{
    m_emitters.push_back(std::move(emitter));
    return m_emitters.back().get();
}

GsParticleDef* GsParticleGroup::addParticleDef(std::unique_ptr<GsParticleDef> particle)
{
    m_particles.push_back(std::move(particle));
    return m_particles.back().get();
}

GsParticleElementFactory* GsParticleGroup::addElementFactory(
    std::unique_ptr<GsParticleElementFactory> element)
{
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}

namespace
{

template <class T>
T* findByName(const std::vector<std::unique_ptr<T>>& items, const BcString& name)
{
    for (const std::unique_ptr<T>& item : items)
        if (item->name().compareNoCaseTo(name) == 0)
            return item.get();
    return nullptr;
}

} // namespace

GsParticleEmitterDef* GsParticleGroup::findEmitter(const BcString& name) const
{
    return findByName(m_emitters, name);
}

GsParticleDef* GsParticleGroup::findParticleDef(const BcString& name) const
{
    return findByName(m_particles, name);
}

GsParticleElementFactory* GsParticleGroup::findElementFactory(const BcString& name) const
{
    return findByName(m_elements, name);
}
