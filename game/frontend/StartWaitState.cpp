/*
 * Shows a prompt in a box movie while the frame clock's time scale is 0. The movie is steered by
 * labels: it opens into a loop, jumps to the button's section, and on select drops out of label
 * mode and plays on from "close". Without a box the opening and closing waits fall away, and only
 * the select press holds the state. The scale goes back to 1.0 in leaveStep() alone, so the leave
 * has to complete before game time moves again.
 */
#include "game/frontend/StartWaitState.h"

#include "base/BcFrameClock.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GameFrameTimer.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

namespace
{

constexpr float kTextDepth = 0.1f;
constexpr float kPromptX = 320.0f;
constexpr float kPromptY = 250.0f;
constexpr float kPressX = 315.0f;
constexpr float kPressY = 348.0f;

// A label the movie does not have leaves its time as it is.
void jumpTo(GsFlashMovie& movie, const char* label)
{
    if (const GsFlashLabel* found = movie.findLabel(label))
        movie.setFrame(found->time);
}

} // namespace

StartWaitState::StartWaitState(const char* promptText) : prompt(promptText ? promptText : "")
{
    setName("StartWaitState");
    ZezovTopState* top = ZezovTopState::game();
    box = top ? top->panels[kBoxPanel].get() : nullptr;
    // Game time stands still while the box is up: the box runs on the wall clock.
    if (box)
        box->clockMode = GsFlashMovie::kClockTimer;
}

StartWaitState::~StartWaitState() = default;

void StartWaitState::onFirstUpdate()
{
    texts = StringTableManager::instance()->findOrLoad("Menu");
    selectAction = OsActionMap::instance()->intern("menuselect");
    BcFrameClock::instance()->setTimeScale(0.0f);
    if (!box)
        return;
    box->clockMode = GsFlashMovie::kClockTimer;
    box->setFrame(0);
    box->playLabels("box", "box_loop");
    box->startPlaying();
}

int32_t StartWaitState::enter()
{
    if (box && box->playFromReached != 1)
        return 0;
    opening = 0;
    if (box)
    {
        jumpTo(*box, "option_yes");
        box->playLabels("option_yes", "option_yes_loop");
    }
    return 1;
}

int32_t StartWaitState::run()
{
    GameFrameTimer::instance()->sync();
    // Tested only here: a select held while the box opens does not close it early.
    if (OsActionMap::instance()->value(selectAction) <= 0.0f)
        return 0;
    closeBox();
    return 1;
}

void StartWaitState::closeBox()
{
    if (!box)
        return;
    // Clearing labelMode frees the movie from its loop and also tells onLeaveStart() that the
    // close has begun, so that after a select it does not jump back to "close".
    if (box->labelMode)
    {
        box->labelMode = 0;
        box->playFromReached = 0;
        box->playFromTime = 0;
        box->loopTime = 0;
    }
    jumpTo(*box, "close");
}

void StartWaitState::onLeaveStart()
{
    // A box asked to leave before select (the window closing) still loops: it closes too, or
    // its leave would wait on the loop for ever.
    if (box && box->labelMode)
        closeBox();
}

int32_t StartWaitState::leaveStep()
{
    if (box && box->playing)
        return 0;
    BcFrameClock::instance()->setTimeScale(1.0f);
    return 1;
}

void StartWaitState::render()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->boxFont)
        return;
    GsFont& font = *top->boxFont;
    // Rebuilt on each render. The font is given a pointer to this member, and the previous state
    // goes back at the end so that later text is not centred and shadowed too.
    m_printState = GsFontPrintState();
    m_printState.flags = GsFontPrintState::kCentre | GsFontPrintState::kMiddle;
    m_printState.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    m_printState.setShadow(1);
    GsFontPrintState* previous = &font.printState();
    font.setPrintState(&m_printState);
    font.printText(kPromptX, kPromptY, 0.0f, 0.0f, kTextDepth, prompt.c_str());
    if (texts)
        font.printText(kPressX, kPressY, 0.0f, 0.0f, kTextDepth, texts->get(kPressItem));
    font.setPrintState(previous);
}
