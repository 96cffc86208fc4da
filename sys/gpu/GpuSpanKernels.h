#pragma once

#include "sys/gpu/GpuPixelPipeline.h"

namespace sys
{

// Span functions specialised for the state combinations the game draws most; null when the
// configuration needs the general function.
SpanFunction selectSpanKernel(const PixelConfig& config);

} // namespace sys
