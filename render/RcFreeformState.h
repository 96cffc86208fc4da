#pragma once

#include "render/RcFreeformBatch.h"

#include <cstdint>
#include <memory>

class RcDynamicVertexBuffer;
class RcLayerContext;
struct RcVertex;

// The freeform batcher's frame: its locked vertex memory, the batch records and the open
// batch.
class RcFreeformState
{
public:
    static constexpr uint32_t kBatchCount = 384;

    // Creates the buffer.
    RcFreeformState();
    ~RcFreeformState();
    RcFreeformState(const RcFreeformState&) = delete;
    RcFreeformState& operator=(const RcFreeformState&) = delete;

    // (Re)creates the vertex buffer; the frame starts over on the next beginFrame.
    void createBuffer();
    // Unlocks and releases the buffer and forgets the frame's vertices and open batch.
    void releaseBuffer();

    uint32_t vertexCount = 0;
    uint32_t batchCount = 0;
    RcFreeformBatch* openBatch = nullptr;
    RcVertex* vertices = nullptr; // locked memory of the whole buffer, null when not locked
    RcLayerContext* layerContext = nullptr;
    std::unique_ptr<RcDynamicVertexBuffer> buffer;
    RcFreeformBatch batches[kBatchCount];
};
