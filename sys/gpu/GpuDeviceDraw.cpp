#include "sys/gpu/GpuDevice.h"

#include "sys/os/SysLog.h"

#include <algorithm>

namespace sys
{

namespace
{
constexpr uint32_t kMaxPrimitives = 1u << 24;

uint32_t stateValue(const uint32_t* table, RenderState state)
{
    return table[static_cast<uint32_t>(state)];
}

bool knownCompare(uint32_t v)
{
    return v >= static_cast<uint32_t>(Compare::never) &&
           v <= static_cast<uint32_t>(Compare::always);
}

bool knownBlend(uint32_t v)
{
    return v >= static_cast<uint32_t>(Blend::zero) &&
           v <= static_cast<uint32_t>(Blend::srcAlphaSat);
}

bool knownBlendOp(uint32_t v)
{
    return v >= static_cast<uint32_t>(BlendOp::add) && v <= static_cast<uint32_t>(BlendOp::max);
}

bool knownTextureOp(uint32_t v)
{
    return v >= static_cast<uint32_t>(TextureOp::disable) &&
           v <= static_cast<uint32_t>(TextureOp::add);
}

bool usesTexture(TextureOp op, uint32_t arg1, uint32_t arg2)
{
    const bool first = (arg1 & kTaSelectMask) == kTaTexture;
    const bool second = (arg2 & kTaSelectMask) == kTaTexture;
    switch (op)
    {
    case TextureOp::disable:
        return false;
    case TextureOp::selectArg1:
        return first;
    case TextureOp::selectArg2:
        return second;
    default:
        return first || second;
    }
}
} // namespace

bool GpuDevice::validPrimitive(PrimitiveType type, uint32_t primitiveCount, uint32_t* vertexCount)
{
    if (primitiveCount == 0 || primitiveCount > kMaxPrimitives)
        return false;
    if (type == PrimitiveType::triangleList)
        *vertexCount = primitiveCount * 3;
    else if (type == PrimitiveType::lineList)
        *vertexCount = primitiveCount * 2;
    else
    {
        logOnce(kLogPrimitive, static_cast<uint32_t>(type), 0, "primitive type");
        return false;
    }
    return true;
}

bool GpuDevice::currentLayout(VertexLayout* layout) const
{
    if (useDeclaration_ && declaration_)
    {
        *layout = declaration_->layout();
        return true;
    }
    return fvf_ != 0 && VertexLayout::fromFvf(fvf_, layout);
}

Rect GpuDevice::drawRectangle(bool depthUsed) const
{
    int32_t right = static_cast<int32_t>(renderTarget_->width());
    int32_t bottom = static_cast<int32_t>(renderTarget_->height());
    if (depthUsed && depthStencil_)
    {
        right = std::min(right, static_cast<int32_t>(depthStencil_->width()));
        bottom = std::min(bottom, static_cast<int32_t>(depthStencil_->height()));
    }
    const int32_t x = static_cast<int32_t>(viewport_.x), y = static_cast<int32_t>(viewport_.y);
    return {std::min(x, right), std::min(y, bottom),
            std::min(x + static_cast<int32_t>(viewport_.width), right),
            std::min(y + static_cast<int32_t>(viewport_.height), bottom)};
}

void GpuDevice::resolveStages()
{
    PixelConfig& p = pixel_;
    p.stageCount = 0;
    p.stage0Disabled = false;
    for (StageConfig& st : p.stages)
        st = StageConfig{TextureOp::disable, TextureOp::disable, 0, 0, 0, 0, 0, false};
    for (uint32_t s = 0; s < kTextureStageCount; ++s)
    {
        const uint32_t* ts = stageStates_[s];
        StageConfig& st = p.stages[s];
        uint32_t colourOp = ts[static_cast<uint32_t>(TextureStageState::colorOp)];
        uint32_t alphaOp = ts[static_cast<uint32_t>(TextureStageState::alphaOp)];
        if (!knownTextureOp(colourOp))
        {
            logOnce(kLogStageValue, static_cast<uint32_t>(TextureStageState::colorOp), colourOp,
                    "texture operation");
            colourOp = static_cast<uint32_t>(TextureOp::modulate);
        }
        if (!knownTextureOp(alphaOp))
        {
            logOnce(kLogStageValue, static_cast<uint32_t>(TextureStageState::alphaOp), alphaOp,
                    "texture operation");
            alphaOp = static_cast<uint32_t>(TextureOp::disable);
        }
        st.colourOp = static_cast<TextureOp>(colourOp);
        st.alphaOp = static_cast<TextureOp>(alphaOp);
        st.colourArg1 = ts[static_cast<uint32_t>(TextureStageState::colorArg1)];
        st.colourArg2 = ts[static_cast<uint32_t>(TextureStageState::colorArg2)];
        st.alphaArg1 = ts[static_cast<uint32_t>(TextureStageState::alphaArg1)];
        st.alphaArg2 = ts[static_cast<uint32_t>(TextureStageState::alphaArg2)];
        if (st.colourOp == TextureOp::disable)
        {
            p.stage0Disabled = s == 0;
            break;
        }
        const uint32_t set = ts[static_cast<uint32_t>(TextureStageState::texCoordIndex)];
        if (set > 1)
            logOnce(kLogStageValue, static_cast<uint32_t>(TextureStageState::texCoordIndex), set,
                    "texture coordinate index");
        st.texCoordSet = set == 1 ? 1 : 0;
        st.readsTexture = usesTexture(st.colourOp, st.colourArg1, st.colourArg2) ||
                          usesTexture(st.alphaOp, st.alphaArg1, st.alphaArg2);
        SamplerConfig& sc = p.samplers[s];
        const uint32_t* ss = samplerStates_[s];
        sc.bind(textures_[s]);
        sc.addressU =
            static_cast<TextureAddress>(ss[static_cast<uint32_t>(SamplerState::addressU)]);
        sc.addressV =
            static_cast<TextureAddress>(ss[static_cast<uint32_t>(SamplerState::addressV)]);
        sc.border = ss[static_cast<uint32_t>(SamplerState::borderColor)];
        sc.magFilter =
            static_cast<TextureFilter>(ss[static_cast<uint32_t>(SamplerState::magFilter)]);
        sc.minFilter =
            static_cast<TextureFilter>(ss[static_cast<uint32_t>(SamplerState::minFilter)]);
        sc.mipFilter =
            static_cast<TextureFilter>(ss[static_cast<uint32_t>(SamplerState::mipFilter)]);
        p.stageCount = static_cast<int>(s) + 1;
    }
}

void GpuDevice::resolveBlendAndTests()
{
    PixelConfig& p = pixel_;
    const uint32_t* rs = renderStates_;
    p.depthTest = stateValue(rs, RenderState::zEnable) != 0 && depthStencil_ != nullptr;
    p.depthWrite = stateValue(rs, RenderState::zWriteEnable) != 0;
    uint32_t zFunc = stateValue(rs, RenderState::zFunc);
    if (!knownCompare(zFunc))
    {
        logOnce(kLogRenderValue, static_cast<uint32_t>(RenderState::zFunc), zFunc,
                "depth function");
        zFunc = static_cast<uint32_t>(Compare::lessEqual);
    }
    p.depthFunc = static_cast<Compare>(zFunc);
    uint32_t alphaFunc = stateValue(rs, RenderState::alphaFunc);
    if (!knownCompare(alphaFunc))
    {
        logOnce(kLogRenderValue, static_cast<uint32_t>(RenderState::alphaFunc), alphaFunc,
                "alpha function");
        alphaFunc = static_cast<uint32_t>(Compare::always);
    }
    p.alphaFunc = static_cast<Compare>(alphaFunc);
    p.alphaTest =
        stateValue(rs, RenderState::alphaTestEnable) != 0 && p.alphaFunc != Compare::always;
    p.alphaRef = stateValue(rs, RenderState::alphaRef) & 0xFF;
    p.blend = stateValue(rs, RenderState::alphaBlendEnable) != 0;
    uint32_t src = stateValue(rs, RenderState::srcBlend),
             dst = stateValue(rs, RenderState::destBlend);
    uint32_t op = stateValue(rs, RenderState::blendOp);
    if (!knownBlend(src))
    {
        logOnce(kLogRenderValue, static_cast<uint32_t>(RenderState::srcBlend), src, "blend factor");
        src = static_cast<uint32_t>(Blend::one);
    }
    if (!knownBlend(dst))
    {
        logOnce(kLogRenderValue, static_cast<uint32_t>(RenderState::destBlend), dst,
                "blend factor");
        dst = static_cast<uint32_t>(Blend::zero);
    }
    if (!knownBlendOp(op))
    {
        if (p.blend)
            logOnce(kLogRenderValue, static_cast<uint32_t>(RenderState::blendOp), op,
                    "blend operation (drawn as add)");
        op = static_cast<uint32_t>(BlendOp::add);
    }
    p.srcBlend = static_cast<Blend>(src);
    p.destBlend = static_cast<Blend>(dst);
    p.blendOp = static_cast<BlendOp>(op);
    p.fog = stateValue(rs, RenderState::fogEnable) != 0;
    p.fogColour = stateValue(rs, RenderState::fogColor);
    p.textureFactor = stateValue(rs, RenderState::textureFactor);
}

void GpuDevice::resolvePixelConfig()
{
    resolveStages();
    resolveBlendAndTests();
    GpuVertexProgram* program = program_ ? program_ : &fixedFunction_;
    pixel_.fog = pixel_.fog && program->writesFog();
    pixel_.colour = renderTarget_->pixels();
    pixel_.colourPitch = static_cast<int32_t>(renderTarget_->width());
    pixel_.targetAlpha = renderTarget_->hasAlpha();
    pixel_.depth = depthStencil_ ? depthStencil_->depth() : nullptr;
    pixel_.depthPitch = depthStencil_ ? static_cast<int32_t>(depthStencil_->width()) : 0;
}

bool GpuDevice::beginDraw(PrimitiveType)
{
    resolvePixelConfig();
    uint32_t cull = renderStates_[static_cast<uint32_t>(RenderState::cullMode)];
    if (cull < static_cast<uint32_t>(Cull::none) ||
        cull > static_cast<uint32_t>(Cull::counterClockwise))
    {
        logOnce(kLogRenderValue, static_cast<uint32_t>(RenderState::cullMode), cull, "cull mode");
        cull = static_cast<uint32_t>(Cull::none);
    }
    const bool depthUsed = pixel_.depthTest;
    rasteriser_.beginDraw(viewport_, drawRectangle(depthUsed), static_cast<Cull>(cull), &pixel_,
                          selectSpanFunction(pixel_));
    return true;
}

void GpuDevice::transformVertices(const uint8_t* first, uint32_t stride, uint32_t count,
                                  const VertexLayout& layout)
{
    GpuVertexProgram* program = program_ ? program_ : &fixedFunction_;
    program->prepareDraw();
    if (transformed_.size() < count)
        transformed_.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        program->run(first + static_cast<size_t>(i) * stride, layout, &transformed_[i]);
}

void GpuDevice::assemble(PrimitiveType type, const uint16_t* indices, uint32_t primitiveCount,
                         uint32_t minIndex)
{
    const uint32_t perPrimitive = type == PrimitiveType::triangleList ? 3 : 2;
    const uint32_t available = static_cast<uint32_t>(transformed_.size());
    const bool lastPixel = renderStates_[static_cast<uint32_t>(RenderState::lastPixel)] != 0;
    for (uint32_t p = 0; p < primitiveCount; ++p)
    {
        uint32_t v[3];
        bool valid = true;
        for (uint32_t k = 0; k < perPrimitive; ++k)
        {
            const uint32_t n = p * perPrimitive + k;
            v[k] = indices ? static_cast<uint32_t>(indices[n]) - minIndex : n;
            if (indices && (indices[n] < minIndex || v[k] >= available))
                valid = false;
        }
        if (!valid)
        {
            logOnce(kLogIndex, 0, 0, "index outside the vertex range, primitive");
            continue;
        }
        if (perPrimitive == 3)
            rasteriser_.drawTriangle(transformed_[v[0]], transformed_[v[1]], transformed_[v[2]]);
        else
            rasteriser_.drawLine(transformed_[v[0]], transformed_[v[1]], lastPixel);
    }
    rasteriser_.endDraw();
}

int GpuDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    uint32_t count = 0;
    VertexLayout layout;
    if (!inScene_ || !validPrimitive(type, primitiveCount, &count) || !stream_ ||
        !currentLayout(&layout) || streamStride_ < layout.size)
        return kGpuInvalidCall;
    const uint64_t begin = streamOffset_ + static_cast<uint64_t>(startVertex) * streamStride_;
    const uint64_t end = begin + static_cast<uint64_t>(count - 1) * streamStride_ + layout.size;
    if (end > stream_->length())
        return kGpuInvalidCall;
    if (lost_)
        return kGpuOk;
    transformed_.resize(count);
    transformVertices(stream_->data() + begin, streamStride_, count, layout);
    beginDraw(type);
    assemble(type, nullptr, primitiveCount, 0);
    return kGpuOk;
}

int GpuDevice::drawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                    uint32_t vertexCount, uint32_t startIndex,
                                    uint32_t primitiveCount)
{
    uint32_t count = 0;
    VertexLayout layout;
    if (!inScene_ || !validPrimitive(type, primitiveCount, &count) || !stream_ || !indices_ ||
        !currentLayout(&layout) || streamStride_ < layout.size || vertexCount == 0)
        return kGpuInvalidCall;
    if (static_cast<uint64_t>(startIndex) + count > indices_->indexCount())
        return kGpuInvalidCall;
    const int64_t firstVertex = static_cast<int64_t>(baseVertex) + minIndex;
    const int64_t begin = static_cast<int64_t>(streamOffset_) + firstVertex * streamStride_;
    const int64_t end = begin + static_cast<int64_t>(vertexCount - 1) * streamStride_ + layout.size;
    if (firstVertex < 0 || end > static_cast<int64_t>(stream_->length()))
        return kGpuInvalidCall;
    if (lost_)
        return kGpuOk;
    transformed_.resize(vertexCount);
    transformVertices(stream_->data() + begin, streamStride_, vertexCount, layout);
    beginDraw(type);
    assemble(type, indices_->indices() + startIndex, primitiveCount, minIndex);
    return kGpuOk;
}

int GpuDevice::drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride)
{
    uint32_t count = 0;
    VertexLayout layout;
    if (!inScene_ || !vertices || !validPrimitive(type, primitiveCount, &count) ||
        !currentLayout(&layout) || stride < layout.size)
        return kGpuInvalidCall;
    if (lost_)
        return kGpuOk;
    // Direct3D unbinds stream 0 after a draw from user memory.
    releaseAndClear(stream_);
    transformed_.resize(count);
    transformVertices(static_cast<const uint8_t*>(vertices), stride, count, layout);
    beginDraw(type);
    assemble(type, nullptr, primitiveCount, 0);
    return kGpuOk;
}

} // namespace sys
