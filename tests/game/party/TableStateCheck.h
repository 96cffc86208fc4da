#pragma once

#include "tests/game/party/PartyGameTable.h"

class PartyGameState;

namespace party_test
{

// Checks a step of the rules' table that a game played through the play state only has to
// show: a cricket partner's copied score or progress, a finished visit, the players still
// in, the first of them, a player's target or displayed value. False, with nothing checked,
// for the other kinds of step (those a replay plays or waits for itself).
bool expectTableState(const PartyGameState& game, const party_table::Step& step);

} // namespace party_test
