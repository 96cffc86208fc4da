/*
 * Reports stored adapter values and hands the stored caps to each device it creates, so tests must
 * set the mode or shader version before the call that reads it.
 */
#include "sys/gpu/GpuSystem.h"

namespace sys
{

GpuSystem* GpuSystem::create()
{
    return new GpuSystem();
}

GpuSystem::GpuSystem() : GpuResource(Pool::managed, nullptr)
{
    m_mode = {1920, 1080, 60, Format::x8r8g8b8};
    m_caps = {0xFFFE0101u, kGpuMaxDimension, kGpuMaxDimension, kTextureStageCount};
}

int GpuSystem::getAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const
{
    if (adapter != 0 || !mode)
        return kGpuInvalidCall;
    *mode = m_mode;
    return kGpuOk;
}

int GpuSystem::createDevice(uint32_t adapter, uint32_t behaviourFlags,
                            PresentParameters* parameters, GpuDevice** device)
{
    // On failure here nothing is written through device.
    if (adapter != 0 || !parameters || !device)
        return kGpuInvalidCall;
    return GpuDevice::create(*parameters, behaviourFlags, m_caps, device);
}

} // namespace sys
