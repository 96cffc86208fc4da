/*
 * Forwards the device hook's run() to the renderer singleton's onDeviceLost().
 */
#include "render/RcRendererLostHook.h"

#include "render/RcRenderer.h"

void RcRendererLostHook::run()
{
    RcRenderer::instance()->onDeviceLost();
}
