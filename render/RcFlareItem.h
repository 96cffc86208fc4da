#pragma once

#include "base/BcMatrix4.h"
#include "base/BcVector3.h"

#include <cstdint>

class GsFlareSprite;

// A lens flare queued for this frame.
struct RcFlareItem
{
    GsFlareSprite* sprite = nullptr;
    int32_t viewIndex = 0; // the view it was queued under
    BcVector3 corners[4] = {};
    BcMatrix4 transform; // fourth row: the flare's world position
};
