// Loading a venue from cached files: 4 zones, 1,000 records (100 "Brush" records with render
// brushes, 100 "CollisionHull" records joining them, 800 "Brush" records of part-less brushes),
// 100 collision brushes of 500 triangles (50,000 in all) and 100 render brushes of 300
// vertices (30,000 in all). Each iteration is one GsLevel::load; the teardown of the previous
// load is not timed.
#include "base/BcLog.h"
#include "scene/GsMeshCollisionShape.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/GeometryWriter.h"
#include "tools/LevelWriter.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"
#include "world/GsZone.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kZones = 4;
constexpr int kBrushes = 100;
constexpr int kMarkers = 800;

// A floor of 250 quads (500 triangles) at x offset `x`, zone `zone`'s strip.
std::string floorMesh(float x, float z)
{
    std::vector<tools::CollisionTriangle> triangles;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 25; ++j)
        {
            const float x0 = x + static_cast<float>(i) * 4.0f, x1 = x0 + 4.0f;
            const float z0 = z + static_cast<float>(j) * 4.0f, z1 = z0 + 4.0f;
            tools::CollisionTriangle a, b;
            a.corners[0] = {x0, 0.0f, z0};
            a.corners[1] = {x0, 0.0f, z1};
            a.corners[2] = {x1, 0.0f, z1};
            b.corners[0] = {x0, 0.0f, z0};
            b.corners[1] = {x1, 0.0f, z1};
            b.corners[2] = {x1, 0.0f, z0};
            triangles.push_back(a);
            triangles.push_back(b);
        }
    return tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (std::FILE* out = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

void writeVenue(const std::filesystem::path& dir)
{
    tools::LevelWriter level;
    for (int zone = 0; zone < kZones; ++zone)
    {
        tools::LevelZone settings;
        settings.name = "zone" + std::to_string(zone);
        level.addZone(settings);
    }
    // Zone blocks are written in order, so brushes are added zone by zone.
    std::vector<std::vector<int>> brushesOfZone(kZones);
    for (int b = 0; b < kBrushes; ++b)
        brushesOfZone[b % kZones].push_back(b);
    tools::GeometryWriter ordered;
    for (int zone = 0; zone < kZones; ++zone)
    {
        ordered.beginZone();
        for (int b : brushesOfZone[zone])
        {
            const float x = static_cast<float>(b) * 50.0f;
            const std::string name = "brush" + std::to_string(b);
            ordered.renderBrush(1000 + b, tools::RenderBrush::quads("floor", 75, 2.0f, 0.0f));
            ordered.collisionBrush(2000 + b, floorMesh(x, 0.0f));
            level.addBrush(zone, name, 1000 + b);
            level.addCollisionHull(zone, name, 2000 + b);
        }
    }
    for (int m = 0; m < kMarkers; ++m)
        level.addBrush(m % kZones, "marker" + std::to_string(m), 99999);
    writeFile(dir / "Level/Venue/Venue.level", level.bytes());
    writeFile(dir / "Level/Venue/Venue.geometry", ordered.bytes());
}

void BM_LevelLoad(benchmark::State& state)
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "zezov-bench-level-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    writeVenue(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    setLogSuppressed(1);
    GsLevel level;
    level.setName("Venue");
    level.load(); // warms the file cache and the shader manager's default shaders
    for (auto _ : state)
    {
        state.PauseTiming();
        level.unload();
        state.ResumeTiming();
        level.load();
        benchmark::DoNotOptimize(level.zoneCount());
    }
    if (level.zoneCount() != kZones ||
        GsCollisionBroadPhase::instance()->volumeCount() != static_cast<std::size_t>(kBrushes))
        state.SkipWithError("the venue did not load whole");
    state.counters["objects"] = static_cast<double>(GsObjectRegistry::instance()->objectCount());
    level.unload();
    setLogSuppressed(0);
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

} // namespace
