// Loading venues from cached files. BM_LevelLoad: 4 zones, 1,000 records (100 "Brush" records
// with render brushes, 100 "CollisionHull" records joining them, 800 "Brush" records of
// part-less brushes), 100 collision brushes of 500 triangles (50,000 in all) and 100 render
// brushes of 300 vertices (30,000 in all). BM_LevelLoadObjects: the same mix of object types
// at 1,000 and 10,000 objects, run side by side so that the time per object can be compared.
// Each iteration is one GsLevel::load; the teardown of the previous load is not timed.
// BM_LevelLoadZones: venues of 1,000 and 10,000 empty zones. BM_LevelUnloadBrushes and
// BM_LevelUnloadObjects: one GsLevel::unload (the load before it not timed) of 3,000 and
// 30,000 brushes, and of the object mix at 1,000 and 10,000 objects. BM_WriteLevelOfNamedZones:
// writing (not loading) a level of 3,000 and 30,000 zones, each named apart, as the crafted
// venue of many zones is written. BM_LevelLoadPortals: venues of 3,000, 10,000 and 20,000
// zones, each with a portal that names the next zone. BM_LevelUnloadPortals: the unload of
// 3,000 and 20,000 portals held by one zone. BM_LevelLoadModels: the written venue
// (tools::VenueWriter) with 3,000 and 10,000 further "AnimatingModel" copies of its figure,
// and with 3,000 and 30,000 "PickupContainer" records each holding the figure again. Each
// side-by-side pair should cost the same per zone or object at both sizes.
#include "base/BcLog.h"
#include "base/BcVenueBudget.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsObjectCullable.h"
#include "tools/CollisionMeshBuilder.h"
#include "tools/DispatchScriptWriter.h"
#include "tools/GeometryWriter.h"
#include "tools/LevelWriter.h"
#include "tools/VenueWriter.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsZone.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// A copy of the written venue's animated figure (its model and rest animation) at `at`:
// an "AnimatingModel" (kind 0) or a "PickupContainer" holding the figure again (kind 1).
tools::LevelRecord copyOfFigure(tools::LevelWriter& level, const std::string& name,
                                std::array<float, 3> at, int kind)
{
    const std::string model = "Scripts/BonedModels/figure";
    const std::string animation = "Anims/figure_rest.anim";
    if (kind == 0)
    {
        tools::LevelRecord copy = level.object("AnimatingModel", name, at);
        copy.text("model", model).text("animation0", animation).u32("animationMode0", 0);
        for (int k = 1; k < 8; ++k)
            copy.text("animation" + std::to_string(k), "none");
        return copy.u32("animate", 1).u32("render", 1).u32("viewFilter", 1);
    }
    tools::LevelRecord copy = level.object("PickupContainer", name, at);
    copy.text("model", model).text("animation0", animation);
    for (int k = 1; k < 4; ++k)
        copy.text("animation" + std::to_string(k), "none");
    copy.text("pickupModel0", model).text("pickupName0", "Elbow");
    for (int k = 1; k < 4; ++k)
        copy.text("pickupModel" + std::to_string(k), "none");
    return copy;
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

// Writes a venue with `write` into a fresh temporary folder, loads it once to warm the file
// cache and the shader manager's default shaders, then times one load per iteration.
template <class Write, class Check>
void timeLoads(benchmark::State& state, Write&& write, Check&& check, bool unloads = false,
               const char* name = "Venue")
{
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "zezov-bench-level-XXXXXX").string();
    if (!mkdtemp(folder.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    write(fs::path(folder));
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    setLogSuppressed(1);
    {
        GsLevel level;
        level.setName(name);
        // The loaders' own cost, past what a whole venue may hold: the venues of thousands of
        // models would otherwise load 64 of them.
        level.setBudgetLimits(BcVenueBudget::unbounded());
        level.load();
        if (unloads)
        {
            check(level);
            for (auto _ : state)
            {
                level.unload();
                benchmark::DoNotOptimize(level.zoneCount());
                state.PauseTiming();
                level.load();
                state.ResumeTiming();
            }
        }
        else
        {
            for (auto _ : state)
            {
                state.PauseTiming();
                level.unload();
                state.ResumeTiming();
                level.load();
                benchmark::DoNotOptimize(level.zoneCount());
            }
            check(level);
        }
        level.unload();
    }
    setLogSuppressed(0);
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void BM_LevelLoad(benchmark::State& state)
{
    timeLoads(state, writeVenue,
              [&state](GsLevel& level)
              {
                  // The hulls and the camera manager's collision sphere.
                  if (level.zoneCount() != kZones ||
                      GsCollisionBroadPhase::instance()->volumeCount() !=
                          static_cast<std::size_t>(kBrushes) + 1)
                      state.SkipWithError("the venue did not load whole");
                  state.counters["objects"] =
                      static_cast<double>(GsObjectRegistry::instance()->objectCount());
              });
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond);

// Objects made by every load besides the records: the camera, the active camera, "origin",
// "global" and "world", and the zones.
constexpr int kDefaultObjects = 5 + kZones;

// A venue of `objects` records over 4 zones, cycling through five common kinds: a position
// marker, a brush with a one-quad render brush of its own, an omni light, a dispatcher
// running a small script on the marker before it, and an offset that places that marker.
void writeObjectVenue(const std::filesystem::path& dir, int objects)
{
    tools::LevelWriter level;
    for (int zone = 0; zone < kZones; ++zone)
    {
        tools::LevelZone settings;
        settings.name = "zone" + std::to_string(zone);
        level.addZone(settings);
    }
    std::vector<std::vector<int>> brushesOfZone(kZones);
    for (int i = 0; i < objects; ++i)
    {
        const std::size_t zone = static_cast<std::size_t>(i % kZones);
        const float x = static_cast<float>(i % 100) * 10.0f;
        const float z = static_cast<float>(i / 100) * 10.0f;
        const std::string marker = "marker" + std::to_string(i - i % 5);
        switch (i % 5)
        {
        case 0:
            level.addRecord(zone, level.object("WorldPos", marker, {x, 1.0f, z}));
            break;
        case 1:
            level.addBrush(zone, "brush" + std::to_string(i), static_cast<uint32_t>(i), {x, 0, z});
            brushesOfZone[zone].push_back(i);
            break;
        case 2:
            level.addRecord(
                zone, level.object("DynamicOmniLight", "lamp" + std::to_string(i), {x, 5.0f, z})
                          .f32("lightColourR", 1.0f)
                          .f32("lightScale", 1.0f)
                          .f32("fullRadius", 10.0f)
                          .text("brightness", "1")
                          .u32("on", 1));
            break;
        case 3:
            level.addRecord(zone,
                            level.object("MessageDispatcher", "dispatcher" + std::to_string(i))
                                .text("script", "Dispatch/marker.dsp " + marker));
            break;
        default:
            level.addRecord(zone, level.object("Offset", "offset" + std::to_string(i), {0, 1, 0})
                                      .text("target", marker));
            break;
        }
    }
    tools::GeometryWriter geometry;
    for (int zone = 0; zone < kZones; ++zone)
    {
        geometry.beginZone();
        for (int b : brushesOfZone[static_cast<std::size_t>(zone)])
            geometry.renderBrush(static_cast<uint32_t>(b),
                                 tools::RenderBrush::quads("floor", 1, 2.0f, 0.0f));
    }
    writeFile(dir / "Level/Venue/Venue.level", level.bytes());
    writeFile(dir / "Level/Venue/Venue.geometry", geometry.bytes());
    writeFile(dir / "Dispatch/marker.dsp",
              tools::writeDispatchScript(
                  {{"messagebatch", "", {}, {{"#parameter1", {"timer on", "timerreset"}}}, {}}}));
}

void BM_LevelLoadObjects(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    timeLoads(
        state, [objects](const std::filesystem::path& dir) { writeObjectVenue(dir, objects); },
        [&state, objects](GsLevel& level)
        {
            const int32_t made = GsObjectRegistry::instance()->objectCount();
            if (level.zoneCount() != kZones || made != objects + kDefaultObjects)
                state.SkipWithError("the venue did not load whole");
            state.counters["objects"] = static_cast<double>(made);
            // Seconds per object made, from the mean time of one load.
            state.counters["per_object"] = benchmark::Counter(
                static_cast<double>(made),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        });
}
BENCHMARK(BM_LevelLoadObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A venue of `zones` zones (named "zone0", "zone1", ...) without brushes; `addRecords`, when
// given, adds its objects.
void writeZoneVenue(const std::filesystem::path& dir, int zones,
                    const std::function<void(tools::LevelWriter&)>& addRecords = {})
{
    tools::LevelWriter level;
    tools::GeometryWriter geometry;
    for (int zone = 0; zone < zones; ++zone)
    {
        tools::LevelZone settings;
        settings.name = "zone" + std::to_string(zone);
        level.addZone(settings);
        geometry.beginZone();
    }
    if (addRecords)
        addRecords(level);
    writeFile(dir / "Level/Venue/Venue.level", level.bytes());
    writeFile(dir / "Level/Venue/Venue.geometry", geometry.bytes());
}

void BM_LevelLoadZones(benchmark::State& state)
{
    const int zones = static_cast<int>(state.range(0));
    timeLoads(
        state, [zones](const std::filesystem::path& dir) { writeZoneVenue(dir, zones); },
        [&state, zones](GsLevel& level)
        {
            if (level.zoneCount() != zones)
                state.SkipWithError("the venue did not load whole");
            state.counters["per_zone"] = benchmark::Counter(
                static_cast<double>(zones),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        });
}
BENCHMARK(BM_LevelLoadZones)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The level writer making a level of `zones` zones, each with a name of its own, and its
// bytes: every name is looked up among those written before.
void BM_WriteLevelOfNamedZones(benchmark::State& state)
{
    const int zones = static_cast<int>(state.range(0));
    std::size_t size = 0;
    for (auto _ : state)
    {
        tools::LevelWriter level;
        for (int zone = 0; zone < zones; ++zone)
        {
            tools::LevelZone settings;
            settings.name = "zone" + std::to_string(zone);
            level.addZone(settings);
        }
        size = level.bytes().size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["per_zone"] = benchmark::Counter(static_cast<double>(zones),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteLevelOfNamedZones)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

// A venue of `zones` zones with a portal into each next zone (the last into the first),
// named in capitals where the zones are named in small letters: every portal looks its zone
// up by name, ignoring case. Each zone holds its own portal, or (`inFirstZone`) the first
// zone holds them all.
void writePortalVenue(const std::filesystem::path& dir, int zones, bool inFirstZone = false)
{
    writeZoneVenue(dir, zones,
                   [zones, inFirstZone](tools::LevelWriter& level)
                   {
                       for (int zone = 0; zone < zones; ++zone)
                           level.addRecord(
                               inFirstZone ? 0 : static_cast<std::size_t>(zone),
                               level.object("Portal", "door" + std::to_string(zone))
                                   .f32("halfHeight", 1.0f)
                                   .f32("halfWidth", 1.0f)
                                   .text("targetZone", "ZONE" + std::to_string((zone + 1) % zones))
                                   .u32("open", 1));
                   });
}

void BM_LevelLoadPortals(benchmark::State& state)
{
    const int zones = static_cast<int>(state.range(0));
    timeLoads(
        state, [zones](const std::filesystem::path& dir) { writePortalVenue(dir, zones); },
        [&state, zones](GsLevel& level)
        {
            int joined = 0;
            for (int zone = 0; zone < level.zoneCount(); ++zone)
                for (const GsObjectCullable* portal : level.zoneAt(zone)->portals)
                    joined += portal->target == level.zoneAt((zone + 1) % zones) ? 1 : 0;
            if (level.zoneCount() != zones || joined != zones)
                state.SkipWithError("a portal did not find its zone");
            state.counters["per_zone"] = benchmark::Counter(
                static_cast<double>(zones),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        });
}
BENCHMARK(BM_LevelLoadPortals)->Arg(3000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_LevelUnloadPortals(benchmark::State& state)
{
    const int zones = static_cast<int>(state.range(0));
    timeLoads(
        state, [zones](const std::filesystem::path& dir) { writePortalVenue(dir, zones, true); },
        [&state, zones](GsLevel& level)
        {
            if (level.zoneCount() != zones ||
                level.zoneAt(0)->portals.size() != static_cast<std::size_t>(zones))
                state.SkipWithError("the venue did not load whole");
            state.counters["per_portal"] = benchmark::Counter(
                static_cast<double>(zones),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        },
        true);
}
BENCHMARK(BM_LevelUnloadPortals)->Arg(3000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The written venue (tools::VenueWriter) with `models` further copies of its animated figure,
// as "AnimatingModel" records (kind 0) or as "PickupContainer" records each holding the
// figure again at its elbow (kind 1), 2 units apart on a square grid.
void writeModelVenue(const std::filesystem::path& dir, int models, int kind)
{
    tools::VenueOptions options;
    options.extraRecords = [models, kind](tools::LevelWriter& level, std::size_t zone)
    {
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(models))));
        for (int i = 0; i < models; ++i)
        {
            const std::array<float, 3> at{static_cast<float>(i % side) * 2.0f, 0.0f,
                                          static_cast<float>(i / side) * 2.0f};
            level.addRecord(zone, copyOfFigure(level, "copy" + std::to_string(i), at, kind));
        }
    };
    tools::VenueWriter(options).write(dir.string());
}

void BM_LevelLoadModels(benchmark::State& state)
{
    const int models = static_cast<int>(state.range(0));
    const int kind = static_cast<int>(state.range(1));
    timeLoads(
        state,
        [models, kind](const std::filesystem::path& dir) { writeModelVenue(dir, models, kind); },
        [&state, models, kind](GsLevel&)
        {
            // Every copy's model instance (and each pickup's) is a member of the proximity set.
            const int32_t instances = GsProximitySet::instance()->memberCount();
            if (instances < models * (kind + 1))
                state.SkipWithError("the copies' models did not load");
            state.counters["per_model"] = benchmark::Counter(
                static_cast<double>(models),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        },
        false, "venue");
}
BENCHMARK(BM_LevelLoadModels)
    ->ArgNames({"models", "pickups"})
    ->Args({3000, 0})
    ->Args({10000, 0})
    ->Args({3000, 1})
    ->Args({30000, 1})
    ->Unit(benchmark::kMillisecond);

// A venue of `brushes` "Brush" records over 4 zones, each with a one-quad render brush.
void writeBrushVenue(const std::filesystem::path& dir, int brushes)
{
    tools::LevelWriter level;
    for (int zone = 0; zone < kZones; ++zone)
    {
        tools::LevelZone settings;
        settings.name = "zone" + std::to_string(zone);
        level.addZone(settings);
    }
    std::vector<std::vector<int>> brushesOfZone(kZones);
    for (int i = 0; i < brushes; ++i)
    {
        const std::size_t zone = static_cast<std::size_t>(i % kZones);
        const float x = static_cast<float>(i % 100) * 10.0f;
        const float z = static_cast<float>(i / 100) * 10.0f;
        level.addBrush(zone, "brush" + std::to_string(i), static_cast<uint32_t>(i), {x, 0, z});
        brushesOfZone[zone].push_back(i);
    }
    tools::GeometryWriter geometry;
    for (int zone = 0; zone < kZones; ++zone)
    {
        geometry.beginZone();
        for (int b : brushesOfZone[static_cast<std::size_t>(zone)])
            geometry.renderBrush(static_cast<uint32_t>(b),
                                 tools::RenderBrush::quads("floor", 1, 2.0f, 0.0f));
    }
    writeFile(dir / "Level/Venue/Venue.level", level.bytes());
    writeFile(dir / "Level/Venue/Venue.geometry", geometry.bytes());
}

void BM_LevelUnloadBrushes(benchmark::State& state)
{
    const int brushes = static_cast<int>(state.range(0));
    timeLoads(
        state, [brushes](const std::filesystem::path& dir) { writeBrushVenue(dir, brushes); },
        [&state, brushes](GsLevel&)
        {
            if (GsObjectRegistry::instance()->objectCount() != brushes + kDefaultObjects)
                state.SkipWithError("the venue did not load whole");
            state.counters["per_brush"] = benchmark::Counter(
                static_cast<double>(brushes),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        },
        true);
}
BENCHMARK(BM_LevelUnloadBrushes)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_LevelUnloadObjects(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    timeLoads(
        state, [objects](const std::filesystem::path& dir) { writeObjectVenue(dir, objects); },
        [&state, objects](GsLevel&)
        {
            if (GsObjectRegistry::instance()->objectCount() != objects + kDefaultObjects)
                state.SkipWithError("the venue did not load whole");
            state.counters["per_object"] = benchmark::Counter(
                static_cast<double>(objects),
                benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        },
        true);
}
BENCHMARK(BM_LevelUnloadObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
