/*
 * Carries one match from the loading of its venue to the unloading, using flags that run consumes.
 * The first run makes the display state the child; its end sets startMatch, a later run starts the
 * match, and the match's end sets finished. Children are told apart by name, so their names must
 * stay equal to the texts compared in onChildFinished.
 */
#include "game/match/QuickGameState.h"

#include "base/BcLog.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MatchVenue.h"
#include "game/match/PlayerProfile.h"
#include "game/match/QuickGameDisplayState.h"
#include "game/match/ZezovGameState.h"
#include "objects/GsCameraManager.h"
#include "world/GsLevel.h"

#include <cstdio>

QuickGameState::QuickGameState()
{
    setName("QuickGameState");
}

void QuickGameState::onFirstUpdate()
{
    entered = 0;
}

int32_t QuickGameState::enter()
{
    // Returning 0 has enter called again; the flag sends that second call on to the load.
    if (!entered)
    {
        entered = 1;
        return 0;
    }
    // The menus made the quick game's record the current match and the venue menu named the
    // venue in it; the log gives the rules and the opponent too.
    char rulesText[160] = "";
    if (ZezovTopState* top = ZezovTopState::game())
    {
        const TournamentRound& rules = top->currentMatch.current();
        const PlayerProfile* computer = top->profiles[1].get();
        // The text is cut to 159 characters and a NUL, so a long opponent name only shortens the
        // message.
        std::snprintf(rulesText, sizeof rulesText,
                      " for %d, double in %d, %d set(s) of %d leg(s) against %s (accuracy %.2f)",
                      static_cast<int>(rules.startScore), static_cast<int>(rules.doubleIn),
                      static_cast<int>(rules.setsToWinMatch), static_cast<int>(rules.legsToWinSet),
                      computer ? computer->secondName().c_str() : "nobody",
                      static_cast<double>(rules.opponentAccuracy));
    }
    MatchVenue::load("QuickGameState", rulesText);
    return 1;
}

int32_t QuickGameState::run()
{
    if (GsLevel* level = GsLevel::current())
        level->update();
    // Each flag is cleared before its child is made, so later runs do not create the child again.
    if (startDisplay)
    {
        startDisplay = 0;
        changeState(new QuickGameDisplayState(), 0);
    }
    else if (startMatch)
    {
        startMatch = 0;
        changeState(new ZezovGameState(), 0);
    }
    return finished;
}

void QuickGameState::render()
{
    GsCameraManager::instance()->update();
}

void QuickGameState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    if (!child)
        return;
    const BcString& name = child->name();
    if (name.equalsNoCase(BcString("QuickGameDisplayState")))
        startMatch = 1;
    else if (name.equalsNoCase(BcString("ZezovGameState")))
    {
        finished = 1;
        // What the match wrote into the record's round: 1 won, 2 lost (a quit counts as lost).
        if (ZezovTopState* top = ZezovTopState::game())
            logMessage("QuickGameState: the match ended, round result %d",
                       static_cast<int>(top->currentMatch.current().result));
    }
}

void QuickGameState::onLeaveStart()
{
    // Twelve leaveStep calls find 12 down to 1 and wait, the next finds 0 and finishes. The
    // counter then stands at -1, so each leaving must set it anew here.
    leaveCountdown = kLeaveFrames;
    MatchVenue::unload();
}

int32_t QuickGameState::leaveStep()
{
    // The thirteenth call finishes.
    return leaveCountdown-- == 0 ? 1 : 0;
}
