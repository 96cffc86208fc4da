#pragma once

// Something RcDevice runs around a device reset: before it (release what lives in the
// device's default pool) or after it (build it again).
class RcDeviceHook
{
public:
    virtual ~RcDeviceHook() = default;
    virtual void run() = 0;
};
