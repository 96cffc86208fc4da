#include "game/frontend/QuickGameMenuState.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/Tournament.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

namespace
{

constexpr uint32_t kScoreLabelItems[3] = {148, 147, 146};
constexpr uint32_t kDoubleLabelItems[2] = {142, 141};
constexpr uint32_t kDescriptionItems[QuickGameMenuState::kIndicatorCount] = {103, 104, 106, 107};
constexpr uint32_t kSecondLineItem = 79;
constexpr uint32_t kExtraLineItem = 183;
constexpr int32_t kStartScores[3] = {301, 501, 701};
// Where each indicator stands (clip-space offsets of its movie).
constexpr float kIndicatorY[QuickGameMenuState::kIndicatorCount] = {-0.105f, -0.105f, 0.105f,
                                                                    -0.105f};

constexpr float kScoreLabelX[3] = {275.0f, 355.0f, 435.0f};
constexpr float kScoreLabelY = 140.0f;
constexpr float kDoubleLabelX[2] = {315.0f, 395.0f};
constexpr float kDoubleLabelY = 191.0f;
constexpr float kNumberX = 244.0f;
constexpr float kNumberStep = 27.75f;
constexpr float kNumberRows[2] = {243.0f, 293.0f};

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

} // namespace

int32_t QuickGameMenuState::startScoreOf(int32_t choice)
{
    return choice >= 0 && choice < 3 ? kStartScores[choice] : kStartScores[1];
}

BcString QuickGameMenuState::indicatorLabel(int32_t value)
{
    return BcString().format("ind_%d", static_cast<int>(value + 1));
}

QuickGameMenuState::QuickGameMenuState()
{
    setName("QuickGameMenuState");
}

QuickGameMenuState::~QuickGameMenuState() = default;

int32_t QuickGameMenuState::indicatorValue(int which) const
{
    switch (which)
    {
    case kStartScoreOption:
        return startScoreChoice;
    case kDoubleOption:
        return doubleIn;
    case kSetsOption:
        return setsIndex;
    default:
        return legsIndex;
    }
}

void QuickGameMenuState::showValue(int which)
{
    GsFlashMovie* indicator = indicators[static_cast<std::size_t>(which)];
    if (!indicator)
        return;
    indicator->startPlaying();
    indicator->held = 0;
    const BcString label = indicatorLabel(indicatorValue(which));
    if (const GsFlashLabel* found = indicator->findLabel(label))
        indicator->setFrame(found->time);
    indicator->gotoLabel(label);
}

void QuickGameMenuState::onFirstUpdate()
{
    ZezovTopState* top = ZezovTopState::game();
    for (int i = 0; i < kIndicatorCount; ++i)
        indicators[static_cast<std::size_t>(i)] =
            top ? top->panels[static_cast<std::size_t>(kFirstIndicatorPanel + i)].get() : nullptr;
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("QuickGameUp");
    downAction = actions->intern("QuickGameDown");
    leftAction = actions->intern("QuickGameLeft");
    rightAction = actions->intern("QuickGameRight");

    FrontEndState* frontEndState = frontEnd();
    if (frontEndState)
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kQuickGameMenu);
    else if (top)
        flashMenu = top->flashMenus[ZezovTopState::kQuickGameMenu].get();
    const StringTable* table = menuTable(frontEndState);
    for (std::size_t i = 0; i < scoreLabels.size(); ++i)
        scoreLabels[i] = table->get(kScoreLabelItems[i]);
    for (std::size_t i = 0; i < doubleLabels.size(); ++i)
        doubleLabels[i] = table->get(kDoubleLabelItems[i]);

    startScoreChoice = 1;
    doubleIn = 0;
    legsIndex = 3;
    setsIndex = 3;
    confirmAnswer = 0;

    for (int i = 0; i < kIndicatorCount; ++i)
    {
        if (GsFlashMovie* indicator = indicators[static_cast<std::size_t>(i)])
            indicator->setPosition(0.0f, kIndicatorY[i], 0.0f);
        showValue(i);
    }
}

void QuickGameMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    descriptions.clear();
    for (uint32_t item : kDescriptionItems)
        descriptions.emplace_back(
            BcString().format("%s\n%s", table->get(item), table->get(kSecondLineItem)));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

void QuickGameMenuState::writeRecord()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->quickGameRecord)
        return;
    Tournament& record = *top->quickGameRecord;
    record.setRoundCount(1);
    record.setName(menuTable(frontEnd())->get(kRecordNameItem));
    // The opponent and its accuracy follow in the player select.
    record.setRound(0, BcString(), 0, 0.0f, doubleIn, legsIndex + 1, setsIndex + 1,
                    startScoreOf(startScoreChoice));
    for (const auto& profile : top->profiles)
        if (profile)
            profile->clearStatistics();
    top->currentMatch = record;
}

int32_t QuickGameMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    const uint32_t option = flashMenu ? flashMenu->currentOption() : 0;
    OsActionMap* actions = OsActionMap::instance();
    const bool left = actions->isPressed(leftAction) != 0;
    const bool right = actions->isPressed(rightAction) != 0;

    int changed = -1;
    switch (option)
    {
    case kStartScoreOption:
        if (left)
            startScoreChoice = static_cast<int8_t>(startScoreChoice == 0 ? 2 : startScoreChoice - 1);
        if (right)
            startScoreChoice = static_cast<int8_t>(startScoreChoice == 2 ? 0 : startScoreChoice + 1);
        break;
    case kDoubleOption:
        if (left || right)
            doubleIn = static_cast<int8_t>(doubleIn ? 0 : 1);
        break;
    case kSetsOption:
        if (left && setsIndex > 0)
            --setsIndex;
        if (right && setsIndex < kMaxIndex)
            ++setsIndex;
        break;
    case kLegsOption:
        if (left && legsIndex > 0)
            --legsIndex;
        if (right && legsIndex < kMaxIndex)
            ++legsIndex;
        break;
    default:
        break;
    }
    if ((left || right) && option < static_cast<uint32_t>(kIndicatorCount))
        changed = static_cast<int>(option);

    FrontEndState* frontEndState = frontEnd();
    if (confirmAnswer == 1)
    {
        writeRecord();
        if (frontEndState)
            frontEndState->setNextMenu(kNextMenu);
        return 1;
    }
    if (flags & GsFlashMenu::kSelect)
        // The menu waits while the question runs as its child.
        changeState(new ConfirmState(&confirmAnswer, menuTable(frontEndState)->get(kQuestionItem)),
                    0);
    if (changed >= 0)
        showValue(changed);
    if (flags & GsFlashMenu::kCancel)
    {
        if (frontEndState)
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

void QuickGameMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    for (GsFlashMovie* indicator : indicators)
        if (indicator)
            indicator->held = 0;
}

void QuickGameMenuState::render()
{
    ZezovTopState* top = ZezovTopState::game();
    if (top && top->menuFont)
    {
        GsFont& font = *top->menuFont;
        GsFontPrintState* previous =
            beginPrint(font, {1.0f, 1.0f, 1.0f, 1.0f},
                       GsFontPrintState::kCentre | GsFontPrintState::kTop);
        for (std::size_t i = 0; i < scoreLabels.size(); ++i)
            font.printText(kScoreLabelX[i], kScoreLabelY, 0.0f, 0.0f, kTextDepth,
                           scoreLabels[i].c_str());
        for (std::size_t i = 0; i < doubleLabels.size(); ++i)
            font.printText(kDoubleLabelX[i], kDoubleLabelY, 0.0f, 0.0f, kTextDepth,
                           doubleLabels[i].c_str());
        for (float y : kNumberRows)
            for (int n = 1; n <= kMaxIndex + 1; ++n)
                font.printAt(kNumberX + kNumberStep * static_cast<float>(n - 1), y, kTextDepth, "%d",
                             n);
        font.setPrintState(previous);
    }
    ZezovMenuState::render();
}
