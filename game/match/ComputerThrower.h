#pragma once

#include "game/match/HumanThrower.h"

#include <cstdint>

class TournamentRound;

// The computer opponent's thrower. Each frame while it aims it picks a bed from the score
// its player still needs (a double to start when double-in applies, a finishing double or
// the bull, a set-up single, treble or outer bull, else a treble), shows it through the
// match cameras, waits out its thinking time, and throws at the bed's aim point plus an
// error whose half-width comes from the round's opponent accuracy.
class ComputerThrower : public HumanThrower
{
    BC_DECLARE_CLASS(ComputerThrower, HumanThrower)

public:
    ComputerThrower();

    // Runs one frame of the frame clock's game time; 1 when the dart is thrown now.
    int32_t update() override;
    // The same for a frame of `frameMs` milliseconds.
    int32_t updateFor(float frameMs);
    // Draws nothing: the computer has no overlay.
    void draw() override {}
    // The point chosen at the throw.
    BcVector3 launchTarget() override { return targetPoint; }

    // Picks the bed and the scatter for `remaining` under the current round's rules.
    void chooseTarget();
    // A double (or the bull) that finishes; 1 when it chose.
    int32_t finishTarget();
    // A bed that leaves a finishing double; 1 when it chose.
    int32_t setupTarget();
    // The treble to go for on the larger scores; 1 when it chose.
    int32_t trebleTarget();

    // The current player's remaining score less its visit total so far.
    int32_t remaining = 0;
    // 1..20, 25 or 50.
    int32_t targetNumber = 20;
    // 1, 2 or 3.
    int32_t targetMultiplier = 3;
    BcVector3 targetPoint{0.0f, 0.0f, 0.0f};
    // Half-width of the random error added to the aim point.
    float scatter = 0.0f;
    // Milliseconds still to wait before the throw.
    float thinkTime = 0.0f;
    float scatterBase = 1.3f;
    float finishingScatterBase = 1.0f;

private:
    void setTarget(int32_t number, int32_t multiplier);
    // The round the top state's current match is playing, or null without a top state.
    static const TournamentRound* currentRound();
    void showTarget();
    void throwDart();
};
