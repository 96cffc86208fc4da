/*
 * Asks for one or two human players and stores the answer in the top state's humanPlayers, which
 * the player select reads later. setupTexts fills the two option rows, and their order matters
 * because run derives the player count from the row's index. run returns 0 while the choice is
 * open and 1 once the player has chosen or cancelled.
 */
#include "game/frontend/PlayerNumMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsInputManager.h"
#include "scene/GsFlashMenu.h"

namespace
{

constexpr uint32_t kOptionItems[2] = {61, 62};
constexpr uint32_t kDescriptionItems[2] = {112, 113};
constexpr uint32_t kExtraLineItem = 183;
constexpr int32_t kPadDevice = 2;
constexpr int32_t kSecondPlayerDevice = 6;

} // namespace

PlayerNumMenuState::PlayerNumMenuState()
{
    setName("PlayerNumMenuState");
}

PlayerNumMenuState::~PlayerNumMenuState() = default;

void PlayerNumMenuState::onFirstUpdate()
{
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kPlayerNumberMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kMenu2].get();
}

void PlayerNumMenuState::setupTexts()
{
    FrontEndState* frontEndState = frontEnd();
    // The front end's own table is preferred; the string table manager is asked only when there is
    // no front end or it holds no table.
    const StringTable* table = frontEndState && frontEndState->menuTable
                                   ? frontEndState->menuTable
                                   : StringTableManager::instance()->findOrLoad("Menu");
    title = table->get(kTitleItem);
    itemTexts.clear();
    for (uint32_t item : kOptionItems)
        itemTexts.emplace_back(table->get(item));
    descriptions.clear();
    for (uint32_t item : kDescriptionItems)
        descriptions.emplace_back(table->get(item));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t PlayerNumMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    OsInputManager* input = OsInputManager::instance();
    // Set again on each call, before the choice is looked at, so the devices are in this state
    // also on the call that leaves the menu.
    input->setDeviceEnabled(kPadDevice, 1);
    input->setDeviceEnabled(kSecondPlayerDevice, 0);
    FrontEndState* frontEndState = frontEnd();
    if (flags & GsFlashMenu::kSelect)
    {
        const uint32_t option = flashMenu->currentOption();
        // Only rows 0 and 1 stand for a player count. A select on a higher row is dropped and the
        // menu stays open.
        if (option > 1)
            return 0;
        // Row 0 means one player and row 1 two, hence the + 1.
        if (ZezovTopState* top = ZezovTopState::game())
            top->humanPlayers = static_cast<int32_t>(option) + 1;
        if (frontEndState)
            frontEndState->setNextMenu(kNextMenu);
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
