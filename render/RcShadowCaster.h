#pragma once

#include "base/BcMatrix4.h"

#include <cstdint>

class GsSkeleton;
class RcSkinnedModel;

// A skinned model queued for one shadow map.
struct RcShadowCaster
{
    RcShadowCaster() { transform.setIdentity(); }

    RcSkinnedModel* model = nullptr;
    GsSkeleton* skeleton = nullptr; // its bones' skin matrices
    uint32_t extent = 0;            // width and height of the shadow projection, world units
    BcMatrix4 transform;
};
