#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElement.h"

#include <memory>

class GsParticleElementFactory_EmitParticle;
class GsParticleEmitterInstance;

// A particle that carries an emitter of its own: the child follows the particle and turns
// with its velocity, its emit rate and alpha driven by the values; or, triggered by
// collisions, it stays quiet and emits for one frame where the particle hit.
class GsParticleElement_EmitParticle : public GsParticleElement
{
public:
    explicit GsParticleElement_EmitParticle(GsParticleElementFactory_EmitParticle* factory);
    // Deletes the child, which releases its particles.
    ~GsParticleElement_EmitParticle() override;

    void start(GsParticle& particle) override;
    void update(GsParticle& particle) override;
    void render(GsParticle& particle) override;
    bool onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                   const BcVector3& normal) override;

    // Null when the factory names no emitter block.
    GsParticleEmitterInstance* child() const { return m_child.get(); }
    const GsAnimatedValue::Slot& emitRate() const { return m_emitRate; }
    const GsAnimatedValue::Slot& alpha() const { return m_alpha; }

private:
    GsParticleElementFactory_EmitParticle& kind() const;
    // The child's matrix on the particle, its z axis along the velocity when it moves.
    void placeChild(const GsParticle& particle);

    GsAnimatedValue::Slot m_emitRate;
    GsAnimatedValue::Slot m_alpha;
    std::unique_ptr<GsParticleEmitterInstance> m_child;
};
