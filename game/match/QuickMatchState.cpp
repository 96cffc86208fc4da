#include "game/match/QuickMatchState.h"

#include "base/BcLog.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/ZezovGameState.h"
#include "objects/GsCameraManager.h"
#include "world/GsLevel.h"

QuickMatchState::QuickMatchState()
{
    setName("QuickMatchState");
}

int32_t QuickMatchState::enter()
{
    // One frame passes (the loading screen shows) before the venue loads.
    if (!entered)
    {
        entered = 1;
        return 0;
    }
    ZezovTopState* top = ZezovTopState::game();
    if (top && top->level)
    {
        const BcString& venue = top->currentMatch.secondName();
        logMessage("QuickMatchState: loading the venue \"%s\"", venue.c_str());
        // The match views the venue through the static camera.
        GsCameraManager::instance()->defaultControllerIndex = 1;
        top->level->setName(venue);
        top->level->load();
    }
    return 1;
}

int32_t QuickMatchState::run()
{
    if (GsLevel* level = GsLevel::current())
        level->update();
    if (startMatch)
    {
        startMatch = 0;
        changeState(new ZezovGameState(), 0);
    }
    return finished;
}

void QuickMatchState::render()
{
    GsCameraManager::instance()->update();
}

void QuickMatchState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    if (!child || !child->name().equalsNoCase(BcString("ZezovGameState")))
        return;
    finished = 1;
    if (ZezovTopState* top = ZezovTopState::game())
    {
        const int32_t result = top->currentMatch.round(0).result;
        logMessage("QuickMatchState: the match ended: %s",
                   result == TournamentRound::kWon    ? "won by player 1"
                   : result == TournamentRound::kLost ? "won by player 2"
                                                      : "not decided");
    }
}

void QuickMatchState::onLeaveStart()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return;
    top->loadingScreen = 1;
    if (top->level)
        top->level->unload();
    // The quick start plays one match: the program ends with it.
    top->quitRequested = 1;
}
