#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElementFactory.h"

class GsParticleEmitterDef;

// "emitparticle": a child emitter that rides on each particle and turns with its velocity,
// or, with "triggeroncollision", fires one frame of emission where the particle hits.
// Its body lines follow the header directly, without a "{" line.
class GsParticleElementFactory_EmitParticle : public GsParticleElementFactory
{
public:
    std::unique_ptr<GsParticleElement> createInstance() override;
    int32_t parse(BcTokeniser& tokeniser, GsParticleGroup& group) override;

    // The emitter block of the group the children run; null when the block named none.
    GsParticleEmitterDef* emitter() const { return m_emitter; }
    GsParticleEmitterDef* childEmitter() const override { return m_emitter; }
    const GsAnimatedValue& emitRate() const { return m_emitRate; }
    const GsAnimatedValue& alpha() const { return m_alpha; }
    int32_t triggerOnCollision() const { return m_triggerOnCollision; }
    // Least speed of a collision that fires the child.
    float minVelocity() const { return m_minVelocity; }

protected:
    Line parseLine(const BcString& keyword, BcTokeniser& tokeniser,
                   GsParticleGroup& group) override;

private:
    GsParticleEmitterDef* m_emitter = nullptr; // owned by the group
    GsAnimatedValue m_emitRate;
    GsAnimatedValue m_alpha;
    int32_t m_triggerOnCollision = 0;
    float m_minVelocity = 0.0f;
};
