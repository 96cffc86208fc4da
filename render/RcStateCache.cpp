/*
 * Passes state changes on to the device and leaves out those it already holds. The setters pick a
 * slot by index, setThrough compares it with the wanted value, and remember records how the device
 * answered. Textures take the same steps inside setTexture, because their slots hold pointers.
 * After reset the next request for a cached state reaches the device again.
 */
#include "render/RcStateCache.h"

#include "render/RcDevice.h"
#include "sys/gpu/GpuDevice.h"

namespace
{

sys::GpuDevice* currentDevice()
{
    return RcDevice::instance()->device();
}

} // namespace

void RcStateCache::remember(Slot& slot, uint32_t value, int result)
{
    slot.value = value;
    // A refused value is stored but not marked known, so the next request for it calls the device
    // again.
    slot.known = result == sys::kGpuOk;
}

template <typename Set> void RcStateCache::setThrough(Slot* slot, uint32_t value, Set set)
{
    if (!slot)
        set();
    else if (!holds(*slot, value))
        remember(*slot, value, set());
}

void RcStateCache::setRenderState(sys::RenderState state, uint32_t value)
{
    sys::GpuDevice* device = currentDevice();
    // Without a device the slot stays untouched; recording the value would make a later device
    // seem to hold it.
    if (!device)
        return;
    const uint32_t index = static_cast<uint32_t>(state);
    // State 255 still has a slot; 256 gets a null one and goes straight to the device.
    setThrough(index < kRenderStateCount ? &m_renderStates[index] : nullptr, value,
               [&] { return device->setRenderState(state, value); });
}

void RcStateCache::setTextureStageState(uint32_t stage, sys::TextureStageState type, uint32_t value)
{
    sys::GpuDevice* device = currentDevice();
    if (!device)
        return;
    const uint32_t index = static_cast<uint32_t>(type);
    setThrough(stage < kStageCount && index < kStageStateCount ? &m_stageStates[stage][index]
                                                               : nullptr,
               value, [&] { return device->setTextureStageState(stage, type, value); });
}

void RcStateCache::setSamplerState(uint32_t sampler, sys::SamplerState type, uint32_t value)
{
    sys::GpuDevice* device = currentDevice();
    if (!device)
        return;
    const uint32_t index = static_cast<uint32_t>(type);
    setThrough(sampler < kSamplerCount && index < kSamplerStateCount
                   ? &m_samplerStates[sampler][index]
                   : nullptr,
               value, [&] { return device->setSamplerState(sampler, type, value); });
}

void RcStateCache::setTexture(uint32_t stage, sys::GpuTexture* texture)
{
    sys::GpuDevice* device = currentDevice();
    if (!device)
        return;
    if (stage >= kStageCount)
    {
        device->setTexture(stage, texture);
        return;
    }
    TextureSlot& slot = m_textures[stage];
    // Null counts as a value too: unbinding twice costs one device call, provided the first
    // succeeded.
    if (slot.known && slot.texture == texture)
        return;
    slot.texture = texture;
    slot.known = device->setTexture(stage, texture) == sys::kGpuOk;
}

// Clearing the flags is enough, as each comparison tests them before it looks at the stored value
// or pointer.
void RcStateCache::reset()
{
    for (Slot& slot : m_renderStates)
        slot.known = false;
    for (auto& stage : m_stageStates)
        for (Slot& slot : stage)
            slot.known = false;
    for (auto& sampler : m_samplerStates)
        for (Slot& slot : sampler)
            slot.known = false;
    for (TextureSlot& slot : m_textures)
        slot.known = false;
}
