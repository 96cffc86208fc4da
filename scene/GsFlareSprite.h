#pragma once

#include "base/BcMatrix4.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"

class GsBitmap;

// A lens flare: the bitmap whose current shader gives the flare texture, the
// size of its square, the intensities of its seven elements and its colour.
class GsFlareSprite
{
public:
    static constexpr int kElementCount = 7;

    // Queues the flare's square (`size` on a side) facing the display camera at a
    // world position for the renderer's lens-flare pass; nothing without a
    // camera.
    void submit(const BcVector3& position);
    // Queues the square placed by `transform` (its fourth row the world
    // position).
    void submit(const BcMatrix4& transform);

    GsBitmap* bitmap = nullptr; // not owned
    float size = 1.0f;
    float intensities[kElementCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    RcColour colour = {1.0f, 1.0f, 1.0f, 1.0f};
};
