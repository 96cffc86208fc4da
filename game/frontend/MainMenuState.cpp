/*
 * Fills the hub's texts from the string table, polls its flash menu on each run and turns the
 * result into a menu id for the front end. The chosen id is handed over with setNextMenu before
 * run returns 1, and 0 keeps the menu running. Cancel opens a child state that writes its answer
 * into quitAnswer, which a later run reads. The front end and its logo clip may be absent, so both
 * are tested before use.
 */
#include "game/frontend/MainMenuState.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MusicPlayer.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"

#include <iterator>

namespace
{

constexpr uint32_t kOptionItems[] = {45, 46, 47, 48, 49, 50};
// Listed in option order like the item texts, and not a plain range: the sixth description is 88,
// not 87.
constexpr uint32_t kDescriptionItems[] = {82, 83, 84, 85, 86, 88};
// The game type an option sets before it names its menu (-1: none).
constexpr int32_t kOptionGameTypes[] = {ZezovTopState::kQuickGame, -1,
                                        ZezovTopState::kTournamentGame,
                                        ZezovTopState::kCareerGame, -1, -1};
constexpr int32_t kFrontEndMusic = 0;

// Prefers the table the front end already holds and asks the manager for "Menu" only when there is
// no front end or it has none.
const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

} // namespace

MainMenuState::MainMenuState()
{
    setName("MainMenuState");
}

MainMenuState::~MainMenuState() = default;

void MainMenuState::onFirstUpdate()
{
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kMainMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kMenu6].get();
}

int32_t MainMenuState::enter()
{
    MusicPlayer* music = MusicPlayer::instance();
    music->volume = 1.0f;
    music->play(kFrontEndMusic);
    return 1;
}

void MainMenuState::onFirstRunningUpdate()
{
    FrontEndState* frontEndState = frontEnd();
    if (GsFlashMovie* logo = frontEndState ? frontEndState->logoClip : nullptr)
    {
        logo->gotoLabel("base_stop");
        logo->startPlaying();
    }
    ZezovMenuState::onFirstRunningUpdate();
}

void MainMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    // Both lists are emptied first because the loops append; a second call would otherwise leave
    // twelve entries for six options.
    itemTexts.clear();
    for (uint32_t item : kOptionItems)
        itemTexts.emplace_back(table->get(item));
    descriptions.clear();
    for (uint32_t item : kDescriptionItems)
        descriptions.emplace_back(table->get(item));
    showExtraLine = 1;
}

int32_t MainMenuState::run()
{
    playMenuSounds();
    // Without a flash menu the flags are kUpdated alone. The select branch uses flashMenu
    // unchecked, so kUpdated must not contain the kSelect bit.
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    FrontEndState* frontEndState = frontEnd();
    if (quitAnswer == 1)
    {
        if (frontEndState)
            frontEndState->setNextMenu(kQuitMenu);
        return 1;
    }
    if (flags & GsFlashMenu::kSelect)
    {
        const uint32_t option = flashMenu->currentOption();
        // An option past the six names no menu: the front end opens this one again.
        if (option >= std::size(kOptionMenus))
            return 1;
        ZezovTopState* top = ZezovTopState::game();
        // The game type tells apart options that share a menu: options 2 and 3 both open
        // kNewOrLoadMenu, but set kTournamentGame and kCareerGame. An option with -1 leaves the
        // type as it was.
        if (top && kOptionGameTypes[option] >= 0)
            top->gameType = kOptionGameTypes[option];
        if (frontEndState)
            frontEndState->setNextMenu(kOptionMenus[option]);
        return 1;
    }
    if (flags & GsFlashMenu::kCancel)
    {
        // The menu waits while the question runs as its child.
        changeState(new ConfirmState(&quitAnswer, menuTable(frontEndState)->get(kQuitQuestionItem)),
                    0);
        return 0;
    }
    return 0;
}

void MainMenuState::onLeaveStart()
{
    FrontEndState* frontEndState = frontEnd();
    if (GsFlashMovie* logo = frontEndState ? frontEndState->logoClip : nullptr)
        logo->held = 0;
    ZezovMenuState::onLeaveStart();
}

int32_t MainMenuState::leaveStep()
{
    // Polled until the flash menu has closed; only then is the logo's playback reset.
    if (!flashMenuClosed())
        return 0;
    FrontEndState* frontEndState = frontEnd();
    if (GsFlashMovie* logo = frontEndState ? frontEndState->logoClip : nullptr)
        logo->resetPlayback();
    return 1;
}
