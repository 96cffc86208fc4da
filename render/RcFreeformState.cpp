/*
 * Replaces or drops the vertex buffer, clearing the mapped pointer and the open batch with it so
 * that nothing more is written to the old memory.
 */
#include "render/RcFreeformState.h"

#include "render/RcDynamicVertexBuffer.h"

RcFreeformState::RcFreeformState()
{
    createBuffer();
}

RcFreeformState::~RcFreeformState() = default;

void RcFreeformState::createBuffer()
{
    releaseBuffer();
    buffer = std::make_unique<RcDynamicVertexBuffer>();
}

void RcFreeformState::releaseBuffer()
{
    if (buffer)
        buffer->release();
    buffer.reset();
    vertexCount = 0;
    openBatch = nullptr;
    vertices = nullptr;
    layerContext = nullptr;
}
