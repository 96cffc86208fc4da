/*
 * Forwards a queued static section to the renderer, which does the drawing.
 */
#include "render/RcStaticModelSection.h"

#include "render/RcRenderer.h"

void RcStaticModelSection::draw(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item)
{
    RcRenderer::instance()->drawStaticSection(entry, shader, item);
}
