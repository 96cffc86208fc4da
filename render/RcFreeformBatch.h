#pragma once

#include "render/RcDrawCallback.h"

#include <cstdint>

// A run of consecutive freeform triangles of one shader in the batcher's vertex buffer,
// queued on that shader and drawn through RcRenderer::drawFreeformBatch.
class RcFreeformBatch : public RcDrawCallback
{
public:
    void draw(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item) override;

    RcShader* shader = nullptr;
    uint32_t firstVertex = 0; // in the batcher's buffer
    uint32_t triangleCount = 0;
    // Copies of the triangles written for the shader's drawn layers, the k-th at firstVertex
    // + k x 3 x triangleCount; fewer than the drawn layers when the buffer ran out.
    uint32_t layerCopies = 0;
};
