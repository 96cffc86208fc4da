/*
 * Gives a round its defaults: one set of three legs from 501, unplayed, with no opponent.
 */
#include "game/match/TournamentRound.h"

TournamentRound::TournamentRound()
    : word(0), opponent(0), opponentAccuracy(0.0f), result(kNotPlayed), doubleIn(0),
      legsToWinSet(3), setsToWinMatch(1), startScore(501)
{
}
