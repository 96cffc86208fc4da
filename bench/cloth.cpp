// Cloth on one core: a frame of a 20 x 20 cloth in the wind (four fixed steps of four
// constraint passes, then bounds, normals and colours; goal under 0.1 ms), and the cost of
// one constraint pass at 10, 64, 1,000 and 10,000 passes in a row, which should not change.
// Then cloths at the caps (making, settling, stepping), the constraint grid and pin lists of
// wide cloths, and steps of cloths with obstruction boxes.
#include "objects/Cloth.h"
#include "base/BcFrameClock.h"
#include "objects/ClothGrid.h"
#include "objects/ClothStrand.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <string>

namespace
{

// One frame of a 20 x 20 cloth in the wind, 4 constraint iterations a step: the frame's
// four fixed steps, then bounds, normals and colours. Goal: under 0.1 ms on one core.
void clothFrame(benchmark::State& state)
{
    sys::HighResolutionClock::setVirtual(true);
    BcFrameClock::destroyInstance();
    BcFrameClock::instance()->step();

    constexpr uint32_t kSide = 20;
    auto* cloth =
        new Cloth("cloth", 0, 0, nullptr, nullptr, kSide, 10.0f,
                  BcBox({-1000, -1000, -1000}, {1000, 1000, 1000}), GsScriptValue(BcString("700")),
                  {0.3f, 0.0f, 1.0f}, -980.0f, 0.2f, 4, 4.0f);
    std::string list;
    for (uint32_t i = 1; i <= kSide; ++i)
    {
        cloth->addStrand(10.0f);
        list += std::to_string(i) + " ";
    }
    cloth->pinStrandsAlongLine(0, {0.0f, 300.0f, 0.0f}, {190.0f, 300.0f, 0.0f}, list.c_str());
    cloth->addObstructionBox(BcBox({50.0f, 100.0f, 5.0f}, {120.0f, 200.0f, 40.0f}));
    cloth->settle();

    // A frame long enough for the four-step cap every time.
    const int64_t frameTicks = sys::HighResolutionClock::frequency() / 10;
    int64_t steps = 0;
    for (auto _ : state)
    {
        // Moving the virtual clock costs next to nothing beside the frame.
        sys::HighResolutionClock::advanceVirtual(frameTicks);
        BcFrameClock::instance()->step();
        cloth->updateRenderItems();
        steps += cloth->lastFrameSteps();
        benchmark::DoNotOptimize(cloth->strands().back()->positions.back());
    }
    if (steps != static_cast<int64_t>(state.iterations()) * Cloth::kMaxStepsPerFrame)
        state.SkipWithError("the frames did not all run four steps");
    state.SetItemsProcessed(steps * kSide * kSide);

    GsObjectRegistry::instance()->releaseObjects();
    GsMessageTargetRegistry::destroyInstance();
    GsObjectRegistry::destroyInstance();
    BcFrameClock::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}
BENCHMARK(clothFrame)->Unit(benchmark::kMicrosecond);

// Constraint passes over a hanging 4 x 6 cloth, so many at once: a pass should cost the same
// at 10 passes as at 10,000. A cloth takes at most 64 a step (and five times that a round of
// settling); the larger counts show that nothing grows with the count.
void clothPasses(benchmark::State& state)
{
    auto* cloth =
        new Cloth("passes", 0, 0, nullptr, nullptr, 6, 10.0f,
                  BcBox({-1000, -1000, -1000}, {1000, 1000, 1000}), GsScriptValue(BcString("0")),
                  {0.0f, 0.0f, 1.0f}, -980.0f, 0.2f, 10, 4.0f);
    for (int i = 0; i < 4; ++i)
        cloth->addStrand(10.0f);
    cloth->pinStrandsAlongLine(0, {0.0f, 300.0f, 0.0f}, {30.0f, 300.0f, 0.0f}, "1 2 3 4");
    cloth->settle();
    // Pulled out of shape, so that every pass has work to do.
    for (const auto& strand : cloth->strands())
        for (BcVector3& p : strand->positions)
            p = p * 1.5f;
    const uint32_t passes = static_cast<uint32_t>(state.range(0));
    ClothGrid grid;
    for (auto _ : state)
    {
        grid.load(cloth->strands());
        grid.satisfy(passes);
        benchmark::ClobberMemory();
    }
    grid.store(cloth->strands());
    benchmark::DoNotOptimize(cloth->strands().back()->positions.back());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * passes);
    // Seconds per pass.
    state.counters["per pass"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * passes,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    GsObjectRegistry::instance()->releaseObjects();
    GsMessageTargetRegistry::destroyInstance();
    GsObjectRegistry::destroyInstance();
}
BENCHMARK(clothPasses)->Arg(10)->Arg(64)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A cloth made as its level record makes it (strands added at once, so that a cloth beyond
// what one may cost is cut), every top point pinned along a line.
Cloth* recordCloth(uint32_t strands, uint32_t points, uint32_t iterations)
{
    auto* cloth = new Cloth("wide", 0, 0, nullptr, nullptr, points, 2.0f,
                            BcBox({-1.0e6f, -1.0e6f, -1.0e6f}, {1.0e6f, 1.0e6f, 1.0e6f}),
                            GsScriptValue(BcString("300")), {0.3f, 0.0f, 1.0f}, -980.0f, 0.2f,
                            iterations, 4.0f);
    cloth->addStrands(strands, 2.0f);
    std::string list;
    for (uint32_t i = 1; i <= strands; ++i)
        list += std::to_string(i) + " ";
    cloth->pinStrandsAlongLine(0, {0.0f, 300.0f, 0.0f}, {2.0f * static_cast<float>(strands), 300.0f, 0.0f},
                               list.c_str());
    return cloth;
}

void releaseClothWorld()
{
    GsObjectRegistry::instance()->releaseObjects();
    GsMessageTargetRegistry::destroyInstance();
    GsObjectRegistry::destroyInstance();
}

// The largest cloths the record caps let through (65,536 points, 64 iterations), in four
// shapes: one iteration is making and settling the cloth, as its level record does. Goal:
// under 100 ms each on one core.
void clothLoadAtTheCaps(benchmark::State& state)
{
    const auto strands = static_cast<uint32_t>(state.range(0));
    const auto points = static_cast<uint32_t>(state.range(1));
    for (auto _ : state)
    {
        Cloth* cloth = recordCloth(strands, points, Cloth::kMaxIterations);
        cloth->settle();
        benchmark::DoNotOptimize(cloth->strands().back()->positions.back());
        state.PauseTiming();
        releaseClothWorld();
        state.ResumeTiming();
    }
}
BENCHMARK(clothLoadAtTheCaps)
    ->Args({256, 256})
    ->Args({2048, 32})
    ->Args({1, 65536})
    ->Args({4096, 1})
    ->Unit(benchmark::kMillisecond);

// One fixed step of the same settled cloths. Goal: under 2 ms each on one core.
void clothStepAtTheCaps(benchmark::State& state)
{
    Cloth* cloth = recordCloth(static_cast<uint32_t>(state.range(0)),
                               static_cast<uint32_t>(state.range(1)), Cloth::kMaxIterations);
    cloth->settle();
    for (auto _ : state)
    {
        cloth->step(Cloth::kStepSeconds);
        benchmark::DoNotOptimize(cloth->strands().back()->positions.back());
    }
    releaseClothWorld();
}
BENCHMARK(clothStepAtTheCaps)
    ->Args({256, 256})
    ->Args({2048, 32})
    ->Args({1, 65536})
    ->Args({4096, 1})
    ->Unit(benchmark::kMicrosecond);

// Laying out the constraint grid of a row of one-point strands, 256 and ten times as many:
// the grid's memory ("bytes", what the heap holds for it) and the time to lay it out should
// grow ten times, not a hundred.
void clothGridOfWideCloth(benchmark::State& state)
{
    const auto strands = static_cast<uint32_t>(state.range(0));
    auto* cloth = new Cloth("row", 0, 0, nullptr, nullptr, 1, 2.0f,
                            BcBox({-1000, -1000, -1000}, {1000, 1000, 1000}),
                            GsScriptValue(BcString("0")), {0.0f, 0.0f, 1.0f}, -980.0f, 0.2f, 1,
                            4.0f);
    for (uint32_t i = 0; i < strands; ++i)
        cloth->addStrand(2.0f);
    // What the heap holds for one grid, measured once outside the timed loop (asking the heap
    // costs more than a small grid).
    double bytes = 0.0;
    {
        const size_t before = mallinfo2().uordblks;
        ClothGrid grid;
        grid.load(cloth->strands());
        bytes = static_cast<double>(mallinfo2().uordblks - before);
    }
    for (auto _ : state)
    {
        ClothGrid grid;
        grid.load(cloth->strands());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = bytes;
    state.counters["bytes per point"] = bytes / strands;
    releaseClothWorld();
}
BENCHMARK(clothGridOfWideCloth)->Arg(256)->Arg(2560)->Unit(benchmark::kMicrosecond);

// Pinning the top points of a row of strands from a list naming every strand and more, the
// list ten times as long for ten times the strands (1,000 words for 100 strands, 10,000 for
// 1,000): the time should grow ten times, not a hundred.
void clothPinList(benchmark::State& state)
{
    const auto strands = static_cast<uint32_t>(state.range(0));
    auto* cloth = new Cloth("pins", 0, 0, nullptr, nullptr, 1, 2.0f,
                            BcBox({-1000, -1000, -1000}, {1000, 1000, 1000}),
                            GsScriptValue(BcString("0")), {0.0f, 0.0f, 1.0f}, -980.0f, 0.2f, 1,
                            4.0f);
    for (uint32_t i = 0; i < strands; ++i)
        cloth->addStrand(2.0f);
    std::string text;
    for (uint32_t i = 0; i < 10 * strands; ++i)
        text += std::to_string(i + 1) + " ";
    const BcString list(text.c_str());
    for (auto _ : state)
    {
        cloth->pinStrandsAlongLine(0, {0.0f, 300.0f, 0.0f}, {10.0f, 300.0f, 0.0f}, list);
        benchmark::DoNotOptimize(cloth->strands().back()->positions.front());
    }
    releaseClothWorld();
}
BENCHMARK(clothPinList)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

// Obstruction boxes over a cloth made as its level record makes it, the boxes added after it
// as their records add them: each box costs every point a test a step, so the boxes count in
// what one step may cost and those beyond it are left out. Arguments: strands, points per
// strand, boxes asked, and how they lie: 0 on a grid over the hanging cloth, six units across
// (its points lie in a few of them), 1 nested around the whole cloth (every point lies deep in
// every box, the dearest test). One iteration is one step. A cloth at the bound (100 x 95 at
// one iteration) keeps no box: it steps in the same time with 0, 200 or 2,000 asked. A small
// cloth (10 x 10) keeps 40 or 400: its boxes' share grows ten times with ten times the boxes;
// of 2,000 nested boxes it keeps what the bound leaves room for (492), and then steps in no
// more time than the cloth at the bound.
void clothStepWithBoxes(benchmark::State& state)
{
    const auto strands = static_cast<uint32_t>(state.range(0));
    const auto points = static_cast<uint32_t>(state.range(1));
    const auto boxes = static_cast<uint32_t>(state.range(2));
    const bool nested = state.range(3) != 0;
    Cloth* cloth = recordCloth(strands, points, 1);
    cloth->settle();
    const float width = 2.0f * static_cast<float>(strands);
    const float height = 2.0f * static_cast<float>(points);
    for (uint32_t i = 0; i < boxes; ++i)
    {
        if (nested)
        {
            const float grow = 4.0f * static_cast<float>(i);
            cloth->addObstructionBox(BcBox({-50.0f - grow, -grow, -50.0f - grow},
                                           {width + 50.0f + grow, 400.0f + grow, 50.0f + grow}));
            continue;
        }
        const float x = static_cast<float>(i % 50) * width / 50.0f;
        const float y = 300.0f - static_cast<float>((i / 50) % 50) * height / 50.0f;
        cloth->addObstructionBox(BcBox({x - 3.0f, y - 3.0f, -3.0f}, {x + 3.0f, y + 3.0f, 3.0f}));
    }
    for (auto _ : state)
    {
        cloth->step(Cloth::kStepSeconds);
        benchmark::DoNotOptimize(cloth->strands().back()->positions.back());
    }
    state.counters["boxes kept"] = static_cast<double>(cloth->obstructionBoxes().size());
    releaseClothWorld();
}
BENCHMARK(clothStepWithBoxes)
    ->Args({100, 95, 0, 0})
    ->Args({100, 95, 200, 0})
    ->Args({100, 95, 2000, 0})
    ->Args({10, 10, 40, 0})
    ->Args({10, 10, 400, 0})
    ->Args({10, 10, 40, 1})
    ->Args({10, 10, 400, 1})
    ->Args({10, 10, 2000, 1})
    ->Unit(benchmark::kMicrosecond);
