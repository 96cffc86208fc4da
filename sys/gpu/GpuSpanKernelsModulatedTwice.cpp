/*
 * Instantiates pickBlend for first-stage texture colour and alpha, plus a second-stage texture.
 */
#include "sys/gpu/GpuSpanKernelBodies.h"

namespace sys
{

PixelFunctions spanModulatedTwiceKernel(BlendKind blend, bool depth, bool wide, bool sixteen)
{
    return pickBlend<true, true, true>(blend, depth, wide, sixteen);
}

} // namespace sys
