#pragma once

#include <cstdint>

class GsBone;
class GsBonedMeshInstance;
class GsParticleEmitterDef;

// One running copy of an emitter definition on a model instance or one of its bones. The
// particles themselves are not run yet: the instance keeps what its owner tells it (owner,
// bone, ramps, semaphore bits) and its update and render do nothing.
class GsParticleEmitterInstance
{
public:
    // A linear ramp of a factor from `from` to `to` over `seconds`.
    struct Ramp
    {
        float from = 1.0f;
        float to = 1.0f;
        float seconds = 0.0f;
    };

    explicit GsParticleEmitterInstance(GsParticleEmitterDef* definition) : m_definition(definition)
    {
    }
    virtual ~GsParticleEmitterInstance() = default;

    void setOwner(GsBonedMeshInstance* owner)
    {
        m_owner = owner;
        m_bone = nullptr;
    }
    void setOwnerBone(GsBonedMeshInstance* owner, GsBone* bone)
    {
        m_owner = owner;
        m_bone = bone;
    }
    void setEmitRateRamp(float from, float to, float seconds) { m_emitRate = {from, to, seconds}; }
    void setAlphaRamp(float from, float to, float seconds) { m_alpha = {from, to, seconds}; }
    void setSemaphoreBits(uint32_t bits) { m_semaphoreBits = bits; }
    void update() { ++m_updates; }
    void render() {}

    GsParticleEmitterDef* definition() const { return m_definition; }
    GsBonedMeshInstance* owner() const { return m_owner; }
    GsBone* ownerBone() const { return m_bone; }
    const Ramp& emitRateRamp() const { return m_emitRate; }
    const Ramp& alphaRamp() const { return m_alpha; }
    uint32_t semaphoreBits() const { return m_semaphoreBits; }
    // Updates so far (the owner steps its emitters while it is drawn).
    uint32_t updateCount() const { return m_updates; }

private:
    GsParticleEmitterDef* m_definition;
    GsBonedMeshInstance* m_owner = nullptr;
    GsBone* m_bone = nullptr;
    Ramp m_emitRate;
    Ramp m_alpha;
    uint32_t m_semaphoreBits = 0;
    uint32_t m_updates = 0;
};
