#pragma once

#include "base/BcString.h"

#include <cstdint>

// The rules of one match of a tournament: the opponent and how accurately it throws, the
// format, and how the human side fared.
class TournamentRound
{
public:
    static constexpr int32_t kNotPlayed = 0;
    static constexpr int32_t kWon = 1;
    static constexpr int32_t kLost = 2;

    TournamentRound();

    BcString name;          // the round's title
    int32_t word;           // cleared when the round is set
    int32_t opponent;       // roster number 1..10 of the computer opponent; 0 for none
    float opponentAccuracy; // the computer's scatter base; smaller throws tighter
    int32_t result;         // kNotPlayed, kWon (the human side won) or kLost
    int32_t doubleIn;       // 1 when a leg must start with a double
    int32_t legsToWinSet;
    int32_t setsToWinMatch;
    int32_t startScore; // 301, 501 or 701
};
