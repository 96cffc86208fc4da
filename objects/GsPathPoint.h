#pragma once

#include "base/BcVector3.h"

// A point of a path: where it is and how it is turned (euler radians).
class GsPathPoint
{
public:
    virtual ~GsPathPoint() = default;
    virtual void position(BcVector3& out) const = 0;
    virtual void rotation(BcVector3& out) const = 0;
};
