/*
 * Instantiates pickBlend for first-stage texture colour only, without a second-stage texture.
 */
#include "sys/gpu/GpuSpanKernelBodies.h"

namespace sys
{

PixelFunctions spanTexturedKernel(BlendKind blend, bool depth, bool wide, bool sixteen)
{
    return pickBlend<true, false, false>(blend, depth, wide, sixteen);
}

} // namespace sys
