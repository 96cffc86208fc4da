/*
 * Instantiates pickBlend with all three texture flags off, so neither stage samples.
 */
#include "sys/gpu/GpuSpanKernelBodies.h"

namespace sys
{

PixelFunctions spanUntexturedKernel(BlendKind blend, bool depth, bool wide, bool sixteen)
{
    return pickBlend<false, false, false>(blend, depth, wide, sixteen);
}

} // namespace sys
