#pragma once

#include "scene/GsDecal.h"

#include <cstdint>

// A decal drawn at full alpha for its lifetime after the start time, then faded out over
// the fade time, after which it turns inactive. The owner fills the decal, sets the start
// time (game seconds), activates it and calls update once a frame.
class GsTimedDecal
{
public:
    int32_t isActive() const { return m_active; }
    void setActive(int32_t active) { m_active = active; }
    GsDecal& decal() { return m_decal; }
    const GsDecal& decal() const { return m_decal; }

    // While active: sets the decal's alpha for the game time now and draws it, or turns
    // inactive once the fade is over.
    void update();

    float startTime = 0.0f;
    float lifetime = 6.0f;
    float alpha = 1.0f;
    float fadeTime = 2.0f;

private:
    int32_t m_active = 0;
    GsDecal m_decal;
};
