// A whole headless frame of the match in each of the sample venues (the argument: 0 to 2), on
// one core at 60 frames a second of a virtual clock: the match's update (with the level's),
// its drawing pass and the renderer's frame on a 640 x 480 headless device with no tile
// workers. The sample content is generated first. Goal: under 16.7 ms per frame.
//   BM_MatchVenueFrame: the aiming view (the split screen: the board on the left, the player
//     on the right), held while the human's aim waits for a stroke.
//   BM_MatchVenuePlay: a minute of the match as it is played: two computer players (each a
//     character of the roster) throw leg after leg of a match of nine sets of nine legs, so
//     the frames cover every view of play (the aim, the dart in flight, the board close up,
//     the scoring), the HUD, the announcer and the crowd. The walk-ons are not timed. The
//     slowest frame is a counter.
#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "bench/BenchRenderer.h"
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/ComputerThrower.h"
#include "game/match/GamePlayState.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "objects/GsCameraManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tools/content/ContentGenerator.h"
#include "tools/content/ContentOutput.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace
{

constexpr const char* kVenues[] = {"Environment1v2", "Environment2", "Environment3"};

// The sample content generated into the working folder, the venue loaded, and a match in it;
// everything is taken down again at the end.
class VenueMatch
{
public:
    // Two computer players for a long match, else the human and one computer player for one
    // leg.
    VenueMatch(benchmark::State& state, bool computerPlayers)
        : m_venue(kVenues[state.range(0)]), m_computerPlayers(computerPlayers)
    {
        sys::HighResolutionClock::setVirtual(true);
        BcTimer::destroyInstance();
        BcFrameClock::destroyInstance();
        BcFrameClock::instance();
        const std::string folder = std::filesystem::current_path().string();
        {
            content::ContentOutput out(folder);
            content::ContentGenerator::generate(out);
        }
        if (!std::filesystem::exists(folder + "/level/" + m_venue + "/" + m_venue + ".level"))
            return;
        m_top = std::make_unique<ZezovTopState>();
        // The shared load: fonts, movies, the throwers' bitmaps.
        m_top->update();
        if (computerPlayers)
        {
            m_top->currentMatch.setRound(0, "bench", 6, 0.3f, 0, 9, 9, 501);
            // Each side plays a character of the roster, as after the player select.
            PlayerSelectMenuState::copyRosterEntry(*m_top, 1, *m_top->profiles[0]);
            PlayerSelectMenuState::copyRosterEntry(*m_top, 6, *m_top->profiles[1]);
        }
        else
            m_top->currentMatch.setRound(0, "bench", 6, 0.0f, 0, 1, 1, 501);
        GsCameraManager::instance()->defaultControllerIndex = 1;
        m_top->level->setName(BcString(m_venue));
        m_top->level->load();
        startMatch();
    }

    ~VenueMatch()
    {
        if (m_top)
        {
            m_match.reset();
            m_top->level->unload();
            GsObjectRegistry::instance()->releaseObjects();
            BcState::destroy(m_top.release());
        }
        GsCameraManager::destroyInstance();
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    bool loaded() const { return m_top != nullptr; }
    ZezovTopState& top() { return *m_top; }
    ZezovGameState& match() { return *m_match; }
    bool inPlay() { return dynamic_cast<GamePlayState*>(m_match->currentChild()) != nullptr; }

private:
    // The match, run past its walk-ons to the first aim.
    void startMatch()
    {
        m_match = std::make_unique<ZezovGameState>();
        m_match->humanPlayers = 1;
        m_match->update();
        if (m_computerPlayers)
            for (ZezovPlayer* p : m_match->players)
            {
                p->isHuman = 0;
                p->thrower = m_top->computerThrower.get();
            }
        for (int i = 0; i < 1200 && !inPlay(); ++i)
            frame();
    }

public:
    // One frame; its time in seconds.
    double frame()
    {
        RcRenderer* render = RcRenderer::instance();
        BenchRenderer::advanceClock(1.0 / 60.0);
        const auto start = std::chrono::steady_clock::now();
        m_match->update();
        render->beginFrame();
        m_match->renderPass();
        render->endFrame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    const char* m_venue;
    bool m_computerPlayers;
    std::unique_ptr<ZezovTopState> m_top;
    std::unique_ptr<ZezovGameState> m_match;
};

void countVenue(benchmark::State& state, VenueMatch& venue)
{
    state.counters["zones"] = venue.top().level->zoneCount();
    state.counters["objects"] = static_cast<double>(GsObjectRegistry::instance()->objectCount());
}

void BM_MatchVenueFrame(benchmark::State& state)
{
    BenchRenderer renderer(640, 480);
    VenueMatch venue(state, false);
    if (!venue.loaded())
    {
        state.SkipWithError("the sample content has not that venue");
        return;
    }
    // The human's aim waits for a stroke for ever.
    for (int i = 0; i < 60; ++i)
        venue.frame();
    if (!venue.match().cameras || venue.match().cameras->currentView != 0)
        state.SkipWithError("the match is not in the aiming view");
    for (auto _ : state)
        state.SetIterationTime(venue.frame());
    countVenue(state, venue);
}
BENCHMARK(BM_MatchVenueFrame)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

void BM_MatchVenuePlay(benchmark::State& state)
{
    BenchRenderer renderer(640, 480);
    VenueMatch venue(state, true);
    if (!venue.loaded())
    {
        state.SkipWithError("the sample content has not that venue");
        return;
    }
    double slowest = 0.0;
    for (auto _ : state)
    {
        if (!venue.inPlay())
        {
            state.SkipWithError("the match ended within the minute");
            break;
        }
        const double seconds = venue.frame();
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
    }
    countVenue(state, venue);
    state.counters["darts"] = static_cast<double>(venue.top().profiles[0]->dartsThrown() +
                                                  venue.top().profiles[1]->dartsThrown());
    state.counters["slowest_ms"] = slowest * 1000.0;
}
// A minute of play at 60 frames a second.
BENCHMARK(BM_MatchVenuePlay)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3600);

} // namespace
