#pragma once

#include "models/GsParticleElement.h"

class GsParticleElementFactory_ImpactMark;

// Leaves a timed decal of the factory's bitmap on the collision shape the particle hits.
class GsParticleElement_ImpactMark : public GsParticleElement
{
public:
    explicit GsParticleElement_ImpactMark(GsParticleElementFactory_ImpactMark* factory);

    bool onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                   const BcVector3& normal) override;
};
