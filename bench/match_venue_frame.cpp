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
#include "bench/BenchRenderer.h"
#include "bench/BenchVenueMatch.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{

constexpr const char* kVenues[] = {"Environment1v2", "Environment2", "Environment3"};

void countVenue(benchmark::State& state, BenchVenueMatch& venue)
{
    state.counters["zones"] = venue.top().level->zoneCount();
    state.counters["objects"] = static_cast<double>(GsObjectRegistry::instance()->objectCount());
}

void BM_MatchVenueFrame(benchmark::State& state)
{
    BenchRenderer renderer(640, 480);
    BenchVenueMatch venue(false);
    if (!venue.start(kVenues[state.range(0)]))
    {
        state.SkipWithError("the sample content has not that venue");
        return;
    }
    if (!venue.holdAim())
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
    BenchVenueMatch venue(true);
    if (!venue.start(kVenues[state.range(0)]))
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
