#pragma once

#include "base/BcVector3.h"

// A second point that follows a particle from a given age on, moving as the particle does
// (same sub-steps, accelerations and damping) from where and how the particle was born.
struct GsParticleTrail
{
    BcVector3 position{0.0f, 0.0f, 0.0f};
    BcVector3 velocity{0.0f, 0.0f, 0.0f};
    float startTime = 0.0f; // the particle age at which the point starts to move
};
