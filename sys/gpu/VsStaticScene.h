#pragma once

#include "sys/gpu/VsFreeForm.h"

namespace sys
{

// Static sections: the free-form program (position, colour x g_fDiffuseAndEmissive[0] + [1],
// texture coordinates through g_fTexture, plane fog) under its own name. g_fY is accepted and
// unused.
class VsStaticScene : public VsFreeForm
{
public:
    explicit VsStaticScene(GpuDevice* device);
};

} // namespace sys
