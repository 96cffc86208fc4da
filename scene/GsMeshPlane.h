#pragma once

#include "base/BcPlane.h"

#include <cstdint>

// A plane of a collision mesh with the stamp of the last query that handled it.
struct GsMeshPlane
{
    BcPlane plane{0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t queryStamp = 0;
};
