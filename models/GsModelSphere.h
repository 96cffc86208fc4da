#pragma once

#include "base/BcSphere.h"
#include "base/BcString.h"

// A collision sphere of a model, placed relative to one bone.
struct GsModelSphere
{
    BcString name;
    BcString boneName;
    BcSphere sphere; // centre in the bone's space
};
