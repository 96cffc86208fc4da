#pragma once

#include "sys/gpu/GpuDevice.h"

namespace sys
{

// The graphics system in IDirect3D9's place: reports the adapter's display mode and creates
// devices. One software adapter (number 0). Tests can change what it reports.
class GpuSystem : public GpuResource
{
public:
    static GpuSystem* create();

    uint32_t adapterCount() const { return 1; }
    int getAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const;
    // window: ignored; the presentation target travels in the parameters.
    int createDevice(uint32_t adapter, uint32_t behaviourFlags, PresentParameters* parameters,
                     GpuDevice** device);

    // Tests: the desktop mode and the vertex shader version devices report.
    void setDisplayMode(const DisplayMode& mode) { m_mode = mode; }
    void setVertexShaderVersion(uint32_t version) { m_caps.vertexShaderVersion = version; }

private:
    GpuSystem();
    ~GpuSystem() override = default;

    DisplayMode m_mode;
    DeviceCaps m_caps;
};

} // namespace sys
