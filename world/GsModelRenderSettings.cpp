/*
 * Starts a model light grey, with a box reaching 8 along positive y and 64 otherwise.
 */
#include "world/GsModelRenderSettings.h"

GsModelRenderSettings::GsModelRenderSettings()
    : colour(0.75f, 0.75f, 0.75f, 1.0f), size(64.0f),
      box(BcVector3(-64.0f, -64.0f, -64.0f), BcVector3(64.0f, 8.0f, 64.0f))
{
}
