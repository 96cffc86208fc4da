#pragma once

#include "base/BcVector3.h"

class GsVisWorldGroup;

// What a segment cast hit. The caller sets `distance` to the largest distance it accepts
// before the cast; a hit farther away is not reported.
struct GsCollisionHit
{
    BcVector3 point{0.0f, 0.0f, 0.0f};
    // The a, b, c of the plane hit.
    BcVector3 normal{0.0f, 0.0f, 0.0f};
    // From the segment's start to the point.
    float distance = 3.4028235e38f;
    // The surface group of the triangle hit, or null.
    GsVisWorldGroup* group = nullptr;
};
