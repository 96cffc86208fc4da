/*
 * Keeps one heap-allocated state per layer and sets fades and blends on one state or on all of
 * them. The context owns the states, so copying clones them and the destructor deletes them.
 * Nothing here advances a fade; playAnimation only records its values and start time.
 */
#include "render/RcLayerContext.h"

#include "render/RcShaderManager.h"

RcLayerContext::RcLayerContext(const RcLayerContext& other)
{
    m_states.reserve(other.m_states.size());
    for (const RcLayerState* state : other.m_states)
        m_states.push_back(new RcLayerState(*state));
}

RcLayerContext::~RcLayerContext()
{
    for (RcLayerState* state : m_states)
        delete state;
}

RcLayerState* RcLayerContext::addState()
{
    // Each state has its own allocation, so the pointer returned stays good while the list grows.
    m_states.push_back(new RcLayerState());
    return m_states.back();
}

void RcLayerContext::removeState(uint32_t index)
{
    if (index >= m_states.size())
        return;
    delete m_states[index];
    // Later states move down one index, so the shader's layer at this index has to go too for the
    // two to keep matching.
    m_states.erase(m_states.begin() + index);
}

void RcLayerContext::playAnimation(int32_t layerIndex, int32_t mode, float from, float to,
                                   float duration)
{
    // Fades run on the game clock whatever the shader's pause flag says.
    const float start = RcShaderManager::instance()->gameTime() + timeOffset;
    auto apply = [&](RcLayerState* state, float fadeFrom, float fadeTo)
    {
        state->fadeMode = mode;
        state->fadeFrom = fadeFrom;
        state->fadeTo = fadeTo;
        state->fadeStart = start;
        state->fadeDuration = duration;
    };
    if (layerIndex == -1)
    {
        // For all layers, (0, 0) on a state fading from 1 to 0.25 keeps that pair and restarts it
        // with the new mode and duration. For a single layer, (0, 0) is written as given.
        const bool keepPair = (from == 0.0f && to == 0.0f) || (from == -1.0f && to == -1.0f);
        for (RcLayerState* state : m_states)
            apply(state, keepPair ? state->fadeFrom : from, keepPair ? state->fadeTo : to);
        return;
    }
    if (layerIndex >= 0 && static_cast<uint32_t>(layerIndex) < m_states.size())
        apply(m_states[layerIndex], from, to);
}

void RcLayerContext::setLayerValues(int32_t layerIndex, int32_t override, int32_t sourceFactor,
                                    int32_t destinationFactor)
{
    auto apply = [&](RcLayerState* state)
    {
        state->blendOverride = override;
        state->sourceFactor = sourceFactor;
        state->destinationFactor = destinationFactor;
    };
    if (layerIndex == -1)
    {
        for (RcLayerState* state : m_states)
            apply(state);
        return;
    }
    if (layerIndex >= 0 && static_cast<uint32_t>(layerIndex) < m_states.size())
        apply(m_states[layerIndex]);
}
