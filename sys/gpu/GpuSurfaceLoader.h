#pragma once

#include "sys/gpu/GpuSurface.h"

namespace sys
{

// Filters of loadSurfaceFromMemory.
constexpr uint32_t kFilterNone = 1;
constexpr uint32_t kFilterPoint = 2;
constexpr uint32_t kFilterLinear = 3;
constexpr uint32_t kFilterBox = 5;

// Fills a rectangle of a colour surface (null: all of it) from 32-bit pixels in memory
// (A8R8G8B8 or X8R8G8B8 rows of `sourcePitch` bytes), scaling the source rectangle to it: the
// point filter takes the nearest source pixel, the box filter averages every source pixel a
// destination pixel covers (linear is served as box). Colour key 0 is off; another key makes
// matching source pixels transparent black. Fails on bad rectangles or formats.
int loadSurfaceFromMemory(GpuSurface* destination, const Rect* destinationRect, const void* source,
                          Format sourceFormat, uint32_t sourcePitch, const Rect* sourceRect,
                          uint32_t filter, uint32_t colourKey);

} // namespace sys
