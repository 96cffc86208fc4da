/*
 * Gives menu screens their common life cycle: look up the actions, fill the texts, restart the
 * flash menu, print over it, and close it on leaving. Derived menus supply flashMenu and the text
 * lists, and everything printed goes through beginPrint, which puts one shared print state on the
 * font until the caller restores the old one. The font, the print settings and the panels come
 * from the top state; without its font nothing is printed.
 */
#include "game/frontend/ZezovMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFont.h"
#include "sound/SndSFXManager.h"

#include <algorithm>

namespace
{

// The y of label i is firstY + step x i, while x is listed for each label. Shorter rows leave
// their last x values at 0, which labelPosition never reaches.
struct LabelRow
{
    float firstY;
    float step;
    float x[ZezovMenuState::kMaxLabels];
};

// Row n - 1 places a list of n labels on a shallow arc at the right of the screen.
constexpr LabelRow kLabelRows[ZezovMenuState::kMaxLabels] = {
    {210.0f, 0.0f, {430.0f}},
    {185.0f, 60.0f, {430.0f, 430.0f}},
    {155.0f, 60.0f, {410.0f, 430.0f, 420.0f}},
    {126.0f, 60.0f, {400.0f, 430.0f, 430.0f, 420.0f}},
    {98.0f, 60.0f, {400.0f, 420.0f, 430.0f, 420.0f, 400.0f}},
    {93.0f, 50.0f, {380.0f, 410.0f, 430.0f, 430.0f, 412.0f, 380.0f}},
    {80.0f, 50.0f, {380.0f, 410.0f, 430.0f, 440.0f, 430.0f, 410.0f, 380.0f}},
};

const RcColour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const RcColour kGrey{0.5f, 0.5f, 0.5f, 1.0f};

GsFont* menuFont()
{
    ZezovTopState* top = ZezovTopState::game();
    return top ? top->menuFont : nullptr;
}

// A plain level test with no memory of the last tick: it holds for as long as the action's value
// is above 0.
bool above(const BcPooledString& action)
{
    return OsActionMap::instance()->value(action) > 0.0f;
}

} // namespace

// Both arguments are clamped, so the table is never read out of range. Label 1 of 3 stands at
// (430, 155 + 60) = (430, 215); label 8 of 9 is treated as label 6 of 7, at (380, 380).
ZezovMenuState::LabelPosition ZezovMenuState::labelPosition(int count, int index)
{
    const int n = std::clamp(count, 1, kMaxLabels);
    const int i = std::clamp(index, 0, n - 1);
    const LabelRow& row = kLabelRows[n - 1];
    return {row.x[i], row.firstY + row.step * static_cast<float>(i)};
}

ZezovMenuState::ZezovMenuState()
{
    setName("ZezovMenuState");
}

ZezovMenuState::~ZezovMenuState() = default;

int32_t ZezovMenuState::playMenuSounds()
{
    struct Sound
    {
        const BcPooledString* action;
        const char* name;
    };
    const Sound sounds[] = {
        {&actionDown, "menu_toggle"},   {&actionUp, "menu_toggle"},
        {&actionLeft, "menu_toggle"},   {&actionRight, "menu_toggle"},
        {&actionSelect, "menu_select"}, {&actionCancel, "menu_cancel"},
    };
    // Each action by itself: two held in one tick give two sounds.
    for (const Sound& sound : sounds)
        if (above(*sound.action))
            SndSFXManager::instance()->playSound(ZezovTopState::kAudioBank, sound.name, nullptr);
    return 0;
}

GsFontPrintState* ZezovMenuState::beginPrint(GsFont& font, const RcColour& colour, int32_t flags)
{
    // The copy replaces the whole state, so it has to come before the settings below, which would
    // otherwise be lost.
    if (ZezovTopState* top = ZezovTopState::game())
        m_printState = top->menuPrintState;
    m_printState.flags = flags;
    m_printState.setShadow(1);
    m_printState.clipEnabled = 0;
    m_printState.setColour(colour);
    // The font is given a pointer to this menu's member, so each caller must put the returned
    // state back before the menu goes. As there is only one such member, a nested beginPrint would
    // change the outer one's settings.
    GsFontPrintState* previous = &font.printState();
    font.setPrintState(&m_printState);
    return previous;
}

void ZezovMenuState::drawTitle()
{
    GsFont* font = menuFont();
    if (!font)
        return;
    GsFontPrintState* previous = beginPrint(*font, kWhite);
    font->printText(kTitleX, kTitleY, 0.0f, 0.0f, kTextDepth, title.c_str());
    font->setPrintState(previous);
}

void ZezovMenuState::drawLabels(GsFont& font, const std::vector<BcString>& labels,
                                const RcColour& colour)
{
    if (labels.empty())
        return;
    GsFontPrintState* previous = beginPrint(font, colour);
    // The capped count also picks the layout: nine labels draw the first seven on the seven-label
    // arc.
    const int count = static_cast<int>(std::min<std::size_t>(labels.size(), kMaxLabels));
    for (int i = 0; i < count; ++i)
    {
        const LabelPosition at = itemLabelPosition(count, i);
        font.printText(at.x, at.y, 0.0f, 0.0f, kTextDepth, labels[static_cast<std::size_t>(i)].c_str());
    }
    font.setPrintState(previous);
}

void ZezovMenuState::drawItems()
{
    GsFont* font = menuFont();
    if (!font)
        return;
    // Each list is laid out by its own length, so white and grey labels share positions only when
    // both lists are equally long.
    drawLabels(*font, itemTexts, kWhite);
    drawLabels(*font, dimItemTexts, kGrey);
}

void ZezovMenuState::drawDescription()
{
    GsFont* font = menuFont();
    if (!font)
        return;
    // An option beyond the list has no description, but the extra line may still be printed alone.
    const bool described = flashMenu && flashMenu->currentOption() < descriptions.size();
    if (!described && showExtraLine != 1)
        return;
    GsFontPrintState* previous = beginPrint(*font, kWhite);
    const float y = kDescriptionY + descriptionOffset;
    if (described)
        font->printText(kDescriptionX, y, kDescriptionWidth, kDescriptionHeight, kTextDepth,
                        descriptions[flashMenu->currentOption()].c_str());
    if (showExtraLine == 1)
        font->printText(kDescriptionX, y + kExtraLineStep, kDescriptionWidth, kDescriptionHeight,
                        kTextDepth, extraLine.c_str());
    font->setPrintState(previous);
}

FrontEndState* ZezovMenuState::frontEnd() const
{
    // The class check makes the downcast valid; callers must expect null, as a menu can run under
    // another parent.
    BcState* owner = parent();
    if (!owner || !owner->isKindOf(FrontEndState::staticClassId()))
        return nullptr;
    return static_cast<FrontEndState*>(owner);
}

void ZezovMenuState::onFirstRunningUpdate()
{
    OsActionMap* actions = OsActionMap::instance();
    actionDown = actions->intern("menudown");
    actionUp = actions->intern("menuup");
    actionLeft = actions->intern("menuleft");
    actionRight = actions->intern("menuright");
    actionSelect = actions->intern("menuselect");
    actionCancel = actions->intern("menucancel");
    // flashMenu and whatever setupTexts reads must be in place by now, since neither step is
    // repeated here.
    setupTexts();
    if (flashMenu)
        flashMenu->restart();
}

void ZezovMenuState::onLeaveStart()
{
    if (flashMenu)
        flashMenu->close();
}

int32_t ZezovMenuState::flashMenuClosed()
{
    if (!flashMenu)
        return 1;
    // No one else updates a menu that is leaving: its input state would stay "closing".
    if (flashMenu->inputState() == GsFlashMenu::kClosing)
        flashMenu->update();
    return flashMenu->playing ? 0 : 1;
}

void ZezovMenuState::render()
{
    // Nothing is printed while the panel opens or closes.
    if (!flashMenu || flashMenu->inputState() != GsFlashMenu::kAcceptingInput)
        return;
    drawTitle();
    drawItems();
    drawDescription();
}

float menuTimeRamp(float now, float start, float duration, const float& from, const float& to)
{
    // With start 100, duration 200 and a ramp from 0 to 10, now = 150 gives t = 50 and 10 x 50 /
    // 200 = 2.5. A duration of 0 never reaches the division: a positive t returns `to`, any other
    // returns `from`.
    const float t = now - start;
    if (t > duration)
        return to;
    if (t <= 0.0f)
        return from;
    return from + (to - from) * t / duration;
}
