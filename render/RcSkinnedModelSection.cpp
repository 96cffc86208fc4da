/*
 * Passes the queued draw on to the renderer singleton with unchanged arguments.
 */
#include "render/RcSkinnedModelSection.h"

#include "render/RcRenderer.h"

void RcSkinnedModelSection::draw(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item)
{
    RcRenderer::instance()->drawSkinnedSection(entry, shader, item);
}
