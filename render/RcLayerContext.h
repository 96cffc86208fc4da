#pragma once

#include "render/RcLayerState.h"

#include <cstdint>
#include <vector>

// The layer states of one drawing object for one shader, one per layer in layer order, and
// the seconds the object adds to the shader clock. A shader owns one for itself; objects
// that animate layers on their own (boned meshes) keep copies.
class RcLayerContext
{
public:
    RcLayerContext() = default;
    // Clones every state; the time offset starts at 0 (the copier sets its own).
    RcLayerContext(const RcLayerContext& other);
    RcLayerContext& operator=(const RcLayerContext&) = delete;
    ~RcLayerContext();

    // Starts a fade (RcLayerState::FadeMode) stamped with the game clock plus the offset.
    // Layer -1 sets every state, and there a (from, to) of (0, 0) or (-1, -1) keeps each
    // state's own pair; an index past the states does nothing.
    void playAnimation(int32_t layerIndex, int32_t mode, float from, float to, float duration);
    // Blend override and factors of one state, or of all with -1.
    void setLayerValues(int32_t layerIndex, int32_t override, int32_t sourceFactor,
                        int32_t destinationFactor);

    // Appends a fresh state (owned); returns it.
    RcLayerState* addState();
    // Removes and deletes the state at `index`; nothing out of range.
    void removeState(uint32_t index);
    uint32_t stateCount() const { return static_cast<uint32_t>(m_states.size()); }
    // Null past the last state.
    RcLayerState* state(uint32_t index) const
    {
        return index < m_states.size() ? m_states[index] : nullptr;
    }

    float timeOffset = 0.0f;

private:
    std::vector<RcLayerState*> m_states;
};
