/*
 * Runs the menu of a paused match and prints both sides' statistics beside it. onFirstUpdate()
 * borrows the menu panel and texts from the GamePauseState parent, and run() turns the menu's
 * input into a choice handed back through setChoice(). Quitting first asks through a ConfirmState
 * child, whose answer arrives in quitAnswer for a later run(). On leaving, leaveStep() holds the
 * state until the menu and the information panel have both played out.
 */
#include "game/match/PauseMenuState.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GameFrameTimer.h"
#include "game/match/GamePauseState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFont.h"

#include <cstring>

namespace
{

// Listed in the order of Option below, since run() acts on the option's index: 163 is resume at 0,
// 165 sound at 1, 167 quit at 2. The descriptions follow the same order.
constexpr uint32_t kOptionItems[] = {163, 165, 167};
constexpr uint32_t kDescriptionItems[] = {168, 170, 172};
// "Menu" items of the statistics labels.
constexpr uint32_t kRemainingItem = 173;
constexpr uint32_t kHundredsItem = 174;
constexpr uint32_t kAverageDartItem = 175;
constexpr uint32_t kHundredFortiesItem = 176;
constexpr uint32_t kAverageVisitItem = 177;
constexpr uint32_t kMaximumsItem = 178;
constexpr float kNameX = 48.0f;
constexpr float kLeftColumnX = 96.0f;
constexpr float kRightColumnX = 308.0f;

enum Option : uint32_t
{
    kResumeOption = 0,
    kSoundOption = 1,
    kQuitOption = 2,
};

// Finds a panel of the top state by its name. The top state keeps ownership; the result is null
// without a top state or a matching name, so callers test it.
GsFlashMovie* topPanel(const char* name)
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return nullptr;
    for (int i = 0; i < ZezovTopState::kPanelCount; ++i)
        if (std::strcmp(ZezovTopState::panelName(i), name) == 0)
            return top->panels[static_cast<size_t>(i)].get();
    return nullptr;
}

} // namespace

PauseMenuState::PauseMenuState()
{
    setName("PauseMenuState");
}

// The parent's class is checked before the cast, so under any other parent this gives null. The
// menu then still runs, but no choice is passed on and no statistics are drawn.
GamePauseState* PauseMenuState::pause() const
{
    BcState* owner = parent();
    if (!owner || !owner->isKindOf(GamePauseState::staticClassId()))
        return nullptr;
    return static_cast<GamePauseState*>(owner);
}

// Only works out texts and positions and draws nothing; drawStatistics() prints the result. Each
// side gives seven lines: the name and three rows of two columns.
std::vector<PauseMenuState::StatisticsLine> PauseMenuState::statisticsLines(
    const ZezovGameState& match, const StringTable& texts)
{
    std::vector<StatisticsLine> lines;
    float y = kFirstBlockY;
    // y advances in the loop header, so a side skipped by the continue still takes up its block
    // and side 1 stays in the same place.
    for (int32_t side = 0; side < 2; ++side, y += kBlockStep)
    {
        const PlayerProfile* profile = match.profile(side);
        if (!profile || !match.players[side])
            continue;
        // The remaining as the score panel shows it: during a visit the darts so far are
        // taken off, after it the new remaining stands, and a bust shows the visit's start.
        const BcString& remaining = match.hud.scoreTextOf(side);
        auto line = [&lines](float x, float at, const BcString& text) {
            lines.push_back({x, at, text});
        };
        line(kNameX, y, BcString().format("%s", profile->secondName().c_str()));
        // The three rows lie 30, 54 and 78 below the name, 24 apart.
        line(kLeftColumnX, y + 30.0f,
             BcString().format("%s: %s", texts.get(kRemainingItem), remaining.c_str()));
        line(kRightColumnX, y + 30.0f,
             BcString().format("%s: %u", texts.get(kHundredsItem), profile->visits100To139()));
        line(kLeftColumnX, y + 54.0f,
             BcString().format("%s: %.2f", texts.get(kAverageDartItem),
                               static_cast<double>(profile->averagePerDart())));
        line(kRightColumnX, y + 54.0f,
             BcString().format("%s: %u", texts.get(kHundredFortiesItem),
                               profile->visits140To179()));
        line(kLeftColumnX, y + 78.0f,
             BcString().format("%s: %.2f", texts.get(kAverageVisitItem),
                               static_cast<double>(profile->averagePerVisit())));
        line(kRightColumnX, y + 78.0f,
             BcString().format("%s: %u", texts.get(kMaximumsItem), profile->visits180()));
    }
    return lines;
}

void PauseMenuState::onFirstUpdate()
{
    infoMovie = topPanel("menu_pause_information");
    if (infoMovie)
    {
        infoMovie->playLabels("stop", "stop_loop");
        // Like the menu, it plays on the wall clock: game time stands still in the pause, and
        // leaving waits for it to play out.
        infoMovie->clockMode = GsFlashMovie::kClockTimer;
    }
    // With a GamePauseState parent its menu panel and texts are used; otherwise the texts come
    // from the "Menu" table below.
    if (GamePauseState* owner = pause())
    {
        flashMenu = owner->menuPanel;
        texts = owner->texts;
    }
    if (flashMenu)
        flashMenu->clockMode = GsFlashMovie::kClockTimer;
    if (!texts)
        texts = StringTableManager::instance()->findOrLoad("Menu");
    GameFrameTimer::instance()->sync();
}

int32_t PauseMenuState::enter()
{
    if (infoMovie)
        infoMovie->startPlaying();
    return 1;
}

void PauseMenuState::setupTexts()
{
    if (!texts)
        return;
    title = texts->get(kTitleItem);
    // Both lists are emptied before they are filled, so calling this again replaces the entries
    // instead of adding a second set.
    itemTexts.clear();
    for (uint32_t item : kOptionItems)
        itemTexts.emplace_back(texts->get(item));
    descriptions.clear();
    for (uint32_t item : kDescriptionItems)
        descriptions.emplace_back(texts->get(item));
    extraLine = texts->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t PauseMenuState::run()
{
    playMenuSounds();
    // Without a menu the flags are just kUpdated. The select branch uses flashMenu without a test,
    // so it relies on kUpdated not including the kSelect bit.
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    GamePauseState* owner = pause();
    // The answered question comes first: the select that answered it must not ask again.
    if (quitAnswer != 0)
    {
        if (owner)
            owner->setChoice(GamePauseState::kQuit);
        return 1;
    }
    if (flags & GsFlashMenu::kSelect)
    {
        switch (flashMenu->currentOption())
        {
        case kResumeOption:
            if (owner)
                owner->setChoice(GamePauseState::kResume);
            return 1;
        case kSoundOption:
            if (owner)
                owner->setChoice(GamePauseState::kOpenSoundOptions);
            return 1;
        // The child gets the address of quitAnswer, so this state has to outlive it. The answer is
        // acted on at the top of a later run().
        case kQuitOption:
            // The menu waits while the question runs as its child; no keeps it open.
            changeState(new ConfirmState(&quitAnswer, texts ? texts->get(kQuestionItem) : ""), 0);
            return 0;
        default:
            return 0;
        }
    }
    // Cancelling counts as resuming, the same choice as the first option.
    if (flags & GsFlashMenu::kCancel)
    {
        if (owner)
            owner->setChoice(GamePauseState::kResume);
        return 1;
    }
    return 0;
}

void PauseMenuState::onLeaveStart()
{
    if (infoMovie)
        infoMovie->labelMode = 0;
    ZezovMenuState::onLeaveStart();
}

int32_t PauseMenuState::leaveStep()
{
    // The menu's own step brings its input state to closed once it has played out.
    const int32_t menuClosed = flashMenuClosed();
    if (!menuClosed || (infoMovie && infoMovie->playing))
        return 0;
    // The clock modes set in onFirstUpdate() are put back to 0 only here, because both movies need
    // the wall clock until they have played out. The panels belong to others and live on after
    // this state.
    if (flashMenu)
        flashMenu->clockMode = 0;
    if (infoMovie)
        infoMovie->clockMode = 0;
    return 1;
}

void PauseMenuState::drawStatistics()
{
    ZezovTopState* top = ZezovTopState::game();
    GamePauseState* owner = pause();
    if (!top || !top->menuFont || !owner || !owner->match || !texts)
        return;
    // Waits until both panels have reached their playFrom point, so no text appears while they are
    // still opening.
    if (!flashMenu || !flashMenu->playFromReached || !infoMovie || !infoMovie->playFromReached)
        return;
    GsFont& font = *top->menuFont;
    // Works on a copy, so the flags, shadow and colour set here do not change the top state's own
    // print state.
    GsFontPrintState state = top->menuPrintState;
    state.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    state.setShadow(1);
    state.clipEnabled = 0;
    state.setColour(RcColour{1.0f, 1.0f, 1.0f, 1.0f});
    GsFontPrintState* previous = &font.printState();
    font.setPrintState(&state);
    // Each text is passed as an argument to "%s", so a percent sign in a player's name is printed
    // as it stands.
    for (const StatisticsLine& line : statisticsLines(*owner->match, *texts))
        font.printAt(line.x, line.y, kTextDepth, "%s", line.text.c_str());
    // The font was given the address of the local state, so the previous one must be back before
    // this method returns.
    font.setPrintState(previous);
}

void PauseMenuState::render()
{
    // The statistics are drawn before the base class draws the rest of the menu.
    drawStatistics();
    ZezovMenuState::render();
}
