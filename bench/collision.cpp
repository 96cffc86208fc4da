// Collision at venue scale: the broad phase's frame (moving volumes and the downward casts
// that find each object's zone), and the narrow tests it runs. Then at world scale:
// registering 1,000 and 10,000 volumes, and a short cast among them, side by side; removing
// 2,000 and 20,000 volumes that pair with one large one; a world with and without volumes
// whose boxes are NaN; a large volume moved onto 2,000 and 20,000 others and away.
#include "base/BcBox.h"
#include "base/BcLog.h"
#include "base/BcMatrix4.h"
#include "scene/GsBoxCollisionShape.h"
#include "scene/GsCollisionHit.h"
#include "scene/GsCollisionQueries.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsSphereCollisionShape.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollidable.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsCollisionVolume.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

BcMatrix4 at(const BcVector3& position)
{
    BcMatrix4 m = BcMatrix4::identity();
    m.setTranslation(position);
    return m;
}

// A brush of 500 triangles: a 25 by 10 grid of uneven ground, 40 by 40 units.
std::vector<tools::CollisionTriangle> groundBrush(std::mt19937& random)
{
    std::uniform_real_distribution<float> bump(-1.0f, 1.0f);
    const int columns = 25;
    const int rows = 10;
    std::vector<float> heights((columns + 1) * (rows + 1));
    for (float& h : heights)
        h = bump(random);
    const auto point = [&](int c, int r)
    {
        return BcVector3(-20.0f + 40.0f * float(c) / columns, heights[r * (columns + 1) + c],
                         -20.0f + 40.0f * float(r) / rows);
    };
    std::vector<tools::CollisionTriangle> out;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            out.push_back({{point(c, r), point(c, r + 1), point(c + 1, r + 1)}, ""});
            out.push_back({{point(c, r), point(c + 1, r + 1), point(c + 1, r)}, ""});
        }
    return out;
}

struct Venue
{
    GsCollidable owner;
    std::vector<std::unique_ptr<GsCollisionShape>> shapes;
    std::vector<std::unique_ptr<GsCollisionVolume>> volumes;
    std::vector<BcVector3> positions;

    explicit Venue(std::mt19937& random)
    {
        // 100 brushes on a 10 by 10 grid, 400 by 400 units.
        for (int i = 0; i < 100; ++i)
        {
            shapes.push_back(tools::buildCollisionMesh(groundBrush(random)));
            volumes.push_back(
                std::make_unique<GsCollisionVolume>(shapes.back().get(), &owner, 1, 1));
            volumes.back()->setPlacement(
                at({-180.0f + 40.0f * float(i % 10), 0.0f, -180.0f + 40.0f * float(i / 10)}));
        }
        // 200 boxes and spheres standing on the ground.
        std::uniform_real_distribution<float> across(-190.0f, 190.0f);
        for (int i = 0; i < 200; ++i)
        {
            if (i % 2)
                shapes.push_back(std::make_unique<GsBoxCollisionShape>(BcVector3(2, 3, 2)));
            else
                shapes.push_back(std::make_unique<GsSphereCollisionShape>(1.5f));
            volumes.push_back(
                std::make_unique<GsCollisionVolume>(shapes.back().get(), &owner, 2, 2));
            positions.push_back({across(random), 2.0f, across(random)});
            volumes.back()->setPlacement(at(positions.back()));
        }
    }
};

void BM_VenueFrame(benchmark::State& state)
{
    std::mt19937 random(7);
    Venue venue(random);
    std::uniform_real_distribution<float> step(-0.5f, 0.5f);
    std::uniform_real_distribution<float> across(-190.0f, 190.0f);
    GsCollisionBroadPhase* phase = GsCollisionBroadPhase::instance();
    int64_t hits = 0;
    for (auto _ : state)
    {
        // 20 of the boxes and spheres move a little.
        for (int i = 0; i < 20; ++i)
        {
            const std::size_t k = 100 + std::size_t(i * 7 + state.iterations() % 7);
            BcVector3& p = venue.positions[k - 100];
            p += BcVector3(step(random), 0.0f, step(random));
            venue.volumes[k]->setPlacement(at(p));
        }
        // 100 downward casts of 200 units against the level geometry.
        for (int i = 0; i < 100; ++i)
        {
            const BcVector3 start(across(random), 100.0f, across(random));
            GsCollisionHit hit;
            if (phase->castSegment(start, start - BcVector3(0, 200, 0), 1, &hit, false))
                ++hits;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits/frame"] = double(hits) / double(state.iterations());
    state.counters["pairs"] = double(phase->pairCount());
}
BENCHMARK(BM_VenueFrame)->Unit(benchmark::kMicrosecond);

// A world of `count` volumes at the same density whatever the count: half of them ground
// tiles of collision mesh, 20 by 20 units, laid edge to edge in a square; the other half
// boxes standing at random places on the ground. Registering and casting should cost about
// the same per volume and per cast at 1,000 volumes as at 10,000.
struct TiledWorld
{
    GsCollidable owner;
    GsBoxCollisionShape box{BcVector3(2, 3, 2)};
    std::unique_ptr<GsMeshCollisionShape> tile;
    std::vector<BcMatrix4> placements;
    std::vector<GsCollisionShape*> shapes;
    std::vector<BcBox> boxes;
    std::vector<std::unique_ptr<GsCollisionVolume>> volumes;
    float side = 0.0f;

    explicit TiledWorld(int count)
    {
        constexpr float kTile = 20.0f;
        const BcVector3 a(0, 0, 0), b(kTile, 0, 0), c(kTile, 0, kTile), d(0, 0, kTile);
        tile = tools::buildCollisionMesh({{{a, d, c}, ""}, {{a, c, b}, ""}});
        const int tiles = count / 2;
        const int row = int(std::ceil(std::sqrt(float(tiles))));
        side = kTile * float(row);
        for (int i = 0; i < tiles; ++i)
            add(tile.get(), {kTile * float(i % row), 0.0f, kTile * float(i / row)});
        std::mt19937 random(5);
        std::uniform_real_distribution<float> across(0.0f, side);
        for (int i = tiles; i < count; ++i)
            add(&box, {across(random), 3.0f, across(random)});
        volumes.reserve(std::size_t(count));
    }
    void add(GsCollisionShape* shape, const BcVector3& position)
    {
        shapes.push_back(shape);
        placements.push_back(at(position));
        boxes.emplace_back();
        shape->worldBox(placements.back(), boxes.back());
    }
    void registerAll()
    {
        for (std::size_t i = 0; i < placements.size(); ++i)
            volumes.push_back(std::make_unique<GsCollisionVolume>(shapes[i], &owner, 1, 1,
                                                                  placements[i], boxes[i]));
    }
};

void BM_RegisterVolumes(benchmark::State& state)
{
    GsCollisionBroadPhase::destroyInstance();
    TiledWorld world(int(state.range(0)));
    std::size_t pairs = 0;
    for (auto _ : state)
    {
        world.registerAll();
        state.PauseTiming();
        pairs = GsCollisionBroadPhase::instance()->pairCount();
        if (GsCollisionBroadPhase::instance()->volumeCount() != world.placements.size())
            state.SkipWithError("not every volume was registered");
        world.volumes.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.counters["pairs"] = double(pairs);
    GsCollisionBroadPhase::destroyInstance();
}
BENCHMARK(BM_RegisterVolumes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Casts of 10 units down onto the ground from random points over the tiled world, as the
// casts that find an object's floor: each meets a tile (or two or four at their edges), now
// and then a box, however many volumes the world holds.
void BM_ShortCast(benchmark::State& state)
{
    GsCollisionBroadPhase::destroyInstance();
    TiledWorld world(int(state.range(0)));
    world.registerAll();
    GsCollisionBroadPhase* phase = GsCollisionBroadPhase::instance();
    std::mt19937 random(9);
    std::uniform_real_distribution<float> across(0.0f, world.side);
    constexpr int kStarts = 4096;
    std::vector<BcVector3> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.emplace_back(across(random), 5.0f, across(random));
    int64_t hits = 0;
    std::size_t i = 0;
    for (auto _ : state)
    {
        const BcVector3& start = starts[i++ % kStarts];
        GsCollisionHit hit;
        hit.distance = BcBox::floatMax();
        if (phase->castSegment(start, start - BcVector3(0, 10, 0), 1, &hit, false))
            ++hits;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["hits/cast"] = double(hits) / double(state.iterations());
    world.volumes.clear();
    GsCollisionBroadPhase::destroyInstance();
}
BENCHMARK(BM_ShortCast)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One large volume and `count` small ones inside it, each paired with it; one iteration
// destroys every small volume (the removal is timed, the registration is not). Removal
// should cost the same per volume at 2,000 as at 20,000.
void BM_RemoveVolumesPairedWithOne(benchmark::State& state)
{
    GsCollisionBroadPhase::destroyInstance();
    const int count = int(state.range(0));
    GsCollidable owner;
    GsBoxCollisionShape small(BcVector3(0.5f, 0.5f, 0.5f));
    GsBoxCollisionShape large(BcVector3(1000.0f, 10.0f, 1000.0f));
    BcBox largeBox;
    large.worldBox(BcMatrix4::identity(), largeBox);
    GsCollisionVolume room(&large, &owner, 1, 1, BcMatrix4::identity(), largeBox);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-490.0f, 490.0f);
    std::vector<BcMatrix4> placements;
    std::vector<BcBox> boxes;
    for (int i = 0; i < count; ++i)
    {
        placements.push_back(at({across(random), 0.0f, across(random)}));
        boxes.emplace_back();
        small.worldBox(placements.back(), boxes.back());
    }
    std::vector<std::unique_ptr<GsCollisionVolume>> volumes;
    std::size_t pairs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < count; ++i)
            volumes.push_back(std::make_unique<GsCollisionVolume>(
                &small, &owner, 1, 1, placements[std::size_t(i)], boxes[std::size_t(i)]));
        pairs = GsCollisionBroadPhase::instance()->pairCount();
        state.ResumeTiming();
        volumes.clear();
    }
    if (pairs < std::size_t(count) || GsCollisionBroadPhase::instance()->pairCount() != 0)
        state.SkipWithError("the small volumes did not pair with the large one");
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.counters["pairs"] = double(pairs);
    GsCollisionBroadPhase::destroyInstance();
}
BENCHMARK(BM_RemoveVolumesPairedWithOne)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The tiled world of 4,000 volumes, with or without (argument 1 or 0) 1,000 further
// volumes whose boxes are NaN: registering all of them, then 4,096 short casts. Volumes
// that collide with nothing should cost neither.
void BM_NaNVolumesAmongOthers(benchmark::State& state)
{
    GsCollisionBroadPhase::destroyInstance();
    setLogSuppressed(1); // the line each such volume logs
    TiledWorld world(4000);
    const float nan = std::nanf("");
    const BcBox broken(BcVector3(nan, nan, nan), BcVector3(nan, nan, nan));
    std::mt19937 random(9);
    std::uniform_real_distribution<float> across(0.0f, world.side);
    constexpr int kStarts = 4096;
    std::vector<BcVector3> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.emplace_back(across(random), 5.0f, across(random));
    std::vector<std::unique_ptr<GsCollisionVolume>> strays;
    int64_t hits = 0;
    for (auto _ : state)
    {
        if (state.range(0))
            for (int i = 0; i < 1000; ++i)
                strays.push_back(std::make_unique<GsCollisionVolume>(
                    &world.box, &world.owner, 1, 1, BcMatrix4::identity(), broken));
        world.registerAll();
        GsCollisionBroadPhase* phase = GsCollisionBroadPhase::instance();
        for (const BcVector3& start : starts)
        {
            GsCollisionHit hit;
            hit.distance = BcBox::floatMax();
            if (phase->castSegment(start, start - BcVector3(0, 10, 0), 1, &hit, false))
                ++hits;
        }
        state.PauseTiming();
        world.volumes.clear();
        strays.clear();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["hits/cast"] = double(hits) / double(state.iterations() * kStarts);
    setLogSuppressed(0);
    GsCollisionBroadPhase::destroyInstance();
}
BENCHMARK(BM_NaNVolumesAmongOthers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BoxBoxPair(benchmark::State& state)
{
    GsBoxCollisionShape a({2, 3, 4});
    GsBoxCollisionShape b({1, 1, 5});
    BcMatrix4 placements[8];
    std::mt19937 random(3);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    std::uniform_real_distribution<float> offset(-4.0f, 4.0f);
    for (BcMatrix4& m : placements)
        m.setEulerTranslation({angle(random), angle(random), angle(random)},
                              {offset(random), offset(random), offset(random)});
    int64_t touching = 0;
    std::size_t i = 0;
    for (auto _ : state)
    {
        touching += testShapePair(&a, placements[i & 7], &b, placements[(i + 3) & 7]);
        ++i;
    }
    benchmark::DoNotOptimize(touching);
}
BENCHMARK(BM_BoxBoxPair)->Unit(benchmark::kNanosecond);

void BM_SphereMesh(benchmark::State& state)
{
    std::mt19937 random(11);
    auto mesh = tools::buildCollisionMesh(groundBrush(random));
    GsSphereCollisionShape sphere(1.0f);
    std::uniform_real_distribution<float> across(-19.0f, 19.0f);
    std::uniform_real_distribution<float> height(-1.0f, 2.5f);
    BcMatrix4 placements[16];
    for (BcMatrix4& m : placements)
        m = at({across(random), height(random), across(random)});
    const BcMatrix4 meshPlacement = at({3.0f, 0.0f, -2.0f});
    int64_t touching = 0;
    std::size_t i = 0;
    for (auto _ : state)
    {
        touching += testShapePair(&sphere, placements[i & 15], mesh.get(), meshPlacement);
        ++i;
    }
    benchmark::DoNotOptimize(touching);
    state.counters["touching"] = double(touching) / double(state.iterations());
}
BENCHMARK(BM_SphereMesh)->Unit(benchmark::kMicrosecond);

} // namespace

// One large volume moved onto `count` small ones in one update, and away again in the next:
// each move passes the small volumes' end points and makes or ends `count` pairs, so both
// should cost ten times as much at 20,000 as at 2,000, not a hundred.
void BM_MoveLargeVolumeOntoAndAway(benchmark::State& state)
{
    GsCollisionBroadPhase::destroyInstance();
    const int count = int(state.range(0));
    GsCollidable owner;
    GsBoxCollisionShape small(BcVector3(0.5f, 0.5f, 0.5f));
    GsBoxCollisionShape large(BcVector3(1000.0f, 10.0f, 1000.0f));
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-490.0f, 490.0f);
    std::vector<std::unique_ptr<GsCollisionVolume>> volumes;
    for (int i = 0; i < count; ++i)
    {
        const BcMatrix4 placement = at({across(random), 0.0f, across(random)});
        BcBox box;
        small.worldBox(placement, box);
        volumes.push_back(
            std::make_unique<GsCollisionVolume>(&small, &owner, 1, 1, placement, box));
    }
    const BcMatrix4 away = at({0.0f, 1000.0f, 0.0f});
    BcBox awayBox;
    large.worldBox(away, awayBox);
    GsCollisionVolume room(&large, &owner, 1, 1, away, awayBox);
    GsCollisionBroadPhase* phase = GsCollisionBroadPhase::instance();
    // Small volumes that happen to overlap pair with each other too.
    const std::size_t among = phase->pairCount();
    std::size_t pairsOn = 0;
    bool apart = true;
    for (auto _ : state)
    {
        room.setPlacement(BcMatrix4::identity());
        pairsOn = phase->pairCount() - among;
        room.setPlacement(away);
        apart = apart && phase->pairCount() == among;
    }
    if (pairsOn != std::size_t(count) || !apart)
        state.SkipWithError("the large volume did not pair with every small one and leave them");
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * count);
    state.counters["pairs"] = double(pairsOn);
    volumes.clear();
    GsCollisionBroadPhase::destroyInstance();
}
BENCHMARK(BM_MoveLargeVolumeOntoAndAway)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
