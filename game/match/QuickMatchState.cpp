/*
 * Plays one match of a quick start from the loading of its venue to the unloading. startMatch is
 * set from construction, so the first run makes the match the child; its end sets finished, which
 * run returns. On leaving, QuickMatch decides whether another match follows or the program is to
 * end.
 */
#include "game/match/QuickMatchState.h"

#include "base/BcLog.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MatchVenue.h"
#include "game/match/QuickMatch.h"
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
    MatchVenue::load("QuickMatchState");
    return 1;
}

int32_t QuickMatchState::run()
{
    if (GsLevel* level = GsLevel::current())
        level->update();
    if (startMatch)
    {
        // Cleared first, so the match is started only once.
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
    // Only the end of the match itself finishes this state.
    if (!child || !child->name().equalsNoCase(BcString("ZezovGameState")))
        return;
    finished = 1;
    if (ZezovTopState* top = ZezovTopState::game())
    {
        // Round 0 is the one QuickMatch::prepare filled for this match.
        const int32_t result = top->currentMatch.round(0).result;
        logMessage("QuickMatchState: the match ended: %s",
                   result == TournamentRound::kWon    ? "won by player 1"
                   : result == TournamentRound::kLost ? "won by player 2"
                                                      : "not decided");
    }
}

void QuickMatchState::onLeaveStart()
{
    // The venue goes in either case, since a following match loads its own.
    MatchVenue::unload();
    // The program ends with the quick start's last match.
    if (QuickMatch::instance()->matchEnded())
        return;
    if (ZezovTopState* top = ZezovTopState::game())
        top->quitRequested = 1;
}
