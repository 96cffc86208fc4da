#include "sys/gpu/GpuSpanKernels.h"

namespace sys
{

SpanFunction selectSpanKernel(const PixelConfig&)
{
    return nullptr;
}

} // namespace sys
