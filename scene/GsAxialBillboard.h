#pragma once

#include "base/BcVector2.h"
#include "base/BcVector3.h"

class GsSpriteSettings;

// A quad of a bitmap oriented by three Euler angles instead of facing the
// camera, drawn into the freeform batch of the settings' bitmap in white with
// the settings' alpha.
class GsAxialBillboard
{
public:
    // The quad of `size` (multiples of 128 units) in the plane the angles turn
    // the xy plane to, centred on `position`.
    static void draw(const GsSpriteSettings& settings, const BcVector3& position,
                     const BcVector2& size, const BcVector3& angles);
};
