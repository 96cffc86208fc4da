/*
 * Moves values towards a target in fixed millisecond steps.
 */
#include "objects/GsCameraController.h"

void GsCameraController::smooth(float& value, float target, float rate, float seconds)
{
    // A started millisecond counts whole: 0.0025 s makes three steps, so 0 towards 10 at rate 0.1
    // gives 1, 1.9, 2.71.
    for (float remaining = seconds; remaining > 0.0f; remaining -= 0.001f)
        value += (target - value) * rate;
}

void GsCameraController::smooth(BcVector3& value, const BcVector3& target, float rate,
                                float seconds)
{
    for (float remaining = seconds; remaining > 0.0f; remaining -= 0.001f)
    {
        value.x += (target.x - value.x) * rate;
        value.y += (target.y - value.y) * rate;
        value.z += (target.z - value.z) * rate;
    }
}
