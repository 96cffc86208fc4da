#pragma once

#include "base/BcVector2.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"

class RcShader;

// One quad of a panel movie: a tinted texture between four corner points in clip space
// (corner 0 upper left, 1 upper right, 2 lower left, 3 lower right).
//
// The element keeps its shader, tint and texture coordinates itself and draws its quad
// through the freeform batcher the way sprites do.
class GsFlashElement
{
public:
    GsFlashElement();

    // Adds the quad to the batcher in the draw entry and view current now: a batch of
    // another shader is flushed first. Nothing without a shader.
    void draw() const;

    RcShader* shader = nullptr; // not owned: the movie's shader group holds it
    RcColour colour{1.0f, 1.0f, 1.0f, 1.0f};
    BcVector3 corners[4];
    BcVector2 texCoords[4];
};
