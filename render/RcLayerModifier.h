#pragma once

#include "base/BcEvaluator.h"

#include <cstdint>
#include <memory>

// A texture-coordinate or colour animation of a layer, driven by its evaluator.
struct RcLayerModifier
{
    enum Kind : int32_t
    {
        kRotate = 0, // degrees
        kScaleU = 1,
        kScaleV = 2,
        kScrollU = 3,
        kScrollV = 4,
        kRed = 5,
        kGreen = 6,
        kBlue = 7,
        kAlpha = 8,
    };

    int32_t kind = kRotate;
    std::unique_ptr<BcEvaluator> evaluator;
};
