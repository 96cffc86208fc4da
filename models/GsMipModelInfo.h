#pragma once

#include <cstdint>

// An entry of a model's mip list: the skinned model drawn while the projected size is below
// the threshold.
struct GsMipModelInfo
{
    float threshold = 100000000.0f;
    int32_t modelIndex = 0;
};
