// The written venue with one object of every level object type (tools::VenueWriter with
// everyType): each iteration is one frame of the level's update on one core at 60 frames a
// second of a virtual clock: the level's update and the camera manager's step, timed alone
// (the clock's step is not). The first two frames are drawn on a 64 x 48 headless device,
// which makes the zone's objects active as in the game; later frames are not drawn, so no
// render work is counted. The frames before the timed ones run past the dispatcher's script.
// Goal: under 0.5 ms per update.
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "bench/BenchRenderer.h"
#include "objects/GsCameraManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/VenueWriter.h"
#include "world/GsLevel.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsWorldObjectManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace
{

void advanceClock(double seconds)
{
    sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
        seconds * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
    BcFrameClock::instance()->step();
}

void BM_VenueUpdate(benchmark::State& state)
{
    BenchRenderer renderer(64, 48);
    sys::HighResolutionClock::setVirtual(true);
    BcTimer::destroyInstance();
    BcFrameClock::destroyInstance();
    BcFrameClock::instance();
    tools::VenueOptions options;
    options.everyType = true;
    const tools::VenueWriter venue(options);
    venue.write(std::filesystem::current_path().string());

    {
        GsLevel level;
        level.setName(BcString(options.name.c_str()));
        level.load();
        GsCameraManager::instance()->selectController(1);
        RcRenderer* render = RcRenderer::instance();
        const auto update = [&]() -> double
        {
            advanceClock(1.0 / 60.0);
            const auto start = std::chrono::steady_clock::now();
            level.update();
            GsCameraManager::instance()->update();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        for (int i = 0; i < 2; ++i)
        {
            update();
            render->beginFrame();
            level.render();
            render->endFrame();
        }
        for (int i = 0; i < 120; ++i)
            update();
        for (auto _ : state)
            state.SetIterationTime(update());
        // What each update walks: the objects' frame updates and the message targets.
        int frameUpdated = 0;
        int targets = 0;
        GsWorldObjectManager::instance()->members().walk([&](GsWorldObject*) { ++frameUpdated; });
        GsMessageTargetRegistry::instance()->updateList().walk([&](GsMessageTarget*)
                                                               { ++targets; });
        state.counters["objects"] =
            static_cast<double>(GsObjectRegistry::instance()->objectCount());
        state.counters["frameUpdated"] = frameUpdated;
        state.counters["targets"] = targets;
        level.unload();
    }
    GsCameraManager::destroyInstance();
    BcFrameClock::destroyInstance();
    BcTimer::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}
BENCHMARK(BM_VenueUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
