#include "game/frontend/CareerMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/ZezovTopState.h"
#include "scene/GsFlashMenu.h"

CareerMenuState::CareerMenuState()
{
    setName("CareerMenuState");
}

CareerMenuState::~CareerMenuState() = default;

void CareerMenuState::onFirstUpdate()
{
    // The quick-game panel, the entry of id 2: id 7 has none of its own.
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kQuickGameMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kQuickGameMenu].get();
}

int32_t CareerMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    FrontEndState* frontEndState = frontEnd();
    if (flags & GsFlashMenu::kSelect)
    {
        // Options other than these name no id: the front end opens this menu again.
        const uint32_t option = flashMenu->currentOption();
        if (frontEndState && option == kEditorOption)
            frontEndState->setNextMenu(FrontEndState::kPlayerEditMenu);
        else if (frontEndState && option == kCareerOption)
            frontEndState->setNextMenu(FrontEndState::kStartCareer);
        return 1;
    }
    if (flags & GsFlashMenu::kCancel)
    {
        if (frontEndState)
            frontEndState->setNextMenu(FrontEndState::kMainMenu);
        return 1;
    }
    return 0;
}
