#pragma once

#include <cstdint>

// One layer's drawing state for one drawing object: visibility, the running fade and the
// blend it may impose. The layer update advances the fade (RcShaderLayer::update).
struct RcLayerState
{
    enum FadeMode : int32_t
    {
        kNoFade = 0,
        kSet = 1,
        kFade = 2,
        kPulse = 3,
        kStrobe = 4,
    };

    int32_t visible = 1;
    int32_t fadeMode = kNoFade;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    float fadeStart = 0.0f;    // seconds of the clock the layer is updated with
    float fadeDuration = 0.0f; // seconds
    int32_t blendOverride = 0;
    int32_t blendOperation = 0;    // 0 add, 1 subtract
    int32_t sourceFactor = 4;      // layer blend factor numbers: 4 src_alpha
    int32_t destinationFactor = 5; // 5 inv_src_alpha
};
