#pragma once

#include "models/GsParticleElement.h"

class GsParticleElementFactory_WobbleScreen;

// Shakes the camera from the particle: once at its birth when the factory is "instant",
// else at every hit; stronger for faster particles up to the maximum velocity.
class GsParticleElement_WobbleScreen : public GsParticleElement
{
public:
    explicit GsParticleElement_WobbleScreen(GsParticleElementFactory_WobbleScreen* factory);

    void start(GsParticle& particle) override;
    bool onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                   const BcVector3& normal) override;

private:
    // Adds the screen wobble for the particle's speed; nothing below the minimum velocity.
    void wobble(const GsParticle& particle) const;
};
