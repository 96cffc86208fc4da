#pragma once

#include "base/BcBox.h"
#include "base/BcMatrix4.h"

#include <cstdint>

class GsVisZone;

// Anything the visibility module can draw: how it is collected, whether it is enabled,
// and where it was placed. The placement in the zone trees joins with the visibility
// module.
class GsCullable
{
public:
    enum Mode : int32_t
    {
        kOrdinary = 0,
        kPortal = 1,
        kAlwaysVisible = 2,
        kWithNode = 3
    };

    GsCullable();
    virtual ~GsCullable() = default;
    GsCullable(const GsCullable&) = delete;
    GsCullable& operator=(const GsCullable&) = delete;

    // Draws the cullable; every concrete cullable supplies it.
    virtual void draw() = 0;

    int32_t mode = kOrdinary;
    int32_t enabled = 1;
    int32_t placed = 0;
    GsVisZone* zone = nullptr;
    BcBox localBox;
    BcMatrix4 transform;
    uint32_t lastView = 0;
};
