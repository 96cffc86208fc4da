#pragma once

#include "sys/gpu/GpuPixelPipeline.h"

namespace sys
{

// How a specialised kernel combines its colour with the target's.
enum class BlendKind
{
    none,
    alpha,
    add,
    other // not specialised
};

// The specialised entries of each shape of the texture stages, for a blend (not `other`), a
// depth test or none, eight-lane kernels (`wide`) and sixteen-lane spans (`sixteen`). Each
// shape is compiled on its own, so that the kernels build side by side.

// No texture on either stage.
PixelFunctions spanUntexturedKernel(BlendKind blend, bool depth, bool wide, bool sixteen);
// A texture on the second stage only.
PixelFunctions spanSecondTextureKernel(BlendKind blend, bool depth, bool wide, bool sixteen);
// A texture on the first stage, its colour only.
PixelFunctions spanTexturedKernel(BlendKind blend, bool depth, bool wide, bool sixteen);
// Textures on both stages, the first one's colour only.
PixelFunctions spanTexturedTwiceKernel(BlendKind blend, bool depth, bool wide, bool sixteen);
// A texture on the first stage, colour and alpha.
PixelFunctions spanModulatedKernel(BlendKind blend, bool depth, bool wide, bool sixteen);
// Textures on both stages, the first one's colour and alpha.
PixelFunctions spanModulatedTwiceKernel(BlendKind blend, bool depth, bool wide, bool sixteen);

} // namespace sys
