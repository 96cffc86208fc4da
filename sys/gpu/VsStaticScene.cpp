/*
 * Adds one accepted constant to the free-form program and overrides no method.
 */
#include "sys/gpu/VsStaticScene.h"

namespace sys
{

VsStaticScene::VsStaticScene(GpuDevice* device) : VsFreeForm(device, "VsStaticScene")
{
    declare("g_fY", 1);
}

} // namespace sys
