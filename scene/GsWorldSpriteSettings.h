#pragma once

#include "scene/GsSpriteSettings.h"

// How a world-oriented sprite looks: a quad turned by Euler angles rather than facing the
// camera (GsAxialBillboard::draw). Always white; only the bitmap and the alpha change.
class GsWorldSpriteSettings : public GsSpriteSettings
{
    BC_DECLARE_CLASS(GsWorldSpriteSettings, GsSpriteSettings)

public:
    GsWorldSpriteSettings() = default;
    ~GsWorldSpriteSettings() override = default;
};
