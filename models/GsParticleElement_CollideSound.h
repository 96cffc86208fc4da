#pragma once

#include "models/GsParticleElement.h"

class GsParticleElementFactory_CollideSound;

// Plays the factory's sound where the particle hits, at a volume that grows with the speed
// from the minimum to the maximum velocity.
class GsParticleElement_CollideSound : public GsParticleElement
{
public:
    explicit GsParticleElement_CollideSound(GsParticleElementFactory_CollideSound* factory);

    bool onCollide(GsParticle& particle, GsObjectCollisionShape* shape,
                   const BcVector3& normal) override;

    // The volume of a hit at `speed`: 1 above the maximum or when the range is empty, else
    // the share of the range; below 0 when the speed is under the minimum (no sound).
    static float volumeAt(float speed, float minimum, float maximum);
};
