#pragma once

#include "sys/gpu/GpuPixelPipeline.h"

namespace sys
{

// Span functions specialised for the state combinations the game draws most; null when the
// configuration needs the general function.
SpanFunction selectSpanKernel(const PixelConfig& config);
// Every entry of the kernel for a configuration (see PixelFunctions); all null when the
// configuration needs the general function.
PixelFunctions selectKernelFunctions(const PixelConfig& config);

} // namespace sys
