#pragma once

#include "base/BcVector3.h"

#include <cstdint>

// One camera shake: a strength and frequency that fade over a duration (along a curve) and
// with the camera's distance from the source. The offsets follow smooth noise in game time
// with three phases drawn once per run and shared by every wobble.
struct GsScreenWobble
{
    // Brings the current strength and frequency to the game time now and to the eye's
    // distance from the source; 1 when the duration is over (the wobble is finished).
    int32_t update(const BcVector3& eye);
    // Adds this wobble's offset at the game time now to `point`.
    void apply(BcVector3& point) const;

    // The three noise phases in [0, 10000), drawn on the first call.
    static const float* noisePhases();

    float startStrength = 0.0f; // offset amplitude in world units
    float endStrength = 0.0f;
    float currentStrength = 0.0f;
    float startFrequency = 5.0f;
    float endFrequency = 5.0f;
    float currentFrequency = 5.0f;
    float startTime = 0.0f; // game time in seconds when the wobble was made
    float duration = 0.0f;  // seconds; 0 or less: never ends by itself
    float innerRadius = 0.0f;
    float outerRadius = 1000.0f;
    BcVector3 position{0.0f, 0.0f, 0.0f}; // the source
    int32_t distanceWeighted = 1;         // 1: fades with the eye's distance from the source
    // Shape of the fade over the duration: 1 t^2, 2 t^4, 3 1-(1-t)^2, 4 1-(1-t)^4, else t.
    int32_t curve = 1;
};
