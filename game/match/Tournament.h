#pragma once

#include "base/BcString.h"
#include "game/match/TournamentRound.h"

#include <cstddef>
#include <cstdint>
#include <span>

class StringTable;

// A run of matches played one after another: the quick game (round 0 only), the
// tournament mode's knock-out and each event of a career season. The opponents come from
// an order of the ten professionals; the last round is always against order entry 0.
//
// Saved as a 48-byte event record (little-endian): i32 type, i32 current round, 10 x i32
// opponent order. Everything else follows from the type when the record is read.
class Tournament
{
public:
    static constexpr int32_t kTypeCount = 5;
    static constexpr int32_t kMaxRounds = 10;
    static constexpr int32_t kOrderSize = 10;
    static constexpr std::size_t kSaveRecordSize = 48;

    // Empty names, ten default rounds, no rounds in use.
    Tournament();

    // Fills round i (0..9), clears its extra word and result, and starts again at round 0.
    void setRound(int32_t i, const BcString& name, int32_t opponent, float accuracy,
                  int32_t doubleIn, int32_t legsToWinSet, int32_t setsToWin, int32_t startScore);
    // Stores the current round's result; a win (1) moves on to the next round when there is
    // one.
    void recordResult(int32_t result);
    // Sets the rounds of tournament type 0..4 from its table; `shuffle` 1 draws a new
    // opponent order first, 0 keeps the stored one. A type above 4 builds nothing.
    void buildRounds(int32_t type, int32_t shuffle);

    void writeSaveRecord(std::span<uint8_t, kSaveRecordSize> out) const;
    // Takes an event record: the rounds are rebuilt from the type, and those before the
    // current round count as won (a round is only left by winning it). A damaged record
    // (short, or a type, round or opponent out of range) is refused, logged, and leaves the
    // tournament as it was.
    bool readSaveRecord(std::span<const uint8_t> in);
    // Null for a sound event record, else why it is refused.
    static const char* checkSaveRecord(std::span<const uint8_t> in);

    const BcString& name() const { return m_name; }
    void setName(const BcString& text) { m_name = text; }
    // The number of rounds in use, held to 0..10 (a quick game plays round 0 alone).
    void setRoundCount(int32_t count);
    // The computer opponent's accuracy in the current round (the player select sets it).
    void setCurrentAccuracy(float accuracy) { m_rounds[m_currentRound].opponentAccuracy = accuracy; }
    // The record's second text: the venue level of a quick game.
    const BcString& secondName() const { return m_secondName; }
    void setSecondName(const BcString& text) { m_secondName = text; }
    int32_t type() const { return m_type; }
    int32_t roundCount() const { return m_roundCount; }
    int32_t currentRound() const { return m_currentRound; }
    // Roster number at order position 0..9; 0 outside.
    int32_t opponentAt(int32_t position) const;
    // Position of a roster number in the order, -1 when it is not there.
    int32_t positionOf(int32_t opponent) const;
    // Round 0..9; indices outside are clamped.
    const TournamentRound& round(int32_t i) const;
    const TournamentRound& current() const { return round(m_currentRound); }

    // Rounds in use for a type 0..4; 0 for any other type.
    static int32_t roundCountOf(int32_t type);

private:
    BcString m_name;
    int32_t m_type = 0;
    BcString m_secondName;
    int32_t m_roundCount = 0;
    int32_t m_currentRound = 0;
    int32_t m_opponentOrder[kOrderSize] = {};
    TournamentRound m_rounds[kMaxRounds];
    StringTable* m_menu = nullptr;
};
