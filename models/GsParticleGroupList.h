#pragma once

#include "base/BcRefPointer.h"
#include "models/GsParticleGroup.h"

#include <vector>

class BcString;
class GsParticleEmitterDef;

// Counted references to particle groups in the order they were added; copies share the
// groups.
class GsParticleGroupList
{
public:
    void add(GsParticleGroup* group) { m_groups.emplace_back(group); }
    uint32_t count() const { return static_cast<uint32_t>(m_groups.size()); }
    GsParticleGroup* group(uint32_t index) const { return m_groups[index].get(); }

    // The first emitter definition of that name, asking the groups in list order.
    GsParticleEmitterDef* findEmitter(const BcString& name) const;

private:
    std::vector<BcRefPointer<GsParticleGroup>> m_groups;
};
