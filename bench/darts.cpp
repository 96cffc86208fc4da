// The dart's two costs: a launch, whose solver runs up to 64 simulated flights, and one
// 0.02 s frame of three darts in the air, each stepping five times and checking its steps
// against the other two.
#include "base/BcRandom.h"
#include "game/match/Dart.h"
#include "game/match/Dartboard.h"
#include "game/match/ZezovGameState.h"
#include "world/GsObjectRegistry.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

const BcVector3 kHand{5.0f, 160.0f, 230.0f};

// The flight state a frame changes, so that every iteration flies the same stretch.
struct FlightSnapshot
{
    Dart* dart;
    int32_t state;
    BcVector3 position;
    BcVector3 velocity;
    float carried;
    float flown;
};

FlightSnapshot take(Dart* d)
{
    return {d, d->flightState, d->position(), d->velocity, d->timeCarried, d->flightTime};
}

void restore(const FlightSnapshot& s)
{
    s.dart->flightState = s.state;
    s.dart->setPosition(s.position);
    s.dart->velocity = s.velocity;
    s.dart->timeCarried = s.carried;
    s.dart->flightTime = s.flown;
}

void launchWithSolver(benchmark::State& state)
{
    ZezovGameState match;
    match.board = new Dartboard();
    Dart* dart = new Dart("bench", &match, 0);
    const BcVector3 targets[] = {match.board->aimPoint(20, 3, 0), match.board->aimPoint(3, 2, 0),
                                 match.board->aimPoint(11, 1, 0), match.board->aimPoint(50, 1, 0)};
    randomSeed(3);
    size_t i = 0;
    for (auto _ : state)
    {
        dart->resetState();
        dart->setPosition(kHand);
        Dart::resetFlyingZezov();
        dart->launch(targets[i++ % 4], 0);
        benchmark::DoNotOptimize(dart->velocity);
    }
    state.SetItemsProcessed(state.iterations());
    GsObjectRegistry::instance()->releaseObjects();
}

void threeDartsInFlight(benchmark::State& state)
{
    ZezovGameState match;
    match.board = new Dartboard();
    std::vector<FlightSnapshot> flying;
    randomSeed(9);
    const BcVector3 targets[] = {match.board->aimPoint(20, 3, 0), match.board->aimPoint(20, 1, 0),
                                 match.board->aimPoint(1, 3, 0)};
    Dart* darts[3];
    for (int i = 0; i < 3; ++i)
        darts[i] = new Dart(BcString().format("bench%d", i), &match, 0);
    for (int i = 0; i < 3; ++i)
    {
        darts[i]->setPosition(kHand);
        darts[i]->launch(targets[i], 0);
        // A fifth of a second into the flight, well before the board.
        darts[i]->flightStep(0.2f);
        flying.push_back(take(darts[i]));
    }
    int64_t steps = 0;
    for (auto _ : state)
    {
        for (const FlightSnapshot& s : flying)
            restore(s);
        for (Dart* d : darts)
        {
            d->flightStep(0.02f);
            benchmark::DoNotOptimize(d->position());
        }
        steps += 15;
    }
    for (Dart* d : darts)
        if (d->flightState != Dart::kFlying)
            state.SkipWithError("a dart left the air during the measured frame");
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    GsObjectRegistry::instance()->releaseObjects();
}

} // namespace

BENCHMARK(launchWithSolver)->Unit(benchmark::kMicrosecond);
BENCHMARK(threeDartsInFlight)->Unit(benchmark::kMicrosecond);
