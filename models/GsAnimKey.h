#pragma once

#include "base/BcQuaternion.h"
#include "base/BcVector3.h"

#include <cstdint>

// One key of a bone track, as in memory and in a ".anim" file (24 bytes).
struct GsAnimKey
{
    // Milliseconds from the animation's start.
    uint32_t time;
    BcVector3 position;
    // x, y, z, w as fractions of 32768.
    int16_t rotationWords[4];

    BcQuaternion rotation() const
    {
        constexpr float scale = 1.0f / 32768.0f;
        return {rotationWords[0] * scale, rotationWords[1] * scale, rotationWords[2] * scale,
                rotationWords[3] * scale};
    }
};

static_assert(sizeof(GsAnimKey) == 24, "a key is 24 bytes in memory and in the file");
