/*
 * Leads from a flash panel to an options page, with the front end's logo clip timing both ends.
 * onFirstUpdate() sends the clip to its stop frame and enter() waits for it to be held there;
 * onLeaveStart() releases it and leaveStep() waits for it to run out. In between, run() turns a
 * select into the next menu id and a cancel into a step back. Without a front end there is no clip
 * to wait for.
 */
#include "game/frontend/OptionsMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"

#include <iterator>

namespace
{

constexpr uint32_t kExtraLineItem = 183;

} // namespace

OptionsMenuState::OptionsMenuState()
{
    setName("OptionsMenuState");
}

OptionsMenuState::~OptionsMenuState() = default;

GsFlashMovie* OptionsMenuState::logo() const
{
    FrontEndState* frontEndState = frontEnd();
    return frontEndState ? frontEndState->logoClip : nullptr;
}

void OptionsMenuState::onFirstUpdate()
{
    // The options share the credits' one-option panel.
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kCreditsMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kMenu1].get();
    if (GsFlashMovie* clip = logo())
    {
        clip->gotoLabel("base_stop");
        clip->startPlaying();
    }
}

int32_t OptionsMenuState::enter()
{
    GsFlashMovie* clip = logo();
    // This reads as (!clip || clip->held) ? 1 : 0, so a missing clip lets the menu enter at once.
    return !clip || clip->held ? 1 : 0;
}

void OptionsMenuState::setupTexts()
{
    FrontEndState* frontEndState = frontEnd();
    const StringTable* table = frontEndState && frontEndState->menuTable
                                   ? frontEndState->menuTable
                                   : StringTableManager::instance()->findOrLoad("Menu");
    title = table->get(kTitleItem);
    // assign() replaces the whole list, so a repeated call still leaves one item.
    itemTexts.assign(1, BcString(table->get(kOptionItem)));
    descriptions.assign(1, BcString(table->get(kDescriptionItem)));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t OptionsMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    FrontEndState* frontEndState = frontEnd();
    if (flags & GsFlashMenu::kSelect)
    {
        const uint32_t option = flashMenu->currentOption();
        // An option beyond the two entries of kOptionMenus is ignored and the menu stays open.
        if (option >= std::size(kOptionMenus))
            return 0;
        if (frontEndState)
            frontEndState->setNextMenu(kOptionMenus[option]);
        return 1;
    }
    if (flags & GsFlashMenu::kCancel)
    {
        if (frontEndState)
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

void OptionsMenuState::onLeaveStart()
{
    // Lets the clip play on from its stop frame; leaveStep() waits for the end of that.
    if (GsFlashMovie* clip = logo())
        clip->held = 0;
    ZezovMenuState::onLeaveStart();
}

int32_t OptionsMenuState::leaveStep()
{
    GsFlashMovie* clip = logo();
    if (!flashMenuClosed() || (clip && clip->playing))
        return 0;
    // Reset only after the clip has stopped, so its closing part is not cut short.
    if (clip)
        clip->resetPlayback();
    return 1;
}
