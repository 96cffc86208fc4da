#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElement.h"

class GsParticleElementFactory_Sprite;

// A sprite particle's quad: camera-facing or world-oriented, scaled, faded by the emitter's
// alpha multiplier and spun by the current spin rate times the particle's age.
class GsParticleElement_Sprite : public GsParticleElement
{
public:
    explicit GsParticleElement_Sprite(GsParticleElementFactory_Sprite* factory);

    void start(GsParticle& particle) override;
    void update(GsParticle& particle) override;
    void render(GsParticle& particle) override;

    const GsAnimatedValue::Slot& alpha() const { return m_alpha; }
    const GsAnimatedValue::Slot& scale() const { return m_scale; }
    const GsAnimatedValue::Slot& spinRate() const { return m_spinRate; }

    // The particle matrix turned about z by the spin rate (degrees per second) times the
    // age, then brought into world space for a particle attached to its emitter.
    static BcMatrix4 spunMatrix(const GsParticle& particle, float spinRate);

private:
    GsParticleElementFactory_Sprite& kind() const;

    GsAnimatedValue::Slot m_alpha;
    GsAnimatedValue::Slot m_scale;
    GsAnimatedValue::Slot m_spinRate;
};
