#pragma once

#include "base/BcState.h"
#include "game/party/PartyGameState.h"

#include <cstdint>

namespace party_test
{

// Stands in for the party game's chain of children. Handed to a party game before its first
// update, it becomes the current child at the start, so that the intro does not open and a
// test can hand the game the state it tests (which replaces the stand-in).
class ChainStandIn : public BcState
{
public:
    ChainStandIn() { setName("ChainStandIn"); }

protected:
    int32_t run() override { return 0; }
};

inline void holdChain(PartyGameState& game)
{
    game.changeState(new ChainStandIn(), 0);
}

} // namespace party_test
