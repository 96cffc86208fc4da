#include "game/match/MatchVenue.h"

#include "base/BcLog.h"
#include "game/frontend/ZezovTopState.h"
#include "objects/GsCameraManager.h"
#include "world/GsLevel.h"

void MatchVenue::load(const char* owner, const char* detail)
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->level)
        return;
    const BcString& venue = top->currentMatch.secondName();
    logMessage("%s: loading the venue \"%s\"%s", owner, venue.c_str(), detail ? detail : "");
    // The level's cameras are made on its load: the static camera must be the default by then.
    GsCameraManager::instance()->defaultControllerIndex = 1;
    top->level->setName(venue);
    top->level->load();
}

void MatchVenue::unload()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return;
    top->loadingScreen = 1;
    if (top->level)
        top->level->unload();
}
