/*
 * Gives the default behaviour of a particle element: start and reset only switch m_active, update
 * and render do nothing, and a kind overrides what it needs.
 */
#include "models/GsParticleElement.h"

#include "models/GsParticle.h"
#include "models/GsParticleElementFactory.h"
#include "models/GsParticleEmitterInstance.h"

void GsParticleElement::start(GsParticle&)
{
    m_active = true;
}

void GsParticleElement::reset(GsParticle&)
{
    m_active = false;
}

void GsParticleElement::update(GsParticle&) {}

void GsParticleElement::render(GsParticle&) {}

// An element switched off here stays inactive until start runs for the record's next life.
bool GsParticleElement::onCollide(GsParticle&, GsObjectCollisionShape*, const BcVector3&)
{
    const bool deactivate = m_factory && m_factory->deactivateOnCollision();
    if (deactivate)
        m_active = false;
    return deactivate;
}

float GsParticleElement::drawnAlpha(const GsParticle& particle, float alpha)
{
    const GsParticleEmitterInstance* emitter = particle.emitter();
    return emitter ? emitter->alphaMultiplier() * alpha : alpha;
}

BcVector3 GsParticleElement::worldPoint(const GsParticle& particle, const BcVector3& point)
{
    // Only attached particles keep their points in emitter space; for others the matrix would move
    // the point twice.
    if (particle.attached() && particle.emitter())
        return point.transformed(particle.emitter()->matrix());
    return point;
}
