#pragma once

#include "base/BcState.h"
#include "game/match/CareerData.h"
#include "game/match/Tournament.h"

#include <cstdint>
#include <memory>

class ComputerThrower;
class HumanThrower;

// The game's top state and the game's global object. The engine core creates it and the
// root state runs it beside itself.
//
// The front end that it will run (menus, matches, party games) is not built yet. For now it
// stands in for the front end's first level load by closing the developer console, so that
// the input reaches the action map, and runs until the program leaves.
class ZezovTopState : public BcState
{
public:
    static constexpr int32_t kQuickGame = 0;
    static constexpr int32_t kTournamentGame = 1;
    static constexpr int32_t kCareerGame = 2;

    // Seeds the random generator from the timer's milliseconds.
    ZezovTopState();
    ~ZezovTopState() override;

    // The game's global object: the top state while it exists, else null.
    static ZezovTopState* game();

    // The player chose to quit: asks the root state to end the program.
    void quitGame();

    // The record of the match being played; its current round holds the match's rules.
    Tournament currentMatch;
    // The career being played (its events, rankings and flags).
    CareerData career;
    // 0..3: which keys and axes the human throwers read.
    int32_t controlScheme = 0;
    // The mode being played: kQuickGame, kTournamentGame or kCareerGame.
    int32_t gameType = kQuickGame;
    // The two throwers live as long as the top state; players borrow them.
    std::unique_ptr<HumanThrower> humanThrower;
    std::unique_ptr<ComputerThrower> computerThrower;

protected:
    void onFirstUpdate() override;
    int32_t run() override;
};
