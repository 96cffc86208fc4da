#include "scene/GsSpriteSettings.h"

#include "base/BcMaths.h"

uint32_t GsSpriteSettings::packedColour(float alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    // Held to 0..1 first: a fade that overshoots below 0 must not wrap round to opaque.
    return packColour(roundToInt(clamp(alpha, 0.0f, 1.0f) * 255.0f), red, green, blue);
}
