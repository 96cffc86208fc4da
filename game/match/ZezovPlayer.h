#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"

#include <cstdint>

class Dart;
class HumanThrower;
class TournamentRound;
class ZezovGameState;

// One of the two players of a match: its three darts and the bookkeeping of an x01 leg
// (remaining score, the visit's total, legs and sets). The rules of the match come from the
// current round of the top state's match record.
//
// The animated character (model, throw and collect animations, camera paths) is not built
// yet: without a throw animation a committed throw is released at once, and a collection
// ends at once.
class ZezovPlayer : public BcObject
{
    BC_DECLARE_CLASS(ZezovPlayer, BcObject)

public:
    static constexpr int32_t kRosterSize = 10;
    static constexpr int32_t kFirstHumanIndex = 10;
    static constexpr int32_t kDartsInVisit = 3;
    // A leg won in this many darts or fewer by a human in a career sets the career's flag.
    static constexpr uint32_t kNineDarts = 9;

    // A bare player with no darts and no owner (the throwers' tests read its score only).
    ZezovPlayer() = default;
    // `key` is a roster key (any case) or "human"; `playerIndex` 0 or 1 says which side of
    // the match it plays. Creates the three darts and takes its thrower from the top state.
    ZezovPlayer(const BcString& key, ZezovGameState* owner, int32_t playerIndex, int32_t isHuman);
    ~ZezovPlayer() override;

    // Row of the roster for a key compared without case, or -1.
    static int32_t rosterRow(const BcString& key);

    // The remaining score after the darts thrown so far in this visit, or -1 for a bust.
    // Does not change `remaining`.
    int32_t visitScore();
    // 1 when the leg won also wins a set.
    int32_t winLeg();
    // 1 when the set won also wins the match.
    int32_t winSet();
    void startLeg();
    void clearLegsInSet();

    // Puts the next dart in the hand and starts aiming.
    void takeDart();
    // Each frame while aiming: 1 once the thrower has thrown.
    int32_t pollThrow();
    // Each frame after the throw is committed: 1 when the throw has finished.
    int32_t releaseStep();
    // After the visit: the darts are collected and the thrower aims afresh.
    void collectZezov();
    // Clears the visit: no darts thrown, nothing scored, the darts back in the hand.
    void clearVisit();
    void endHumanAim();

    // Dart 0..2, or -1 for the next dart to throw (while fewer than three are thrown).
    Dart* dart(int32_t index) const;
    // The dart thrown last in this visit, or null.
    Dart* lastThrownDart() const;

    ZezovGameState* owner = nullptr;
    BcString key;
    BcString firstName;
    BcString surname;
    // 0..9 for the professionals, 10 or 11 for a human first or second player; -1 otherwise.
    int32_t rosterIndex = -1;
    // The dart model chosen by the key (a human keeps a professional key's design).
    int32_t dartDesign = 0;
    // World objects, released by the object registry with the level.
    Dart* darts[kDartsInVisit] = {nullptr, nullptr, nullptr};
    uint32_t dartsInVisit = 0;
    // Darts this player threw in the current leg.
    uint32_t legDartCount = 0;
    HumanThrower* thrower = nullptr;
    int32_t isHuman = 0;
    int32_t humanAiming = 0;

    // Score still needed in this leg.
    int32_t remaining = 501;
    // Points scored by the darts thrown so far in this visit.
    int32_t visitTotal = 0;
    // Total of the last complete three-dart visit.
    int32_t lastVisit = 0;
    // Multiplier of the last dart scored by visitScore (0 for a dart off the board).
    int32_t lastMultiplier = 0;
    int32_t legsInSet = 0;
    int32_t setsWon = 0;
    int32_t aiming = 0;
    // Set by the play state when the aim runs on into the throw.
    int32_t throwCommitted = 0;
    int32_t collected = 0;
    int32_t collectStarted = 0;

private:
    // The current round of the match record, or the standard rules without a top state.
    static const TournamentRound& round();
    void setAiming(int32_t on);
    void attachNextDart();
    void reportMissingAnimation(const char* what);

    bool m_reportedNoThrow = false;
    bool m_reportedNoCollect = false;
};
