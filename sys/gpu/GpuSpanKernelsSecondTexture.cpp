/*
 * Instantiates pickBlend for a second-stage texture alone; the first stage samples nothing.
 */
#include "sys/gpu/GpuSpanKernelBodies.h"

namespace sys
{

PixelFunctions spanSecondTextureKernel(BlendKind blend, bool depth, bool wide, bool sixteen)
{
    return pickBlend<false, false, true>(blend, depth, wide, sixteen);
}

} // namespace sys
