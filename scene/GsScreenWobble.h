#pragma once

#include "base/BcVector3.h"

#include <cstdint>

// One camera shake: a strength and frequency that fade over a duration and with the
// camera's distance from the source.
struct GsScreenWobble
{
    float startStrength = 0.0f;
    float endStrength = 0.0f;
    float currentStrength = 0.0f;
    float startFrequency = 5.0f;
    float endFrequency = 5.0f;
    float currentFrequency = 5.0f;
    float startTime = 0.0f;
    float duration = 0.0f; // seconds; 0 or less: never ends by itself
    float innerRadius = 0.0f;
    float outerRadius = 1000.0f;
    BcVector3 position{0.0f, 0.0f, 0.0f};
    int32_t distanceWeighted = 1;
    int32_t curve = 1;
};
