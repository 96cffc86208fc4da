/*
 * Turns the device's stored states and a source of vertices into work for the rasteriser. Each
 * draw call checks its arguments, returns success without drawing while the device is lost, and
 * otherwise resolves the states into m_pixel, runs the vertices through the installed program or
 * the fixed function, and feeds primitives between beginDraw and endDraw. Consecutive vertices go
 * through drawConsecutive; an indexed draw first transforms its whole vertex range into
 * m_transformed. A program's prepareDraw must come before its vertices run, and m_transformed must
 * stay put while a draw begun with verticesStay is open.
 */
#include "sys/gpu/GpuDevice.h"

#include "sys/os/SysLog.h"

#include <algorithm>

namespace sys
{

namespace
{
// Keeps the vertex counts within 32 bits: 16,777,216 triangles need 50,331,648 vertices.
constexpr uint32_t kMaxPrimitives = 1u << 24;

uint32_t stateValue(const uint32_t* table, RenderState state)
{
    return table[static_cast<uint32_t>(state)];
}

// The range test lets the caller cast the stored number to Compare without getting a value outside
// never to always.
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

// Tells whether an operation reads the texture through an argument it really uses. The mask drops
// any modifier bits, so a modified texture argument still counts, while selectArg1 ignores a
// texture in the second argument.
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

// Writes vertexCount only on success: 10 triangles give 30, 10 lines give 20. The draw calls rely
// on the refusal of zero primitives, because they compute count - 1 in unsigned arithmetic.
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

// The declaration wins while it is selected and bound; otherwise the vertex format code decides,
// and a code of 0 means there is no layout and the draw is refused.
bool GpuDevice::currentLayout(VertexLayout* layout) const
{
    if (m_useDeclaration && m_declaration)
    {
        *layout = m_declaration->layout();
        return true;
    }
    return m_fvf != 0 && VertexLayout::fromFvf(m_fvf, layout);
}

// Intersects the viewport with the render target and, when depth is tested, with the depth
// surface, which may be smaller. On a target 640 wide, a viewport at x 100 with width 800 gives
// 100 to 640; one starting at 700 gives the empty span 640 to 640.
Rect GpuDevice::drawRectangle(bool depthUsed) const
{
    int32_t right = static_cast<int32_t>(m_renderTarget->width());
    int32_t bottom = static_cast<int32_t>(m_renderTarget->height());
    if (depthUsed && m_depthStencil)
    {
        right = std::min(right, static_cast<int32_t>(m_depthStencil->width()));
        bottom = std::min(bottom, static_cast<int32_t>(m_depthStencil->height()));
    }
    const int32_t x = static_cast<int32_t>(m_viewport.x), y = static_cast<int32_t>(m_viewport.y);
    return {std::min(x, right), std::min(y, bottom),
            std::min(x + static_cast<int32_t>(m_viewport.width), right),
            std::min(y + static_cast<int32_t>(m_viewport.height), bottom)};
}

// Copies the chain of texture stages into m_pixel, stopping at the first stage whose colour
// operation is disable. With stage 0 set to modulate and stage 1 to disable, stageCount is 1 and
// stage0Disabled stays false.
void GpuDevice::resolveStages()
{
    PixelConfig& p = m_pixel;
    p.stageCount = 0;
    p.stage0Disabled = false;
    // The loop below can stop early, so each stage is reset first; otherwise later stages would
    // keep what an earlier draw left there.
    for (StageConfig& st : p.stages)
        st = StageConfig{TextureOp::disable, TextureOp::disable, 0, 0, 0, 0, 0, false};
    for (uint32_t s = 0; s < kTextureStageCount; ++s)
    {
        const uint32_t* ts = m_stageStates[s];
        StageConfig& st = p.stages[s];
        uint32_t colourOp = ts[static_cast<uint32_t>(TextureStageState::colorOp)];
        uint32_t alphaOp = ts[static_cast<uint32_t>(TextureStageState::alphaOp)];
        // An unknown colour operation falls back to modulate rather than disable, because disable
        // would also cut off the stages after it. An unknown alpha operation has no such effect
        // and becomes disable.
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
        // Only the colour operation ends the chain; an alpha operation set on this stage does not
        // keep it going. Stopping at stage 0 leaves stageCount at 0 and sets the separate flag.
        if (st.colourOp == TextureOp::disable)
        {
            p.stage0Disabled = s == 0;
            break;
        }
        const uint32_t set = ts[static_cast<uint32_t>(TextureStageState::texCoordIndex)];
        // Only coordinate sets 0 and 1 can be chosen. A value of 2 is logged and reads set 0.
        if (set > 1)
            logOnce(kLogStageValue, static_cast<uint32_t>(TextureStageState::texCoordIndex), set,
                    "texture coordinate index");
        st.texCoordSet = set == 1 ? 1 : 0;
        st.readsTexture = usesTexture(st.colourOp, st.colourArg1, st.colourArg2) ||
                          usesTexture(st.alphaOp, st.alphaArg1, st.alphaArg2);
        SamplerConfig& sc = p.samplers[s];
        const uint32_t* ss = m_samplerStates[s];
        sc.bind(m_textures[s]);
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

// Copies the depth, alpha, blend and fog states, replacing values outside the known ranges so that
// the pixel functions get only known enumerators. The blend fallbacks one, zero and add together
// yield the source colour unchanged.
void GpuDevice::resolveBlendAndTests()
{
    PixelConfig& p = m_pixel;
    const uint32_t* rs = m_renderStates;
    // Testing needs both the state and a bound depth surface. depthWrite below is the state alone,
    // so it can be true while depthTest is false.
    p.depthTest = stateValue(rs, RenderState::zEnable) != 0 && m_depthStencil != nullptr;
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
    // A test that passes everything is switched off. This also covers an unknown function, which
    // was replaced by always just above.
    p.alphaTest =
        stateValue(rs, RenderState::alphaTestEnable) != 0 && p.alphaFunc != Compare::always;
    // Only the low eight bits count: 0x180 acts as 0x80.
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
        // Unknown factors are logged even with blending off, but an unknown operation only when
        // blending would use it. It is replaced in both cases.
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

// Rebuilds the pixel state for one draw. It assigns single fields and must not clear m_pixel as a
// whole, since the wideKernels and sixteenLanes settings live there too and have to last from draw
// to draw.
void GpuDevice::resolvePixelConfig()
{
    resolveStages();
    resolveBlendAndTests();
    GpuVertexProgram* program = m_program ? m_program : &m_fixedFunction;
    // The fog state read just before is narrowed here, so this must follow resolveBlendAndTests. A
    // program that writes no fog value leaves nothing to blend with.
    m_pixel.fog = m_pixel.fog && program->writesFog();
    m_pixel.colour = m_renderTarget->pixels();
    // The pitches are surface widths, so they count pixels and not bytes.
    m_pixel.colourPitch = static_cast<int32_t>(m_renderTarget->width());
    m_pixel.targetAlpha = m_renderTarget->hasAlpha();
    m_pixel.depth = m_depthStencil ? m_depthStencil->depth() : nullptr;
    m_pixel.depthPitch = m_depthStencil ? static_cast<int32_t>(m_depthStencil->width()) : 0;
}

// Opens a draw in the rasteriser, and each call needs a matching endDraw. The rasteriser receives
// a pointer to m_pixel, so the states must be resolved first and left alone until the draw ends.
bool GpuDevice::beginDraw(PrimitiveType, bool verticesStay)
{
    resolvePixelConfig();
    uint32_t cull = m_renderStates[static_cast<uint32_t>(RenderState::cullMode)];
    // An unknown mode culls nothing, so geometry shows from both sides rather than vanishing.
    if (cull < static_cast<uint32_t>(Cull::none) ||
        cull > static_cast<uint32_t>(Cull::counterClockwise))
    {
        logOnce(kLogRenderValue, static_cast<uint32_t>(RenderState::cullMode), cull, "cull mode");
        cull = static_cast<uint32_t>(Cull::none);
    }
    // Read after resolvePixelConfig, so a depth surface that is not tested against does not shrink
    // the draw rectangle.
    const bool depthUsed = m_pixel.depthTest;
    m_drawCull = static_cast<Cull>(cull);
    m_drawRectangle = drawRectangle(depthUsed);
    m_rasteriser.beginDraw(m_viewport, m_drawRectangle, m_drawCull, &m_pixel,
                           selectPixelFunctions(m_pixel, m_specialisedPixelWork), verticesStay);
    return true;
}

namespace
{
// A run of a draw's vertices through its program; the programs' run is const, so runs may go
// to several threads.
struct VertexJob
{
    // The job only borrows its pointers; the program, the vertices and the layout must outlive
    // every thread that runs it.
    const GpuVertexProgram* program;
    const uint8_t* first;
    uint32_t stride, count;
    const VertexLayout* layout;
    // Used by run only; null when the rasteriser supplies the destination through write.
    GpuVertexOut* out;
    static constexpr uint32_t kChunk = 1024;

    // Transforms one chunk. The chunk number alone fixes both the source and the destination
    // range, so threads never write the same element. For 2500 vertices, chunk 0 covers 0 to 1023,
    // chunk 1 covers 1024 to 2047 and chunk 2 covers 2048 to 2499.
    static void run(void* context, uint32_t chunk)
    {
        const VertexJob& job = *static_cast<const VertexJob*>(context);
        const uint32_t begin = chunk * kChunk;
        const uint32_t end = std::min(job.count, begin + kChunk);
        if (begin < end)
            job.program->runMany(job.first + static_cast<size_t>(begin) * job.stride, job.stride,
                                 end - begin, *job.layout, &job.out[begin]);
    }

    // The rasteriser's vertex source: `count` vertices from `vertex` on, into out.
    static void write(const void* context, uint32_t vertex, uint32_t count, GpuVertexOut* out)
    {
        // Neither job.count nor job.out is consulted here, so the request must stay within the
        // draw's vertices and out must have room for them.
        const VertexJob& job = *static_cast<const VertexJob*>(context);
        job.program->runMany(job.first + static_cast<size_t>(vertex) * job.stride, job.stride,
                             count, *job.layout, out);
    }
};
} // namespace

// Fills the first count elements of m_transformed, sharing the chunks among the workers.
// prepareDraw runs once, before the chunks are handed out.
void GpuDevice::transformVertices(const uint8_t* first, uint32_t stride, uint32_t count,
                                  const VertexLayout& layout)
{
    GpuVertexProgram* program = m_program ? m_program : &m_fixedFunction;
    program->prepareDraw();
    // Grows but never shrinks. Callers that go on to assemble set the exact size beforehand,
    // because assemble takes the vector's size as its index limit.
    if (m_transformed.size() < count)
        m_transformed.resize(count);
    VertexJob job = {program, first, stride, count, &layout, m_transformed.data()};
    // Rounds up, so a partial chunk is still run: 2500 vertices give 3523 / 1024 = 3 chunks.
    const uint32_t chunks = (count + VertexJob::kChunk - 1) / VertexJob::kChunk;
    m_rasteriser.workers().run(chunks, &VertexJob::run, &job);
}

// Feeds primitives from m_transformed to the rasteriser, between beginDraw and endDraw. Element 0
// holds the vertex numbered minIndex, so with minIndex 100 the index 103 reads element 3. Without
// indices the vertices are taken in order and not checked, so the caller must have sized the
// vector for them.
void GpuDevice::assemble(PrimitiveType type, const uint16_t* indices, uint32_t primitiveCount,
                         uint32_t minIndex)
{
    const uint32_t perPrimitive = type == PrimitiveType::triangleList ? 3 : 2;
    const uint32_t available = static_cast<uint32_t>(m_transformed.size());
    const bool lastPixel = m_renderStates[static_cast<uint32_t>(RenderState::lastPixel)] != 0;
    for (uint32_t p = 0; p < primitiveCount; ++p)
    {
        uint32_t v[3];
        bool valid = true;
        for (uint32_t k = 0; k < perPrimitive; ++k)
        {
            const uint32_t n = p * perPrimitive + k;
            v[k] = indices ? static_cast<uint32_t>(indices[n]) - minIndex : n;
            // An index below minIndex wraps round in the subtraction, so it is compared directly
            // as well as through the upper limit.
            if (indices && (indices[n] < minIndex || v[k] >= available))
                valid = false;
        }
        // Only the offending primitive is dropped. The fixed key makes all such primitives share
        // one log entry.
        if (!valid)
        {
            logOnce(kLogIndex, 0, 0, "index outside the vertex range, primitive");
            continue;
        }
        if (perPrimitive == 3)
            m_rasteriser.drawTriangle(m_transformed[v[0]], m_transformed[v[1]],
                                      m_transformed[v[2]]);
        else
            m_rasteriser.drawLine(m_transformed[v[0]], m_transformed[v[1]], lastPixel);
    }
}

// Runs of the vertices are transformed just before their primitives are set up, so that the
// transformed vertices are read back from the cache rather than from memory: triangles by
// whichever thread sets them up; lines by the caller, or, by worker threads, the whole draw
// first.
void GpuDevice::drawConsecutive(PrimitiveType type, const uint8_t* first, uint32_t stride,
                                uint32_t primitiveCount, const VertexLayout& layout)
{
    const uint32_t perPrimitive = type == PrimitiveType::triangleList ? 3 : 2;
    if (type == PrimitiveType::triangleList)
    {
        GpuVertexProgram* program = m_program ? m_program : &m_fixedFunction;
        program->prepareDraw();
        // The vertices stay readable until the draw ends, so the threads may set up.
        beginDraw(type, true);
        // No output array: the rasteriser passes its own to write. The job sits on this stack
        // frame and stays alive past endDraw.
        const VertexJob job = {program, first, stride, primitiveCount * 3, &layout, nullptr};
        m_rasteriser.drawTriangleRun(primitiveCount, &VertexJob::write, &job);
        m_rasteriser.endDraw();
        return;
    }
    if (m_rasteriser.workers().sharing())
    {
        const uint32_t count = primitiveCount * perPrimitive;
        // Sets the exact size, since transformVertices alone would keep a larger one left by an
        // earlier draw.
        m_transformed.resize(count);
        transformVertices(first, stride, count, layout);
        beginDraw(type, true);
        assemble(type, nullptr, primitiveCount, 0);
        m_rasteriser.endDraw();
        return;
    }
    GpuVertexProgram* program = m_program ? m_program : &m_fixedFunction;
    program->prepareDraw();
    // Here verticesStay is false, because every run below overwrites the same elements of
    // m_transformed while the draw is still open.
    beginDraw(type, false);
    constexpr uint32_t kRun = 256; // primitives: one chunk of the vertex job
    static_assert(kRun * 3 <= VertexJob::kChunk, "a run is one chunk");
    // Sized once for a full run, so the pointer put in each job stays valid: 256 lines need 512
    // vertices.
    m_transformed.resize(kRun * perPrimitive);
    for (uint32_t done = 0; done < primitiveCount; done += kRun)
    {
        // The last run may be short: 600 lines go as 256, 256 and 88.
        const uint32_t count = std::min(kRun, primitiveCount - done);
        const uint8_t* vertices = first + static_cast<size_t>(done) * perPrimitive * stride;
        VertexJob job = {
            program, vertices, stride, count * perPrimitive, &layout, m_transformed.data()};
        // Chunk 0 holds the whole run, so it is called directly on this thread without going
        // through the workers.
        VertexJob::run(&job, 0);
        assemble(type, nullptr, count, 0);
    }
    m_rasteriser.endDraw();
}

int GpuDevice::drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    uint32_t count = 0;
    VertexLayout layout;
    // The order matters: count and layout are filled in by these checks before anything reads
    // them. The stride must hold a whole vertex of the layout.
    if (!m_inScene || !validPrimitive(type, primitiveCount, &count) || !m_stream ||
        !currentLayout(&layout) || m_streamStride < layout.size)
        return kGpuInvalidCall;
    const uint64_t begin = m_streamOffset + static_cast<uint64_t>(startVertex) * m_streamStride;
    // The last vertex needs only its layout's bytes, not a full stride. Three vertices of 24 bytes
    // at stride 32 from offset 0 end at 88, not 96. The sums are 64 bits wide so that large
    // arguments cannot wrap past the length check.
    const uint64_t end = begin + static_cast<uint64_t>(count - 1) * m_streamStride + layout.size;
    if (end > m_stream->length())
        return kGpuInvalidCall;
    // Tested after the checks, so a bad call still fails on a lost device while a valid one is
    // quietly dropped.
    if (m_lost)
        return kGpuOk;
    drawConsecutive(type, m_stream->data() + begin, m_streamStride, primitiveCount, layout);
    return kGpuOk;
}

int GpuDevice::drawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                    uint32_t vertexCount, uint32_t startIndex,
                                    uint32_t primitiveCount)
{
    uint32_t count = 0;
    VertexLayout layout;
    if (!m_inScene || !validPrimitive(type, primitiveCount, &count) || !m_stream || !m_indices ||
        !currentLayout(&layout) || m_streamStride < layout.size || vertexCount == 0)
        return kGpuInvalidCall;
    // Widened before adding, so a large startIndex cannot wrap round and pass.
    if (static_cast<uint64_t>(startIndex) + count > m_indices->indexCount())
        return kGpuInvalidCall;
    // baseVertex may be negative as long as the sum is not: -4 with minIndex 10 starts at vertex
    // 6. Signed 64-bit arithmetic lets the check below see a negative result.
    const int64_t firstVertex = static_cast<int64_t>(baseVertex) + minIndex;
    const int64_t begin = static_cast<int64_t>(m_streamOffset) + firstVertex * m_streamStride;
    const int64_t end =
        begin + static_cast<int64_t>(vertexCount - 1) * m_streamStride + layout.size;
    if (firstVertex < 0 || end > static_cast<int64_t>(m_stream->length()))
        return kGpuInvalidCall;
    if (m_lost)
        return kGpuOk;
    // The exact size makes vertexCount the limit that assemble checks indices against; a larger
    // vector would let stale vertices from earlier draws through.
    m_transformed.resize(vertexCount);
    transformVertices(m_stream->data() + begin, m_streamStride, vertexCount, layout);
    beginDraw(type, true);
    const uint16_t* indices = m_indices->indices() + startIndex;
    // Lines never try the flat fill. When it declines, it has drawn nothing, so the general path
    // can draw the whole list without repeating a triangle.
    if (type != PrimitiveType::triangleList || !assembleFlat(indices, primitiveCount, minIndex))
    {
        // The triangles share their vertices: each is put on screen once.
        if (type == PrimitiveType::triangleList)
            m_rasteriser.prepareCorners(m_transformed.data(), vertexCount);
        assemble(type, indices, primitiveCount, minIndex);
    }
    m_rasteriser.endDraw();
    return kGpuOk;
}

// Draws straight from the caller's memory. No length is passed, so the caller must guarantee that
// all the vertices the primitives need are readable; they are not needed after the call returns,
// as the draw is ended inside it.
int GpuDevice::drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride)
{
    uint32_t count = 0;
    VertexLayout layout;
    if (!m_inScene || !vertices || !validPrimitive(type, primitiveCount, &count) ||
        !currentLayout(&layout) || stride < layout.size)
        return kGpuInvalidCall;
    if (m_lost)
        return kGpuOk;
    // Direct3D unbinds stream 0 after a draw from user memory.
    releaseAndClear(m_stream);
    drawConsecutive(type, static_cast<const uint8_t*>(vertices), stride, primitiveCount, layout);
    return kGpuOk;
}

} // namespace sys
