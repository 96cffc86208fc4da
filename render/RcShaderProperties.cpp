/*
 * Stores and compares property slots, where a null slot means the property is absent and an empty
 * list still counts as present.
 */
#include "render/RcShaderProperties.h"

int RcShaderProperties::has(int32_t index) const
{
    return values(index) ? 1 : 0;
}

const std::vector<BcVariant>* RcShaderProperties::values(int32_t index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_slots.size())
        return nullptr;
    return m_slots[index].get();
}

// The index must be below slotCount(). Replacing a list ends any reference to the old one.
std::vector<BcVariant>& RcShaderProperties::startSlot(uint32_t index)
{
    m_slots[index] = std::make_unique<std::vector<BcVariant>>();
    return *m_slots[index];
}

bool RcShaderProperties::operator==(const RcShaderProperties& other) const
{
    if (m_slots.size() != other.m_slots.size())
        return false;
    for (size_t i = 0; i < m_slots.size(); ++i)
    {
        const std::vector<BcVariant>* mine = m_slots[i].get();
        const std::vector<BcVariant>* theirs = other.m_slots[i].get();
        if (!mine || !theirs)
        {
            // At least one pointer is null here, so they are equal just when both slots are
            // absent.
            if (mine != theirs)
                return false;
            continue;
        }
        if (*mine != *theirs)
            return false;
    }
    return true;
}
