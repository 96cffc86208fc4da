// The crafted venues of tools/CraftedLevels.h whose records each keep within their own caps
// while together they ask for more than a whole venue may cost: one load of each (the time
// of the benchmark), then its frame ("frame_ms": the mean of 30 frames of 1/60 s, each the
// displacement maps' update, the level's update, the camera manager's step and the drawing
// on a 64 x 48 headless device on one core, after 40 frames of 0.1 s that fill the blim pools and
// settle the cloths) and the memory the load kept ("kept_mb", resident), and how many records of
// each kind the budget left out ("left_out_<kind>"), and the particles live after the frames
// ("live_particles"). "base" is the crafted venue alone: its frame is the one the others
// should stay near. The trophy stands use the figure model of tools::VenueWriter, whose files
// are written beside the venue; the haze cases write the stage haze their emitter records
// run, as the crafted scripts ask for too much of it.
//
// "bounded" loads with the venue's budget (BcVenueBudget::defaultLimits). With
// ZEZOV_BENCH_UNBOUNDED=1 in the environment each case also runs "unbounded", without any
// venue total (only each record's own caps), as the loaders did before the budget: those
// loads take seconds and their frames hundreds of milliseconds, so the test run leaves them
// out.
#include "base/BcEvaluatorLibrary.h"
#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcTimer.h"
#include "base/BcVenueBudget.h"
#include "bench/BenchRenderer.h"
#include "models/GsParticleGroupManager.h"
#include "objects/GsCameraManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/CraftedLevels.h"
#include "tools/CraftedParticleScripts.h"
#include "tools/VenueWriter.h"
#include "world/GsLevel.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

constexpr const char* kVenue = "Crafted";

struct CraftedCase
{
    const char* name;
    std::string (*level)();
    std::string (*evaluator)();
    // The stage haze its emitter records run (tools::kCraftedHazeScript), or none.
    std::string (*haze)();
};

std::string nothing()
{
    return {};
}

const CraftedCase kCases[] = {
    {"base", [] { return tools::craftedManyClothsLevel(0); }, nothing, nothing},
    {"forty_cloths", [] { return tools::craftedManyClothsLevel(40); }, nothing, nothing},
    {"overlapping_cloths_500", [] { return tools::craftedOverlappingClothsLevel(500); }, nothing,
     nothing},
    {"lightning_100", [] { return tools::craftedManyLightningLevel(100); }, nothing, nothing},
    {"one_bolt_lightning_300", [] { return tools::craftedOneBoltLightningLevel(300); }, nothing,
     nothing},
    {"blims_100", [] { return tools::craftedManyBlimsLevel(100); }, nothing, nothing},
    {"overlapping_blims_2000", [] { return tools::craftedOverlappingBlimsLevel(2000); }, nothing,
     nothing},
    {"trophy_stands_1000", [] { return tools::craftedTrophyStandsLevel(1000); }, nothing, nothing},
    {"maps_100", [] { return tools::craftedManyClothsLevel(0); },
     [] { return tools::craftedDisplacementMapsEvaluator(100); }, nothing},
    {"haze_emitters_670", [] { return tools::craftedManyHazeEmittersLevel(670); }, nothing,
     tools::craftedPlainHazeScript},
    {"lens_flares_516", [] { return tools::craftedManyLensflaresLevel(516); }, nothing, nothing},
    // The venue's two emitters of the stage haze, as scripts that ask for too much.
    {"haze_initial_two_million", [] { return tools::craftedManyHazeEmittersLevel(2); }, nothing,
     [] { return tools::craftedInitialParticlesScript(2000000); }},
    {"haze_rate_ten_million", [] { return tools::craftedManyHazeEmittersLevel(2); }, nothing,
     [] { return tools::craftedEmitRateScript("10000000"); }},
    {"haze_nested_four_deep", [] { return tools::craftedManyHazeEmittersLevel(2); }, nothing,
     [] { return tools::craftedNestedEmittersScript(4); }},
};

double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1.0e6;
}

// Names of the budget's kinds in the counters of what was left out.
const char* const kKindNames[BcVenueBudget::kKindCount] = {
    "cloth", "lightning", "blims", "maps", "models", "particles", "flares"};

void craftedVenue(benchmark::State& state, const CraftedCase& craft, bool bounded)
{
    BenchRenderer renderer(64, 48);
    // The maps a case made stay registered for the run unless the factory goes.
    BcGraphFactory::destroyInstance();
    sys::HighResolutionClock::setVirtual(true);
    BcTimer::destroyInstance();
    BcFrameClock::destroyInstance();
    BcFrameClock::instance();
    const std::filesystem::path folder = std::filesystem::current_path();
    tools::VenueOptions options;
    options.name = kVenue;
    tools::VenueWriter(options).write(folder.string());
    const std::string stem = (folder / "level" / kVenue / kVenue).string();
    BenchRenderer::writeFile(stem + ".level", craft.level());
    BenchRenderer::writeFile(stem + ".geometry", tools::craftedVenueGeometry());
    const std::string evaluator = craft.evaluator();
    std::filesystem::remove(stem + ".evaluator");
    if (!evaluator.empty())
        BenchRenderer::writeFile(stem + ".evaluator", evaluator);
    const std::string haze = craft.haze();
    std::filesystem::remove(tools::kCraftedHazeScript);
    if (!haze.empty())
        BenchRenderer::writeFile(tools::kCraftedHazeScript, haze);

    {
        GsLevel level;
        level.setName(kVenue);
        level.setBudgetLimits(bounded ? BcVenueBudget::defaultLimits()
                                      : BcVenueBudget::unbounded());
        RcRenderer* render = RcRenderer::instance();
        const auto frame = [&](double seconds) -> double
        {
            BenchRenderer::advanceClock(seconds);
            const auto start = std::chrono::steady_clock::now();
            // The display front brings the maps to the frame's time first.
            BcGraphFactory::instance()->updateDisplacementMaps(
                static_cast<float>(BcFrameClock::instance()->gameTime()));
            level.update();
            GsCameraManager::instance()->update();
            render->beginFrame();
            level.render();
            render->endFrame();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        for (auto _ : state)
        {
            const double before = residentMegabytes();
            const auto start = std::chrono::steady_clock::now();
            level.load();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            state.counters["kept_mb"] = residentMegabytes() - before;
        }
        for (int i = 0; i < 40; ++i)
            frame(0.1);
        double frames = 0.0;
        constexpr int kTimed = 30;
        for (int i = 0; i < kTimed; ++i)
            frames += frame(1.0 / 60.0);
        state.counters["frame_ms"] = frames * 1000.0 / kTimed;
        state.counters["live_particles"] =
            static_cast<double>(GsParticleGroupManager::instance()->census().live());
        const BcVenueBudget& budget = level.budget();
        for (int kind = 0; kind < BcVenueBudget::kKindCount; ++kind)
            state.counters[std::string("left_out_") + kKindNames[kind]] =
                static_cast<double>(budget.refusals(static_cast<BcVenueBudget::Kind>(kind)));
        level.unload();
    }
    GsCameraManager::destroyInstance();
    BcGraphFactory::destroyInstance();
    BcEvaluatorLibrary::destroyInstance();
    BcFrameClock::destroyInstance();
    BcTimer::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}

// BM_CraftedVenue/<case>/bounded, and /unbounded on request.
const bool kRegistered = []
{
    const char* unbounded = std::getenv("ZEZOV_BENCH_UNBOUNDED");
    const bool both = unbounded && std::strcmp(unbounded, "1") == 0;
    for (const CraftedCase& craft : kCases)
        for (const bool bounded : {false, true})
        {
            if (!bounded && !both)
                continue;
            const std::string name = std::string("BM_CraftedVenue/") + craft.name +
                                     (bounded ? "/bounded" : "/unbounded");
            benchmark::RegisterBenchmark(name.c_str(), [&craft, bounded](benchmark::State& state)
                                         { craftedVenue(state, craft, bounded); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}();

} // namespace
