/*
 * Draws a particle as a line strip between its position and a far end. start and update keep the
 * alpha, scale and length values current, farEnd picks the other end in the particle's space, and
 * render converts both ends to world space and draws.
 */
#include "models/GsParticleElement_LineSprite.h"

#include "models/GsParticle.h"
#include "models/GsParticleElementFactory_LineSprite.h"
#include "models/GsParticleTrail.h"

GsParticleElement_LineSprite::GsParticleElement_LineSprite(
    GsParticleElementFactory_LineSprite* factory)
    : GsParticleElement(factory)
{
}

GsParticleElementFactory_LineSprite& GsParticleElement_LineSprite::kind() const
{
    return *static_cast<GsParticleElementFactory_LineSprite*>(m_factory);
}

void GsParticleElement_LineSprite::start(GsParticle& particle)
{
    GsParticleElement::start(particle);
    kind().alpha().start(particle, m_alpha, 1.0f);
    kind().scale().start(particle, m_scale, 1.0f);
    kind().length().start(particle, m_length, 0.0f);
}

void GsParticleElement_LineSprite::update(GsParticle& particle)
{
    kind().alpha().update(particle, m_alpha);
    kind().scale().update(particle, m_scale);
    kind().length().update(particle, m_length);
}

bool GsParticleElement_LineSprite::farEnd(const GsParticle& particle, BcVector3& out) const
{
    if (m_length.value > 0.0f)
    {
        BcVector3 direction = particle.velocity();
        // With velocity (0, 3, 0) and length 2 the band is 2 long when normalised and 6 long when
        // not, so unnormalised bands stretch with speed.
        if (kind().normaliseVelocity())
            direction = direction.normalised();
        const BcVector3 reach = direction * m_length.value;
        // kBackward adds the reach, putting the end ahead along the velocity; other projections
        // put it behind.
        out = kind().projection() == GsParticleElementFactory_LineSprite::kBackward
                  ? particle.position() + reach
                  : particle.position() - reach;
        return true;
    }
    if (!particle.trail())
        return false;
    out = particle.trail()->position;
    return true;
}

void GsParticleElement_LineSprite::render(GsParticle& particle)
{
    BcVector3 far;
    if (!farEnd(particle, far))
        return;
    // The strip belongs to the factory and is shared by its elements, so both ends and the alpha
    // are written before each draw.
    GsLineStrip& strip = kind().strip();
    strip.start() = worldPoint(particle, particle.position());
    strip.end() = worldPoint(particle, far);
    strip.setAlpha(drawnAlpha(particle, m_alpha.value));
    strip.draw(m_scale.value, 0);
}
