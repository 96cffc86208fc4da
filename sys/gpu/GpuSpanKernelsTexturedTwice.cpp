/*
 * Instantiates pickBlend for first-stage texture colour only, plus a second-stage texture.
 */
#include "sys/gpu/GpuSpanKernelBodies.h"

namespace sys
{

PixelFunctions spanTexturedTwiceKernel(BlendKind blend, bool depth, bool wide, bool sixteen)
{
    return pickBlend<true, false, true>(blend, depth, wide, sixteen);
}

} // namespace sys
