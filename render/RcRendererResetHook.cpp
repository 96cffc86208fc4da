/*
 * Passes the run call straight on to the renderer singleton, keeping no state.
 */
#include "render/RcRendererResetHook.h"

#include "render/RcRenderer.h"

void RcRendererResetHook::run()
{
    RcRenderer::instance()->onDeviceReset();
}
