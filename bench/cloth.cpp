// Cloth on one core: a frame of a 20 x 20 cloth in the wind (four fixed steps of four
// constraint passes, then bounds, normals and colours; goal under 0.1 ms), and the cost of
// one constraint pass at 10, 64, 1,000 and 10,000 passes in a row, which should not change.
#include "objects/Cloth.h"
#include "base/BcFrameClock.h"
#include "objects/ClothGrid.h"
#include "objects/ClothStrand.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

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

} // namespace
