#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class ZezovGameState;
class ZezovPlayer;

// The darts of a match, one after another: aiming, the throw, the flight and its score, the
// collection and the change of thrower. It decides legs, sets and the match into the match
// record and the two profiles, and finishes once the match is decided. The second child of
// the match state. Main thread only.
class GamePlayState : public BcState
{
public:
    enum Phase : int32_t
    {
        kAim = 0,
        kThrow = 1,
        kScore = 2,
        kCollect = 3,
        kBust = 4,
        kIdle = 5, // nothing leads here
        kReplay = 6,
        kMatchOver = 7,
    };
    // The statistics panel shows after this much play and hides again after the next.
    static constexpr float kStatisticsAfterSeconds = 180.0f;
    static constexpr float kStatisticsForSeconds = 30.0f;

    GamePlayState();

    // The human side gives up the match: the record says lost, the match score goes to the
    // other side, and the state finishes at its next run.
    void forfeit();

    int32_t phase = kAim;
    ZezovGameState* match = nullptr;
    // 1: the other player throws after the collection; 0: the same player starts a new leg.
    int32_t switchAfterCollect = 1;
    int32_t replayShown = 0;
    // The throws-first call is due at the next aiming frame.
    int32_t announceFirstThrower = 1;
    // Written by the pause while it is open; the first frame after it closed ignores "Pause".
    int32_t paused = 0;
    int32_t resumeGuard = 0;
    // Who threw first in the current leg.
    int32_t legStarter = 0;
    int32_t statsShown = 0;
    // Seconds since the statistics panel was last shown or hidden.
    float statsTimer = 0.0f;
    BcPooledString pauseAction;

protected:
    void onFirstUpdate() override;
    int32_t run() override;
    int32_t leaveStep() override;
    void render() override;

private:
    void aim(ZezovPlayer& p);
    void throwDart(ZezovPlayer& p);
    // Places the split view's right-hand camera at the named point, unless it stands there.
    void watchFromBeside(const char* camera);
    void score(ZezovPlayer& p);
    void legWon(ZezovPlayer& winner);
    // Prints the match's result: legs to legs in a match of one set, else sets to sets.
    void printResult(int32_t w, const ZezovPlayer& winner, int32_t winnerLegs, int32_t loserLegs,
                     int32_t loserSets) const;
    void replay(ZezovPlayer& p);
    void collect(ZezovPlayer& p);
    // Adds the visit as its darts counted to the profile of side `side`.
    void addStatistics(int32_t side, const ZezovPlayer& p, int32_t darts, int32_t legWon,
                       int32_t brokeThrow, int32_t countsForMatch);
};
