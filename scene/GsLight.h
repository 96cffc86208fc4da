#pragma once

#include "base/BcVector3.h"
#include "render/RcColour.h"

#include <cstdint>

// A light that draw entries point at (up to four each). The skinned draw lights a section
// from these fields; the light objects of a level fill them.
class GsLight
{
public:
    enum Type : int32_t
    {
        kDirectional = 0,
        kPoint = 1,
    };

    int32_t type = kDirectional; // other values light nothing
    // A point light's position; for a directional light the direction it shines from.
    BcVector3 position = {0.0f, 0.0f, 0.0f};
    float radius = 0.0f;     // a point light's range
    float brightness = 1.0f; // factor on both colours
    RcColour ambientColour = {0.0f, 0.0f, 0.0f, 0.0f};
    RcColour diffuseColour = {1.0f, 1.0f, 1.0f, 1.0f};
};
