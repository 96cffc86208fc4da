#pragma once

#include "base/BcFrustum.h"
#include "base/BcVector2.h"
#include "base/BcVector3.h"
#include "scene/GsCullable.h"

#include <cstdint>

class GsVisZone;

// The cullable part of a portal: its opening (four world corners, corner 0 to 3 around it)
// and the zone behind it. Its open state is `enabled`; an unclipped portal is walked without
// clipping or tests.
class GsObjectCullable : public GsCullable
{
public:
    GsObjectCullable();

    // Portals draw nothing themselves.
    void draw() override {}

    // The plane through corners 2, 3 and 0.
    BcPlane plane() const;
    // Projects the opening onto the screen, clips it to the incoming rectangle and builds the
    // view volume through what is left: 1 with `frustum`, `outMin` and `outMax` filled, 0 when
    // nothing of the opening is seen. The incoming frustum is not used.
    int32_t clipPortal(const BcFrustum& incoming, const BcVector2& rectMin,
                       const BcVector2& rectMax, BcFrustum& frustum, BcVector2& outMin,
                       BcVector2& outMax) const;

    int32_t unclipped = 0;
    BcVector3 corners[4] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f},
                            {0.0f, 0.0f, 0.0f}};
    // The zone behind the opening; null when the level names no such zone.
    GsVisZone* target = nullptr;
};
