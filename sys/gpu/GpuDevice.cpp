/*
 * Keeps the state of a Direct3D-style device: render, stage and sampler words, transforms, bound
 * resources, and the back buffer and optional depth surface it owns. The create methods hand a
 * shared live-object counter to the resources they make, except declarations and effects, and
 * reset() refuses to go on while that counter is above zero. Bindings hold references of their
 * own, so a bound object outlives the caller's release. A lost device turns clear() into a no-op
 * and makes present() fail until reset() has built a new swap chain and restored the default
 * states.
 */
#include "sys/gpu/GpuDevice.h"

#include "sys/gpu/GpuPresenter.h"
#include "sys/gpu/VsFreeForm.h"
#include "sys/gpu/VsLensFlare.h"
#include "sys/gpu/VsMultiBonedLit.h"
#include "sys/gpu/VsShadow.h"
#include "sys/gpu/VsSingleBonedLit.h"
#include "sys/gpu/VsStaticScene.h"
#include "sys/os/SysLog.h"

#include <algorithm>
#include <cstring>

namespace sys
{

namespace
{

// States that setRenderState takes without a log line. One missing here is still stored and can be
// read back; it is only reported once.
constexpr RenderState kKnownRenderStates[] = {
    RenderState::zEnable,
    RenderState::fillMode,
    RenderState::shadeMode,
    RenderState::zWriteEnable,
    RenderState::alphaTestEnable,
    RenderState::lastPixel,
    RenderState::srcBlend,
    RenderState::destBlend,
    RenderState::cullMode,
    RenderState::zFunc,
    RenderState::alphaRef,
    RenderState::alphaFunc,
    RenderState::ditherEnable,
    RenderState::alphaBlendEnable,
    RenderState::fogEnable,
    RenderState::specularEnable,
    RenderState::fogColor,
    RenderState::fogTableMode,
    RenderState::fogStart,
    RenderState::fogEnd,
    RenderState::fogDensity,
    RenderState::rangeFogEnable,
    RenderState::stencilEnable,
    RenderState::textureFactor,
    RenderState::clipping,
    RenderState::lighting,
    RenderState::ambient,
    RenderState::fogVertexMode,
    RenderState::colorVertex,
    RenderState::localViewer,
    RenderState::normalizeNormals,
    RenderState::diffuseMaterialSource,
    RenderState::specularMaterialSource,
    RenderState::ambientMaterialSource,
    RenderState::emissiveMaterialSource,
    RenderState::vertexBlend,
    RenderState::colorWriteEnable,
    RenderState::blendOp,
};

// The same for setTextureStageState, except that the value is part of the report's key: an
// unlisted type is logged again for each new value.
constexpr TextureStageState kKnownStageStates[] = {
    TextureStageState::colorOp,       TextureStageState::colorArg1,
    TextureStageState::colorArg2,     TextureStageState::alphaOp,
    TextureStageState::alphaArg1,     TextureStageState::alphaArg2,
    TextureStageState::texCoordIndex, TextureStageState::textureTransformFlags,
};

// Direct3D allows more stages and samplers than the engine uses; those are accepted and
// ignored.
constexpr uint32_t kApiStages = 8;
constexpr uint32_t kApiSamplers = 16;

// Render states are 32-bit words, so float settings are kept as their bit pattern: 1.0f is stored
// as 0x3F800000. Copying the bytes avoids the undefined behaviour of reading a float through an
// integer pointer.
uint32_t floatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// The inverse of floatBits; setRenderState uses it to hand the stored fog distances on as floats.
float bitsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// Both ends count as valid: a side of 1 and a side of exactly kGpuMaxDimension pass, 0 does not.
bool validSize(uint32_t width, uint32_t height)
{
    return width >= 1 && height >= 1 && width <= kGpuMaxDimension && height <= kGpuMaxDimension;
}
} // namespace

int GpuDevice::create(const PresentParameters& parameters, uint32_t behaviourFlags,
                      const DeviceCaps& caps, GpuDevice** device)
{
    if (!device)
        return kGpuInvalidCall;
    *device = nullptr;
    // A device whose swap chain is refused is dropped through release(), and the caller's pointer
    // stays null until everything below has succeeded.
    GpuDevice* created = new GpuDevice(parameters, behaviourFlags, caps);
    if (!created->createSwapChain(parameters))
    {
        created->release();
        return kGpuInvalidCall;
    }
    // Has to follow createSwapChain: it binds the back buffer and sizes the viewport from it.
    created->setDefaultStates();
    created->setWorkerCount(GpuWorkers::defaultThreadCount());
    *device = created;
    return kGpuOk;
}

// The counter starts at zero and is shared with the resources made later; the device itself passes
// nullptr to its base and so is not counted.
GpuDevice::GpuDevice(const PresentParameters& parameters, uint32_t behaviourFlags,
                     const DeviceCaps& caps)
    : GpuResource(Pool::managed, nullptr), m_parameters(parameters),
      m_behaviourFlags(behaviourFlags), m_caps(caps), m_liveDefaultCount(std::make_shared<int>(0))
{
}

GpuDevice::~GpuDevice()
{
    // The bound target is often the back buffer itself, held by a second reference, so the
    // bindings' references and the owning ones below must both be dropped.
    releaseBindings();
    releaseAndClear(m_backBuffer);
    releaseAndClear(m_autoDepth);
}

// Overwrites m_backBuffer and m_autoDepth without releasing them, so a caller must have moved the
// old surfaces aside first, as reset() does. The refusals before the first surface is made leave
// the device unchanged.
bool GpuDevice::createSwapChain(const PresentParameters& p)
{
    if (!validSize(p.backBufferWidth, p.backBufferHeight))
    {
        logLine("gpu: back buffer of %u x %u pixels refused", p.backBufferWidth,
                p.backBufferHeight);
        return false;
    }
    // An unknown format means "choose one". The choice is written back to m_parameters below, so
    // later readers see the real format.
    const Format format =
        p.backBufferFormat == Format::unknown ? Format::x8r8g8b8 : p.backBufferFormat;
    // The depth format is looked at only when a depth surface is asked for; otherwise its value
    // does not matter.
    if (!isColourFormat(format) ||
        (p.enableAutoDepthStencil && p.autoDepthStencilFormat != Format::d24s8))
        return false;
    // Made without the live counter. reset() still holds the old swap chain when it reads the
    // count, so counting these surfaces would make it refuse its own device.
    m_backBuffer = GpuSurface::create(p.backBufferWidth, p.backBufferHeight, format,
                                      kUsageRenderTarget, Pool::defaultPool, nullptr);
    if (p.enableAutoDepthStencil)
        m_autoDepth = GpuSurface::create(p.backBufferWidth, p.backBufferHeight, Format::d24s8,
                                         kUsageDepthStencil, Pool::defaultPool, nullptr);
    m_parameters = p;
    m_parameters.backBufferFormat = format;
    return m_backBuffer != nullptr;
}

// Leaves the device with no render target, which getRenderTarget and setDefaultStates' callers
// rely on having. While the device stays in use, setDefaultStates must follow, as it does on the
// paths of reset() that come after this call.
void GpuDevice::releaseBindings()
{
    releaseAndClear(m_renderTarget);
    releaseAndClear(m_depthStencil);
    for (GpuTexture*& texture : m_textures)
        releaseAndClear(texture);
    releaseAndClear(m_stream);
    releaseAndClear(m_indices);
    releaseAndClear(m_declaration);
}

// Binds the back buffer and automatic depth surface without releasing what was bound, so it may
// run only on a new device or after releaseBindings(). Textures, stream, indices and declaration
// are not touched here.
void GpuDevice::setDefaultStates()
{
    // Whatever is not set below starts at zero, which leaves alpha testing, alpha blending, fog
    // and the stencil off.
    std::fill(std::begin(m_renderStates), std::end(m_renderStates), 0u);
    uint32_t* rs = m_renderStates;
    auto set = [rs](RenderState s, uint32_t v) { rs[static_cast<uint32_t>(s)] = v; };
    set(RenderState::zEnable, m_parameters.enableAutoDepthStencil ? 1 : 0);
    set(RenderState::fillMode, 3);
    set(RenderState::shadeMode, 2);
    set(RenderState::zWriteEnable, 1);
    set(RenderState::lastPixel, 1);
    set(RenderState::srcBlend, static_cast<uint32_t>(Blend::one));
    set(RenderState::destBlend, static_cast<uint32_t>(Blend::zero));
    set(RenderState::cullMode, static_cast<uint32_t>(Cull::counterClockwise));
    set(RenderState::zFunc, static_cast<uint32_t>(Compare::lessEqual));
    set(RenderState::alphaFunc, static_cast<uint32_t>(Compare::always));
    set(RenderState::fogStart, floatBits(0.0f));
    set(RenderState::fogEnd, floatBits(1.0f));
    set(RenderState::fogDensity, floatBits(1.0f));
    set(RenderState::textureFactor, 0xFFFFFFFFu);
    set(RenderState::clipping, 1);
    set(RenderState::lighting, 1);
    set(RenderState::colorVertex, 1);
    set(RenderState::localViewer, 1);
    set(RenderState::diffuseMaterialSource, 1);
    set(RenderState::specularMaterialSource, 2);
    set(RenderState::colorWriteEnable, 0xF);
    set(RenderState::blendOp, static_cast<uint32_t>(BlendOp::add));

    for (uint32_t stage = 0; stage < kTextureStageCount; ++stage)
    {
        uint32_t* ts = m_stageStates[stage];
        std::fill(ts, ts + kTextureStageStateCount, 0u);
        auto setStage = [ts](TextureStageState s, uint32_t v) { ts[static_cast<uint32_t>(s)] = v; };
        // Only stage 0 starts active: its colour is the texture times the current colour, and its
        // alpha comes from the texture alone.
        setStage(TextureStageState::colorOp,
                 static_cast<uint32_t>(stage == 0 ? TextureOp::modulate : TextureOp::disable));
        setStage(TextureStageState::colorArg1, kTaTexture);
        setStage(TextureStageState::colorArg2, kTaCurrent);
        setStage(TextureStageState::alphaOp,
                 static_cast<uint32_t>(stage == 0 ? TextureOp::selectArg1 : TextureOp::disable));
        setStage(TextureStageState::alphaArg1, kTaTexture);
        setStage(TextureStageState::alphaArg2, kTaCurrent);
        // Each stage reads the coordinate set of its own number, so stage 1 starts with set 1.
        setStage(TextureStageState::texCoordIndex, stage);
    }
    for (uint32_t sampler = 0; sampler < kSamplerCount; ++sampler)
    {
        uint32_t* ss = m_samplerStates[sampler];
        std::fill(ss, ss + kSamplerStateCount, 0u);
        ss[static_cast<uint32_t>(SamplerState::addressU)] = 1;
        ss[static_cast<uint32_t>(SamplerState::addressV)] = 1;
        ss[static_cast<uint32_t>(SamplerState::addressW)] = 1;
        ss[static_cast<uint32_t>(SamplerState::magFilter)] = 1;
        ss[static_cast<uint32_t>(SamplerState::minFilter)] = 1;
        ss[static_cast<uint32_t>(SamplerState::maxAnisotropy)] = 1;
    }
    // The fog words above were written straight into the array, past the forwarding in
    // setRenderState. A fresh object drops the fog and transforms set earlier, which would
    // otherwise outlive a reset.
    m_fixedFunction = GpuFixedFunction();
    m_program = nullptr;
    m_fvf = 0;
    m_useDeclaration = false;
    // The binding takes a reference beside the owning one, so that setRenderTarget can release it
    // without destroying the back buffer.
    m_renderTarget = m_backBuffer;
    m_renderTarget->addRef();
    if (m_autoDepth)
    {
        m_depthStencil = m_autoDepth;
        m_depthStencil->addRef();
    }
    m_viewport = {0, 0, m_backBuffer->width(), m_backBuffer->height(), 0.0f, 1.0f};
}

// Packs the three numbers into one key: kind from bit 56, key from bit 32, value below. Kind 2,
// key 5 and value 7 give 0x0200000500000007. The fields stay apart while key is below 2^24.
void GpuDevice::logOnce(uint32_t kind, uint32_t key, uint32_t value, const char* what)
{
    const uint64_t id =
        (static_cast<uint64_t>(kind) << 56) ^ (static_cast<uint64_t>(key) << 32) ^ value;
    // insert() reports true only for an id not seen before. The set is kept across reset(), so a
    // message is not repeated after one.
    if (m_logged.insert(id).second)
        logLine("gpu: %s %u (value %u) is not supported; ignored", what, key, value);
}

int GpuDevice::getDeviceCaps(DeviceCaps* caps) const
{
    if (!caps)
        return kGpuInvalidCall;
    *caps = m_caps;
    return kGpuOk;
}

// A refused request comes back from the factory as null, which is both what the caller's pointer
// receives and what turns the result into a failure. The buffer methods below work the same way.
int GpuDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                             Format format, Pool pool, GpuTexture** texture)
{
    if (!texture)
        return kGpuInvalidCall;
    *texture = GpuTexture::create(width, height, levels, usage, format, pool, m_liveDefaultCount);
    return *texture ? kGpuOk : kGpuInvalidCall;
}

// The two unnamed parameters are accepted and ignored. The surface goes into the default pool with
// the live counter, so the caller has to release it before reset().
int GpuDevice::createDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                         uint32_t multiSample, uint32_t, int32_t,
                                         GpuSurface** surface)
{
    if (!surface)
        return kGpuInvalidCall;
    *surface = nullptr;
    if (format != Format::d24s8 || multiSample != 0)
        return kGpuInvalidCall;
    *surface = GpuSurface::create(width, height, format, kUsageDepthStencil, Pool::defaultPool,
                                  m_liveDefaultCount);
    return *surface ? kGpuOk : kGpuInvalidCall;
}

// Made with no usage bits, so setRenderTarget will not take it. In the system-memory pool it can
// serve as the destination of getRenderTargetData.
int GpuDevice::createOffscreenPlainSurface(uint32_t width, uint32_t height, Format format,
                                           Pool pool, GpuSurface** surface)
{
    if (!surface)
        return kGpuInvalidCall;
    *surface = nullptr;
    if (!isColourFormat(format))
        return kGpuInvalidCall;
    *surface = GpuSurface::create(width, height, format, 0, pool, m_liveDefaultCount);
    return *surface ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                  GpuVertexBuffer** buffer)
{
    if (!buffer)
        return kGpuInvalidCall;
    *buffer = GpuVertexBuffer::create(length, usage, fvf, pool, m_liveDefaultCount);
    return *buffer ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                 GpuIndexBuffer** buffer)
{
    if (!buffer)
        return kGpuInvalidCall;
    *buffer = GpuIndexBuffer::create(length, usage, format, pool, m_liveDefaultCount);
    return *buffer ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createVertexDeclaration(const VertexElement* elements,
                                       GpuVertexDeclaration** declaration)
{
    // No live counter is passed, so a declaration the caller still holds does not stand in the way
    // of reset().
    if (!declaration)
        return kGpuInvalidCall;
    *declaration = GpuVertexDeclaration::create(elements);
    return *declaration ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createEffect(const char* name, GpuEffect** effect)
{
    if (!effect || !name)
        return kGpuInvalidCall;
    *effect = nullptr;
    // The name must match exactly, case included. An unlisted one leaves *effect null, and the
    // call fails.
    const std::string n = name;
    if (n == "VsSingleBonedLit")
        *effect = new VsSingleBonedLit(this);
    else if (n == "VsMultiBonedLit")
        *effect = new VsMultiBonedLit(this);
    else if (n == "VsShadow")
        *effect = new VsShadow(this);
    else if (n == "VsStaticScene")
        *effect = new VsStaticScene(this);
    else if (n == "VsFreeForm")
        *effect = new VsFreeForm(this);
    else if (n == "VsLensFlare")
        *effect = new VsLensFlare(this);
    return *effect ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::getBackBuffer(uint32_t swapChain, uint32_t index, GpuSurface** surface)
{
    if (!surface || swapChain != 0 || index != 0)
        return kGpuInvalidCall;
    // The reference added here belongs to the caller, who must release it; the other getters that
    // return a surface do the same.
    m_backBuffer->addRef();
    *surface = m_backBuffer;
    return kGpuOk;
}

int GpuDevice::getRenderTarget(uint32_t index, GpuSurface** surface)
{
    if (!surface || index != 0)
        return kGpuInvalidCall;
    m_renderTarget->addRef();
    *surface = m_renderTarget;
    return kGpuOk;
}

int GpuDevice::setRenderTarget(uint32_t index, GpuSurface* surface)
{
    if (index != 0 || !surface || surface->isDepthStencil() ||
        !(surface->desc().usage & kUsageRenderTarget))
        return kGpuInvalidCall;
    // Taken before the old target is let go: binding the surface that is already bound could
    // otherwise drop its last reference and free it. The other binding methods keep this order
    // too.
    surface->addRef();
    releaseAndClear(m_renderTarget);
    m_renderTarget = surface;
    // A new target discards the caller's viewport for one covering the whole surface, so a custom
    // viewport has to be set after the target.
    m_viewport = {0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
    return kGpuOk;
}

// With nothing bound it fails with kGpuNotAvailable and a null *surface, which tells this case
// apart from a bad argument.
int GpuDevice::getDepthStencilSurface(GpuSurface** surface)
{
    if (!surface)
        return kGpuInvalidCall;
    *surface = m_depthStencil;
    if (!m_depthStencil)
        return kGpuNotAvailable;
    m_depthStencil->addRef();
    return kGpuOk;
}

// Null unbinds; clear() then refuses the depth and stencil flags until another surface is bound.
int GpuDevice::setDepthStencilSurface(GpuSurface* surface)
{
    if (surface && !surface->isDepthStencil())
        return kGpuInvalidCall;
    if (surface)
        surface->addRef();
    releaseAndClear(m_depthStencil);
    m_depthStencil = surface;
    return kGpuOk;
}

int GpuDevice::getRenderTargetData(GpuSurface* target, GpuSurface* destination)
{
    if (!target || !destination || target->isDepthStencil() ||
        destination->pool() != Pool::systemMemory || target->width() != destination->width() ||
        target->height() != destination->height() || target->format() != destination->format())
        return kGpuInvalidCall;
    // One copy serves the whole image because sizes and formats were found equal and rows are
    // packed at 4 bytes a pixel: 640 x 480 copies 1,228,800 bytes. The cast makes the product
    // size_t wide.
    std::memcpy(destination->pixels(), target->pixels(),
                static_cast<size_t>(target->width()) * target->height() * 4);
    return kGpuOk;
}

int GpuDevice::setRenderState(RenderState state, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (index >= kRenderStateCount)
        return kGpuInvalidCall;
    // Logged with value 0 whatever the caller passed, so an unlisted state gives one line in all,
    // not one per value.
    if (std::find(std::begin(kKnownRenderStates), std::end(kKnownRenderStates), state) ==
        std::end(kKnownRenderStates))
        logOnce(kLogRenderState, index, 0, "render state");
    m_renderStates[index] = value;
    // m_fixedFunction keeps its own fog settings, and setFog takes all three at once. Resending
    // them on any change lets callers set mode, start and end in any order; only the linear mode
    // switches this fog on.
    if (state == RenderState::fogVertexMode || state == RenderState::fogStart ||
        state == RenderState::fogEnd)
        m_fixedFunction.setFog(
            m_renderStates[static_cast<uint32_t>(RenderState::fogVertexMode)] ==
                static_cast<uint32_t>(FogMode::linear),
            bitsFloat(m_renderStates[static_cast<uint32_t>(RenderState::fogStart)]),
            bitsFloat(m_renderStates[static_cast<uint32_t>(RenderState::fogEnd)]));
    return kGpuOk;
}

int GpuDevice::getRenderState(RenderState state, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (!value || index >= kRenderStateCount)
        return kGpuInvalidCall;
    *value = m_renderStates[index];
    return kGpuOk;
}

int GpuDevice::setTextureStageState(uint32_t stage, TextureStageState type, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(type);
    // Stages from kApiStages up are an error. Those from kTextureStageCount up to that limit
    // report success but store nothing, so a caller that sets up unused stages keeps working.
    if (stage >= kApiStages || index >= kTextureStageStateCount)
        return kGpuInvalidCall;
    if (stage >= kTextureStageCount)
    {
        logOnce(kLogStage, stage, index, "texture stage");
        return kGpuOk;
    }
    if (std::find(std::begin(kKnownStageStates), std::end(kKnownStageStates), type) ==
        std::end(kKnownStageStates))
        logOnce(kLogStage, index, value, "texture stage state");
    m_stageStates[stage][index] = value;
    return kGpuOk;
}

int GpuDevice::getTextureStageState(uint32_t stage, TextureStageState type, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(type);
    // Stricter than the setter: a stage that setTextureStageState accepts and ignores has no
    // stored value, so reading it fails.
    if (!value || stage >= kTextureStageCount || index >= kTextureStageStateCount)
        return kGpuInvalidCall;
    *value = m_stageStates[stage][index];
    return kGpuOk;
}

int GpuDevice::setSamplerState(uint32_t sampler, SamplerState type, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(type);
    // Index 0 names no sampler state that can be set, so its slot keeps the zero from
    // setDefaultStates, and getSamplerState reads that back.
    if (sampler >= kApiSamplers || index >= kSamplerStateCount || index == 0)
        return kGpuInvalidCall;
    if (sampler >= kSamplerCount)
    {
        logOnce(kLogSampler, sampler, index, "sampler");
        return kGpuOk;
    }
    m_samplerStates[sampler][index] = value;
    return kGpuOk;
}

int GpuDevice::getSamplerState(uint32_t sampler, SamplerState type, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(type);
    if (!value || sampler >= kSamplerCount || index >= kSamplerStateCount)
        return kGpuInvalidCall;
    *value = m_samplerStates[sampler][index];
    return kGpuOk;
}

int GpuDevice::setTexture(uint32_t stage, GpuTexture* texture)
{
    if (stage >= kApiStages)
        return kGpuInvalidCall;
    // No reference is taken for an ignored stage. Clearing one with null is silent, since nothing
    // is lost by it.
    if (stage >= kTextureStageCount)
    {
        if (texture)
            logOnce(kLogStage, stage, 0, "texture on stage");
        return kGpuOk;
    }
    if (texture)
        texture->addRef();
    releaseAndClear(m_textures[stage]);
    m_textures[stage] = texture;
    return kGpuOk;
}

int GpuDevice::setTransform(TransformType type, const Matrix4& matrix)
{
    // Only these three matrices are kept; any other type is refused before it reaches
    // m_fixedFunction.
    if (type != TransformType::world && type != TransformType::view &&
        type != TransformType::projection)
        return kGpuInvalidCall;
    m_fixedFunction.setTransform(type, matrix);
    return kGpuOk;
}

int GpuDevice::getTransform(TransformType type, Matrix4* matrix) const
{
    if (!matrix || (type != TransformType::world && type != TransformType::view &&
                    type != TransformType::projection))
        return kGpuInvalidCall;
    *matrix = m_fixedFunction.transform(type);
    return kGpuOk;
}

int GpuDevice::setViewport(const Viewport& viewport)
{
    // The depth limits are tested as negated comparisons so that NaN, for which every ordered
    // comparison is false, is refused as well.
    if (viewport.width == 0 || viewport.height == 0 || viewport.width > kGpuMaxDimension ||
        viewport.height > kGpuMaxDimension || viewport.x > kGpuMaxDimension ||
        viewport.y > kGpuMaxDimension || !(viewport.minZ >= 0.0f) || !(viewport.maxZ <= 1.0f))
        return kGpuInvalidCall;
    m_viewport = viewport;
    return kGpuOk;
}

int GpuDevice::getViewport(Viewport* viewport) const
{
    if (!viewport)
        return kGpuInvalidCall;
    *viewport = m_viewport;
    return kGpuOk;
}

int GpuDevice::setFvf(uint32_t fvf)
{
    // Built only to learn whether the format can be decoded; the layout is then thrown away and
    // the code itself is kept.
    VertexLayout layout;
    if (!VertexLayout::fromFvf(fvf, &layout))
        return kGpuInvalidCall;
    m_fvf = fvf;
    // A declaration bound earlier stays referenced but is no longer selected; setVertexDeclaration
    // has to be called again to return to it.
    m_useDeclaration = false;
    return kGpuOk;
}

int GpuDevice::setVertexDeclaration(GpuVertexDeclaration* declaration)
{
    if (declaration)
        declaration->addRef();
    releaseAndClear(m_declaration);
    m_declaration = declaration;
    // A null declaration unbinds the old one and selects the last format given to setFvf again.
    m_useDeclaration = declaration != nullptr;
    return kGpuOk;
}

int GpuDevice::setStreamSource(uint32_t stream, GpuVertexBuffer* buffer, uint32_t offset,
                               uint32_t stride)
{
    // There is a single vertex stream. A null buffer is allowed and unbinds the current one.
    if (stream != 0)
        return kGpuInvalidCall;
    if (buffer)
        buffer->addRef();
    releaseAndClear(m_stream);
    m_stream = buffer;
    m_streamOffset = offset;
    m_streamStride = stride;
    return kGpuOk;
}

int GpuDevice::setIndices(GpuIndexBuffer* buffer)
{
    if (buffer)
        buffer->addRef();
    releaseAndClear(m_indices);
    m_indices = buffer;
    return kGpuOk;
}

namespace
{
// Fills rows top to bottom - 1, columns left to right - 1, of a surface `pitch` elements wide.
// Whole rows are one run: the processor streams a long run much faster than many short ones.
template <typename T>
void fillRect(T* base, size_t pitch, int32_t left, int32_t top, int32_t right, int32_t bottom,
              T value)
{
    // std::fill needs its start not to lie past its end. Reversed bounds do reach this point: a
    // tile starting at column 128 over a depth surface 64 wide arrives with left 128 and right 64.
    if (left >= right || top >= bottom)
        return;
    // Rows touch in memory only when the rectangle spans the full pitch. With a pitch of 640, rows
    // 10 to 19 are then one fill from element 6400 up to 12800.
    if (left == 0 && static_cast<size_t>(right) == pitch)
    {
        std::fill(base + static_cast<size_t>(top) * pitch,
                  base + static_cast<size_t>(bottom) * pitch, value);
        return;
    }
    for (int32_t y = top; y < bottom; ++y)
    {
        T* row = base + static_cast<size_t>(y) * pitch;
        std::fill(row + left, row + right, value);
    }
}

// A clear of one rectangle: a screen tile per task when the threads share it (the tiles never
// share a pixel), else the whole rectangle at once.
struct ClearJob
{
    GpuSurface* target;
    GpuSurface* depthStencil;
    uint32_t flags, colour;
    float depth;
    uint8_t stencil;

    // Threads may run this at the same time on one job, so the job is only read and each call
    // writes within its own area.
    static void run(void* context, const Rect& area)
    {
        const ClearJob& job = *static_cast<const ClearJob*>(context);
        if (job.flags & kClearTarget)
            fillRect(job.target->pixels(), job.target->width(), area.left, area.top, area.right,
                     area.bottom, job.colour);
        GpuSurface* ds = job.depthStencil;
        if (!ds)
            return;
        // The area was cut to the colour target's view, and the depth surface may be smaller, so
        // its far edges are cut again here.
        const int32_t right = std::min(area.right, static_cast<int32_t>(ds->width()));
        const int32_t bottom = std::min(area.bottom, static_cast<int32_t>(ds->height()));
        if (job.flags & kClearZBuffer)
            fillRect(ds->depth(), ds->width(), area.left, area.top, right, bottom, job.depth);
        if (job.flags & kClearStencil)
            fillRect(ds->stencil(), ds->width(), area.left, area.top, right, bottom, job.stencil);
    }
};
} // namespace

int GpuDevice::clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour,
                     float z, uint32_t stencil)
{
    // Checked before the lost state, so a wrong call fails on a lost device too. Any unknown flag
    // refuses the whole clear.
    if ((flags & ~(kClearTarget | kClearZBuffer | kClearStencil)) != 0 ||
        ((flags & (kClearZBuffer | kClearStencil)) && !m_depthStencil) || (rectCount && !rects))
        return kGpuInvalidCall;
    // Success is reported although nothing is drawn; the loss shows in present() and
    // testCooperativeLevel().
    if (m_lost)
        return kGpuOk;
    // Depth is held to 0..1: -0.5 clears to 0 and 1.5 to 1.
    const float depth = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
    const Rect view = drawRectangle(false);
    // Without rectangles the loop still runs once, over the whole view.
    const uint32_t count = rectCount ? rectCount : 1;
    for (uint32_t r = 0; r < count; ++r)
    {
        // Only the low 8 bits of the stencil value are kept, so 0x1FF clears to 0xFF. The job
        // lives for one pass of the loop, so forEachTile must have finished with it on return.
        ClearJob job = {m_renderTarget, m_depthStencil, flags, colour, depth,
                        static_cast<uint8_t>(stencil)};
        // Each edge is cut to the view: columns -10 to 700 against a view of 0 to 640 leave 0 to
        // 640.
        Rect area = view;
        if (rectCount)
            area = {std::max(view.left, rects[r].left), std::max(view.top, rects[r].top),
                    std::min(view.right, rects[r].right), std::min(view.bottom, rects[r].bottom)};
        // A rectangle wholly outside the viewport clears nothing. The tiles are those the draws
        // use, each cleared by the thread that then draws it.
        m_rasteriser.forEachTile(area, view.right, &ClearJob::run, &job);
    }
    return kGpuOk;
}

// Scenes do not nest: a second begin, or an end without a begin, fails and leaves the flag as it
// was.
int GpuDevice::beginScene()
{
    if (m_inScene)
        return kGpuInvalidCall;
    m_inScene = true;
    return kGpuOk;
}

int GpuDevice::endScene()
{
    if (!m_inScene)
        return kGpuInvalidCall;
    m_inScene = false;
    return kGpuOk;
}

int GpuDevice::present()
{
    if (m_lost)
        return kGpuDeviceLost;
    // Without a presenter the call succeeds and shows nothing, which suits runs without a window.
    if (m_parameters.presenter)
        return m_parameters.presenter->present(*m_backBuffer);
    return kGpuOk;
}

// No cursor state is kept; the argument is ignored and the answer is the same each time.
int GpuDevice::showCursor(int32_t)
{
    return 0;
}

int GpuDevice::testCooperativeLevel()
{
    if (!m_lost)
        return kGpuOk;
    // Each poll uses up one step of the simulated loss. After simulateDeviceLost(2), two polls
    // answer kGpuDeviceLost, and later ones kGpuDeviceNotReset until reset() succeeds.
    if (m_lostPolls > 0)
    {
        --m_lostPolls;
        return kGpuDeviceLost;
    }
    return kGpuDeviceNotReset;
}

// With 0 polls the device can be reset at once; otherwise reset() is refused until
// testCooperativeLevel() has counted them down.
void GpuDevice::simulateDeviceLost(uint32_t lostPolls)
{
    m_lost = true;
    m_lostPolls = lostPolls;
}

int GpuDevice::reset(const PresentParameters& parameters)
{
    if (m_lost && m_lostPolls > 0)
        return kGpuDeviceLost;
    // Let go before counting, because a resource held only by a binding would still count as
    // alive. The price is that a refused reset also loses the caller's bindings and states.
    releaseBindings();
    m_program = nullptr;
    if (*m_liveDefaultCount > 0)
    {
        logLine("gpu: reset refused: %d default-pool objects are still alive", *m_liveDefaultCount);
        // The old swap chain is still in place, so this binds it again and leaves a usable device;
        // a lost one stays lost.
        setDefaultStates();
        return kGpuInvalidCall;
    }
    // The old surfaces are set aside rather than released, so that a refused swap chain can be
    // undone.
    GpuSurface* oldBack = m_backBuffer;
    GpuSurface* oldDepth = m_autoDepth;
    const PresentParameters old = m_parameters;
    m_backBuffer = nullptr;
    m_autoDepth = nullptr;
    if (!createSwapChain(parameters))
    {
        // createSwapChain can fail after making some of its surfaces, so these are released before
        // the old ones return. It may have replaced m_parameters by then too.
        releaseAndClear(m_backBuffer);
        releaseAndClear(m_autoDepth);
        m_backBuffer = oldBack;
        m_autoDepth = oldDepth;
        m_parameters = old;
        setDefaultStates();
        return kGpuInvalidCall;
    }
    releaseAndClear(oldBack);
    releaseAndClear(oldDepth);
    // Runs once the members hold the new surfaces, so the target, depth binding and viewport come
    // from them.
    setDefaultStates();
    // Only a completed reset ends the loss; it also closes a scene left open.
    m_lost = false;
    m_inScene = false;
    return kGpuOk;
}

} // namespace sys
