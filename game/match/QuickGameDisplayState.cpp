/*
 * Draws the current level for a single frame from a fixed camera point: enter selects the point,
 * run finishes at once and render draws.
 */
#include "game/match/QuickGameDisplayState.h"

#include "base/BcConsole.h"
#include "objects/StaticCamera.h"
#include "platform/OsActionMap.h"
#include "world/GsLevel.h"
#include "world/GsObjectRegistry.h"

QuickGameDisplayState::QuickGameDisplayState()
{
    setName("QuickGameDisplayState");
}

void QuickGameDisplayState::onFirstUpdate()
{
    action = OsActionMap::instance()->intern("Action");
}

int32_t QuickGameDisplayState::enter()
{
    StaticCamera* camera = StaticCamera::instance();
    // The point active until now is cleared before the venue's own is set.
    camera->clearActivePoint();
    camera->setPointActive(GsObjectRegistry::instance()->objectName(kCameraPoint), 1, 0);
    return 1;
}

void QuickGameDisplayState::render()
{
    // With no current level the frame simply stays without a venue.
    if (GsLevel* level = GsLevel::current())
        level->render();
    // The console's positioned print draws nothing on this platform, so no prompt is seen.
    BcConsole::printAt(0, 0, "%s", "Quick Game. Press X to launch game.");
}
