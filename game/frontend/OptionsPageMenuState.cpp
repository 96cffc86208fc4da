/*
 * Gives an options page its texts and its way out, with `fromFrontEnd` choosing between the front
 * end and the match's pause. When the opener has no table to offer, texts() falls back on the
 * string table manager.
 */
#include "game/frontend/OptionsPageMenuState.h"

#include "base/BcLog.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/OptionsMenuHost.h"
#include "game/frontend/StringTableManager.h"

OptionsPageMenuState::OptionsPageMenuState(int32_t openedFromFrontEnd)
    : fromFrontEnd(openedFromFrontEnd)
{
}

OptionsPageMenuState::~OptionsPageMenuState() = default;

OptionsMenuHost* OptionsPageMenuState::host() const
{
    // The host is a separate base beside BcState, so only a run-time cast can reach it; it gives
    // null when the parent is no host.
    return dynamic_cast<OptionsMenuHost*>(parent());
}

StringTable* OptionsPageMenuState::texts() const
{
    if (fromFrontEnd)
    {
        if (FrontEndState* frontEndState = frontEnd(); frontEndState && frontEndState->menuTable)
            return frontEndState->menuTable;
    }
    else if (OptionsMenuHost* pause = host(); pause && pause->optionsTexts())
        return pause->optionsTexts();
    return StringTableManager::instance()->findOrLoad("Menu");
}

void OptionsPageMenuState::finish(bool kept)
{
    if (fromFrontEnd)
    {
        FrontEndState* frontEndState = frontEnd();
        if (!frontEndState)
            return;
        if (kept)
        {
            // The history is dropped after the next menu is named, so the step away from this page
            // is covered too.
            frontEndState->setNextMenu(FrontEndState::kOptionsMenu);
            frontEndState->dropMenuHistory();
        }
        else
            frontEndState->previousMenu();
        return;
    }
    if (OptionsMenuHost* pause = host())
        pause->setChoice(0);
    else
        logError("%s: opened from a match without a pause to return to\n", name().c_str());
}
