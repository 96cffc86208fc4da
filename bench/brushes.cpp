// One frame of a venue's brushes on one core: 100 brushes of 300 vertices each (30,000 in
// all) with a "DynamicLight" floor hull, 8 dynamic lights among them, 20 brushes moving.
// A frame moves the 20, runs the brush manager's update and draws every brush (volumes,
// model submission, the lights onto the hulls). The renderer's drawing of the frame is not
// timed.

#include "BenchRenderer.h"

#include "base/BcMemoryStream.h"
#include "objects/Brush.h"
#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "objects/GsRenderBrush.h"
#include "render/RcShaderGroup.h"
#include "scene/GsLight.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsVisManager.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/GeometryWriter.h"
#include "tools/ShaderScriptWriter.h"
#include "tools/TgaWriter.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Builds a hall of identical floor brushes with lights above them and times moving, updating and
// drawing them. gridBody() and hullMesh() each produce one block of bytes that every brush reads
// its own copy from. BrushVenue sets up the level, brushes and lights and takes them down in a
// fixed order, because brushes, hulls, render brushes and lights refer to one another and to
// shared singletons. BM_BrushFrame needs a BenchRenderer alive around the venue, and calls frame()
// between the renderer's beginFrame() and endFrame().
constexpr int kBrushes = 100;
constexpr int kMoving = 20;
constexpr int kLights = 8;
constexpr int kColumns = 15; // vertices of a brush's grid
constexpr int kRows = 20;
// Brushes are 60 wide, so neighbours stand 40 apart and do not touch.
constexpr float kSpacing = 100.0f;

// A 60 x 60 grid of kColumns x kRows vertices at height 0, one section.
std::string gridBody()
{
    tools::RenderBrush brush;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c)
        {
            tools::RenderBrushVertex v;
            v.position = {-30.0f + 60.0f * static_cast<float>(c) / (kColumns - 1), 0.0f,
                          -30.0f + 60.0f * static_cast<float>(r) / (kRows - 1)};
            v.u = static_cast<float>(c) / (kColumns - 1);
            v.v = static_cast<float>(r) / (kRows - 1);
            brush.vertices.push_back(v);
        }
    for (int r = 0; r + 1 < kRows; ++r)
        for (int c = 0; c + 1 < kColumns; ++c)
        {
            const auto at = [](int row, int column)
            { return static_cast<uint16_t>(row * kColumns + column); };
            // Both triangles wind the same way, with the cross product of their edges pointing up
            // along +y, as in hullMesh().
            brush.triangles.push_back({at(r, c), at(r + 1, c), at(r + 1, c + 1)});
            brush.triangles.push_back({at(r, c), at(r + 1, c + 1), at(r, c + 1)});
        }
    // The section's ranges name their last element, not a count: vertices 0 to 299 and triangles 0
    // to 531 (14 * 19 cells of two). Its name is that of the "floor" shader in the script the
    // venue writes.
    brush.sections.push_back({"floor", 0, static_cast<uint16_t>(brush.vertices.size() - 1), 0,
                              static_cast<uint16_t>(brush.triangles.size() - 1)});
    return brush.body();
}

// The hull under a brush: a 60 x 60 floor in 4 x 4 tiles.
std::string hullMesh()
{
    std::vector<tools::CollisionTriangle> triangles;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            // Tiles are 15 wide: i = 0 spans -30 to -15 and i = 3 spans 15 to 30, so the 16 tiles
            // cover the same square as the drawn grid, in 32 triangles.
            const float x0 = -30.0f + 15.0f * static_cast<float>(i), x1 = x0 + 15.0f;
            const float z0 = -30.0f + 15.0f * static_cast<float>(j), z1 = z0 + 15.0f;
            const BcVector3 a(x0, 0.0f, z0), b(x1, 0.0f, z0), c(x1, 0.0f, z1), d(x0, 0.0f, z1);
            triangles.push_back({{a, d, c}, ""});
            triangles.push_back({{a, c, b}, ""});
        }
    return tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
}

// Holds everything the brushes need for one run. Brushes are given up through release(), while
// render brushes, hulls and lights belong to the venue and have to outlive their use by brushes
// and singletons.
class BrushVenue
{
public:
    BrushVenue()
    {
        tools::TgaFile white;
        white.width = white.height = 4;
        white.descriptor = 0x28;
        white.pixelData.assign(4 * 4 * 4, static_cast<char>(255));
        BenchRenderer::writeFile("textures/white.tga", tools::writeTga(white));
        BenchRenderer::writeFile(
            "level/bench/bench.shader",
            tools::writeShaderScript(
                {{"floor", {}, {{{"map textures/white.tga"}}}},
                 {"light", {"sort 20"}, {{{"map textures/white.tga", "blendfunc add"}}}}}));
        // The group comes first: each render brush is constructed with it and the lights take
        // their shader from it.
        RcShaderManager::instance()->find("level/bench/bench.shader", m_group);

        m_level = std::make_unique<GsLevel>();
        // The zone has to exist before placeInZone() is called for the brushes.
        m_level->addZone(new GsZone("hall"));
        const std::string body = gridBody();
        const std::string mesh = hullMesh();
        for (int i = 0; i < kBrushes; ++i)
        {
            // Ten brushes to a row: brush 37 stands at x = 700, z = 300.
            const BcVector3 at(kSpacing * static_cast<float>(i % 10), 0.0f,
                               kSpacing * static_cast<float>(i / 10));
            auto* brush = new Brush(BcString().format("brush%d", i), at, {0.0f, 0.0f, 0.0f}, 0);
            // A new stream for each brush starts reading at the beginning of the shared bytes.
            BcMemoryStream renderStream(body.data(), body.size());
            auto render = std::make_unique<GsRenderBrush>(m_group.get());
            render->read(renderStream, "bench\\");
            render->attach(brush, 0, 0, nullptr, i);
            BcMemoryStream hullStream(mesh.data(), mesh.size());
            auto hull = std::make_unique<GsObjectCollisionShape>();
            hull->read(hullStream, "bench\\");
            hull->attachToObject(
                GsObjectCollisionShape::kDynamicLight | GsObjectCollisionShape::kZoneTrace, brush);
            brush->placeInZone();
            brush->setZoneHidden(false);
            // Every fifth brush moves: 0, 5, up to 95, which makes 20. The count comes out right
            // only while kMoving divides kBrushes evenly.
            if (i % (kBrushes / kMoving) == 0)
            {
                brush->setOn(true);
                m_moving.push_back(brush);
            }
            m_brushes.push_back(brush);
            m_renders.push_back(std::move(render));
            m_hulls.push_back(std::move(hull));
        }
        // Lights over the middle of the venue, each reaching the brushes round it.
        for (int l = 0; l < kLights; ++l)
        {
            auto light = std::make_unique<GsLight>();
            light->setShader(m_group->findShader("light"));
            // Two rows of four, each light midway between two columns: light 5 is at x = 250, z =
            // 500. With radius 90 it reaches the two columns beside it (edges 20 away) in its own
            // row and the rows before and after (edges 70 away), so six brushes; the next columns
            // start 120 away.
            light->position = {150.0f + 100.0f * static_cast<float>(l % 4), 20.0f,
                               300.0f + 200.0f * static_cast<float>(l / 4)};
            light->setRadius(90.0f);
            // Bounds follow from position and radius, so they are brought up to date after both
            // are set and before the light enters the proximity set.
            light->updateBounds();
            GsProximitySet::instance()->addItem(light.get());
            m_lights.push_back(std::move(light));
        }
    }

    ~BrushVenue()
    {
        // The set was given plain pointers, so the lights leave it while both still exist.
        for (const auto& light : m_lights)
            GsProximitySet::instance()->removeItem(light.get());
        // Brushes go before the hulls and render brushes attached to them, and the singletons go
        // only after the objects that used them.
        for (Brush* brush : m_brushes)
            brush->release();
        m_hulls.clear();
        m_renders.clear();
        m_level.reset();
        GsBrushManager::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsProximitySet::destroyInstance();
        GsVisManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
        // The render brushes were built on this group, so it is let go after they are gone.
        m_group.assign(nullptr);
    }

    // The frame's work: move, update, draw. Returns the vertices submitted.
    uint32_t frame(int frameIndex)
    {
        // Height is worked out from the frame number and not added up, so it cannot drift: frame 0
        // gives 0, frame 16 about 5, and a full swing takes about 63 frames.
        const float sway = 5.0f * std::sin(0.1f * static_cast<float>(frameIndex));
        for (std::size_t m = 0; m < m_moving.size(); ++m)
        {
            // The position is written straight into the transform, so updateAll() has to follow
            // before anything is drawn.
            BcVector3& position = m_moving[m]->transform()->position;
            position.y = sway;
        }
        GsBrushManager::instance()->updateAll();
        uint32_t vertices = 0;
        for (Brush* brush : m_brushes)
        {
            brush->draw();
            // Counts the full model of each brush's first render brush, 300 vertices,
            // independently of what draw() does with it.
            vertices += brush->renderBrushes()[0]->model().vertexCount();
        }
        return vertices;
    }

    uint32_t vertexCount() const
    {
        uint32_t total = 0;
        for (const auto& render : m_renders)
            total += render->model().vertexCount();
        return total;
    }

private:
    RcResourcePointer m_group;
    std::unique_ptr<GsLevel> m_level;
    std::vector<Brush*> m_brushes;
    // A subset of m_brushes, so these pointers are not released a second time.
    std::vector<Brush*> m_moving;
    std::vector<std::unique_ptr<GsRenderBrush>> m_renders;
    std::vector<std::unique_ptr<GsObjectCollisionShape>> m_hulls;
    std::vector<std::unique_ptr<GsLight>> m_lights;
};

void BM_BrushFrame(benchmark::State& state)
{
    // Declared before the venue, so the venue is destroyed while the renderer still exists.
    BenchRenderer renderer(64, 48);
    BrushVenue venue;
    // 100 * 15 * 20 = 30,000 vertices are expected; a smaller total means some render brush did
    // not read its grid.
    if (venue.vertexCount() != kBrushes * kColumns * kRows)
    {
        state.SkipWithError("the brushes were not built");
        return;
    }
    RcRenderer* rc = RcRenderer::instance();
    uint64_t submitted = 0;
    int frame = 0;
    for (auto _ : state)
    {
        rc->beginFrame();
        submitted += venue.frame(frame++);
        // endFrame() still has to run to close each frame, but the paused clock leaves it out of
        // the result.
        state.PauseTiming();
        rc->endFrame();
        state.ResumeTiming();
    }
    // kAvgIterations divides the total by the iterations, which gives 30,000 a frame.
    state.counters["vertices/frame"] =
        benchmark::Counter(static_cast<double>(submitted), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BrushFrame)->Unit(benchmark::kMillisecond);

} // namespace
