#pragma once

#include "base/BcObject.h"
#include "scene/GsBeam.h"

// A connected camera-facing textured line drawn segment by segment through its
// beam operations: set start() and end(), then draw(widthFactor, 0) for the
// first segment and draw(widthFactor, 1) for every following one; the segments
// share their joint edges. The lightning, the cloth's ropes and the line
// particles fill one. The bitmap is not owned.
class GsLineStrip : public BcClassIdentity, public GsBeam
{
    BC_DECLARE_ROOT_CLASS(GsLineStrip)

public:
    GsLineStrip() = default;
    virtual ~GsLineStrip() = default;

    // Colour = white with the alpha held to 0..1.
    void setAlpha(float alpha);
};
