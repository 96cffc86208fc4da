#pragma once

#include "base/BcString.h"

#include <cstdint>

class RcTexture;

// One map of a layer: an image texture, the light map or a render target.
struct RcLayerMap
{
    enum Kind : int32_t
    {
        kTexture = 0,
        kLightmap = 1,
        kTarget0 = 2, // "$target0" ... "$target7" are kinds 2 to 9
    };

    int32_t kind = kTexture;
    BcString name;                 // as written in the script
    RcTexture* texture = nullptr;  // kind 0 only; one counted reference
};
