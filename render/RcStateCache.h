#pragma once

#include "base/BcSingletonObject.h"
#include "sys/gpu/GpuTypes.h"

#include <cstdint>

namespace sys
{
class GpuTexture;
}

// Every render, texture-stage and sampler state and every stage texture the renderer sets
// goes through this cache, so that asking for the value the device already holds costs no
// device call. Each slot keeps its value and whether that value is known: any value, also
// 0xFFFFFFFF, can be asked for and reaches the device the first time. reset() forgets every
// value (once per frame, and whenever the device is created or reset). States beyond the
// tables go to the device uncached. The device is RcDevice's. Main thread only.
class RcStateCache : public BcSingletonObject<RcStateCache>
{
    BC_DECLARE_CLASS(RcStateCache, BcSingletonObject<RcStateCache>)

public:
    static constexpr uint32_t kRenderStateCount = 256;
    // Stages 0 to 2: the renderer writes stage 2 in its default set-up.
    static constexpr uint32_t kStageCount = 3;
    static constexpr uint32_t kStageStateCount = 33;
    static constexpr uint32_t kSamplerCount = 14;
    static constexpr uint32_t kSamplerStateCount = 14;

    // Each sets the device when the value differs from the known one, or is not known; the
    // value is known afterwards only when the device took it. Nothing without a device.
    void setRenderState(sys::RenderState state, uint32_t value);
    void setTextureStageState(uint32_t stage, sys::TextureStageState type, uint32_t value);
    void setSamplerState(uint32_t sampler, sys::SamplerState type, uint32_t value);
    // texture: not owned; the device holds its own reference while it is bound.
    void setTexture(uint32_t stage, sys::GpuTexture* texture);
    // Forgets every value.
    void reset();

private:
    struct Slot
    {
        uint32_t value = 0;
        bool known = false;
    };
    struct TextureSlot
    {
        sys::GpuTexture* texture = nullptr;
        bool known = false;
    };

    // True when the slot already holds the value.
    static bool holds(const Slot& slot, uint32_t value)
    {
        return slot.known && slot.value == value;
    }
    static void remember(Slot& slot, uint32_t value, int result);
    // Calls set (a device call returning its result) unless the slot already holds the value;
    // a null slot (a state beyond the tables) is always set and never remembered.
    template <typename Set> static void setThrough(Slot* slot, uint32_t value, Set set);

    Slot m_renderStates[kRenderStateCount];
    Slot m_stageStates[kStageCount][kStageStateCount];
    Slot m_samplerStates[kSamplerCount][kSamplerStateCount];
    TextureSlot m_textures[kStageCount];
};
