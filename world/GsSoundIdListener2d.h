#pragma once

#include "world/GsSoundIdListener.h"

// The id listener of "Play2d".
class GsSoundIdListener2d : public GsSoundIdListener
{
public:
    using GsSoundIdListener::GsSoundIdListener;
};
