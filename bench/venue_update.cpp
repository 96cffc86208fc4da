// The written venue with one object of every level object type (tools::VenueWriter with
// everyType): each iteration is one frame of the level's update on one core at 60 frames a
// second of a virtual clock: the level's update and the camera manager's step, timed alone
// (the clock's step is not). The first two frames are drawn on a 64 x 48 headless device,
// which makes the zone's objects active as in the game; later frames are not drawn, so no
// render work is counted. The frames before the timed ones run past the dispatcher's script.
// Goal: under 0.5 ms per update. BM_VenueFrameModels: whole drawn frames of the written
// venue with 1,000 and 3,000 further copies of its animated figure (described below); the
// cost per copy should stay the same at both sizes.
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "base/BcVenueBudget.h"
#include "bench/BenchRenderer.h"
#include "objects/GsCameraManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/LevelWriter.h"
#include "tools/VenueWriter.h"
#include "world/GsLevel.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsWorldObjectManager.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

namespace
{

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
            BenchRenderer::advanceClock(1.0 / 60.0);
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

// The written venue (without the other types) with `copies` further copies of its animated
// figure ("AnimatingModel" records with the figure's model and looping rest animation) in
// front of its first camera, each iteration a whole frame: the level's update and the camera
// manager's step, then the level drawn on the 64 x 48 headless device. Every copy animates,
// is placed and lit each frame. `together` 1 puts every copy at one place (a record copied
// as it is), 0 spreads them over a grid; 0 copies is the venue alone.
void BM_VenueFrameModels(benchmark::State& state)
{
    const int copies = static_cast<int>(state.range(0));
    const bool together = state.range(1) != 0;
    BenchRenderer renderer(64, 48);
    sys::HighResolutionClock::setVirtual(true);
    BcTimer::destroyInstance();
    BcFrameClock::destroyInstance();
    BcFrameClock::instance();
    tools::VenueOptions options;
    options.extraRecords = [copies, together](tools::LevelWriter& level, std::size_t zone)
    {
        for (int i = 0; i < copies; ++i)
        {
            const std::array<float, 3> at =
                together ? std::array<float, 3>{-10.0f, 8.0f, 10.0f}
                         : std::array<float, 3>{static_cast<float>(i % 40) - 20.0f, 0.0f,
                                                static_cast<float>(i / 40) * 0.5f};
            tools::LevelRecord copy =
                level.object("AnimatingModel", "copy" + std::to_string(i), at);
            copy.text("model", "Scripts/BonedModels/figure")
                .text("animation0", "Anims/figure_rest.anim")
                .u32("animationMode0", 0);
            for (int k = 1; k < 8; ++k)
                copy.text("animation" + std::to_string(k), "none");
            level.addRecord(zone, copy.u32("animate", 1).u32("render", 1).u32("viewFilter", 1));
        }
    };
    const tools::VenueWriter venue(options);
    venue.write(std::filesystem::current_path().string());

    {
        GsLevel level;
        level.setName(BcString(options.name.c_str()));
        // The cost of thousands of animated models itself, past the 64 a venue may hold.
        level.setBudgetLimits(BcVenueBudget::unbounded());
        level.load();
        GsCameraManager::instance()->selectController(1);
        RcRenderer* render = RcRenderer::instance();
        const auto frame = [&]()
        {
            BenchRenderer::advanceClock(1.0 / 60.0);
            level.update();
            GsCameraManager::instance()->update();
            render->beginFrame();
            level.render();
            render->endFrame();
        };
        for (int i = 0; i < 10; ++i)
            frame();
        for (auto _ : state)
            frame();
        const int32_t members = GsProximitySet::instance()->memberCount();
        if (members < copies)
            state.SkipWithError("the copies' models did not load");
        state.counters["models"] = members;
        level.unload();
    }
    GsCameraManager::destroyInstance();
    BcFrameClock::destroyInstance();
    BcTimer::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}
BENCHMARK(BM_VenueFrameModels)
    ->ArgNames({"copies", "together"})
    ->Args({0, 0})
    ->Args({1000, 0})
    ->Args({3000, 0})
    ->Args({1000, 1})
    ->Args({3000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
