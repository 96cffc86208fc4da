#pragma once

#include "base/BcString.h"

#include <cstdint>

class GsParticleEmitterDef;

// A "bindparticleemitter" line of an anim configuration: an emitter started on every
// instance of the model, on one of its bones or on the model as a whole.
struct GsEmitterBinding
{
    GsParticleEmitterDef* emitter = nullptr; // in the model's particle groups
    int32_t attachToModel = 0;               // 1 for the bone word "mesh"
    int32_t boneIndex = -1;                  // -1 when attached to the model
    int32_t on = 0;                          // 1 when it starts emitting
    BcString name;                           // what "emitrate" and "emitalpha" events name
};
