// One zone of 2,000 cullables seen by one camera: each frame a tenth of them move and one view
// is collected (the tree reorganises itself on the way).
#include "base/BcMatrix4.h"
#include "scene/GsCamera.h"
#include "scene/GsCullable.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisZone.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace
{

// The hooks are empty, so the zone itself adds no drawing work to the measured time.
class BenchZone : public GsVisZone
{
public:
    void visit() override {}
    void beginDraw() override {}
};

class BenchCullable : public GsCullable
{
public:
    void draw() override {}
};

void BM_VisibilityOneZone(benchmark::State& state)
{
    constexpr int kCount = 2000;
    constexpr int kMoving = kCount / 10;
    BenchZone zone;
    GsCamera camera;
    camera.setPerspective(70.0f, 4.0f / 3.0f, 1.0f, 2000.0f);
    camera.apply();
    // The fixed seed repeats the same sequence of placements and steps on each run, which keeps
    // timings comparable.
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> spread(-300.0f, 300.0f);
    std::uniform_real_distribution<float> step(-2.0f, 2.0f);
    std::vector<std::unique_ptr<BenchCullable>> cullables;
    std::vector<BcMatrix4> placements(kCount);
    const BcBox localBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f});
    for (int i = 0; i < kCount; ++i)
    {
        cullables.push_back(std::make_unique<BenchCullable>());
        placements[i].setIdentity();
        // x and y fall in -300 to 300, while the added 300 puts z between 0 and 600.
        placements[i].setTranslation({spread(random), spread(random), spread(random) + 300.0f});
        cullables[i]->place(&zone, placements[i], localBox);
    }
    GsVisManager* manager = GsVisManager::instance();
    // Settle the tree once, as the first frames of a level do.
    manager->beginView(0, &zone, &camera);
    // Carries on across iterations: with 200 moves in each, ten iterations move all 2,000
    // cullables once before the first one moves again.
    int next = 0;
    int64_t collected = 0;
    for (auto _ : state)
    {
        for (int m = 0; m < kMoving; ++m)
        {
            BcMatrix4& placement = placements[next];
            // The steps add up in the stored matrix, so each cullable wanders from its last place
            // instead of jittering about its first. Drawing the random numbers is part of the
            // timed work.
            placement[3].x += step(random);
            placement[3].y += step(random);
            placement[3].z += step(random);
            cullables[next]->place(&zone, placement, localBox);
            next = (next + 1) % kCount;
        }
        manager->beginView(0, &zone, &camera);
        collected += static_cast<int64_t>(manager->list(0).size());
        benchmark::DoNotOptimize(manager->list(0).data());
    }
    state.counters["collected/view"] =
        benchmark::Counter(static_cast<double>(collected), benchmark::Counter::kAvgIterations);
    // The cullables must go while the manager still exists; left to the end of the scope, they
    // would be destroyed after it.
    cullables.clear();
    GsVisManager::destroyInstance();
}

} // namespace

BENCHMARK(BM_VisibilityOneZone)->Unit(benchmark::kMicrosecond);
