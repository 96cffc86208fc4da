#include "game/match/ZezovGameState.h"

#include "game/match/Announcer.h"
#include "game/match/Dartboard.h"
#include "game/match/GamePlayState.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovPlayer.h"

ZezovGameState::ZezovGameState()
{
    setName("ZezovGameState");
}

ZezovGameState::~ZezovGameState()
{
    delete announcer;
    delete cameras;
    delete board;
}

ZezovPlayer* ZezovGameState::current() const
{
    if (currentPlayer < 0 || currentPlayer > 1)
        return nullptr;
    return players[currentPlayer];
}

PlayerProfile* ZezovGameState::profile(int32_t side) const
{
    if (side < 0 || side > 1)
        return nullptr;
    return profiles[side];
}

void ZezovGameState::nextPlayer()
{
    if (ZezovPlayer* p = current())
        p->clearVisit();
    currentPlayer = 1 - currentPlayer;
}

int32_t ZezovGameState::run()
{
    // The walk-on and result screens join here; until they do, the match goes straight to
    // the play and finishes with it.
    if (startIntro)
    {
        startIntro = 0;
        startPlay = 1;
    }
    else if (startPlay)
    {
        startPlay = 0;
        changeState(new GamePlayState(), 0);
    }
    return finished != 0 ? 1 : 0;
}

void ZezovGameState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    if (!child)
        return;
    const BcString& name = child->name();
    if (name.equalsNoCase(BcString("GameIntroState")))
        startPlay = 1;
    else if (name.equalsNoCase(BcString("GamePlayState")))
    {
        startOver = 1;
        // No result screen yet: the match ends with its play.
        finished = 1;
    }
    else if (name.equalsNoCase(BcString("GameOverState")))
        finished = 1;
}
