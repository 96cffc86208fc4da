// A whole headless frame of the match in each of the sample venues (the argument: 0 to 2),
// seen in the aiming view (the split screen: the board on the left, the player on the right),
// on one core at 60 frames a second of a virtual clock: the match's update (with the
// level's), its drawing pass and the renderer's frame on a 640 x 480 headless device with no
// tile workers. The sample content is generated first. Goal: under 16.7 ms per frame.
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "bench/BenchRenderer.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GamePlayState.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "objects/GsCameraManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace
{

constexpr const char* kVenues[] = {"Environment1v2", "Environment2", "Environment3"};

void BM_MatchVenueFrame(benchmark::State& state)
{
    const char* venue = kVenues[state.range(0)];
    BenchRenderer renderer(640, 480);
    sys::HighResolutionClock::setVirtual(true);
    BcTimer::destroyInstance();
    BcFrameClock::destroyInstance();
    BcFrameClock::instance();
    const std::string folder = std::filesystem::current_path().string();
    {
        content::ContentOutput out(folder);
        content::ContentGenerator::generate(out);
    }
    if (!std::filesystem::exists(folder + "/level/" + venue + "/" + venue + ".level"))
    {
        state.SkipWithError("the sample content has not that venue");
        return;
    }
    {
        auto top = std::make_unique<ZezovTopState>();
        // The shared load: fonts, movies, the throwers' bitmaps.
        top->update();
        top->currentMatch.setRound(0, "bench", 6, 0.0f, 0, 1, 1, 501);
        GsCameraManager::instance()->defaultControllerIndex = 1;
        top->level->setName(BcString(venue));
        top->level->load();
        auto match = std::make_unique<ZezovGameState>();
        RcRenderer* render = RcRenderer::instance();
        const auto frame = [&]() -> double
        {
            BenchRenderer::advanceClock(1.0 / 60.0);
            const auto start = std::chrono::steady_clock::now();
            match->update();
            render->beginFrame();
            match->renderPass();
            render->endFrame();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        // Past the walk-ons to the human's aim, which waits for a stroke for ever.
        for (int i = 0; i < 1200 && !dynamic_cast<GamePlayState*>(match->currentChild()); ++i)
            frame();
        for (int i = 0; i < 60; ++i)
            frame();
        if (!match->cameras || match->cameras->currentView != 0)
            state.SkipWithError("the match is not in the aiming view");
        for (auto _ : state)
            state.SetIterationTime(frame());
        state.counters["zones"] = top->level->zoneCount();
        state.counters["objects"] =
            static_cast<double>(GsObjectRegistry::instance()->objectCount());
        match.reset();
        top->level->unload();
        GsObjectRegistry::instance()->releaseObjects();
        BcState::destroy(top.release());
    }
    GsCameraManager::destroyInstance();
    BcFrameClock::destroyInstance();
    BcTimer::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}
BENCHMARK(BM_MatchVenueFrame)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

} // namespace
