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

uint32_t floatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

float bitsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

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
    GpuDevice* created = new GpuDevice(parameters, behaviourFlags, caps);
    if (!created->createSwapChain(parameters))
    {
        created->release();
        return kGpuInvalidCall;
    }
    created->setDefaultStates();
    *device = created;
    return kGpuOk;
}

GpuDevice::GpuDevice(const PresentParameters& parameters, uint32_t behaviourFlags,
                     const DeviceCaps& caps)
    : GpuResource(Pool::managed, nullptr), parameters_(parameters), behaviourFlags_(behaviourFlags),
      caps_(caps), liveDefaultCount_(std::make_shared<int>(0))
{
}

GpuDevice::~GpuDevice()
{
    releaseBindings();
    releaseAndClear(backBuffer_);
    releaseAndClear(autoDepth_);
}

bool GpuDevice::createSwapChain(const PresentParameters& p)
{
    if (!validSize(p.backBufferWidth, p.backBufferHeight))
    {
        logLine("gpu: back buffer of %u x %u pixels refused", p.backBufferWidth,
                p.backBufferHeight);
        return false;
    }
    const Format format =
        p.backBufferFormat == Format::unknown ? Format::x8r8g8b8 : p.backBufferFormat;
    if (!isColourFormat(format) ||
        (p.enableAutoDepthStencil && p.autoDepthStencilFormat != Format::d24s8))
        return false;
    backBuffer_ = GpuSurface::create(p.backBufferWidth, p.backBufferHeight, format,
                                     kUsageRenderTarget, Pool::defaultPool, nullptr);
    if (p.enableAutoDepthStencil)
        autoDepth_ = GpuSurface::create(p.backBufferWidth, p.backBufferHeight, Format::d24s8,
                                        kUsageDepthStencil, Pool::defaultPool, nullptr);
    parameters_ = p;
    parameters_.backBufferFormat = format;
    return backBuffer_ != nullptr;
}

void GpuDevice::releaseBindings()
{
    releaseAndClear(renderTarget_);
    releaseAndClear(depthStencil_);
    for (GpuTexture*& texture : textures_)
        releaseAndClear(texture);
    releaseAndClear(stream_);
    releaseAndClear(indices_);
    releaseAndClear(declaration_);
}

void GpuDevice::setDefaultStates()
{
    std::fill(std::begin(renderStates_), std::end(renderStates_), 0u);
    uint32_t* rs = renderStates_;
    auto set = [rs](RenderState s, uint32_t v) { rs[static_cast<uint32_t>(s)] = v; };
    set(RenderState::zEnable, parameters_.enableAutoDepthStencil ? 1 : 0);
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
        uint32_t* ts = stageStates_[stage];
        std::fill(ts, ts + kTextureStageStateCount, 0u);
        auto setStage = [ts](TextureStageState s, uint32_t v) { ts[static_cast<uint32_t>(s)] = v; };
        setStage(TextureStageState::colorOp,
                 static_cast<uint32_t>(stage == 0 ? TextureOp::modulate : TextureOp::disable));
        setStage(TextureStageState::colorArg1, kTaTexture);
        setStage(TextureStageState::colorArg2, kTaCurrent);
        setStage(TextureStageState::alphaOp,
                 static_cast<uint32_t>(stage == 0 ? TextureOp::selectArg1 : TextureOp::disable));
        setStage(TextureStageState::alphaArg1, kTaTexture);
        setStage(TextureStageState::alphaArg2, kTaCurrent);
        setStage(TextureStageState::texCoordIndex, stage);
    }
    for (uint32_t sampler = 0; sampler < kSamplerCount; ++sampler)
    {
        uint32_t* ss = samplerStates_[sampler];
        std::fill(ss, ss + kSamplerStateCount, 0u);
        ss[static_cast<uint32_t>(SamplerState::addressU)] = 1;
        ss[static_cast<uint32_t>(SamplerState::addressV)] = 1;
        ss[static_cast<uint32_t>(SamplerState::addressW)] = 1;
        ss[static_cast<uint32_t>(SamplerState::magFilter)] = 1;
        ss[static_cast<uint32_t>(SamplerState::minFilter)] = 1;
        ss[static_cast<uint32_t>(SamplerState::maxAnisotropy)] = 1;
    }
    fixedFunction_ = GpuFixedFunction();
    program_ = nullptr;
    fvf_ = 0;
    useDeclaration_ = false;
    renderTarget_ = backBuffer_;
    renderTarget_->addRef();
    if (autoDepth_)
    {
        depthStencil_ = autoDepth_;
        depthStencil_->addRef();
    }
    viewport_ = {0, 0, backBuffer_->width(), backBuffer_->height(), 0.0f, 1.0f};
}

void GpuDevice::logOnce(uint32_t kind, uint32_t key, uint32_t value, const char* what)
{
    const uint64_t id =
        (static_cast<uint64_t>(kind) << 56) ^ (static_cast<uint64_t>(key) << 32) ^ value;
    if (logged_.insert(id).second)
        logLine("gpu: %s %u (value %u) is not supported; ignored", what, key, value);
}

int GpuDevice::getDeviceCaps(DeviceCaps* caps) const
{
    if (!caps)
        return kGpuInvalidCall;
    *caps = caps_;
    return kGpuOk;
}

int GpuDevice::createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                             Format format, Pool pool, GpuTexture** texture)
{
    if (!texture)
        return kGpuInvalidCall;
    *texture = GpuTexture::create(width, height, levels, usage, format, pool, liveDefaultCount_);
    return *texture ? kGpuOk : kGpuInvalidCall;
}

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
                                  liveDefaultCount_);
    return *surface ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createOffscreenPlainSurface(uint32_t width, uint32_t height, Format format,
                                           Pool pool, GpuSurface** surface)
{
    if (!surface)
        return kGpuInvalidCall;
    *surface = nullptr;
    if (!isColourFormat(format))
        return kGpuInvalidCall;
    *surface = GpuSurface::create(width, height, format, 0, pool, liveDefaultCount_);
    return *surface ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                  GpuVertexBuffer** buffer)
{
    if (!buffer)
        return kGpuInvalidCall;
    *buffer = GpuVertexBuffer::create(length, usage, fvf, pool, liveDefaultCount_);
    return *buffer ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                 GpuIndexBuffer** buffer)
{
    if (!buffer)
        return kGpuInvalidCall;
    *buffer = GpuIndexBuffer::create(length, usage, format, pool, liveDefaultCount_);
    return *buffer ? kGpuOk : kGpuInvalidCall;
}

int GpuDevice::createVertexDeclaration(const VertexElement* elements,
                                       GpuVertexDeclaration** declaration)
{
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
    backBuffer_->addRef();
    *surface = backBuffer_;
    return kGpuOk;
}

int GpuDevice::getRenderTarget(uint32_t index, GpuSurface** surface)
{
    if (!surface || index != 0)
        return kGpuInvalidCall;
    renderTarget_->addRef();
    *surface = renderTarget_;
    return kGpuOk;
}

int GpuDevice::setRenderTarget(uint32_t index, GpuSurface* surface)
{
    if (index != 0 || !surface || surface->isDepthStencil() ||
        !(surface->desc().usage & kUsageRenderTarget))
        return kGpuInvalidCall;
    surface->addRef();
    releaseAndClear(renderTarget_);
    renderTarget_ = surface;
    viewport_ = {0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
    return kGpuOk;
}

int GpuDevice::getDepthStencilSurface(GpuSurface** surface)
{
    if (!surface)
        return kGpuInvalidCall;
    *surface = depthStencil_;
    if (!depthStencil_)
        return kGpuNotAvailable;
    depthStencil_->addRef();
    return kGpuOk;
}

int GpuDevice::setDepthStencilSurface(GpuSurface* surface)
{
    if (surface && !surface->isDepthStencil())
        return kGpuInvalidCall;
    if (surface)
        surface->addRef();
    releaseAndClear(depthStencil_);
    depthStencil_ = surface;
    return kGpuOk;
}

int GpuDevice::getRenderTargetData(GpuSurface* target, GpuSurface* destination)
{
    if (!target || !destination || target->isDepthStencil() ||
        destination->pool() != Pool::systemMemory || target->width() != destination->width() ||
        target->height() != destination->height() || target->format() != destination->format())
        return kGpuInvalidCall;
    std::memcpy(destination->pixels(), target->pixels(),
                static_cast<size_t>(target->width()) * target->height() * 4);
    return kGpuOk;
}

int GpuDevice::setRenderState(RenderState state, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (index >= kRenderStateCount)
        return kGpuInvalidCall;
    if (std::find(std::begin(kKnownRenderStates), std::end(kKnownRenderStates), state) ==
        std::end(kKnownRenderStates))
        logOnce(kLogRenderState, index, 0, "render state");
    renderStates_[index] = value;
    if (state == RenderState::fogVertexMode || state == RenderState::fogStart ||
        state == RenderState::fogEnd)
        fixedFunction_.setFog(
            renderStates_[static_cast<uint32_t>(RenderState::fogVertexMode)] ==
                static_cast<uint32_t>(FogMode::linear),
            bitsFloat(renderStates_[static_cast<uint32_t>(RenderState::fogStart)]),
            bitsFloat(renderStates_[static_cast<uint32_t>(RenderState::fogEnd)]));
    return kGpuOk;
}

int GpuDevice::getRenderState(RenderState state, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (!value || index >= kRenderStateCount)
        return kGpuInvalidCall;
    *value = renderStates_[index];
    return kGpuOk;
}

int GpuDevice::setTextureStageState(uint32_t stage, TextureStageState type, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(type);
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
    stageStates_[stage][index] = value;
    return kGpuOk;
}

int GpuDevice::getTextureStageState(uint32_t stage, TextureStageState type, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(type);
    if (!value || stage >= kTextureStageCount || index >= kTextureStageStateCount)
        return kGpuInvalidCall;
    *value = stageStates_[stage][index];
    return kGpuOk;
}

int GpuDevice::setSamplerState(uint32_t sampler, SamplerState type, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(type);
    if (sampler >= kApiSamplers || index >= kSamplerStateCount || index == 0)
        return kGpuInvalidCall;
    if (sampler >= kSamplerCount)
    {
        logOnce(kLogSampler, sampler, index, "sampler");
        return kGpuOk;
    }
    samplerStates_[sampler][index] = value;
    return kGpuOk;
}

int GpuDevice::getSamplerState(uint32_t sampler, SamplerState type, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(type);
    if (!value || sampler >= kSamplerCount || index >= kSamplerStateCount)
        return kGpuInvalidCall;
    *value = samplerStates_[sampler][index];
    return kGpuOk;
}

int GpuDevice::setTexture(uint32_t stage, GpuTexture* texture)
{
    if (stage >= kApiStages)
        return kGpuInvalidCall;
    if (stage >= kTextureStageCount)
    {
        if (texture)
            logOnce(kLogStage, stage, 0, "texture on stage");
        return kGpuOk;
    }
    if (texture)
        texture->addRef();
    releaseAndClear(textures_[stage]);
    textures_[stage] = texture;
    return kGpuOk;
}

int GpuDevice::setTransform(TransformType type, const Matrix4& matrix)
{
    if (type != TransformType::world && type != TransformType::view &&
        type != TransformType::projection)
        return kGpuInvalidCall;
    fixedFunction_.setTransform(type, matrix);
    return kGpuOk;
}

int GpuDevice::getTransform(TransformType type, Matrix4* matrix) const
{
    if (!matrix || (type != TransformType::world && type != TransformType::view &&
                    type != TransformType::projection))
        return kGpuInvalidCall;
    *matrix = fixedFunction_.transform(type);
    return kGpuOk;
}

int GpuDevice::setViewport(const Viewport& viewport)
{
    if (viewport.width == 0 || viewport.height == 0 || viewport.width > kGpuMaxDimension ||
        viewport.height > kGpuMaxDimension || viewport.x > kGpuMaxDimension ||
        viewport.y > kGpuMaxDimension || !(viewport.minZ >= 0.0f) || !(viewport.maxZ <= 1.0f))
        return kGpuInvalidCall;
    viewport_ = viewport;
    return kGpuOk;
}

int GpuDevice::getViewport(Viewport* viewport) const
{
    if (!viewport)
        return kGpuInvalidCall;
    *viewport = viewport_;
    return kGpuOk;
}

int GpuDevice::setFvf(uint32_t fvf)
{
    VertexLayout layout;
    if (!VertexLayout::fromFvf(fvf, &layout))
        return kGpuInvalidCall;
    fvf_ = fvf;
    useDeclaration_ = false;
    return kGpuOk;
}

int GpuDevice::setVertexDeclaration(GpuVertexDeclaration* declaration)
{
    if (declaration)
        declaration->addRef();
    releaseAndClear(declaration_);
    declaration_ = declaration;
    useDeclaration_ = declaration != nullptr;
    return kGpuOk;
}

int GpuDevice::setStreamSource(uint32_t stream, GpuVertexBuffer* buffer, uint32_t offset,
                               uint32_t stride)
{
    if (stream != 0)
        return kGpuInvalidCall;
    if (buffer)
        buffer->addRef();
    releaseAndClear(stream_);
    stream_ = buffer;
    streamOffset_ = offset;
    streamStride_ = stride;
    return kGpuOk;
}

int GpuDevice::setIndices(GpuIndexBuffer* buffer)
{
    if (buffer)
        buffer->addRef();
    releaseAndClear(indices_);
    indices_ = buffer;
    return kGpuOk;
}

int GpuDevice::clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour,
                     float z, uint32_t stencil)
{
    if ((flags & ~(kClearTarget | kClearZBuffer | kClearStencil)) != 0 ||
        ((flags & (kClearZBuffer | kClearStencil)) && !depthStencil_) || (rectCount && !rects))
        return kGpuInvalidCall;
    if (lost_)
        return kGpuOk;
    const float depth = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
    const Rect view = drawRectangle(false);
    const uint32_t count = rectCount ? rectCount : 1;
    for (uint32_t r = 0; r < count; ++r)
    {
        Rect area = view;
        if (rectCount)
            area = {std::max(view.left, rects[r].left), std::max(view.top, rects[r].top),
                    std::min(view.right, rects[r].right), std::min(view.bottom, rects[r].bottom)};
        for (int32_t y = area.top; y < area.bottom; ++y)
        {
            if (flags & kClearTarget)
            {
                uint32_t* row =
                    renderTarget_->pixels() + static_cast<size_t>(y) * renderTarget_->width();
                std::fill(row + area.left, row + area.right, colour);
            }
            if (!depthStencil_ || y >= static_cast<int32_t>(depthStencil_->height()))
                continue;
            const int32_t right =
                std::min(area.right, static_cast<int32_t>(depthStencil_->width()));
            const size_t offset = static_cast<size_t>(y) * depthStencil_->width();
            if ((flags & kClearZBuffer) && area.left < right)
                std::fill(depthStencil_->depth() + offset + area.left,
                          depthStencil_->depth() + offset + right, depth);
            if ((flags & kClearStencil) && area.left < right)
                std::fill(depthStencil_->stencil() + offset + area.left,
                          depthStencil_->stencil() + offset + right, static_cast<uint8_t>(stencil));
        }
    }
    return kGpuOk;
}

int GpuDevice::beginScene()
{
    if (inScene_)
        return kGpuInvalidCall;
    inScene_ = true;
    return kGpuOk;
}

int GpuDevice::endScene()
{
    if (!inScene_)
        return kGpuInvalidCall;
    inScene_ = false;
    return kGpuOk;
}

int GpuDevice::present()
{
    if (lost_)
        return kGpuDeviceLost;
    if (parameters_.presenter)
        return parameters_.presenter->present(*backBuffer_);
    return kGpuOk;
}

int GpuDevice::showCursor(int32_t)
{
    return 0;
}

int GpuDevice::testCooperativeLevel()
{
    if (!lost_)
        return kGpuOk;
    if (lostPolls_ > 0)
    {
        --lostPolls_;
        return kGpuDeviceLost;
    }
    return kGpuDeviceNotReset;
}

void GpuDevice::simulateDeviceLost(uint32_t lostPolls)
{
    lost_ = true;
    lostPolls_ = lostPolls;
}

int GpuDevice::reset(const PresentParameters& parameters)
{
    if (lost_ && lostPolls_ > 0)
        return kGpuDeviceLost;
    releaseBindings();
    program_ = nullptr;
    if (*liveDefaultCount_ > 0)
    {
        logLine("gpu: reset refused: %d default-pool objects are still alive", *liveDefaultCount_);
        setDefaultStates();
        return kGpuInvalidCall;
    }
    GpuSurface* oldBack = backBuffer_;
    GpuSurface* oldDepth = autoDepth_;
    const PresentParameters old = parameters_;
    backBuffer_ = nullptr;
    autoDepth_ = nullptr;
    if (!createSwapChain(parameters))
    {
        releaseAndClear(backBuffer_);
        releaseAndClear(autoDepth_);
        backBuffer_ = oldBack;
        autoDepth_ = oldDepth;
        parameters_ = old;
        setDefaultStates();
        return kGpuInvalidCall;
    }
    releaseAndClear(oldBack);
    releaseAndClear(oldDepth);
    setDefaultStates();
    lost_ = false;
    inScene_ = false;
    return kGpuOk;
}

} // namespace sys
