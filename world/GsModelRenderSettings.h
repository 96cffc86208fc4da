#pragma once

#include "base/BcBox.h"
#include "render/RcColour.h"

// How a model object is drawn: its colour, its size and the box around it.
class GsModelRenderSettings
{
public:
    GsModelRenderSettings();

    RcColour colour;
    float size;
    BcBox box;
};
