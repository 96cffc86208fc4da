#include "models/GsParticleElement.h"

#include "models/GsParticleElementFactory.h"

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

bool GsParticleElement::onCollide(GsParticle&, GsObjectCollisionShape*, const BcVector3&)
{
    const bool deactivate = m_factory && m_factory->deactivateOnCollision();
    if (deactivate)
        m_active = false;
    return deactivate;
}
