#pragma once

#include "sys/gpu/GpuEdgeBound.h"
#include "sys/gpu/GpuPixelPipeline.h"
#include "sys/gpu/GpuTileBins.h"
#include "sys/gpu/GpuVertexProgram.h"
#include "sys/gpu/GpuWorkers.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sys
{

// Turns clip-space triangles and lines into spans of pixels by the Direct3D 9 rules: pixel
// centres at integer coordinates, the top-left fill convention on edges snapped to 1/256 of a
// pixel (so triangles that share an edge draw each pixel once, and a second pass over the
// same geometry meets exactly the same pixels), clipping to the depth range and a guard band.
// Its work is spread over files by concern: the draw's flow (GpuRasteriser.cpp), clipping
// (GpuRasteriserClipping.cpp), the set-up of a triangle (GpuRasteriserSetUp.cpp), drawing set-up
// triangles and tiles (GpuRasteriserDrawing.cpp), tile binning and the sharing of tiles
// (GpuRasteriserTiles.cpp), the threads' jobs (GpuRasteriserJobs.cpp) and lines
// (GpuRasteriserLines.cpp); the arithmetic they share is in GpuClipPlanes.h, GpuSubPixel.h,
// GpuEdgeFunctions.h, GpuEdgeBound.h, GpuPlaneSolver.h, GpuLevelOfDetail.h and GpuTileBins.h.
class GpuRasteriser
{
public:
    // Threads that draw tiles besides the caller (0: the caller alone). Results are the same
    // whatever the count.
    void setThreadCount(uint32_t count);
    uint32_t threadCount() const { return m_workers.threadCount(); }
    // The threads, for other work of a draw before its first triangle (vertex programs).
    GpuWorkers& workers() { return m_workers; }
    // Runs `fill` over the screen tiles that meet `area` (pixels, within a draw rectangle that
    // starts at column 0 and ends at `gridRight`), each piece clipped to `area`, on the
    // threads: each tile goes first to the thread that draws it, so that work on a whole frame
    // (a clear) leaves the tile's pixels in that processor's cache. Without the threads (none,
    // or sharing has lately not paid) `fill` takes the whole area. Returns when all are done.
    using TileFill = void (*)(void* context, const Rect& piece);
    void forEachTile(const Rect& area, int32_t gridRight, TileFill fill, void* context);

    // Per draw: the viewport (pixels), the scissor rectangle it is clamped to, the face to
    // cull, and the pixel work. `verticesStay`: the vertices handed to drawTriangle stay in
    // place until endDraw, so that worker threads may set their triangles up in parallel.
    void beginDraw(const Viewport& viewport, const Rect& scissor, Cull cull,
                   const PixelConfig* config, const PixelFunctions& functions,
                   bool verticesStay = false);

    // Drawing alone (no threads, or threads that lately did not help), small triangles are
    // drawn soon after they are set up, a run at a time; a large one opens a batch that the
    // triangles waiting and those after it join. Otherwise (and in such a batch) triangles are
    // gathered during a draw and drawn in batches, screen tile by screen tile (the tiles shared
    // out between the threads), each tile in submission order; endDraw returns when all are
    // drawn. A batch is drawn while the next is set up: by the caller, or, when the vertices
    // stay, by all the threads together (each taking a part of the batch, whose tiles later
    // walk the parts in order).
    void drawTriangle(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c);
    // After beginDraw, for a draw whose triangles share `count` vertices from `vertices` (which
    // stay in place until endDraw): puts each on screen once, so that triangles of them skip
    // that work. The frame is the same either way.
    void prepareCorners(const GpuVertexOut* vertices, uint32_t count);
    // Writes `count` vertices of a run from vertex `first` on into out; called from several
    // threads at once.
    using VertexSource = void (*)(const void* context, uint32_t first, uint32_t count,
                                  GpuVertexOut* out);
    // `count` triangles whose corners are consecutive vertices of `source` (0, 1, 2 the
    // first), drawn as drawTriangle draws them. When the threads set the triangles up, each
    // writes the vertices of its own part of a batch just before, so they are read back from
    // its cache rather than from memory, and no job transforms the whole draw first.
    void drawTriangleRun(uint32_t count, VertexSource source, const void* context);
    void endDraw();
    // Lines are drawn at once.
    void drawLine(const GpuVertexOut& a, const GpuVertexOut& b, bool lastPixel);
    // Pixels written since the rasteriser was made (those that passed every test), counted
    // once per tile and batch.
    uint64_t fragmentsWritten() const { return m_fragmentsWritten.load(std::memory_order_relaxed); }

private:
    // Triangles in a batch, and in each part of a batch set up by the threads.
    // A batch the caller draws (the threads drawing its tiles, or the caller alone when sharing
    // stopped paying within the draw) is small enough for its set-up to stay in the cache while
    // its tiles are walked. Set up by the threads, set-up and tiles run on different processors
    // anyway, and every batch moves each tile's colour and depth to whichever thread draws it
    // next: batches are larger.
    static constexpr size_t kBatchTriangles = 2048;
    static constexpr size_t kSharedBatchTriangles = 8192;
    static constexpr size_t kPartTriangles = 256;

    // A set-up triangle waiting for its tiles: a small one drawn whole has edge functions,
    // any other the edge bounds at row `top` kept beside the batch (they are three times
    // larger, and most triangles are small), so that records stay short for the tile walk.
    struct Triangle
    {
        Triangle() {}                     // filled in place, not zeroed first
        int32_t top, bottom, left, right; // pixel rows and columns, inclusive
        bool whole;
        uint32_t edgeBounds; // index into Batch::edgeBounds unless whole
        EdgeFunctions functions;
        SpanSetup setup;
    };
    struct EdgeBounds
    {
        GpuEdgeBound edges[3];
    };

    static constexpr uint32_t kParts = 32; // parts of a batch set up by the threads

    // Set-up triangles with their numbers per screen tile (binned as each is set up). Parts
    // are set up by different threads at once: each starts a cache line of its own.
    struct alignas(64) Part
    {
        std::vector<Triangle> triangles;         // capacity kept
        std::vector<EdgeBounds> edgeBounds;      // capacity kept
        std::vector<std::vector<uint32_t>> bins; // capacity kept
        std::vector<GpuVertexOut> vertices;      // of a run's triangles; capacity kept
        int64_t area = 0;                        // bounding-box pixels of the triangles
        bool unbinned = false; // triangles set up into the part are not binned (drawn at once)
        // The small triangle whose levels of detail are still to be worked out (settleLevels),
        // and what they need of its first corner; -1 for none.
        int32_t unsettled = -1;
        float unsettledTexCoord[2][2];
        float unsettledW;
    };
    // A triangle waiting to be set up by a worker: its corners as the program wrote them.
    struct Corners
    {
        const GpuVertexOut* v[3];
    };
    // Triangles gathered for drawing: set up one after the other into the first part, or, in
    // parallel, kPartTriangles of `input` into each part.
    // Consecutive triangles of a VertexSource.
    struct Run
    {
        VertexSource source = nullptr;
        const void* context = nullptr;
        uint32_t first = 0, count = 0; // triangles
    };
    struct Batch
    {
        Part parts[kParts];
        uint32_t partCount = 1;
        std::vector<Corners> input; // capacity kept
        Run run;                    // instead of input when it has a source

        size_t triangleCount() const { return run.source ? run.count : input.size(); }
    };
    // Work handed to the threads at once: setting up the parts of one batch (the first tasks)
    // and drawing the tiles of another (the rest).
    struct Job
    {
        GpuRasteriser* owner = nullptr;
        Batch* setUp = nullptr;
        uint32_t setUpTasks = 0;
        Batch* drawn = nullptr;
    };

    // A texture stage whose level of detail set-up chooses.
    struct TextureStage
    {
        int stage, set;
        float width, height; // texels of the sampler's level 0
    };
    // Attribute planes solved side by side (second == first for one alone).
    struct PlanePair
    {
        int first, second;
    };

    // A vertex in pixels; its attributes are read from the vertex itself, and only those the
    // draw needs.
    struct ScreenVertex
    {
        float x, y, z, q, w; // q = 1/w
        const GpuVertexOut* vertex;
    };
    // A vertex of prepareCorners: the clip planes it lies inside (a bit each), and, when inside
    // them all and near enough to snap quickly, its screen and snapped positions.
    struct PreparedCorner
    {
        ScreenVertex screen;
        int32_t sx, sy;
        uint32_t planes;
        bool snapped;
    };

    void toScreen(const GpuVertexOut& in, ScreenVertex* out) const;
    // The three corners of a triangle inside the clip planes at once: in pixels as toScreen
    // places each, and snapped as drawScreenTriangle snaps them. False (nothing written) where
    // a position is too far out for the quick conversion.
    bool toScreenSnapped(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c,
                         ScreenVertex out[3], int64_t sx[3], int64_t sy[3]) const;
    // Clips, sets up and bins a triangle into `part`; only reads the rasteriser, so that
    // several threads may set up triangles into parts of their own.
    void setUpTriangle(const GpuVertexOut& a, const GpuVertexOut& b, const GpuVertexOut& c,
                       Part& part) const;
    void clipAndDraw(const GpuVertexOut* const* polygon, int count, Part& part) const;
    void drawScreenTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                            Part& part) const;
    const PreparedCorner* preparedCorner(const GpuVertexOut& v) const;
    // The same with the corners' snapped positions given.
    void drawSnappedTriangle(const ScreenVertex* v[3], int64_t sx[3], int64_t sy[3],
                             Part& part) const;
    void computePlanes(const ScreenVertex* v[3], const int64_t sx[3], const int64_t sy[3],
                       SpanSetup* setup) const;
    static bool modestTexCoords(const ScreenVertex* v[3]);
    // For the part's newest triangle. A small triangle's levels come from its first corner.
    // They are worked out one triangle later (settleLevels): by then the planes they are
    // derived from are long solved, so the processor does not wait on that chain of divisions
    // and products.
    void chooseLevelsOfDetail(const ScreenVertex* v[3], bool small, Part& part,
                              SpanSetup* setup) const;
    // Works out the levels of the part's unsettled triangle, if any: before anything reads the
    // part's set-up triangles.
    void settleLevels(Part& part) const;
    // Small triangles waiting to be drawn whole together (m_functions.triangles), in order:
    // anything drawn after them waits for them.
    struct WholeRun
    {
        static constexpr int kCapacity = 32;
        WholeRun() {} // entries are written before they are read
        SmallTriangle triangles[kCapacity];
        int count = 0;
    };
    // Draws a set-up triangle within a box of its pixels (its own, or clipped to a tile): a
    // small one joins `run` (drawn when full), any other is drawn by spans after the run.
    // Returns the pixels written.
    uint32_t rasterise(const Part& part, const Triangle& t, const PixelBox& box, WholeRun& run);
    uint32_t drawRun(WholeRun& run);
    // Every triangle of a part, each within its own box, in order (no tiles); returns the
    // pixels written.
    uint32_t drawPartWhole(const Part& part);
    // Without a batch open, the triangles set up and waiting in the first part of the filling
    // batch (all small), drawn together.
    void drawWaiting();
    void prepareDraw();
    // Adds a triangle of the part to the bins of the tiles it meets.
    void binTriangle(Part& part, const Triangle& t) const;
    void clearBins(Batch& batch);
    static void emptyBatch(Batch& batch); // after drawing it; capacities kept
    void startBatch();
    void finishBatch();
    // Set-up by the threads: hands the gathered triangles to them, with the tiles of the batch
    // set up before; and waits for the job in flight.
    void launchSetUp();
    void finishJob();
    void setUpPart(Batch& batch, uint32_t part) const;
    static void jobTask(void* context, uint32_t task);
    void drawTile(Batch& batch, uint32_t tile);
    // Gives each participant of a job its own share of the tiles (or of the parts to set up)
    // first, the same from batch to batch, so that a tile's colour and depth, and a part's
    // records, stay in one processor's cache; once its own are done it takes others'. Each
    // participant's share is one run of the items, in order: neighbouring tiles, whose rows lie
    // side by side in memory and which the processor fetches ahead together, then mostly go to
    // one thread. `groups` counts what each group has handed out. Each call hands out an item
    // no other call has (one call per item); `count` when none is left.
    struct HomeClaim;
    uint32_t claimShared(HomeClaim* groups, uint32_t count);
    void resetTileClaims();
    void assignTiles();
    Rect tileRect(uint32_t tile) const; // clipped to the scissor rectangle

    // Clip space after the division by w to pixels: offset + position x scale, for x, y and z
    // (y scaled by minus the half height: it grows downwards on screen).
    alignas(16) float m_screenOffset[4] = {0, 0, 0, 0};
    alignas(16) float m_screenScale[4] = {1, -1, 1, 0};
    Rect m_scissor = {0, 0, 0, 0};
    Cull m_cull = Cull::none;
    const PixelConfig* m_config = nullptr;
    PixelFunctions m_functions = {};
    // The planes the pixel work reads: [0] for triangles of one colour, [1] for others.
    PlanePair m_planePairs[2][kAttrCount];
    int m_planePairCount[2] = {0, 0};
    TextureStage m_textureStages[kTextureStageCount];
    int m_textureStageCount = 0;
    Batch m_batches[2];
    int m_filling = 0;       // the batch new triangles join
    bool m_drawing = false;  // the other batch is being drawn by the worker threads
    bool m_deferred = false; // this draw's triangles are set up by the threads
    // Drawing alone: small triangles are drawn soon after they are set up (a run of them at a
    // time, see m_waiting), without batches or tiles, unless a batch is open. For small
    // triangles, binning and the tile walk cost more than they save on one thread: the set-up
    // records, written out and read back a batch later, miss the cache more often than the
    // pixels of triangles drawn in submission order. A large triangle opens a batch (drawn tile
    // by tile when full or at the end of the draw), and the triangles after it join that
    // batch, so that submission order holds.
    bool m_immediate = false;
    // Small triangles drawn alone wait in the first part of the filling batch, unbinned, until
    // enough of them are there to draw together (or the draw ends).
    bool m_waiting = false;
    uint64_t m_immediateWritten = 0; // pixels written by this draw, counted at its end
    bool m_jobInFlight = false;
    Batch* m_ready = nullptr; // set up by the threads, its tiles not drawn yet
    Job m_job;
    std::vector<GpuVertexOut> m_runVertices; // a run's vertices set up by the caller
    std::vector<PreparedCorner> m_corners;   // of prepareCorners; capacity kept
    const GpuVertexOut* m_cornerVertices = nullptr;
    uint32_t m_cornerCount = 0; // 0: the draw's corners are not prepared
    int32_t m_tilesX = 0;       // tiles of the current draw
    uint32_t m_tileCount = 0;
    // What each participant of the threads' jobs has handed out of its tiles (the first
    // m_homes) and of its parts to set up (the next m_homes).
    // What a group has handed out: from the front of its run (its own participant) in the low
    // half, from the back (others, once their own are done) in the high half.
    struct alignas(64) HomeClaim
    {
        std::atomic<uint64_t> taken{0};
    };
    std::unique_ptr<HomeClaim[]> m_homeNext;
    uint32_t m_homes = 0;
    std::atomic<uint64_t> m_fragmentsWritten{0};
    GpuWorkers m_workers;
};

inline void GpuRasteriser::binTriangle(Part& part, const Triangle& t) const
{
    raster::binBox(part.bins, m_tilesX, static_cast<uint32_t>(&t - part.triangles.data()), t.left,
                   t.top, t.right, t.bottom);
}

} // namespace sys
