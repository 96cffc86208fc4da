/*
 * Instantiates pickBlend for first-stage texture colour and alpha, without a second texture.
 */
#include "sys/gpu/GpuSpanKernelBodies.h"

namespace sys
{

PixelFunctions spanModulatedKernel(BlendKind blend, bool depth, bool wide, bool sixteen)
{
    return pickBlend<true, true, false>(blend, depth, wide, sixteen);
}

} // namespace sys
