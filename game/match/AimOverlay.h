#pragma once

#include "base/BcObject.h"
#include "base/BcVector3.h"
#include "render/RcVertex.h"

#include <cstdint>

class GsBitmap;

// The thrower's crosshair: a textured square facing the thrower just in front of the board
// face, drawn through the freeform batcher while it is visible.
class AimOverlay : public BcObject
{
    BC_DECLARE_CLASS(AimOverlay, BcObject)

public:
    static constexpr const char* kBitmapName = "Shaders/Crosshair/Crosshair.shader";

    // Half size 0.75, centred on the world origin, hidden, no bitmap yet.
    AimOverlay();
    ~AimOverlay() override;

    // Adds the square's two triangles with the bitmap's current shader, one unit in front
    // of the centre (towards the thrower). Nothing while hidden or without a shader.
    virtual void draw();
    // Requests the crosshair bitmap for the next loading pass of the resource manager.
    void load();

    GsBitmap* bitmap() const { return m_bitmap; }

    float halfSize = 0.75f;
    BcVector3 centre{0.0f, 0.0f, 0.0f};
    // Upper left, lower left, upper right, lower right; white, the texture mirrored left to
    // right so that it reads the right way round from the thrower's side.
    RcVertex vertices[4];
    int32_t visible = 0;

private:
    // Owned by the resource level it was loaded into.
    GsBitmap* m_bitmap = nullptr;
};
