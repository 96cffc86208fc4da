#include "models/GsParticleElement_ImpactMark.h"

#include "models/GsParticleElementFactory_ImpactMark.h"

GsParticleElement_ImpactMark::GsParticleElement_ImpactMark(
    GsParticleElementFactory_ImpactMark* factory)
    : GsParticleElement(factory)
{
}

bool GsParticleElement_ImpactMark::onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                                             const BcVector3& normal)
{
    return GsParticleElement::onCollide(particle, shape, normal);
}
