#pragma once

#include "base/BcFrustum.h"
#include "base/BcMatrix4.h"
#include "base/BcSingletonObject.h"
#include "base/BcVector3.h"
#include "render/RcColour.h"
#include "render/RcFlareItem.h"
#include "render/RcShadowCaster.h"
#include "render/RcRendererLostHook.h"
#include "render/RcRendererResetHook.h"
#include "render/RcVertex.h"
#include "render/RcViewport.h"

#include <cstdint>
#include <string>
#include <vector>

class BcString;
class GsFlareSprite;
class GsSkeleton;
class RcSkinnedModel;
class RcSkinnedModelSection;
struct RcDrawEntry;
struct RcQueuedDraw;
struct RcVertex;
class RcIndexBuffer;
class RcLayerContext;
struct RcLayerState;
class RcShader;
class RcShaderLayer;
class RcVertexBuffer;

namespace sys
{
class GpuVertexBuffer;
class Window;
} // namespace sys

// The renderer: brings the graphics device (RcDevice) up on the program's window with the two
// vertex buffers every model shares, opens every frame with the frame's device states and a
// clear, and closes it by drawing what was queued on the shaders, in their sort order, then
// presenting. Each queued draw's callback calls one of the three section draws, which draw
// the geometry once per shader layer through one of the device's effects.
//
// While the device is not up (isEnabled() 0) nothing is drawn. Main thread only.
class RcRenderer : public BcSingletonObject<RcRenderer>
{
    BC_DECLARE_CLASS(RcRenderer, BcSingletonObject<RcRenderer>)

public:
    // Bytes of the scratch vertex buffer: 8192 engine vertices.
    static constexpr uint32_t kScratchBytes = 0x80000;
    // The clear of every frame's beginning.
    static constexpr uint32_t kFrameClearColour = 0xFF000000u;
    // Vertices of the shared static-model and skinned-model buffers.
    static constexpr uint32_t kStaticVertices = 81920;
    static constexpr uint32_t kSkinnedVertices = 49152;
    // The scratch buffer grows on demand up to this many vertices (a section's 16-bit range).
    static constexpr uint32_t kMaxScratchVertices = 65536;
    // Shaders from this sort order on draw after the lens flares.
    static constexpr uint32_t kLensFlareSortOrder = 800;
    // Shadow maps are render targets 1 to kShadowMapCount.
    static constexpr int32_t kShadowMapCount = 8;
    // Flares a frame holds; later ones are dropped.
    static constexpr uint32_t kFlareCapacity = 1024;
    // Debug-line vertices drawn per scratch-buffer fill.
    static constexpr uint32_t kDebugLineChunk = 8192;

    // What the frame drew so far.
    struct FrameStatistics
    {
        int32_t staticTriangles = 0;
        int32_t staticDraws = 0;
        int32_t skinnedTriangles = 0;
        int32_t skinnedDraws = 0;
        int32_t freeformTriangles = 0;
        int32_t freeformDraws = 0;
    };

    RcRenderer();

    ~RcRenderer() override;

    // Brings the device up on the window (not owned; null presents to memory) with the
    // back-buffer size in pixels, then the renderer's own device objects. Full screen when
    // `fullScreen` is not 0; `vSync` is kept by the device; the PAL choice and the TV offsets
    // are not used.
    void init(sys::Window* window, int32_t width, int32_t height, int32_t fullScreen, int32_t vSync,
              int32_t pal, int32_t tvXOffset, int32_t tvYOffset);
    // Frame states, default texture stages, the full-screen viewport, the clear and the
    // scene's opening. Before init a frame is only counted.
    void beginFrame();
    // Closes the freeform batcher's frame, counts the frame, draws every queue, empties the
    // shader manager's pools and presents.
    void endFrame();
    // Draws and empties everything queued so far (the open freeform batch included); may run
    // several times a frame.
    void flushNow();
    // 1 while the device is up; the draws and the batcher do nothing otherwise.
    int32_t isEnabled() const;
    // Releases the renderer's device objects, the shared vertex buffers, the device and every
    // texture's device storage.
    void shutdown();
    // Switches the device between windowed and full screen; its result.
    int32_t toggleFullscreen();

    // The default texture-stage set-up of stages 0 to 2, through the state cache.
    void setDefaultTextureStages();
    // Makes the viewport current: fractions of the back buffer, rounded to pixels.
    void setViewport(const RcViewport& viewport);
    const RcViewport& currentViewport() const { return m_currentViewport; }

    // Maps the first `count` vertices of the scratch buffer, discarding what it held. The
    // buffer (8192 vertices at first) is rebuilt larger when `count` needs it, up to
    // kMaxScratchVertices; null beyond that (logged once a frame) or when it is absent.
    RcVertex* lockScratch(uint32_t count);
    // Vertices the scratch buffer holds now.
    uint32_t scratchCapacity() const { return m_scratchVertices; }
    void unlockScratch();
    // The scratch buffer; null while released or when its creation failed.
    sys::GpuVertexBuffer* scratchBuffer() const { return m_scratchBuffer; }

    // The shared vertex buffers of static and skinned models; null before init.
    RcVertexBuffer* staticVertexBuffer() const { return m_staticBuffer; }
    RcVertexBuffer* skinnedVertexBuffer() const { return m_skinnedBuffer; }

    // The three draws that queued callbacks call: a static model section, a skinned model
    // section and a freeform batch, each once per drawn layer of the shader.
    void drawStaticSection(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item);
    void drawSkinnedSection(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item);
    void drawFreeformBatch(RcDrawEntry& entry, RcShader& shader, RcQueuedDraw& item);
    // The layer defaults set before every layer.
    void resetLayerStates();
    // One layer's texture, blending, depth, alpha test and addressing.
    void applyLayerStates(RcShader& shader, RcShaderLayer& layer, const RcLayerState& state);
    // The layer's generated and wibbled texture coordinates and the shader's wave on `count`
    // vertices; `destination` starts as a copy of `source` (they may be the same). 1 when
    // anything was changed.
    int processVertices(RcShader& shader, RcShaderLayer& layer, uint32_t count,
                        const RcVertex* source, RcVertex* destination);
    // The wave of a multi-layer shader is worked out again at the next vertex work.
    void invalidateDeformedPositions() { m_deformedValid = 0; }

    // Matrices of the debug lines.
    void setDebugProjection(const BcMatrix4& matrix) { m_debugProjection = matrix; }
    void setDebugView(const BcMatrix4& matrix) { m_debugView = matrix; }
    const BcMatrix4& debugProjection() const { return m_debugProjection; }
    const BcMatrix4& debugView() const { return m_debugView; }
    // While set, front and back culling swap (for mirrored views).
    void setMirrored(int32_t mirrored) { m_mirrored = mirrored; }
    int32_t isMirrored() const { return m_mirrored; }
    // Called by boned-mesh draws with their transform and first light; does nothing.
    void modelLightHook(int32_t, int32_t, const BcMatrix4&, const BcVector3&) {}
    // Static sections are not drawn while set.
    void setOverdraw(int32_t overdraw) { m_overdraw = overdraw; }
    const FrameStatistics& frameStatistics() const { return m_statistics; }

    // ---- Passes outside the shader queues
    // Queues a skinned model for shadow map `map` (1 to 8; others are ignored).
    void setShadowCaster(int32_t map, const BcMatrix4& transform, RcSkinnedModel* model,
                         GsSkeleton* skeleton, uint32_t extent);
    const std::vector<RcShadowCaster>& shadowCasters(int32_t map) const
    {
        return m_shadowCasters[map >= 1 && map <= kShadowMapCount ? map - 1 : 0];
    }
    // Draws every queued caster into its shadow map and empties the lists; the back buffer
    // is the colour target again afterwards.
    void renderShadows();
    // Queues a flare under the latest view; past kFlareCapacity a frame it is dropped (logged
    // once a frame).
    void submitFlareQuad(GsFlareSprite* sprite, const BcVector3 corners[4],
                         const BcMatrix4& transform);
    uint32_t flareCount() const { return static_cast<uint32_t>(m_flares.size()); }
    // Flare `index` (below flareCount) queued this frame.
    const RcFlareItem& flare(uint32_t index) const { return m_flares[index]; }
    // Tests each flare's point against the depth drawn so far and draws its elements
    // weighted by the visible fraction.
    void renderLensFlares();
    // Lens-flare passes run so far (a flush that reaches sort order 800 runs one).
    int32_t lensFlarePasses() const { return m_lensFlarePasses; }
    // One shader queue as a flush drew it: where it stood against the lens-flare pass, and
    // how many of its draws were in a view with perspective (the 3-D scene).
    struct DrawnQueue
    {
        std::string shader; // the shader's name
        uint32_t sortOrder = 0;
        int32_t sceneDraws = 0;
        bool afterFlares = false; // drawn after the lens-flare pass of its flush
    };
    // While a record is set (not owned), every flush appends each queue it draws to it, in
    // drawing order, for a test that checks what the flares lie over; null records nothing.
    void setQueueRecord(std::vector<DrawnQueue>* record) { m_queueRecord = record; }
    void addDebugLine(const BcVector3& point1, const RcColour& colour1, const BcVector3& point2,
                      const RcColour& colour2);
    uint32_t debugLineVertexCount() const { return static_cast<uint32_t>(m_debugLines.size()); }
    // The queued debug-line vertices, two to a line.
    const std::vector<RcVertex>& debugLines() const { return m_debugLines; }
    // Draws and empties the debug lines (every flush).
    void drawDebugLines();
    // While set, every frame ends by showing render target 0 over the scene.
    void setShowShadowBuffer(int32_t show) { m_showShadowBuffer = show; }
    int32_t showShadowBuffer() const { return m_showShadowBuffer; }
    void drawShadowBufferOverlay();

    // ---- Services
    // The console's "rcore" switches.
    void setProfiling(int32_t profiling) { m_profiling = profiling; }
    int32_t isProfiling() const { return m_profiling; }
    void setOverdrawCount(int32_t count) { m_overdrawCount = count; }
    int32_t overdrawCount() const { return m_overdrawCount; }
    int32_t overdraw() const { return m_overdraw; }
    // The frame rate shown at the top right (on from construction).
    void setShowFrameRate(int32_t show) { m_showFrameRate = show; }
    int32_t showFrameRate() const { return m_showFrameRate; }
    // Samples the time since the last sample (first in every endFrame) and shows the average
    // of the last 16; a sample without time passed is skipped.
    void updateFrameRate();
    // The sampling step of updateFrameRate at time `now` (seconds).
    void sampleFrameRate(double now);
    // The average the frame-rate display shows.
    float averageFrameRate() const;
    // Writes the current colour target as a BMP file; nothing on any failure.
    void captureRenderTarget(const BcString& fileName);
    // Copies `height` rows of `width` 32-bit device pixels (blue, green, red, alpha), `pitch`
    // bytes apart, into packed red, green, blue, alpha pixels.
    static void copyCapturedPixels(const uint8_t* source, int32_t pitch, uint32_t width,
                                   uint32_t height, uint8_t* destination);
    // The texture manager's report of invalid textures and "MissingTextures.txt".
    int reportTextures();

    // Around a device reset (through the two hooks): release and rebuild the renderer's
    // default-pool objects.
    void onDeviceLost();
    void onDeviceReset();

    bool isInitialised() const { return m_initialised; }
    bool isInFrame() const { return m_inFrame; }
    sys::Window* window() const { return m_window; }
    // The back-buffer size in pixels.
    uint32_t screenWidth() const;
    uint32_t screenHeight() const;
    bool isFullScreen() const;
    int32_t vSync() const;
    // Frames ended since start-up.
    int32_t frameNumber() const { return m_frameNumber; }

private:
    void createScratchBuffer();
    void drawFlareQuad(const RcFlareItem& item, uint32_t colour);
    void drawFlareElement(int32_t quarter, float sizeX, float sizeY, const RcFlareItem& item,
                          const RcColour& colour, float intensity);
    void flushRenderList();
    void drawShaderQueue(RcShader& shader);
    void applyShaderStates(RcShader& shader);
    void setUpView(uint32_t viewIndex);
    // The item's layer context, else the shader's own.
    static RcLayerContext& layerContextOf(RcShader& shader, const RcQueuedDraw& item);
    // Layer constants every draw sets: diffuse and emissive, texture transform and fog.
    void setLayerConstants(int32_t effect, const RcDrawEntry& entry, RcShader& shader,
                           uint32_t layerIndex, const RcColour& diffuse);
    void setFog(int32_t effect, const RcDrawEntry& entry, RcShader& shader, uint32_t layerIndex);
    // Copies `count` vertices into the scratch buffer and runs the layer's vertex work there;
    // false when the scratch buffer cannot take them.
    bool prepareScratch(RcShader& shader, RcShaderLayer& layer, const RcVertex* source,
                        uint32_t count);
    // One layer of a static or skinned section: streams, indices and the indexed draw; false
    // when the scratch buffer could not take the layer's vertex work (nothing drawn).
    bool drawSectionLayer(RcShader& shader, RcShaderLayer& layer, int32_t effect,
                          const RcVertex* source, RcVertexBuffer& buffer, uint32_t firstVertex,
                          const RcIndexBuffer* indices, uint32_t vertexCount,
                          uint32_t startIndex, uint32_t triangleCount);
    // Columns 0 to 2 of the bone's skin matrix, each as its four rows, into 12 floats;
    // identity when the skeleton has no such bone.
    static void boneColumns(const GsSkeleton* skeleton, uint8_t bone, float* out);
    // The section's palette of twelve bones for "g_m4Skinning" (12 x 12 floats): slot by
    // slot as the vertices' blend indices name them, zeros for an empty slot (0xFF).
    static void skinningPalette(const RcSkinnedModelSection& section, const GsSkeleton* skeleton,
                                float* palette);
    // Logs once a frame.
    void logOncePerFrame(const char* message);
    void createSharedBuffers();
    void deleteSharedBuffers();
    void setFrameRenderStates();
    void clearFrame();

    sys::Window* m_window = nullptr;
    int32_t m_frameNumber = 0;
    bool m_initialised = false;
    bool m_inFrame = false;
    RcViewport m_currentViewport;
    sys::GpuVertexBuffer* m_scratchBuffer = nullptr;
    RcVertexBuffer* m_staticBuffer = nullptr;  // owned
    RcVertexBuffer* m_skinnedBuffer = nullptr; // owned
    uint32_t m_scratchVertices = kScratchBytes / 64;
    RcRendererLostHook m_lostHook;
    RcRendererResetHook m_resetHook;

    FrameStatistics m_statistics;
    int32_t m_overdraw = 0;
    int32_t m_mirrored = 0;
    BcMatrix4 m_debugProjection;
    BcMatrix4 m_debugView;
    BcFrustum m_frustum;
    RcColour m_clearColour = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_lastLogFrame = -1;

    std::vector<RcShadowCaster> m_shadowCasters[kShadowMapCount];
    std::vector<RcFlareItem> m_flares; // capacity kFlareCapacity
    int32_t m_flareDropLogFrame = -1;
    int32_t m_lensFlarePasses = 0;
    bool m_flaresDrawnInFlush = false;
    std::vector<DrawnQueue>* m_queueRecord = nullptr; // not owned
    std::vector<RcVertex> m_debugLines;
    int32_t m_showShadowBuffer = 0;
    int32_t m_profiling = 0;
    int32_t m_overdrawCount = 0;
    int32_t m_showFrameRate = 1;
    bool m_coreCommandRegistered = false;
    float m_frameRateSamples[16] = {};
    int32_t m_frameRateNext = 0;
    double m_frameRateLastTime = 0.0;

    // The view and draw entry being drawn.
    BcMatrix4 m_projection;
    BcMatrix4 m_view;
    BcMatrix4 m_camera; // camera to world
    BcMatrix4 m_world;
    BcMatrix4 m_viewProjection;
    BcMatrix4 m_localToScreen;
    RcViewport m_viewViewport;
    RcViewport m_zBiasViewport;
    uint32_t m_lastViewIndex = 0xFFFFFFFFu;
    int32_t m_lastZBias = static_cast<int32_t>(0xFEFEFEFEu);
    // The wave-deformed positions of the draw, shared by its layers.
    std::vector<BcVector3> m_deformed;
    int32_t m_deformedValid = 0;
};
