#pragma once

#include "base/BcSingletonObject.h"
#include "render/RcFreeformState.h"

#include <cstdint>
#include <memory>

class RcLayerContext;
class RcShader;
struct RcVertex;

// The immediate path of the render core: sprites, text, beams, decals and other primitives
// hand it finished triangles, which it copies into one vertex buffer locked for the whole
// frame and gathers into batches of consecutive triangles of one shader. Each batch is queued
// on its shader and drawn in sort order at the flush.
//
// Clients: when isBatchFor(shader) is 0, flush(); when no batch is open, make the current
// draw entry carry the vertices' transform, then beginBatch(); then add triangles. Triangles,
// batches and layer copies beyond the buffer or the batch records are dropped, with one
// logged message a frame. Main thread only.
class RcFreeformBatcher : public BcSingletonObject<RcFreeformBatcher>
{
    BC_DECLARE_CLASS(RcFreeformBatcher, BcSingletonObject<RcFreeformBatcher>)

public:
    static constexpr uint32_t kVertexLimit = 8042;
    static constexpr uint32_t kReportingVertexLimit = 8189;
    static constexpr const char* kOverflowText = "|4294901760 Freeform Overflow ";

    RcFreeformBatcher();
    ~RcFreeformBatcher() override;

    // Locks the buffer and starts an empty frame.
    void beginFrame();
    // Continues the open batch when it has this shader; else closes it and opens a new one.
    // context: the layer states to draw with (not owned; null: the shader's own).
    void beginBatch(RcShader* shader, RcLayerContext* context);
    // Copies one triangle into the open batch.
    void addTriangle(const RcVertex* a, const RcVertex* b, const RcVertex* c);
    // Triangles (first, second, third) and (second, fourth, third).
    void addQuad(const RcVertex* first, const RcVertex* second, const RcVertex* third,
                 const RcVertex* fourth);
    // Triangles (0, 1, 2) and (1, 3, 2) of four consecutive vertices.
    void addQuadArray(const RcVertex* vertices);
    // Closes the open batch: writes a copy of its triangles for every further drawn layer,
    // runs the layers' vertex work and queues it on its shader.
    void flush();
    // Closes the open batch and unlocks the buffer.
    void endFrame();

    int isBatchOpen() const { return m_state->openBatch != nullptr ? 1 : 0; }
    int isBatchFor(const RcShader* shader) const;
    // The open batch's shader; null when none is open.
    RcShader* currentShader() const;
    // Hands the overflow text to the console once a frame.
    void reportOverflow();

    RcFreeformState* state() const { return m_state.get(); }
    uint32_t vertexLimit() const { return m_vertexLimit; }

private:
    // Logs the message unless one was logged this frame already.
    void logDropped(const char* what);

    std::unique_ptr<RcFreeformState> m_state;
    uint32_t m_vertexLimit = kVertexLimit;
    int32_t m_lastReportFrame = -1;
    int32_t m_lastDropFrame = -1;
};
