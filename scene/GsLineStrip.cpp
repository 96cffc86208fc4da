/*
 * Packs white and the given alpha into the strip's colour.
 */
#include "scene/GsLineStrip.h"

#include "scene/GsSpriteSettings.h"

void GsLineStrip::setAlpha(float alpha)
{
    colour = GsSpriteSettings::packedColour(alpha, 255, 255, 255);
}
