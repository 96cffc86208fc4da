#pragma once

#include "base/BcObject.h"

// The owner of a collision volume. It carries only the engine's class identity, which tells
// a volume's user what the owner is.
class GsCollidable : public BcObject
{
    BC_DECLARE_CLASS(GsCollidable, BcObject)

public:
    GsCollidable() = default;
    ~GsCollidable() override = default;
};
