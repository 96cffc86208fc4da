#pragma once

#include "base/BcVector2.h"

#include <cstdint>
#include <vector>

// The morphing shape of one spline bolt: two sets of control-point displacements (pairs
// along the bolt's two perpendicular axes) and how far the shape has moved from set A to
// set B.
class LightningBolt
{
public:
    int32_t offsetCount = 0;
    std::vector<BcVector2> offsetsA;
    std::vector<BcVector2> offsetsB;
    float t = 1.0f;          // morph parameter, 0 (set A) to 1 (set B)
    float morphSpeed = 0.0f; // per second
};
