#pragma once

#include <cstdint>

// One triangle of a model: three vertex indices relative to its section's first vertex.
struct RcElement
{
    uint16_t index[3] = {0, 0, 0};
};
