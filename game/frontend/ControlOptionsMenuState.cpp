/*
 * Lets the player pick a pad layout or switch controller feedback, while a diagram follows the
 * highlighted option. Option numbers tie the parts together: setupTexts adds the items in option
 * order, run acts on the selected number, and render passes the highlighted one to diagramLabel to
 * choose a column of the table. A layout is applied and ends the menu at once, whereas the
 * feedback item changes its own text and keeps the menu open. The info panel is started in
 * onFirstUpdate and sent to its closing part in onLeaveStart.
 */
#include "game/frontend/ControlOptionsMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GameFrameTimer.h"
#include "game/match/HumanThrower.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

namespace
{

// The position in this list is both the option number and the value stored in controlScheme, so
// reordering it changes which layout a text selects.
constexpr uint32_t kLayoutItems[ControlOptionsMenuState::kLayoutCount] = {70, 71, 72, 73};
constexpr uint32_t kLayoutDescriptionItem = 117;
constexpr uint32_t kFeedbackDescriptionItem = 118;
constexpr uint32_t kExtraLineItem = 183;
// Rebinding keeps the player index the thrower is bound to.
constexpr int32_t kAnyPlayer = 255;

struct DiagramPlace
{
    float x;
    float y;
    uint32_t items[ControlOptionsMenuState::kLayoutCount]; // by highlighted layout
};
// Each row is one place on the diagram with its item for layouts 0 to 3. The seventh row, for
// example, shows 121 for layouts 0 and 2 but 122 for 1 and 3.
constexpr DiagramPlace kDiagram[ControlOptionsMenuState::kDiagramLabelCount] = {
    {75.0f, 128.0f, {124, 124, 125, 125}},  {329.0f, 128.0f, {123, 123, 125, 125}},
    {200.0f, 198.0f, {120, 120, 120, 120}}, {75.0f, 250.0f, {119, 119, 119, 119}},
    {325.0f, 237.0f, {125, 125, 123, 123}}, {325.0f, 260.0f, {125, 125, 124, 124}},
    {130.0f, 321.0f, {121, 122, 121, 122}}, {265.0f, 321.0f, {122, 121, 122, 121}},
};

} // namespace

ControlOptionsMenuState::DiagramLabel ControlOptionsMenuState::diagramLabel(int place,
                                                                            uint32_t highlighted)
{
    // Both indices fall back to 0 when out of range, so the table is never read past its ends.
    // Place 6 with option 3 gives item 122; with option 4, the feedback item, it uses layout 0 and
    // gives 121.
    const DiagramPlace& at = kDiagram[place >= 0 && place < kDiagramLabelCount ? place : 0];
    const uint32_t layout = highlighted < static_cast<uint32_t>(kLayoutCount) ? highlighted : 0;
    return {at.x, at.y, at.items[layout]};
}

ControlOptionsMenuState::ControlOptionsMenuState(int32_t openedFromFrontEnd)
    : OptionsPageMenuState(openedFromFrontEnd)
{
    setName("ControlOptionsMenuState");
}

ControlOptionsMenuState::~ControlOptionsMenuState() = default;

void ControlOptionsMenuState::onFirstUpdate()
{
    ZezovTopState* top = ZezovTopState::game();
    infoMovie = top ? top->panels[kInfoPanel].get() : nullptr;
    if (infoMovie)
    {
        infoMovie->held = 0;
        infoMovie->setFrame(0);
        infoMovie->playLabels("stop", "stop_loop");
        infoMovie->startPlaying();
    }
    if (fromFrontEnd)
        if (FrontEndState* frontEndState = frontEnd())
            flashMenu = frontEndState->flashMenuFor(FrontEndState::kControlOptionsMenu);
    // Reached with no menu when opened from the pause, and also when the front end could supply
    // none.
    if (!flashMenu && top)
        flashMenu = top->flashMenus[ZezovTopState::kMenu5].get();
    // Reduced to 0 or 1, whatever nonzero value the timer holds.
    feedbackOn = GameFrameTimer::instance()->feedbackEnabled != 0 ? 1 : 0;
}

void ControlOptionsMenuState::setupTexts()
{
    const StringTable* table = texts();
    title = table->get(kTitleItem);
    itemTexts.clear();
    descriptions.clear();
    for (uint32_t item : kLayoutItems)
    {
        itemTexts.emplace_back(table->get(item));
        descriptions.emplace_back(table->get(kLayoutDescriptionItem));
    }
    // Must come fifth, after the four layouts: run rewrites this text at index kFeedbackItem,
    // which is 4.
    itemTexts.emplace_back(table->get(feedbackOn ? kFeedbackOnItem : kFeedbackOffItem));
    descriptions.emplace_back(table->get(kFeedbackDescriptionItem));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
}

int32_t ControlOptionsMenuState::run()
{
    // The select branch uses flashMenu unchecked, which relies on kUpdated having no select bit.
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    GameFrameTimer* timer = GameFrameTimer::instance();
    if (flags & GsFlashMenu::kSelect)
    {
        const uint32_t option = flashMenu->currentOption();
        if (option < static_cast<uint32_t>(kLayoutCount))
        {
            ZezovTopState* top = ZezovTopState::game();
            if (top)
            {
                top->controlScheme = static_cast<int32_t>(option);
                if (top->humanThrower)
                    top->humanThrower->loadBindings(kAnyPlayer, 1);
            }
            finish(true);
            return 1;
        }
        if (option == kFeedbackItem)
        {
            feedbackOn = feedbackOn ? 0 : 1;
            timer->feedbackEnabled = feedbackOn;
            // The menu stays open after a switch, so its text is replaced in place. The size test
            // covers a list that has not been filled yet.
            if (itemTexts.size() > kFeedbackItem)
                itemTexts[kFeedbackItem] = texts()->get(feedbackOn ? kFeedbackOnItem : kFeedbackOffItem);
            if (feedbackOn)
                timer->pulse(0, 0.25f, 2.0f, 0);
        }
    }
    timer->update();
    // A feedback switch made in this same tick stays, since cancel is tested after it and undoes
    // nothing.
    if (flags & GsFlashMenu::kCancel)
    {
        finish(false);
        return 1;
    }
    return 0;
}

void ControlOptionsMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    if (infoMovie)
    {
        // The loop is cleared before the jump, so that the panel can play its closing part instead
        // of looping.
        infoMovie->labelMode = 0;
        infoMovie->loopTime = 0;
        infoMovie->playFromReached = 0;
        infoMovie->gotoLabel("close");
    }
}

void ControlOptionsMenuState::render()
{
    ZezovTopState* top = ZezovTopState::game();
    if (top && top->menuFont)
    {
        GsFont& font = *top->menuFont;
        const uint32_t highlighted = flashMenu ? flashMenu->currentOption() : 0;
        const StringTable* table = texts();
        GsFontPrintState* previous = beginPrint(font, {1.0f, 1.0f, 1.0f, 1.0f});
        for (int place = 0; place < kDiagramLabelCount; ++place)
        {
            const DiagramLabel label = diagramLabel(place, highlighted);
            font.printText(label.x, label.y, 0.0f, 0.0f, kTextDepth, table->get(label.item));
        }
        // Put back before the base class prints the menu texts, which would otherwise start from
        // the diagram's print state.
        font.setPrintState(previous);
    }
    ZezovMenuState::render();
}
