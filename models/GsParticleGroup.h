#pragma once

#include "base/BcEvaluatorOwner.h"
#include "base/BcString.h"

#include <memory>
#include <vector>

class GsParticleEmitterDef;

// One loaded particle script: its emitter definitions in script order. Counted: every list
// that holds the group holds one reference (BcRefPointer).
class GsParticleGroup : public BcEvaluatorOwner
{
    BC_DECLARE_CLASS(GsParticleGroup, BcEvaluatorOwner)

public:
    explicit GsParticleGroup(const BcString& name = BcString());
    ~GsParticleGroup() override;

    // Takes the definition and appends it; returns it.
    GsParticleEmitterDef* addEmitter(std::unique_ptr<GsParticleEmitterDef> emitter);
    // The first emitter definition of that name, letter case ignored; null when none.
    GsParticleEmitterDef* findEmitter(const BcString& name) const;
    uint32_t emitterCount() const { return static_cast<uint32_t>(m_emitters.size()); }

    const BcString& name() const { return m_name; }

private:
    std::vector<std::unique_ptr<GsParticleEmitterDef>> m_emitters;
    BcString m_name;
};
