#pragma once

#include "base/BcMatrix4.h"
#include "render/RcColour.h"

#include <cstdint>

class GsLight;
class GsSkeleton;

// One object's draw settings for the frame, taken from the shader manager's pool
// (RcShaderManager::newDrawEntry) and referred to by index from every draw queued with it.
struct RcDrawEntry
{
    static constexpr int32_t kLightCount = 4;

    RcDrawEntry() { transform.setIdentity(); }

    // Stores the light in slot `index` (0 to 3; others are ignored) and returns the index.
    int32_t setLight(int32_t index, GsLight* light)
    {
        if (index >= 0 && index < kLightCount)
            lights[index] = light;
        return index;
    }
    // The skeleton whose skin matrices a skinned draw uses.
    void setExtraPointer(GsSkeleton* value) { skeleton = value; }
    const BcMatrix4& getTransform() const { return transform; }
    const RcColour& getAmbientColour() const { return ambientColour; }

    BcMatrix4 transform;       // object to world
    int32_t fogEnabled = 0;    // 0 / 1
    uint32_t fogColour = 0;    // 0xAARRGGBB
    float fogStart = 0.0f;     // world units
    float fogEnd = 0.0f;       // world units
    RcColour ambientColour;    // (0, 0, 0, 1) until newDrawEntry sets it
    GsLight* lights[kLightCount] = {};
    GsLight* spareLight = nullptr; // kept null
    GsSkeleton* skeleton = nullptr;
    int32_t viewIndex = 0;     // index in the view pool
    int32_t userValue = 0;     // the drawing object's own word (a render brush's draw value)
};
