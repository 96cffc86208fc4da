#pragma once

#include "base/BcResource.h"

// A bitmap for 2-D drawing (sprites, the console backdrop, the loading screen), owned by the
// resource level it was loaded into.
//
// For now a bitmap stands for a file that exists under its name; its image and shader group
// are not read yet, so there is nothing to draw with.
class GsBitmap : public BcResource
{
    BC_DECLARE_CLASS(GsBitmap, BcResource)

public:
    explicit GsBitmap(const BcString& name) { setName(name); }
};
