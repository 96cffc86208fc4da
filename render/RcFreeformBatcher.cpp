/*
 * Gathers loose triangles into batches inside one mapped vertex buffer and queues each finished
 * batch on its shader. beginFrame maps the buffer and empties the records, beginBatch opens a
 * record at the current end of the vertices, addTriangle appends there, and flush adds the layer
 * copies and queues the batch. Only the newest batch grows, so a batch's vertices and copies stay
 * contiguous. The records are reused from the next beginFrame, so queued batches must be drawn by
 * then.
 */
#include "render/RcFreeformBatcher.h"

#include "base/BcConsole.h"
#include "base/BcLog.h"
#include "render/RcDynamicVertexBuffer.h"
#include "render/RcRenderer.h"
#include "render/RcShader.h"
#include "render/RcShaderLayer.h"
#include "render/RcShaderManager.h"
#include "render/RcVertex.h"
#include "scene/GsGraphics.h"

#include <cstring>

RcFreeformBatcher::RcFreeformBatcher() : m_state(std::make_unique<RcFreeformState>()) {}

RcFreeformBatcher::~RcFreeformBatcher() = default;

void RcFreeformBatcher::beginFrame()
{
    RcFreeformState& state = *m_state;
    // A frame that did not reach endFrame is still mapped here and must be unmapped before the new
    // lock.
    if (state.buffer)
        state.buffer->unlock();
    state.vertexCount = 0;
    state.batchCount = 0;
    state.openBatch = nullptr;
    state.layerContext = nullptr;
    state.vertices = nullptr;
    if (state.buffer && RcRenderer::instance()->isEnabled())
        state.vertices = state.buffer->lock(0, RcDynamicVertexBuffer::kVertexCount);
}

void RcFreeformBatcher::beginBatch(RcShader* shader, RcLayerContext* context)
{
    RcFreeformState& state = *m_state;
    if (state.openBatch && state.openBatch->shader != shader)
        flush();
    // Still open means the same shader: the batch goes on with the context it was opened with, and
    // the one passed now is not used.
    if (state.openBatch)
        return;
    if (!shader || !state.vertices)
    {
        // Without vertex memory (a device that is not up) nothing is drawn; only a failed
        // lock on a working device is worth a message.
        if (shader && RcRenderer::instance()->isEnabled())
            logDropped("no vertex memory");
        return;
    }
    if (state.batchCount >= RcFreeformState::kBatchCount)
    {
        logDropped("more than 384 batches");
        return;
    }
    RcFreeformBatch& batch = state.batches[state.batchCount++];
    batch.shader = shader;
    batch.firstVertex = state.vertexCount;
    batch.triangleCount = 0;
    batch.layerCopies = 0;
    state.openBatch = &batch;
    state.layerContext = context;
}

void RcFreeformBatcher::addTriangle(const RcVertex* a, const RcVertex* b, const RcVertex* c)
{
    RcFreeformState& state = *m_state;
    if (!state.openBatch || !state.vertices)
    {
        if (RcRenderer::instance()->isEnabled())
            logDropped("a triangle with no open batch");
        return;
    }
    // vertexCount grows in threes, so under the usual limit of 8042 the last triangle accepted
    // starts at 8040; at a count of 8043 triangles are dropped.
    if (state.vertexCount >= m_vertexLimit)
    {
        reportOverflow();
        return;
    }
    RcVertex* out = state.vertices + state.vertexCount;
    std::memcpy(&out[0], a, sizeof(RcVertex));
    std::memcpy(&out[1], b, sizeof(RcVertex));
    std::memcpy(&out[2], c, sizeof(RcVertex));
    state.vertexCount += 3;
    ++state.openBatch->triangleCount;
}

void RcFreeformBatcher::addQuad(const RcVertex* first, const RcVertex* second,
                                const RcVertex* third, const RcVertex* fourth)
{
    addTriangle(first, second, third);
    // Shares the edge from second to third and runs the same way round as the first triangle, so
    // both halves face the same side.
    addTriangle(second, fourth, third);
}

void RcFreeformBatcher::addQuadArray(const RcVertex* vertices)
{
    addTriangle(&vertices[0], &vertices[1], &vertices[2]);
    addTriangle(&vertices[1], &vertices[3], &vertices[2]);
}

void RcFreeformBatcher::flush()
{
    RcFreeformState& state = *m_state;
    RcFreeformBatch* batch = state.openBatch;
    if (!batch)
        return;
    RcRenderer* renderer = RcRenderer::instance();
    renderer->invalidateDeformedPositions();
    state.openBatch = nullptr;
    if (batch->triangleCount == 0)
    {
        // The empty batch is the newest record, so lowering the count gives its slot back.
        --state.batchCount;
        return;
    }
    RcShader& shader = *batch->shader;
    const uint32_t n = batch->triangleCount * 3;
    RcVertex* base = state.vertices + batch->firstVertex;
    RcLayerContext* context = state.layerContext;
    if (context)
        shader.updateLayers(RcShaderManager::instance()->gameTime(), context);
    else
        context = &shader.defaultLayerContext();

    uint32_t drawn = 0;
    for (uint32_t i = 0; i < shader.layerCount(); ++i)
    {
        RcShaderLayer& layer = *shader.layerAt(i);
        const RcLayerState* layerState = context->state(i);
        if (layer.mapCount() == 0 || !layerState || !layerState->visible)
            continue;
        // With 10 triangles from vertex 300 and three drawn layers, n is 30, the copies start at
        // 300, 330 and 360, and vertexCount ends at 390. The first drawn layer uses the triangles
        // where they are, so only later ones need room.
        RcVertex* dest = base + static_cast<size_t>(drawn) * n;
        if (drawn > 0)
        {
            if (n > RcDynamicVertexBuffer::kVertexCount - state.vertexCount)
            {
                logDropped("layer copies past the vertex buffer");
                break;
            }
            std::memcpy(dest, base, static_cast<size_t>(n) * sizeof(RcVertex));
            state.vertexCount += n;
        }
        if (layer.generatesTexCoords || shader.deformKind() == RcShader::kDeformWave)
            renderer->processVertices(shader, layer, n, dest, dest);
        ++drawn;
    }
    batch->layerCopies = drawn;
    // Passes the stored context, not the local one, so null still means the shader's own.
    shader.queueDraw(batch, state.layerContext);
}

void RcFreeformBatcher::endFrame()
{
    // flush writes into the mapped memory, so it must run before the unlock.
    flush();
    if (m_state->buffer)
        m_state->buffer->unlock();
    m_state->vertices = nullptr;
}

int RcFreeformBatcher::isBatchFor(const RcShader* shader) const
{
    return m_state->openBatch && m_state->openBatch->shader == shader ? 1 : 0;
}

RcShader* RcFreeformBatcher::currentShader() const
{
    return m_state->openBatch ? m_state->openBatch->shader : nullptr;
}

void RcFreeformBatcher::reportOverflow()
{
    GsGraphics* graphics = GsGraphics::instance();
    const int32_t frame = graphics->frameNumber();
    if (frame == m_lastReportFrame)
        return;
    // Stamped before printing, so an overflow met while printing returns at once instead of
    // printing again.
    m_lastReportFrame = frame;
    logMessage("RcFreeformBatcher: vertex buffer full, triangles dropped this frame");
    // The higher limit leaves 147 vertices, or 49 triangles, for text that comes through this
    // batcher while printing, and a triangle accepted under it still ends within the 8192.
    m_vertexLimit = kReportingVertexLimit;
    BcConsole::printAt(1, static_cast<int32_t>(graphics->screenHeight()) - 18, "%s", kOverflowText);
    m_vertexLimit = kVertexLimit;
}

void RcFreeformBatcher::logDropped(const char* what)
{
    const int32_t frame = RcRenderer::instance()->frameNumber();
    if (frame == m_lastDropFrame)
        return;
    m_lastDropFrame = frame;
    logMessage("RcFreeformBatcher: dropped %s this frame", what);
}
