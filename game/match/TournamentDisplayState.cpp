/*
 * Shows the upcoming round over an information panel and turns the chosen menu option into an
 * outcome. onFirstUpdate borrows the menu, panel and texts, setupTexts fills the labels, and
 * render draws names, portraits and match format once the panel is ready. In run, play, a
 * confirmed quit and the career's return to the table all finish with 1, so the latter two notify
 * the parent first. Option numbers in run depend on the item order in setupTexts.
 */
#include "game/match/TournamentDisplayState.h"

#include "base/BcLog.h"
#include "game/frontend/ConfirmState.h"
#include "game/frontend/SaveLoadState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/CareerState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/Tournament.h"
#include "game/match/TournamentState.h"
#include "render/RcShaderManager.h"
#include "render/RcView.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

namespace
{

constexpr float kDepth = 0.1f;
constexpr float kDescriptionOffset = 25.0f;
constexpr int32_t kCentred = GsFontPrintState::kCentre | GsFontPrintState::kMiddle;
constexpr int32_t kRightAligned = GsFontPrintState::kRight | GsFontPrintState::kTop;

// Drawing in a view over the whole screen with identity matrices; the view that was current
// before is put back (without clearing it again) when the scope ends.
class FullScreenView
{
public:
    FullScreenView()
    {
        RcShaderManager* shaders = RcShaderManager::instance();
        // The view is copied by value so the destructor can restore its settings; with no current
        // view, m_before keeps its default settings and those are put back.
        if (const RcView* current = shaders->currentView())
            m_before = *current;
        RcView* screen = shaders->newView();
        screen->viewport = RcViewport();
        screen->projection.setIdentity();
        screen->view.setIdentity();
        // Clearing stays off so that the texts and portraits land on top of the panel already
        // drawn.
        screen->clearColourEnabled = 0;
        screen->clearDepth = 0;
    }
    ~FullScreenView()
    {
        RcView* restored = RcShaderManager::instance()->newView();
        restored->assign(m_before);
        // Set after assign, because the saved settings may have clearing enabled, which would wipe
        // what has just been drawn.
        restored->clearColourEnabled = 0;
        restored->clearDepth = 0;
    }
    // A copy would restore the saved view a second time when it was destroyed.
    FullScreenView(const FullScreenView&) = delete;
    FullScreenView& operator=(const FullScreenView&) = delete;

private:
    RcView m_before;
};

} // namespace

TournamentDisplayState::TournamentDisplayState(Tournament* shown) : TournamentScreenState(shown)
{
    setName("TournamentDisplayState");
    portrait.size() = {kPortraitSize, kPortraitSize};
}

TournamentDisplayState::~TournamentDisplayState() = default;

bool TournamentDisplayState::tournamentMode()
{
    // Without a top state this reports false, so callers take the career branch.
    ZezovTopState* top = ZezovTopState::game();
    return top && top->gameType == ZezovTopState::kTournamentGame;
}

void TournamentDisplayState::onFirstUpdate()
{
    // The menu is borrowed: get() leaves ownership with the top state, which is why leaveStep
    // resets it for its next user.
    if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[tournamentMode() ? ZezovTopState::kMenu3 : ZezovTopState::kMenu2]
                        .get();
    openPanel("menu_tournament_imformation");
    texts = StringTableManager::instance()->findOrLoad("ZezovGame");
    // Cleared before a quit question can be opened, so run cannot act on an old answer.
    quitAnswer = 0;
    if (record)
        logMessage("TournamentDisplayState: round \"%s\", the portraits of roster entries %d (%s) "
                   "and %d (%s)",
                   record->current().name.c_str(), static_cast<int>(portraitEntry(0)),
                   rosterName(portraitEntry(0)), static_cast<int>(portraitEntry(1)),
                   rosterName(portraitEntry(1)));
}

// Side 1 reads the record, so callers must have checked that it is not null; side 0 works without
// one.
int32_t TournamentDisplayState::portraitEntry(int side) const
{
    // The human plays roster entry 0; the opponent its roster number.
    return side == 0 ? 0 : record->current().opponent;
}

const char* TournamentDisplayState::rosterName(int32_t entry)
{
    const ZezovTopState* top = ZezovTopState::game();
    // The negative test must come before the cast to an unsigned type. The returned pointer refers
    // to the roster's own string, so it must not be kept across a change to the roster.
    if (!top || entry < 0 || static_cast<std::size_t>(entry) >= top->playerRoster[0].size())
        return "none";
    return top->playerRoster[0][static_cast<std::size_t>(entry)].c_str();
}

int32_t TournamentDisplayState::enter()
{
    if (infoMovie)
        infoMovie->startPlaying();
    return 1;
}

void TournamentDisplayState::setupTexts()
{
    const StringTable* table = texts ? texts : StringTableManager::instance()->findOrLoad("ZezovGame");
    title.clear();
    if (record)
    {
        title.append(record->name());
        title.appendCString(" - ");
        title.append(record->current().name);
    }
    showExtraLine = 1;
    // Both lists are emptied first so that a repeated call does not append the options twice.
    itemTexts.clear();
    descriptions.clear();
    const bool tournament = tournamentMode();
    // The positions here are the option numbers run tests: in a tournament 0 plays, 1 saves and 2
    // quits; in a career 0 plays and 1 returns to the table. Change both places together.
    const uint32_t tournamentItems[] = {kPlayItem, kSaveItem, kQuitItem};
    const uint32_t careerItems[] = {kPlayItem, kTableItem};
    const uint32_t* items = tournament ? tournamentItems : careerItems;
    const int count = tournament ? 3 : 2;
    for (int i = 0; i < count; ++i)
    {
        // Labels and descriptions must stay paired by index. Save, for example, takes item 8 as
        // its label and item 9 as its description.
        itemTexts.emplace_back(table->get(items[i]));
        // Each option's description is the item after its label.
        descriptions.emplace_back(table->get(items[i] + 1));
    }
    descriptionOffset = kDescriptionOffset;
}

int32_t TournamentDisplayState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    // Tested before the menu's selection, so a confirmed quit takes effect whatever the menu
    // reports in this update.
    if (quitAnswer == 1)
    {
        // The kind check is what makes the downcast valid. The parent must be told before the
        // return, because the value 1 alone would look like play.
        if (parent() && parent()->isKindOf(TournamentState::staticClassId()))
            static_cast<TournamentState*>(parent())->quit();
        return 1;
    }
    if (!(flags & GsFlashMenu::kSelect) || !flashMenu)
        return 0;
    const uint32_t option = flashMenu->currentOption();
    if (option == 0)
        return 1;
    if (tournamentMode())
    {
        // Both branches open a child and return 0, so this screen is still there when the child
        // finishes. ConfirmState is given the address of quitAnswer, which therefore has to stay
        // valid while the question is open.
        if (option == 1)
            changeState(new SaveLoadState(SaveLoadState::kSave, SaveLoadState::kTournament), 0);
        else if (option == 2)
            changeState(new ConfirmState(&quitAnswer,
                                         StringTableManager::instance()->findOrLoad("Menu")->get(
                                             kQuitQuestionItem)),
                        0);
        return 0;
    }
    if (option == 1)
    {
        if (parent() && parent()->isKindOf(CareerState::staticClassId()))
            static_cast<CareerState*>(parent())->backToTable();
        return 1;
    }
    return 0;
}

int32_t TournamentDisplayState::leaveStep()
{
    // Holds the screen until the flash menu has closed and the panel has stopped playing; a
    // missing panel does not delay it.
    if (!flashMenuClosed() || (infoMovie && infoMovie->playing))
        return 0;
    if (flashMenu)
    {
        flashMenu->labelMode = 0;
        flashMenu->playFromReached = 0;
    }
    return 1;
}

void TournamentDisplayState::render()
{
    ZezovMenuState::render();
    // Waits for the panel to reach its starting label so the texts do not appear ahead of it. A
    // round that already has a result is not drawn, since it is no longer an upcoming match.
    if (infoMovie && infoMovie->playFromReached && record &&
        record->current().result == TournamentRound::kNotPlayed)
        drawRound();
}

void TournamentDisplayState::drawRound()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->menuFont)
        return;
    GsFont& font = *top->menuFont;
    const StringTable* table = texts ? texts : StringTableManager::instance()->findOrLoad("ZezovGame");
    const TournamentRound& round = record->current();

    // The font is shared through the top state, so its previous print state is kept and put back
    // at the end, after the inner scope has restored the view.
    GsFontPrintState* previous = beginPrint(font, {1.0f, 1.0f, 1.0f, 1.0f});
    {
        FullScreenView screen;
        if (top->profiles[0])
            font.printInBox(60.0f, 265.0f, 640.0f, 35.0f, kDepth, "%s",
                            top->profiles[0]->secondName().c_str());
        if (top->profiles[1])
        {
            // The flags persist from print to print; this alignment holds until the centred one is
            // set below.
            font.printState().flags = kRightAligned;
            font.printInBox(130.0f, 265.0f, 200.0f, 35.0f, kDepth, "%s",
                            top->profiles[1]->secondName().c_str());
        }

        // Each portrait takes a screen view of its own: a print leaves the camera's view
        // current for later 3-D drawing, in which the portraits would miss the screen.
        const float portraitX[2] = {-0.63f, -0.15f};
        for (int side = 0; side < 2; ++side)
        {
            // A negative entry becomes a huge unsigned value in this cast, so the single bounds
            // test rejects it too.
            const auto entry = static_cast<std::size_t>(portraitEntry(side));
            if (entry >= top->portraits.size() || !top->portraits[entry])
                continue;
            portrait.setBitmap(top->portraits[entry]);
            portrait.draw({portraitX[side], 0.266f, 0.0f}, 0.0f, 0, 1, 0);
        }
        // Detaches the last bitmap so the sprite does not hold on to it between frames.
        portrait.setBitmap(nullptr);

        font.printState().flags = kCentred;
        // The double-in line goes beneath the format lines, of which there are one or two. One set
        // of 11 legs prints a line at 300 and leaves 325 free; 3 sets of 3 legs fill 300 and 325,
        // moving it to 350.
        const float secondLineY = round.setsToWinMatch < 2 ? 325.0f : 350.0f;
        if (round.setsToWinMatch < 2)
        {
            font.printInBox(47.0f, 300.0f, 300.0f, 35.0f, kDepth, "%s %d %s", table->get(kFirstToItem),
                            static_cast<int>(round.legsToWinSet), table->get(kLegsItem));
        }
        else
        {
            font.printInBox(47.0f, 300.0f, 300.0f, 35.0f, kDepth, "%s %d %s", table->get(kFirstToItem),
                            static_cast<int>(round.setsToWinMatch), table->get(kSetsItem));
            font.printInBox(47.0f, 325.0f, 300.0f, 35.0f, kDepth, "%d %s",
                            static_cast<int>(round.legsToWinSet), table->get(kLegsASetItem));
        }
        if (round.doubleIn)
            font.printInBox(47.0f, secondLineY, 300.0f, 35.0f, kDepth, "%s - %s",
                            table->get(kDoubleInItem), table->get(kDoubleInRuleItem));
    }
    font.setPrintState(previous);
}
