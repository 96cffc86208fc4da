#pragma once

#include "base/BcObject.h"

#include <cstdint>

class GsBitmap;

// How a camera-facing sprite looks: its bitmap (not owned), its opacity and its tint.
// Coronas, atmosphere motes and sprite particles fill one and draw it with
// GsBillboard::draw.
class GsSpriteSettings : public BcClassIdentity
{
    BC_DECLARE_ROOT_CLASS(GsSpriteSettings)

public:
    GsSpriteSettings() = default;
    virtual ~GsSpriteSettings() = default;

    void setAlpha(float value) { alpha = value; }
    void setBitmap(GsBitmap* value) { bitmap = value; }
    // 0xAARRGGBB: the alpha held to 0..1 times 255 to the nearest integer, then the tint.
    uint32_t packedColour() const { return packedColour(alpha, red, green, blue); }
    static uint32_t packedColour(float alpha, uint8_t red, uint8_t green, uint8_t blue);

    GsBitmap* bitmap = nullptr;
    float alpha = 1.0f; // 0 invisible to 1 opaque; owners set it each frame
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
};
