#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElement.h"
#include "models/GsParticleElementFactory_Light.h"
#include "scene/GsLight.h"

// A light particle's dynamic light: follows the particle, takes its radius, intensity and
// colours (each channel held to 0..1) from the values, and is in the proximity set for as
// long as the particle lives so that nearby models pick it up. It draws nothing itself.
class GsParticleElement_Light : public GsParticleElement
{
public:
    explicit GsParticleElement_Light(GsParticleElementFactory_Light* factory);
    // Leaves the proximity set first.
    ~GsParticleElement_Light() override;

    void start(GsParticle& particle) override;
    void reset(GsParticle& particle) override;
    void update(GsParticle& particle) override;

    const GsAnimatedValue::Slot& value(uint32_t index) const { return m_values[index]; }
    GsLight& light() { return m_light; }
    const GsLight& light() const { return m_light; }

private:
    GsParticleElementFactory_Light& kind() const;
    // The three channels from `first` on, each held to 0..1, with alpha 1.
    RcColour colour(uint32_t first) const;
    void leaveProximitySet();

    GsAnimatedValue::Slot m_values[GsParticleElementFactory_Light::kValueCount];
    GsLight m_light;
};
