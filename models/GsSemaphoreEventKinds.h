#pragma once

#include "base/BcPooledString.h"

// The nine event kinds of anim configurations, interned once in the anim-configuration
// pool.
struct GsSemaphoreEventKinds
{
    BcPooledString sound;
    BcPooledString trackSound;
    BcPooledString loopSound;
    BcPooledString wobbleScreen;
    BcPooledString emitRate;
    BcPooledString emitAlpha;
    BcPooledString shaderLayer;
    BcPooledString shader;
    BcPooledString model;

    static const GsSemaphoreEventKinds& get();

    // Whether a kind takes a bone as its first argument ("sound", "tracksound",
    // "wobblescreen"), or as its third ("loopsound"); -1 for neither.
    int32_t boneArgument(const BcPooledString& kind) const;
};
