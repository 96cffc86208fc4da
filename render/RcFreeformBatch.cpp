/*
 * Passes a queued batch on to the renderer, which draws it.
 */
#include "render/RcFreeformBatch.h"

#include "render/RcRenderer.h"

void RcFreeformBatch::draw(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item)
{
    RcRenderer::instance()->drawFreeformBatch(entry, shader, item);
}
