#pragma once

#include "base/BcVector2.h"
#include "base/BcVector3.h"

#include <cstdint>

class BcMatrix4;
class GsSpriteSettings;
struct RcVertex;

// A quad that always faces the display camera, centred on a world point, drawn
// into the freeform batch of the settings' bitmap. Coronas, atmosphere motes
// and sprite particles draw through it. Main thread only.
class GsBillboard
{
public:
    // Half the world width of a billboard of size 1 (it spans 128 units edge to
    // edge).
    static constexpr float kReferenceSize = 64.0f;

    // The quad of `size` (multiples of 2 x kReferenceSize) in the camera's view
    // plane at `position`, turned by -rotation (radians), in the settings'
    // colour. In a mirrored view the winding is reversed so that the quad keeps
    // its facing.
    static void draw(const GsSpriteSettings& settings, const BcVector3& position,
                     const BcVector2& size, float rotation);

    // Corners 0 to 3 (top left, top right, bottom left, bottom right) of a quad
    // of half extents `half` turned by -rotation about its centre, placed by
    // `placement`, the bitmap spanning it once, all in `colour`.
    static void quadCorners(RcVertex corners[4], const BcVector2& half, float rotation,
                            const BcMatrix4& placement, uint32_t colour);
};
