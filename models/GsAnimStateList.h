#pragma once

#include "base/BcObject.h"
#include "models/GsAnimState.h"

#include <cstdint>
#include <deque>

// The states of one animation graph. States never move once added, whatever the capacity,
// so next links and players may keep pointers to them for the list's lifetime.
class GsAnimStateList : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsAnimStateList)

public:
    // The number of states the owner expects; more may be added.
    explicit GsAnimStateList(uint32_t capacity = 0) : m_capacity(capacity) {}
    GsAnimStateList(const GsAnimStateList&) = delete;
    GsAnimStateList& operator=(const GsAnimStateList&) = delete;
    virtual ~GsAnimStateList() = default;

    // Appends a state {anim, next, index = its position} and returns it.
    GsAnimState* addState(GsAnim* anim, GsAnimState* next);

    int32_t count() const { return static_cast<int32_t>(m_states.size()); }
    uint32_t capacity() const { return m_capacity; }
    // State i, or null when i is outside the list.
    GsAnimState* state(int32_t i);

private:
    uint32_t m_capacity;
    // A deque keeps its elements in place as it grows.
    std::deque<GsAnimState> m_states;
};
