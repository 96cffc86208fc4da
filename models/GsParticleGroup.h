#pragma once

#include "base/BcEvaluatorOwner.h"
#include "base/BcString.h"
#include "models/GsParticleCensus.h"

#include <memory>
#include <utility>
#include <vector>

class GsParticleDef;
class GsParticleElementFactory;
class GsParticleEmitterDef;

// One loaded particle script: its emitter definitions, particle definitions and element
// factories in script order, and (through the base) the graphs it defined. Counted: every
// list that holds the group holds one reference (BcRefPointer).
class GsParticleGroup : public BcEvaluatorOwner
{
    BC_DECLARE_CLASS(GsParticleGroup, BcEvaluatorOwner)

public:
    explicit GsParticleGroup(const BcString& name = BcString());
    ~GsParticleGroup() override;

    // Each takes the definition, appends it and returns it.
    GsParticleEmitterDef* addEmitter(std::unique_ptr<GsParticleEmitterDef> emitter);
    GsParticleDef* addParticleDef(std::unique_ptr<GsParticleDef> particle);
    GsParticleElementFactory* addElementFactory(std::unique_ptr<GsParticleElementFactory> element);

    // The first definition or factory of that name, letter case ignored; null when none.
    GsParticleEmitterDef* findEmitter(const BcString& name) const;
    GsParticleDef* findParticleDef(const BcString& name) const;
    GsParticleElementFactory* findElementFactory(const BcString& name) const;

    uint32_t emitterCount() const { return static_cast<uint32_t>(m_emitters.size()); }
    uint32_t particleDefCount() const { return static_cast<uint32_t>(m_particles.size()); }
    uint32_t elementFactoryCount() const { return static_cast<uint32_t>(m_elements.size()); }
    GsParticleEmitterDef* emitter(uint32_t index) const { return m_emitters[index].get(); }
    GsParticleDef* particleDef(uint32_t index) const { return m_particles[index].get(); }
    GsParticleElementFactory* elementFactory(uint32_t index) const
    {
        return m_elements[index].get();
    }

    // The live particles of the venue the group was loaded for: its emitters count theirs
    // there. A group of its own until the manager hands it the venue's.
    GsParticleCensus* census() const { return m_census.get(); }
    void setCensus(std::shared_ptr<GsParticleCensus> census) { m_census = std::move(census); }

    // The script path exactly as it was first requested.
    const BcString& name() const { return m_name; }
    void setName(const BcString& name) { m_name = name; }

private:
    // Held by every group of the venue: the particles still listed when the groups go count
    // off there as their emitters let go of them.
    std::shared_ptr<GsParticleCensus> m_census = std::make_shared<GsParticleCensus>();
    // Emitters name particle definitions, which name factories: they go in that order.
    std::vector<std::unique_ptr<GsParticleEmitterDef>> m_emitters;
    std::vector<std::unique_ptr<GsParticleDef>> m_particles;
    std::vector<std::unique_ptr<GsParticleElementFactory>> m_elements;
    BcString m_name;
};
