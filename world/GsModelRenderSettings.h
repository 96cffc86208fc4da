#pragma once

#include "base/BcBox.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"

#include <cstdint>

class GsObjectCollisionShape;

// How a model object is drawn: its colour, its size and the box around it, whether its cull
// record was drawn, and the blob shadow it casts on the ground under it.
class GsModelRenderSettings
{
public:
    GsModelRenderSettings();

    RcColour colour;
    float size;
    BcBox box;
    // 1 once the object's cull record has been drawn.
    int32_t visible = 0;

    // The shadow: where the object stands and faces, the ground shape it falls on, the point
    // on that ground under the object and the ground's normal there.
    BcVector3 shadowObjectPosition{0.0f, 0.0f, 0.0f};
    float shadowRotationY = 0.0f;
    GsObjectCollisionShape* shadowShape = nullptr;
    BcVector3 shadowPosition{0.0f, 0.0f, 0.0f};
    BcVector3 shadowNormal{0.0f, 0.0f, 0.0f};
};
