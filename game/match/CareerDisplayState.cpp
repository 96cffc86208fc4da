/*
 * Shows the career ranking as a menu with a table printed over an information panel. The menu's
 * choice is acted on in run, which either finishes the screen, opens a child screen over it, or
 * first sets the parent career's stage so that the career knows what to show next. The quit
 * question answers through quitAnswer, which run looks at on a later call. On leaving, the screen
 * waits for both the menu and the panel to come to rest.
 */
#include "game/match/CareerDisplayState.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/SaveLoadState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/CareerData.h"
#include "game/match/CareerState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/TournamentState.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

namespace
{

constexpr float kDepth = 0.1f;
constexpr float kDescriptionOffset = 25.0f;
// Options: continue, save, trophies, quit, each with its description after it.
constexpr uint32_t kOptionItems[] = {14, 8, 16, 10};

// The parent is cast only after its class is checked; with no parent, or one of another kind, the
// result is null and the callers skip telling the career.
CareerState* careerOf(BcState* state)
{
    return state && state->isKindOf(CareerState::staticClassId()) ? static_cast<CareerState*>(state)
                                                                   : nullptr;
}

} // namespace

CareerDisplayState::CareerDisplayState()
{
    setName("CareerDisplayState");
}

CareerDisplayState::~CareerDisplayState() = default;

BcString CareerDisplayState::rowName(const ZezovTopState& top, int32_t player)
{
    // The human's row is known by its number: the roster's name column holds a text of the
    // chosen language there, not the player's own name.
    if (player == 0)
        return top.profiles[0] ? top.profiles[0]->secondName() : BcString();
    return BcString(TournamentState::rosterText(top, 1, player));
}

void CareerDisplayState::onFirstUpdate()
{
    if (ZezovTopState* top = ZezovTopState::game())
    {
        flashMenu = top->flashMenus[ZezovTopState::kMenu4].get();
        infoMovie = TournamentState::panel(*top, "menu_career_imformation");
    }
    if (infoMovie)
        infoMovie->playLabels(BcString("stop"), BcString("stop_loop"));
    texts = StringTableManager::instance()->findOrLoad("ZezovGame");
}

int32_t CareerDisplayState::enter()
{
    if (infoMovie)
        infoMovie->startPlaying();
    return 1;
}

void CareerDisplayState::setupTexts()
{
    const StringTable* table = texts ? texts : StringTableManager::instance()->findOrLoad("ZezovGame");
    const ZezovTopState* top = ZezovTopState::game();
    const int seasons = top ? static_cast<int>(top->career.seasonsCompleted()) : 0;
    // The count is of completed seasons, so a new career with 0 of them shows season 1.
    title.format("%s %d", table->get(kSeasonItem), seasons + 1);
    showExtraLine = 1;
    itemTexts.clear();
    descriptions.clear();
    for (uint32_t item : kOptionItems)
    {
        itemTexts.emplace_back(table->get(item));
        descriptions.emplace_back(table->get(item + 1));
    }
    descriptionOffset = kDescriptionOffset;
}

int32_t CareerDisplayState::run()
{
    playMenuSounds();
    // Without a menu the flags never report a selection, so only a confirmed quit can end the
    // screen.
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    // The answer is tested before the menu, so a confirmed quit ends the screen whatever the menu
    // reports in that frame.
    if (quitAnswer == 1)
    {
        if (CareerState* career = careerOf(parent()))
            career->quit();
        return 1;
    }
    if (!(flags & GsFlashMenu::kSelect) || !flashMenu)
        return 0;
    switch (flashMenu->currentOption())
    {
    // Continue needs no word to the career, which set its stage to the round screen before it
    // opened this one.
    case 0:
        return 1;
    case 1:
        changeState(new SaveLoadState(SaveLoadState::kSave, SaveLoadState::kCareer), 0);
        return 0;
    case 2:
        // The stage is set before this screen finishes, replacing the round screen that would
        // otherwise come next.
        if (CareerState* career = careerOf(parent()))
            career->showTrophies();
        return 1;
    case 3:
        // The question gets the address of quitAnswer, so this state must outlive it. Any answer
        // but 1 leaves the menu in use.
        changeState(new ConfirmState(&quitAnswer,
                                     StringTableManager::instance()->findOrLoad("Menu")->get(
                                         kQuitQuestionItem)),
                    0);
        return 0;
    default:
        return 0;
    }
}

void CareerDisplayState::onLeaveStart()
{
    if (infoMovie)
        infoMovie->labelMode = 0;
    ZezovMenuState::onLeaveStart();
}

int32_t CareerDisplayState::leaveStep()
{
    // The panel's end is awaited along with the menu's, and a missing panel does not hold the
    // screen back.
    return flashMenuClosed() && !(infoMovie && infoMovie->playing) ? 1 : 0;
}

void CareerDisplayState::render()
{
    ZezovMenuState::render();
    // The rows wait for the panel's playFromReached, so they are not printed before it gets there.
    if (infoMovie && infoMovie->playFromReached)
        drawTable();
}

void CareerDisplayState::drawTable()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->menuFont)
        return;
    GsFont& font = *top->menuFont;
    const StringTable* table = texts ? texts : StringTableManager::instance()->findOrLoad("ZezovGame");
    // The font is shared through the top state, so its previous print state is kept and put back
    // at the end.
    GsFontPrintState* previous = beginPrint(font, {1.0f, 1.0f, 1.0f, 1.0f},
                                            GsFontPrintState::kRight | GsFontPrintState::kTop);
    font.printAt(315.0f, 105.0f, kDepth, "%s", table->get(kPointsHeadingItem));
    font.printState().flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    font.printInBox(55.0f, 105.0f, 200.0f, 35.0f, kDepth, "%s", table->get(kPlayerHeadingItem));
    for (int32_t place = 0; place < CareerData::kPlayerCount; ++place)
    {
        // Each call ranks the table afresh from the totals, so the rows follow the career without
        // a copy held here.
        const CareerData::RankingRow* row = top->career.entryAtPlace(place);
        if (!row)
            continue;
        // Place 0 is printed at 134 and place 10 at 134 + 10 * 22.9 = 363.
        const float y = kFirstRowY + kRowStep * static_cast<float>(place);
        font.printInBox(55.0f, y, 200.0f, 20.0f, kDepth, "%s", rowName(*top, row->player).c_str());
        font.printInBox(280.0f, y, 200.0f, 20.0f, kDepth, "%d", static_cast<int>(row->total));
    }
    font.setPrintState(previous);
}
