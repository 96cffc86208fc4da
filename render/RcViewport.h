#pragma once

#include "base/BcVector2.h"

// A viewport as fractions of the back buffer: position and size in 0..1, and the depth
// range (x the near value, y the far value).
struct RcViewport
{
    BcVector2 position = {0.0f, 0.0f};
    BcVector2 size = {1.0f, 1.0f};
    BcVector2 depthRange = {0.0f, 1.0f};
};
