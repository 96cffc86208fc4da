// The match's own work in one frame, on one core at 60 frames a second of a virtual clock:
// two computer players play leg after leg of 501 (aiming, thinking, the throw, the darts in
// flight, the scoring, the collection), with the HUD, the announcer and the commentary and
// its crowd, through the match state's update and its drawing pass (the HUD queues its
// panels and texts). No venue is loaded and the renderer's frame around the pass is not
// timed, so no level or raster work is counted. Goal: under 0.2 ms per frame.
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "bench/BenchRenderer.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/ComputerThrower.h"
#include "game/match/Dart.h"
#include "game/match/GamePlayState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "objects/GsCameraManager.h"
#include "sys/os/HighResolutionClock.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace
{

// A match of two computer players, past its walk-ons.
std::unique_ptr<ZezovGameState> newMatch(ZezovTopState& top)
{
    top.currentMatch.setRound(0, "bench", 1, 0.3f, 0, 9, 9, 501);
    auto match = std::make_unique<ZezovGameState>();
    match->humanPlayers = 1;
    match->update();
    for (ZezovPlayer* p : match->players)
    {
        p->isHuman = 0;
        p->thrower = top.computerThrower.get();
    }
    for (int i = 0; i < 600 && !dynamic_cast<GamePlayState*>(match->currentChild()); ++i)
    {
        BenchRenderer::advanceClock(1.0 / 60.0);
        match->update();
    }
    return match;
}

void BM_MatchFrame(benchmark::State& state)
{
    BenchRenderer renderer(640, 480);
    sys::HighResolutionClock::setVirtual(true);
    BcTimer::destroyInstance();
    BcFrameClock::destroyInstance();
    BcFrameClock::instance();
    int64_t matches = 0;
    {
        ZezovTopState top;
        std::unique_ptr<ZezovGameState> match = newMatch(top);
        RcRenderer* render = RcRenderer::instance();
        for (auto _ : state)
        {
            if (!dynamic_cast<GamePlayState*>(match->currentChild()))
            {
                // The match is decided: the next one (not timed).
                GsObjectRegistry::instance()->releaseObjects();
                match.reset();
                match = newMatch(top);
                ++matches;
            }
            BenchRenderer::advanceClock(1.0 / 60.0);
            render->beginFrame();
            const auto start = std::chrono::steady_clock::now();
            for (ZezovPlayer* p : match->players)
                for (Dart* d : p->darts)
                    d->update();
            match->update();
            match->renderPass();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            render->endFrame();
            state.SetIterationTime(seconds);
        }
        // The work done: darts thrown over the frames (the profiles count them).
        state.counters["darts"] =
            static_cast<double>(top.profiles[0]->dartsThrown() + top.profiles[1]->dartsThrown());
        state.counters["matches"] = static_cast<double>(matches);
        GsObjectRegistry::instance()->releaseObjects();
        match.reset();
    }
    GsCameraManager::destroyInstance();
    BcFrameClock::destroyInstance();
    BcTimer::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}
BENCHMARK(BM_MatchFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace
