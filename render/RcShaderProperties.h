#pragma once

#include "base/BcVariant.h"

#include <cstdint>
#include <memory>
#include <vector>

// One shader's declared properties: a slot per property of "configure/shader.cfg", each
// absent or a list of values in the order written. Owned and shared by RcShaderConfig.
class RcShaderProperties
{
public:
    explicit RcShaderProperties(uint32_t slotCount) : m_slots(slotCount) {}

    // 1 when 0 <= index < slotCount() and the slot holds a value list (even an empty one).
    int has(int32_t index) const;
    // The slot's values; null when absent or out of range.
    const std::vector<BcVariant>* values(int32_t index) const;
    // Gives the slot a new, empty value list (replacing one already there) and returns it.
    std::vector<BcVariant>& startSlot(uint32_t index);
    uint32_t slotCount() const { return static_cast<uint32_t>(m_slots.size()); }

    // Same slots, and equal values pairwise where present.
    bool operator==(const RcShaderProperties& other) const;

private:
    std::vector<std::unique_ptr<std::vector<BcVariant>>> m_slots;
};
