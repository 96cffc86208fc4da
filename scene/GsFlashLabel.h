#pragma once

#include "base/BcString.h"

#include <cstdint>

// A named time on a panel movie's time line.
struct GsFlashLabel
{
    uint16_t time = 0; // milliseconds; labels can mark at most 65535 ms
    BcString name;
};
