#include "sys/gpu/GpuSpanKernels.h"

#include "sys/gpu/GpuSimdSampler.h"
#include "sys/gpu/GpuSimdSampler8.h"
#include "sys/gpu/GpuSpanKernelChoice.h"

namespace sys
{

namespace
{

// Which fixed-function set-up of stage 0 the fast kernels can run; false when none.
bool stage0Shape(const PixelConfig& c, bool* texture, bool* alphaModulate)
{
    if (c.stage0Disabled)
    {
        *texture = false;
        *alphaModulate = false;
        return true;
    }
    const StageConfig& st = c.stages[0];
    auto isDiffuse = [](uint32_t a) { return a == kTaDiffuse || a == kTaCurrent; };
    bool colourTexture;
    if (st.colourOp == TextureOp::modulate &&
        ((st.colourArg1 == kTaTexture && isDiffuse(st.colourArg2)) ||
         (st.colourArg2 == kTaTexture && isDiffuse(st.colourArg1))))
        colourTexture = true;
    else if ((st.colourOp == TextureOp::selectArg1 && isDiffuse(st.colourArg1)) ||
             (st.colourOp == TextureOp::selectArg2 && isDiffuse(st.colourArg2)))
        colourTexture = false;
    else
        return false;
    bool alphaTexture;
    if (st.alphaOp == TextureOp::disable ||
        (st.alphaOp == TextureOp::selectArg1 && isDiffuse(st.alphaArg1)) ||
        (st.alphaOp == TextureOp::selectArg2 && isDiffuse(st.alphaArg2)))
        alphaTexture = false;
    else if (st.alphaOp == TextureOp::modulate &&
             ((st.alphaArg1 == kTaTexture && isDiffuse(st.alphaArg2)) ||
              (st.alphaArg2 == kTaTexture && isDiffuse(st.alphaArg1))))
        alphaTexture = true;
    else
        return false;
    if (alphaTexture && !c.samplers[0].present)
        alphaTexture = false; // white texture alpha x diffuse alpha
    if (alphaTexture && !colourTexture)
        return false;
    // A stage without a texture reads white: texture x diffuse is the diffuse colour.
    *texture = colourTexture && c.samplers[0].present;
    *alphaModulate = alphaTexture && c.samplers[0].present;
    return !*texture || GpuSimdSampler::canSampleFourAtOnce(c.samplers[0]);
}

bool stage1Shape(const PixelConfig& c, bool* texture)
{
    if (c.stageCount < 2)
    {
        *texture = false;
        return true;
    }
    if (c.stageCount > 2)
        return false;
    const StageConfig& st = c.stages[1];
    auto textureTimesCurrent = [](uint32_t a1, uint32_t a2)
    { return (a1 == kTaTexture && a2 == kTaCurrent) || (a2 == kTaTexture && a1 == kTaCurrent); };
    if (st.colourOp != TextureOp::modulate || !textureTimesCurrent(st.colourArg1, st.colourArg2))
        return false;
    if (st.alphaOp != TextureOp::disable &&
        !(st.alphaOp == TextureOp::modulate && textureTimesCurrent(st.alphaArg1, st.alphaArg2)))
        return false;
    *texture = c.samplers[1].present;
    return !*texture || GpuSimdSampler::canSampleFourAtOnce(c.samplers[1]);
}

// The blending the kernels do: none (the source replaces), source alpha over inverse source
// alpha, or the sum of source and destination (glows and lights).
BlendKind blendKind(const PixelConfig& c)
{
    if (!c.blend)
        return BlendKind::none;
    if (c.blendOp != BlendOp::add)
        return BlendKind::other;
    if (c.srcBlend == Blend::one && c.destBlend == Blend::zero)
        return BlendKind::none;
    if (c.srcBlend == Blend::srcAlpha && c.destBlend == Blend::invSrcAlpha)
        return BlendKind::alpha;
    if (c.srcBlend == Blend::one && c.destBlend == Blend::one)
        return BlendKind::add;
    return BlendKind::other;
}

using Kernel = PixelFunctions;

// The entries of the shape of both stages.
Kernel pickShape(bool tex0, bool alphaMod0, bool tex1, BlendKind blend, bool depth, bool wide,
                 bool sixteen)
{
    if (!tex0)
        return tex1 ? spanSecondTextureKernel(blend, depth, wide, sixteen)
                    : spanUntexturedKernel(blend, depth, wide, sixteen);
    if (alphaMod0)
        return tex1 ? spanModulatedTwiceKernel(blend, depth, wide, sixteen)
                    : spanModulatedKernel(blend, depth, wide, sixteen);
    return tex1 ? spanTexturedTwiceKernel(blend, depth, wide, sixteen)
                : spanTexturedKernel(blend, depth, wide, sixteen);
}

// The eight-pixel kernels where the draw allows them and the processor has AVX2.
bool wideKernels(const PixelConfig& c)
{
    return c.wideKernels && __builtin_cpu_supports("avx2");
}

// The sixteen-lane kernels where the draw allows them and the processor has AVX-512 (asked
// once).
bool sixteenLanes(const PixelConfig& c)
{
    static const bool avx512 = simd8::hasAvx512();
    return c.wideKernels && c.sixteenLanes && avx512;
}

Kernel selectKernel(const PixelConfig& c)
{
    bool tex0 = false, alphaMod0 = false, tex1 = false;
    if (c.fog || c.alphaTest || !stage0Shape(c, &tex0, &alphaMod0) || !stage1Shape(c, &tex1))
        return {nullptr, nullptr, nullptr};
    const BlendKind blend = blendKind(c);
    if (blend == BlendKind::other)
        return {nullptr, nullptr, nullptr};
    const bool depth = c.depthTest, wide = wideKernels(c), sixteen = wide && sixteenLanes(c);
    return pickShape(tex0, alphaMod0, tex1, blend, depth, wide, sixteen);
}

} // namespace

SpanFunction selectSpanKernel(const PixelConfig& c)
{
    return selectKernel(c).spans;
}

PixelFunctions selectKernelFunctions(const PixelConfig& c)
{
    return selectKernel(c);
}

} // namespace sys
