/*
 * Runs the choice of tournament type. onFirstUpdate picks the flash menu from the front end or
 * else from the top state, setupTexts loads the strings, and run polls the menu and acts on its
 * flags. A select works on data shared through the top state: the tournament record is rebuilt and
 * then copied into currentMatch. run returns 1 to finish the menu and 0 to stay in it.
 */
#include "game/frontend/TournamentMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "scene/GsFlashMenu.h"

namespace
{

// With five types the labels are items 2 to 6 and the descriptions 7 to 11, so a sixth type would
// run into the first description.
constexpr uint32_t kFirstOptionItem = 2;
constexpr uint32_t kFirstDescriptionItem = 7;
constexpr uint32_t kExtraLineItem = 183;

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

} // namespace

TournamentMenuState::TournamentMenuState()
{
    setName("TournamentMenuState");
}

TournamentMenuState::~TournamentMenuState() = default;

void TournamentMenuState::onFirstUpdate()
{
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kTournamentMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kMenu5].get();
}

void TournamentMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    itemTexts.clear();
    descriptions.clear();
    // The list index, the flash menu's option and the type handed to buildRounds are the same
    // number, so the order here must match the panel's.
    for (uint32_t type = 0; type < kTypeCount; ++type)
    {
        itemTexts.emplace_back(table->get(kFirstOptionItem + type));
        descriptions.emplace_back(table->get(kFirstDescriptionItem + type));
    }
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t TournamentMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    FrontEndState* frontEndState = frontEnd();
    if (flags & GsFlashMenu::kSelect)
    {
        ZezovTopState* top = ZezovTopState::game();
        const uint32_t option = flashMenu->currentOption();
        if (option < kTypeCount)
        {
            if (frontEndState)
                frontEndState->setNextMenu(FrontEndState::kStartTournament);
            // A new opponent order every time a tournament is chosen.
            if (top && top->tournamentRecord)
                top->tournamentRecord->buildRounds(static_cast<int32_t>(option), 1);
        }
        // Copied after buildRounds, so that currentMatch takes the new rounds and not the previous
        // ones.
        if (top && top->tournamentRecord)
            top->currentMatch = *top->tournamentRecord;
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
