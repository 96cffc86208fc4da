#pragma once

#include "base/BcPooledString.h"
#include "base/BcVector3.h"

#include <cstdint>

// One named place the static camera can view the level from.
struct GsCameraPoint
{
    int32_t active = 0;
    BcPooledString name;
    int32_t zoneIndex = 0;
    BcVector3 position{0.0f, 0.0f, 0.0f};
    // Euler angles in radians.
    BcVector3 rotation{0.0f, 0.0f, 0.0f};
    // Higher wins when several points could show the target.
    uint32_t priority = 0;
    // Vertical field of view in radians.
    float fieldOfView = 1.0f;
    // The point is chosen only for a target closer than this.
    float range = 0.0f;
    // Radians about the view axis.
    float roll = 0.0f;
    int32_t turnToTarget = 0;
    int32_t needsLineOfSight = 0;
    // Narrow the view with distance so that the target keeps its size on screen.
    int32_t keepTargetSize = 0;
    float referenceDistance = 0.0f;
};
