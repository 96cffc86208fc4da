/*
 * Runs the choice between a fresh tournament or career and a saved one; the game type in
 * ZezovTopState picks the texts, the kind of load and the menu that follows. setupTexts() fills
 * the strings, then run() polls the flash menu and calls startNew() or startLoad(). A load lasts
 * longer than one tick: startLoad() gives a SaveLoadState child the address of `loaded`, and a
 * later run() that finds it at 1 takes the record over. If the child ends without that,
 * onChildFinished() undoes the menu id startLoad() had set.
 */
#include "game/frontend/NewOrLoadMenuState.h"

#include "base/BcLog.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/SaveLoadState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "scene/GsFlashMenu.h"

namespace
{

constexpr uint32_t kExtraLineItem = 183;

// The options and their descriptions, by mode.
struct ModeTexts
{
    // Both arrays are indexed by option, 0 for kNewOption and 1 for kLoadOption: loading a
    // tournament shows item 52 with description 91.
    uint32_t options[2];
    uint32_t descriptions[2];
};
constexpr ModeTexts kTournamentTexts = {{51, 52}, {90, 91}};
constexpr ModeTexts kCareerTexts = {{53, 54}, {92, 93}};

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

bool tournamentMode()
{
    // Without a top state the answer is false, so the career texts and the career load are used.
    const ZezovTopState* top = ZezovTopState::game();
    return top && top->gameType == ZezovTopState::kTournamentGame;
}

} // namespace

NewOrLoadMenuState::NewOrLoadMenuState()
{
    setName("NewOrLoadMenuState");
}

NewOrLoadMenuState::~NewOrLoadMenuState() = default;

void NewOrLoadMenuState::onFirstUpdate()
{
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kNewOrLoadMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kMenu2].get();
}

void NewOrLoadMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    const ModeTexts& texts = tournamentMode() ? kTournamentTexts : kCareerTexts;
    title = table->get(kTitleItem);
    // The loop below appends, so without clearing first a second call would leave four items
    // instead of two.
    itemTexts.clear();
    descriptions.clear();
    for (int i = 0; i < 2; ++i)
    {
        itemTexts.emplace_back(table->get(texts.options[i]));
        descriptions.emplace_back(table->get(texts.descriptions[i]));
    }
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

void NewOrLoadMenuState::takeLoadedRecord()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return;
    const bool tournament = top->gameType == ZezovTopState::kTournamentGame;
    // A tournament without a record leaves the current match as it was; any other game type takes
    // the career's current event.
    if (tournament && top->tournamentRecord)
        top->currentMatch = *top->tournamentRecord;
    else if (!tournament)
        top->currentMatch = top->career.currentEventRecord();
    logMessage("NewOrLoadMenuState: the loaded %s is the current match (type %d, round %d)",
               tournament ? "tournament" : "career", static_cast<int>(top->currentMatch.type()),
               static_cast<int>(top->currentMatch.currentRound()));
}

void NewOrLoadMenuState::startNew()
{
    if (ZezovTopState* top = ZezovTopState::game())
    {
        // Only a career is reset here; for a tournament "new" changes nothing but the names.
        if (top->gameType == ZezovTopState::kCareerGame)
            top->career.startNew();
        if (PlayerProfile* profile = top->profiles[0].get())
        {
            const BcString name(
                StringTableManager::instance()->findOrLoad("Players")->get(kDefaultNameItem));
            // All three names get the same default, so none keeps the name of an earlier player.
            profile->setName(name);
            profile->setSecondName(name);
            profile->setThirdName(name);
        }
    }
    // The current id is still this menu's at this point, so the way back from the player editor
    // leads here.
    if (FrontEndState* frontEndState = frontEnd())
        frontEndState->setNextMenu(FrontEndState::kPlayerEditMenu);
}

void NewOrLoadMenuState::startLoad()
{
    const bool tournament = tournamentMode();
    // The child writes its result through &loaded, so this menu must outlive it; run() returns 0
    // after this call and stays.
    changeState(new SaveLoadState(SaveLoadState::kLoad,
                                  tournament ? SaveLoadState::kTournament : SaveLoadState::kCareer,
                                  &loaded),
                0);
    // The history stays as it is: a completed load goes straight into the mode.
    if (FrontEndState* frontEndState = frontEnd())
        frontEndState->setCurrentMenu(tournament ? FrontEndState::kStartTournament
                                                 : FrontEndState::kStartCareer);
}

int32_t NewOrLoadMenuState::run()
{
    // Tested before any input, so a select or cancel in the same tick cannot override a finished
    // load. No next menu is named because startLoad() already set the mode's start.
    if (loaded == 1)
    {
        takeLoadedRecord();
        return 1;
    }
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    if (flags & GsFlashMenu::kSelect)
    {
        switch (flashMenu->currentOption())
        {
        case kNewOption:
            startNew();
            return 1;
        case kLoadOption:
            startLoad();
            return 0;
        default:
            return 0;
        }
    }
    if (flags & GsFlashMenu::kCancel)
    {
        if (FrontEndState* frontEndState = frontEnd())
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

void NewOrLoadMenuState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    // After a completed load the id must stay on the mode's start, which run() relies on; children
    // of other kinds never touched the id.
    if (!child || !child->isKindOf(SaveLoadState::staticClassId()) || loaded == 1)
        return;
    // Without this, "new" would push the mode's start and the way back from the player
    // editor would start the mode.
    logMessage("NewOrLoadMenuState: nothing was loaded; the menu carries on");
    if (FrontEndState* frontEndState = frontEnd())
        frontEndState->setCurrentMenu(FrontEndState::kNewOrLoadMenu);
}
