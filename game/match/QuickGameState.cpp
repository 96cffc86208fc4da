#include "game/match/QuickGameState.h"

#include "game/match/MatchVenue.h"
#include "game/match/QuickGameDisplayState.h"
#include "game/match/ZezovGameState.h"
#include "objects/GsCameraManager.h"
#include "world/GsLevel.h"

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
    if (!entered)
    {
        entered = 1;
        return 0;
    }
    // The menus made the quick game's record the current match and the venue menu named the
    // venue in it.
    MatchVenue::load("QuickGameState");
    return 1;
}

int32_t QuickGameState::run()
{
    if (GsLevel* level = GsLevel::current())
        level->update();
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
        finished = 1;
}

void QuickGameState::onLeaveStart()
{
    leaveCountdown = kLeaveFrames;
    MatchVenue::unload();
}

int32_t QuickGameState::leaveStep()
{
    // The thirteenth call finishes.
    return leaveCountdown-- == 0 ? 1 : 0;
}
