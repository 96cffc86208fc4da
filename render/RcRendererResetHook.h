#pragma once

#include "render/RcDeviceHook.h"

// Runs after a device reset: the renderer builds again what its lost hook released
// (RcRenderer::onDeviceReset on the singleton).
class RcRendererResetHook : public RcDeviceHook
{
public:
    void run() override;
};
