#pragma once

#include "models/GsAnimatedValue.h"
#include "models/GsParticleElement.h"

class GsParticleElementFactory_Chain;

// A chain particle's segment: from the particle to a neighbour of the same emitter (or to
// the emitter), drawn into the factory's strip so that a whole chain is one strip. A
// particle that sits exactly on the neighbour it would join is killed instead.
class GsParticleElement_Chain : public GsParticleElement
{
public:
    explicit GsParticleElement_Chain(GsParticleElementFactory_Chain* factory);

    void start(GsParticle& particle) override;
    void update(GsParticle& particle) override;
    void render(GsParticle& particle) override;

    const GsAnimatedValue::Slot& alpha() const { return m_alpha; }
    const GsAnimatedValue::Slot& scale() const { return m_scale; }
    const GsAnimatedValue::Slot& tileLength() const { return m_tileLength; }

private:
    GsParticleElementFactory_Chain& kind() const;
    void renderForward(GsParticle& particle);
    void renderBack(GsParticle& particle);
    // Draws the segment between the older and the newer end (world space), in the order the
    // emitter walks its chains; with `endBitmap` in the factory's end bitmap.
    void drawSegment(const GsParticle& particle, const BcVector3& older, const BcVector3& newer,
                     bool endBitmap);

    GsAnimatedValue::Slot m_alpha;
    GsAnimatedValue::Slot m_scale;
    GsAnimatedValue::Slot m_tileLength;
};
