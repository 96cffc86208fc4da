/*
 * Offers three options and reports the pick to the parent pause state, which acts on it once this
 * menu has finished. Resume and rules finish the menu directly, while quit first starts a confirm
 * child that is given the address of quitAnswer, and run checks that field on its later calls. The
 * panel and the string table are borrowed from the pause state.
 */
#include "game/party/PartyPauseMenuState.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/party/PartyPauseState.h"
#include "scene/GsFlashMenu.h"

namespace
{

constexpr uint32_t kItems[] = {163, 164, 167};
constexpr uint32_t kDescriptions[] = {168, 169, 172};
constexpr uint32_t kExtraLineItem = 183;

// The values are positions in kItems and kDescriptions, so a change of order has to be made in all
// three.
enum Option : uint32_t
{
    kResumeOption = 0,
    kRulesOption = 1,
    kQuitOption = 2,
};

} // namespace

PartyPauseMenuState::PartyPauseMenuState()
{
    setName("PartyPauseMenuState");
}

PartyPauseState* PartyPauseMenuState::pauseState() const
{
    return dynamic_cast<PartyPauseState*>(parent());
}

void PartyPauseMenuState::onFirstUpdate()
{
    if (PartyPauseState* pause = pauseState())
    {
        flashMenu = pause->menuPanel();
        menuTable = pause->menuTable();
    }
    // Game time stands still while paused: the panel runs on the wall clock.
    if (flashMenu)
        flashMenu->clockMode = GsFlashMovie::kClockTimer;
    // setupTexts and run use the table without a null check, so it is loaded here when no pause
    // state supplied one.
    if (!menuTable)
        menuTable = StringTableManager::instance()->findOrLoad("Menu");
}

void PartyPauseMenuState::setupTexts()
{
    title = menuTable->get(kTitleItem);
    itemTexts.clear();
    for (uint32_t item : kItems)
        itemTexts.emplace_back(menuTable->get(item));
    descriptions.clear();
    for (uint32_t item : kDescriptions)
        descriptions.emplace_back(menuTable->get(item));
    extraLine = menuTable->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t PartyPauseMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    PartyPauseState* pause = pauseState();
    const auto choose = [pause](int32_t choice)
    {
        if (pause)
            pause->setMenuChoice(choice);
        return 1;
    };
    // Tested before the panel's flags, so a confirmed quit wins over a select or cancel from the
    // same update.
    if (quitAnswer)
        return choose(PartyPauseState::kQuit);
    if (flags & GsFlashMenu::kSelect)
    {
        switch (flashMenu->currentOption())
        {
        case kResumeOption:
            return choose(PartyPauseState::kResume);
        case kRulesOption:
            return choose(PartyPauseState::kShowRules);
        case kQuitOption:
            // The menu waits while the question runs as its child.
            changeState(new ConfirmState(&quitAnswer, menuTable->get(kQuitQuestionItem)), 0);
            return 0;
        default:
            return 0;
        }
    }
    if (flags & GsFlashMenu::kCancel)
        return choose(PartyPauseState::kResume);
    return 0;
}

int32_t PartyPauseMenuState::leaveStep()
{
    // The panel keeps its wall clock until it has stopped playing; back on game time, which is
    // frozen here, its closing movement would never end.
    if (flashMenu && flashMenu->playing)
        return 0;
    if (flashMenu)
        flashMenu->clockMode = 0;
    return 1;
}
