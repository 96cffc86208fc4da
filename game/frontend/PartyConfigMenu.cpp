/*
 * Sets up a party game by stepping three values, each mirrored by an indicator movie. run() takes
 * the highlighted item from the flash menu and the direction from the left and right actions;
 * change() then updates the value and showIndicator() moves the movie to it. The choices stay in
 * this state until a ConfirmState child sets `confirmed` to 1, after which the next run() has
 * startParty() write them to PartySettings. The mode is read from PartySettings whenever it is
 * needed and decides whether the number of players can change.
 */
#include "game/frontend/PartyConfigMenu.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/PartyMenuState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"

namespace
{

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

// Finds a panel of the top state by name, ignoring case and skipping empty slots. The top state
// keeps ownership; the result is null when nothing matches.
GsFlashMovie* topPanel(const char* name)
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return nullptr;
    for (const auto& panel : top->panels)
        if (panel && panel->name().equalsNoCase(name))
            return panel.get();
    return nullptr;
}

// The modes played by a fixed number of players.
constexpr int32_t kBlackAndWhite = 6;
constexpr int32_t kCricketUs = 7;
constexpr int32_t kCricketUk = 8;

int32_t wrap(int32_t value, int32_t count)
{
    // The remainder of a negative number is negative in C++, hence the added count: for -1 of 3,
    // -1 + 3 gives 2, and for 3 of 3 the result is 0. `count` must be above zero.
    return (value % count + count) % count;
}

} // namespace

PartyConfigMenu::PartyConfigMenu()
{
    setName("PartyConfigMenu");
}

PartyConfigMenu::~PartyConfigMenu() = default;

bool PartyConfigMenu::playersChosen(int32_t mode)
{
    return mode != kBlackAndWhite && mode != kCricketUs && mode != kCricketUk;
}

int32_t PartyConfigMenu::playersFor(int32_t mode, int32_t playersChoice)
{
    if (mode == kCricketUs || mode == kCricketUk)
        return 4;
    if (mode == kBlackAndWhite)
        return 2;
    // Choices 0, 1 and 2 give 2, 3 and 4 players; wrapping keeps other values in that range, so 3
    // gives 2 again.
    return 2 + wrap(playersChoice, kPlayerChoices);
}

ZezovMenuState::LabelPosition PartyConfigMenu::itemLabelPosition(int count, int index) const
{
    // kItemRowY has only three entries, so any other index takes the base class's layout.
    if (index < 0 || index >= kIndicatorCount)
        return ZezovMenuState::itemLabelPosition(count, index);
    return {kItemLabelX, kItemRowY[index]};
}

BcString PartyConfigMenu::indicatorLabel(int32_t value)
{
    // Labels count from one while values count from zero: difficulty 2 is "ind_3".
    return BcString().format("ind_%d", static_cast<int>(value + 1));
}

int32_t PartyConfigMenu::chosenMode()
{
    return PartySettings::instance()->partyMode();
}

void PartyConfigMenu::onFirstUpdate()
{
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("QuickGameUp");
    downAction = actions->intern("QuickGameDown");
    leftAction = actions->intern("QuickGameLeft");
    rightAction = actions->intern("QuickGameRight");
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kPartyConfigMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kPartyOptionsMenu].get();

    playerLabels = {BcString("2"), BcString("3"), BcString("4")};
    controlLabels = {BcString("A"), BcString("B"), BcString("C")};
    // The values are set before the showIndicator() calls that display them. Difficulty 2 is the
    // middle of its range of 0 to 4.
    playersChoice = 0;
    difficulty = 2;
    controlChoice = 0;
    confirmed = 0;
    // The movies must be looked up before showIndicator() is called, as it does nothing for an
    // item whose movie is null.
    for (uint32_t item = 0; item < kIndicatorCount; ++item)
        indicators[item] = topPanel(kIndicatorNames[item]);
    showIndicator(kPlayersItem, playersChoice);
    showIndicator(kDifficultyItem, difficulty);
    showIndicator(kControlItem, controlChoice);

    const int32_t language = StringTableManager::instance()->language();
    for (int32_t mode = 0; mode < PartySettings::kModeCount; ++mode)
        logos[static_cast<std::size_t>(mode)] = PartyMenuState::modeLogo(mode, language);
    logoSprite.size() = {kLogoSize, kLogoSize};
    const int32_t mode = chosenMode();
    // A mode outside the table gets no bitmap instead of an index past the end of `logos`.
    logoSprite.setBitmap(mode >= 0 && mode < PartySettings::kModeCount
                             ? logos[static_cast<std::size_t>(mode)]
                             : nullptr);
}

void PartyConfigMenu::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    itemTexts.clear();
    // Each item is its own text with the shared hint on a second line.
    for (uint32_t item : kItemTexts)
        itemTexts.emplace_back(
            BcString().format("%s\n%s", table->get(item), table->get(kItemHintItem)));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

void PartyConfigMenu::showIndicator(uint32_t item, int32_t value)
{
    GsFlashMovie* movie = indicator(item);
    // A missing movie only costs the display; the value itself has already been changed by the
    // caller.
    if (!movie)
        return;
    // A start keeps the hold of the value before: cleared, the movie plays on to the new one.
    movie->resetPlayback();
    movie->startPlaying();
    movie->gotoLabel(indicatorLabel(value));
}

bool PartyConfigMenu::change(uint32_t item, int32_t step)
{
    switch (item)
    {
    case kPlayersItem:
        if (!playersChosen(chosenMode()))
            return false;
        // The sum is a signed int, so stepping down from 0 gives -1, which wraps to 2: from two
        // players to four.
        playersChoice = static_cast<uint8_t>(wrap(playersChoice + step, kPlayerChoices));
        showIndicator(item, playersChoice);
        return true;
    case kDifficultyItem:
    {
        // Kept as a signed int so that 0 - 1 is seen as below zero; in a uint8_t it would become
        // 255.
        const int32_t next = difficulty + step;
        // Difficulty stops at its ends.
        if (next < 0 || next > kMaxDifficulty)
            return false;
        difficulty = static_cast<uint8_t>(next);
        showIndicator(item, difficulty);
        return true;
    }
    case kControlItem:
        controlChoice = static_cast<uint8_t>(wrap(controlChoice + step, kControlChoices));
        showIndicator(item, controlChoice);
        return true;
    default:
        return false;
    }
}

void PartyConfigMenu::startParty()
{
    PartySettings* settings = PartySettings::instance();
    settings->setControlScheme(controlChoice);
    settings->setDifficulty(difficulty);
    // The settings take the real number of players, not the choice: choice 1 is stored as 3, while
    // a cricket mode stores 4 whatever the choice.
    settings->setPlayerCount(playersFor(chosenMode(), playersChoice));
    if (FrontEndState* frontEndState = frontEnd())
        frontEndState->setNextMenu(FrontEndState::kStartPartyGame);
}

int32_t PartyConfigMenu::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    // Checked before the flags and actions, so after a yes the party starts without another change
    // or question in that tick.
    if (confirmed == 1)
    {
        startParty();
        return 1;
    }
    const uint32_t item = flashMenu ? flashMenu->currentOption() : kPlayersItem;
    OsActionMap* actions = OsActionMap::instance();
    // Left wins when both actions are down. The result of change() is not needed, since it updates
    // the indicator itself.
    if (actions->value(leftAction) > 0.0f)
        change(item, -1);
    else if (actions->value(rightAction) > 0.0f)
        change(item, +1);

    if (flags & GsFlashMenu::kSelect)
    {
        // The menu waits while the question runs as its child.
        changeState(new ConfirmState(&confirmed, menuTable(frontEnd())->get(kQuestionItem)), 0);
        return 0;
    }
    if (flags & GsFlashMenu::kCancel)
    {
        if (FrontEndState* frontEndState = frontEnd())
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

void PartyConfigMenu::render()
{
    const int32_t mode = chosenMode();
    logoSprite.draw({0.0f, 0.375f, 0.0f}, 0.0f, 0, 1, 0);
    if (playersChosen(mode))
    {
        for (int i = 0; i < 3; ++i)
            PartyMenuState::printMenuText(m_printState, kPlayerLabelX[i], kPlayerLabelY, 0.0f, 0.0f,
                                          playerLabels[static_cast<std::size_t>(i)].c_str());
    }
    else
    {
        // The one number of players the mode is played by.
        const int32_t only = playersFor(mode, 0) - 2;
        // `playerLabels` begins at two players, so the count less 2 is its index: 4 gives index 2,
        // the "4", and 2 gives index 0. Either is printed at the first label's place.
        PartyMenuState::printMenuText(m_printState, kPlayerLabelX[0], kPlayerLabelY, 0.0f, 0.0f,
                                      playerLabels[static_cast<std::size_t>(only)].c_str());
    }
    for (int i = 0; i < 3; ++i)
        PartyMenuState::printMenuText(m_printState, kControlLabelX[i], kControlLabelY, 0.0f, 0.0f,
                                      controlLabels[static_cast<std::size_t>(i)].c_str());
    ZezovMenuState::render();
}

void PartyConfigMenu::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    for (GsFlashMovie* movie : indicators)
        if (movie)
        {
            // Releases each indicator from the label showIndicator() left it on, so that it can
            // play on while the menu leaves.
            movie->held = 0;
            movie->stopTime = 0;
        }
}
