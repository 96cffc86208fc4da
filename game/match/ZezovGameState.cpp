#include "game/match/ZezovGameState.h"

#include "game/match/Dartboard.h"
#include "game/match/MatchCameraSet.h"

ZezovGameState::ZezovGameState()
{
    setName("ZezovGameState");
}

ZezovGameState::~ZezovGameState()
{
    delete cameras;
    delete board;
}

ZezovPlayer* ZezovGameState::current() const
{
    if (currentPlayer < 0 || currentPlayer > 1)
        return nullptr;
    return players[currentPlayer];
}
