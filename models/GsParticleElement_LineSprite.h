#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElement.h"

class GsParticleElementFactory_LineSprite;

// A line-sprite particle's band: from the particle along its velocity by the length value,
// or back to its trail point when the length is 0 or less. A strip of its own.
class GsParticleElement_LineSprite : public GsParticleElement
{
public:
    explicit GsParticleElement_LineSprite(GsParticleElementFactory_LineSprite* factory);

    void start(GsParticle& particle) override;
    void update(GsParticle& particle) override;
    void render(GsParticle& particle) override;

    const GsAnimatedValue::Slot& alpha() const { return m_alpha; }
    const GsAnimatedValue::Slot& scale() const { return m_scale; }
    const GsAnimatedValue::Slot& length() const { return m_length; }

    // The far end of the band in the particle's space; false when there is none (no
    // length and no trail point).
    bool farEnd(const GsParticle& particle, BcVector3& out) const;

private:
    GsParticleElementFactory_LineSprite& kind() const;

    GsAnimatedValue::Slot m_alpha;
    GsAnimatedValue::Slot m_scale;
    GsAnimatedValue::Slot m_length;
};
