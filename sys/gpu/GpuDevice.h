#pragma once

#include "sys/gpu/GpuEffect.h"
#include "sys/gpu/GpuFixedFunction.h"
#include "sys/gpu/GpuFlatFill.h"
#include "sys/gpu/GpuIndexBuffer.h"
#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuRasteriser.h"
#include "sys/gpu/GpuSurface.h"
#include "sys/gpu/GpuTexture.h"
#include "sys/gpu/GpuVertexBuffer.h"
#include "sys/gpu/GpuVertexDeclaration.h"

#include <memory>
#include <set>
#include <vector>

namespace sys
{

class GpuPresenter;

// The software graphics device in Direct3D 9's place: it creates the device objects, keeps
// the render, texture-stage and sampler states, the transforms and the viewport, and draws
// triangle and line lists into the current render target on the calling thread. Objects it
// hands out carry one reference for the caller. Results are 0 or a negative code.
//
// Behaviours the engine relies on: depth testing starts enabled (with an automatic depth
// stencil); making a render target current resets the viewport to the whole target; a clear
// touches only the viewport; a stage without a texture reads opaque white. States the device
// does not know are stored and logged once.
class GpuDevice : public GpuResource
{
public:
    // Creates a device for the parameters (back buffer of 1 to 8192 pixels a side, A8R8G8B8
    // or X8R8G8B8, D24S8 automatic depth stencil); hardware-vertex-processing flags only
    // record the choice.
    static int create(const PresentParameters& parameters, uint32_t behaviourFlags,
                      const DeviceCaps& caps, GpuDevice** device);

    int getDeviceCaps(DeviceCaps* caps) const;
    uint32_t behaviourFlags() const { return m_behaviourFlags; }

    // Objects.
    int createTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                      Format format, Pool pool, GpuTexture** texture);
    int createDepthStencilSurface(uint32_t width, uint32_t height, Format format,
                                  uint32_t multiSample, uint32_t quality, int32_t discard,
                                  GpuSurface** surface);
    int createOffscreenPlainSurface(uint32_t width, uint32_t height, Format format, Pool pool,
                                    GpuSurface** surface);
    int createVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                           GpuVertexBuffer** buffer);
    int createIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                          GpuIndexBuffer** buffer);
    int createVertexDeclaration(const VertexElement* elements, GpuVertexDeclaration** declaration);
    // The built-in effects by name: "VsSingleBonedLit", "VsMultiBonedLit", "VsShadow",
    // "VsStaticScene", "VsFreeForm", "VsLensFlare". Other names fail.
    int createEffect(const char* name, GpuEffect** effect);

    // Targets.
    int getBackBuffer(uint32_t swapChain, uint32_t index, GpuSurface** surface);
    int getRenderTarget(uint32_t index, GpuSurface** surface);
    int setRenderTarget(uint32_t index, GpuSurface* surface);
    int getDepthStencilSurface(GpuSurface** surface);
    // null unbinds the depth stencil (no depth test or write then).
    int setDepthStencilSurface(GpuSurface* surface);
    // Copies a render target into a system-memory surface of the same size and format.
    int getRenderTargetData(GpuSurface* renderTarget, GpuSurface* destination);

    // States.
    int setRenderState(RenderState state, uint32_t value);
    int getRenderState(RenderState state, uint32_t* value) const;
    int setTextureStageState(uint32_t stage, TextureStageState type, uint32_t value);
    int getTextureStageState(uint32_t stage, TextureStageState type, uint32_t* value) const;
    int setSamplerState(uint32_t sampler, SamplerState type, uint32_t value);
    int getSamplerState(uint32_t sampler, SamplerState type, uint32_t* value) const;
    int setTexture(uint32_t stage, GpuTexture* texture);
    int setTransform(TransformType type, const Matrix4& matrix);
    int getTransform(TransformType type, Matrix4* matrix) const;
    int setViewport(const Viewport& viewport);
    int getViewport(Viewport* viewport) const;
    int setFvf(uint32_t fvf);
    int setVertexDeclaration(GpuVertexDeclaration* declaration);
    int setStreamSource(uint32_t stream, GpuVertexBuffer* buffer, uint32_t offset, uint32_t stride);
    int setIndices(GpuIndexBuffer* buffer);
    // Effects install their program here while a pass is open (null: fixed function).
    void setVertexProgram(GpuVertexProgram* program) { m_program = program; }

    // Drawing. Only triangle and line lists are drawn.
    int clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t colour, float z,
              uint32_t stencil);
    int beginScene();
    int endScene();
    int drawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    int drawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                             uint32_t vertexCount, uint32_t startIndex, uint32_t primitiveCount);
    int drawPrimitiveUp(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                        uint32_t stride);
    // Hands the back buffer to the presenter; kGpuDeviceLost while the device is lost.
    int present();
    int showCursor(int32_t show);

    // Threads that rasterise screen tiles besides the calling one (0: the caller draws alone;
    // a new device starts with GpuWorkers::defaultThreadCount). Frames are identical whatever
    // the count.
    void setWorkerCount(uint32_t count) { m_rasteriser.setThreadCount(count); }
    uint32_t workerCount() const { return m_rasteriser.threadCount(); }
    // Pixels written by every draw so far (those that passed the depth and alpha tests).
    uint64_t fragmentsWritten() const
    {
        return m_rasteriser.fragmentsWritten() + m_flatFill.fragmentsWritten();
    }
    // The pixel work of common state combinations runs in specialised functions that draw
    // exactly what the general one draws; false sends every draw through the general one
    // (for tests and benchmarks that compare the two).
    void setSpecialisedPixelWork(bool enabled) { m_specialisedPixelWork = enabled; }
    // The specialised functions shade eight pixels at a time where the processor has AVX2;
    // false keeps them to four at a time (SSE2) everywhere. Frames are identical either way.
    void setWidePixelWork(bool enabled) { m_pixel.wideKernels = enabled; }
    // With wide pixel work, parts of it run sixteen lanes at a time where the processor has
    // AVX-512; false keeps them to eight. Frames are identical either way.
    void setSixteenLanePixelWork(bool enabled) { m_pixel.sixteenLanes = enabled; }

    // Lost device: kGpuOk, kGpuDeviceLost (cannot be reset yet) or kGpuDeviceNotReset.
    int testCooperativeLevel();
    // Rebuilds the back buffer and depth stencil and restores the default states. Fails while
    // any default-pool object made by the device is still alive.
    int reset(const PresentParameters& parameters);
    // Tests: loses the device; testCooperativeLevel reports kGpuDeviceLost for `lostPolls`
    // calls, then kGpuDeviceNotReset.
    void simulateDeviceLost(uint32_t lostPolls);
    bool isLost() const { return m_lost; }
    // Default-pool objects alive (textures, surfaces, buffers made by the caller).
    int liveDefaultPoolObjects() const { return *m_liveDefaultCount; }

private:
    enum LogKind : uint32_t
    {
        kLogRenderState = 1,
        kLogRenderValue,
        kLogStage,
        kLogStageValue,
        kLogSampler,
        kLogPrimitive,
        kLogIndex,
    };

    GpuDevice(const PresentParameters& parameters, uint32_t behaviourFlags, const DeviceCaps& caps);
    ~GpuDevice() override;

    bool createSwapChain(const PresentParameters& parameters);
    void releaseBindings();
    void setDefaultStates();
    void logOnce(uint32_t kind, uint32_t key, uint32_t value, const char* what);
    bool validPrimitive(PrimitiveType type, uint32_t primitiveCount, uint32_t* vertexCount);
    bool currentLayout(VertexLayout* layout) const;
    // verticesStay: the transformed vertices stay in place until the draw ends.
    bool beginDraw(PrimitiveType type, bool verticesStay);
    void resolvePixelConfig();
    void resolveStages();
    void resolveBlendAndTests();
    Rect drawRectangle(bool depthUsed) const;
    void transformVertices(const uint8_t* first, uint32_t stride, uint32_t count,
                           const VertexLayout& layout);
    // Primitives of the transformed vertices, without ending the draw.
    void assemble(PrimitiveType type, const uint16_t* indices, uint32_t primitiveCount,
                  uint32_t minIndex);
    // The triangles of an indexed draw through the flat fill, those it does not take through
    // the general path; false, with nothing drawn, when the draw does not suit it.
    bool assembleFlat(const uint16_t* indices, uint32_t primitiveCount, uint32_t minIndex);
    // A whole draw of consecutive vertices (no index buffer).
    void drawConsecutive(PrimitiveType type, const uint8_t* first, uint32_t stride,
                         uint32_t primitiveCount, const VertexLayout& layout);

    PresentParameters m_parameters;
    uint32_t m_behaviourFlags;
    DeviceCaps m_caps;
    std::shared_ptr<int> m_liveDefaultCount;
    bool m_lost = false;
    uint32_t m_lostPolls = 0;
    bool m_inScene = false;

    GpuSurface* m_backBuffer = nullptr;   // owned
    GpuSurface* m_autoDepth = nullptr;    // owned
    GpuSurface* m_renderTarget = nullptr; // one reference
    GpuSurface* m_depthStencil = nullptr; // one reference
    GpuTexture* m_textures[kTextureStageCount] = {};
    GpuVertexBuffer* m_stream = nullptr;
    uint32_t m_streamOffset = 0, m_streamStride = 0;
    GpuIndexBuffer* m_indices = nullptr;
    GpuVertexDeclaration* m_declaration = nullptr;
    uint32_t m_fvf = 0;
    bool m_useDeclaration = false;

    uint32_t m_renderStates[kRenderStateCount];
    uint32_t m_stageStates[kTextureStageCount][kTextureStageStateCount];
    uint32_t m_samplerStates[kSamplerCount][kSamplerStateCount];
    Viewport m_viewport;
    GpuFixedFunction m_fixedFunction;
    GpuVertexProgram* m_program = nullptr;

    PixelConfig m_pixel = {};
    bool m_specialisedPixelWork = true;
    GpuRasteriser m_rasteriser;
    GpuFlatFill m_flatFill;
    // What beginDraw chose for the current draw.
    Cull m_drawCull = Cull::none;
    Rect m_drawRectangle = {0, 0, 0, 0};
    std::vector<GpuVertexOut> m_transformed;
    std::set<uint64_t> m_logged;
};

} // namespace sys
