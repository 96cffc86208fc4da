/*
 * Asks a yes/no question through a movie that the top state holds, with the movie's own progress
 * pacing the state. onFirstUpdate starts the opening animation, enter holds until it reaches its
 * loop, and run polls the interned actions until one settles the answer. closeBox then breaks the
 * loop and jumps to the closing part, and leaveStep holds the state until playback stops. Without
 * a movie these waits pass at once and the question can still be answered.
 */
#include "game/frontend/ConfirmState.h"

#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

namespace
{

constexpr const char* kBoxMovie = "menu_MEM_CARD";
constexpr float kTextDepth = 0.1f;

// Finds a panel by name, ignoring case and skipping empty slots. The top state keeps ownership, so
// callers must not delete the result.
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

bool above(const BcPooledString& action)
{
    return OsActionMap::instance()->value(action) > 0.0f;
}

// A label the movie lacks leaves it on its current frame.
void jumpTo(GsFlashMovie& movie, const char* label)
{
    if (const GsFlashLabel* found = movie.findLabel(label))
        movie.setFrame(found->time);
}

} // namespace

ConfirmState::ConfirmState(int32_t* answerTarget, const char* questionText)
    : answer(answerTarget), question(questionText ? questionText : "")
{
    setName("ConfirmState");
}

ConfirmState::~ConfirmState() = default;

void ConfirmState::onFirstUpdate()
{
    texts = StringTableManager::instance()->findOrLoad("Menu");
    OsActionMap* actions = OsActionMap::instance();
    leftAction = actions->intern("menuleft");
    rightAction = actions->intern("menuright");
    cancelAction = actions->intern("menucancel");
    selectAction = actions->intern("menuselect");
    box = topPanel(kBoxMovie);
    if (!box)
        return;
    // The box also opens over a paused game, whose clock stands still.
    box->clockMode = GsFlashMovie::kClockTimer;
    box->setFrame(0);
    box->playLabels("box", "box_loop");
    box->startPlaying();
}

void ConfirmState::highlight(int32_t newChoice)
{
    // Stored before the movie test, so that the choice still moves when there is no box to show
    // it.
    choice = newChoice;
    if (!box)
        return;
    const char* label = choice == kLeftChoice ? "option_yes" : "option_no";
    const char* loop = choice == kLeftChoice ? "option_yes_loop" : "option_no_loop";
    jumpTo(*box, label);
    box->playLabels(label, loop);
}

int32_t ConfirmState::enter()
{
    if (box && !box->playFromReached)
        return 0;
    highlight(kLeftChoice);
    return 1;
}

int32_t ConfirmState::run()
{
    if (above(leftAction))
        highlight(kLeftChoice);
    // Tested after left, so right wins when both are active. Right and select in one tick write 1,
    // because the highlight moves before select reads it.
    if (above(rightAction))
        highlight(kRightChoice);
    bool done = false;
    int32_t result = 0;
    if (above(cancelAction))
    {
        result = 0;
        done = true;
    }
    // Tested after cancel: a select in the same tick has the last word.
    if (above(selectAction))
    {
        result = choice == kRightChoice ? 1 : 0;
        done = true;
    }
    if (!done)
        return 0;
    if (answer)
        *answer = result;
    closeBox();
    return 1;
}

void ConfirmState::closeBox()
{
    if (!box)
        return;
    // With the loop settings cleared, the movie can run on from "close" to its end, which
    // leaveStep waits for. A zero labelMode also tells onLeaveStart that the box is already
    // closing.
    box->labelMode = 0;
    box->playFromReached = 0;
    box->loopTime = 0;
    jumpTo(*box, "close");
}

void ConfirmState::onLeaveStart()
{
    // A box asked to leave before an answer (the window closing) still loops: it closes
    // without writing the answer, or its leave would wait on the loop for ever.
    if (box && box->labelMode)
        closeBox();
}

int32_t ConfirmState::leaveStep()
{
    return !box || !box->playing ? 1 : 0;
}

void ConfirmState::render()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->boxFont)
        return;
    GsFont& font = *top->boxFont;
    m_printState = GsFontPrintState();
    m_printState.flags = GsFontPrintState::kCentre | GsFontPrintState::kMiddle;
    m_printState.setColour({1.0f, 1.0f, 1.0f, 1.0f});
    m_printState.setShadow(1);
    GsFontPrintState* previous = &font.printState();
    font.setPrintState(&m_printState);
    font.printText(kQuestionX, kQuestionY, 0.0f, 0.0f, kTextDepth, question.c_str());
    if (texts)
    {
        font.printText(kLeftChoiceX, kChoiceY, 0.0f, 0.0f, kTextDepth,
                       texts->get(kLeftChoiceItem));
        font.printText(kRightChoiceX, kChoiceY, 0.0f, 0.0f, kTextDepth,
                       texts->get(kRightChoiceItem));
    }
    // The font holds a pointer to m_printState, a member of this state, so the previous one must
    // go back before the box is destroyed.
    font.setPrintState(previous);
}
