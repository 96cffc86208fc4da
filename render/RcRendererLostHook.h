#pragma once

#include "render/RcDeviceHook.h"

// Runs before a device reset: the renderer releases what it keeps in the device's default
// pool (RcRenderer::onDeviceLost on the singleton).
class RcRendererLostHook : public RcDeviceHook
{
public:
    void run() override;
};
