#pragma once

#include "base/BcBox.h"
#include "render/RcDrawCallback.h"

#include <cstdint>

class RcIndexBuffer;
struct RcElement;
struct RcVertexRange;

// One shader's part of a static model: a run of its vertices and triangles in the shared
// static vertex buffer. Queued on its shader, it draws through RcRenderer::drawStaticSection.
// Sections are copied by value when their model's array grows; a copy draws the same.
class RcStaticModelSection : public RcDrawCallback
{
public:
    void draw(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item) override;

    RcIndexBuffer* indexBuffer = nullptr; // the model's; indices relative to firstVertex
    RcElement* elements = nullptr;        // the model's triangles
    uint16_t firstVertex = 0;             // model-wide, inclusive
    uint16_t lastVertex = 0;
    uint16_t firstTriangle = 0; // model-wide, inclusive
    uint16_t lastTriangle = 0;
    BcBox bounds = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}; // model space
    RcVertexRange* range = nullptr; // the model's vertices in the static buffer
};
