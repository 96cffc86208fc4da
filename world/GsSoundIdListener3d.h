#pragma once

#include "world/GsSoundIdListener.h"

// The id listener of "Play3d".
class GsSoundIdListener3d : public GsSoundIdListener
{
public:
    using GsSoundIdListener::GsSoundIdListener;
};
