// Loading a party game from the sample content, on one core: the party game's first update
// (the level "Party", the players, the background, board and highlight pictures, the side
// panel's pictures, the HUD movies, the "PartyGames.audio" bank and the music) and its tear
// down, with the top state's shared load done once before and the files in the system's
// cache after the first round. Measured for the x01 game (four quadrants) and for killer (the
// most HUD items). Goal: under 300 ms a load.
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "bench/BenchRenderer.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"
#include "objects/GsCameraManager.h"
#include "scene/GsFlashMovie.h"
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

void BM_PartyLoad(benchmark::State& state)
{
    const auto mode = static_cast<int32_t>(state.range(0));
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
    if (!std::filesystem::exists(folder + "/level/Party/Party.level"))
    {
        state.SkipWithError("the sample content has no level \"Party\"");
        return;
    }
    StringTableManager::instance()->setLanguage(1);
    auto top = std::make_unique<ZezovTopState>();
    // The shared load: fonts, menus, panels, logos, the throwers.
    top->update();
    PartySettings::instance()->setPartyMode(mode);
    PartySettings::instance()->setPlayerCount(4);
    int32_t items = 0;
    int32_t pictures = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto* party = new PartyGameState();
        party->setMode(mode);
        party->setPlayerCount(4);
        party->update();
        items = 0;
        for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
            items += party->hudItem(item) && !party->hudItem(item)->frames().empty() ? 1 : 0;
        pictures = (party->backgroundBitmap() ? 1 : 0) + (party->boardBitmap() ? 1 : 0);
        for (int32_t which = 0; which < PartyGameState::kHighlightCount; ++which)
            pictures += party->highlightBitmap(which) ? 1 : 0;
        BcState::destroy(party);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["hud_items"] = items;
    state.counters["pictures"] = pictures;
    state.counters["zones"] = top->level->zoneCount();
    top->level->unload();
    GsObjectRegistry::instance()->releaseObjects();
    BcState::destroy(top.release());
    PartySettings::destroyInstance();
    GsCameraManager::destroyInstance();
    BcFrameClock::destroyInstance();
    BcTimer::destroyInstance();
    sys::HighResolutionClock::setVirtual(false);
}
BENCHMARK(BM_PartyLoad)
    ->Arg(PartyPlayer::kStandard501)
    ->Arg(PartyPlayer::kKiller)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
