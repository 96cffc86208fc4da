#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"
#include "base/BcString.h"
#include "scene/GsFontPrintState.h"

#include <cstdint>

class GsFlashMovie;
class StringTable;

// The yes/no question box a menu opens over itself as its current child. It plays the top
// state's box movie, moves between the left (0) and the right (1) choice with left and right,
// and on select or cancel writes the answer to the opener's int and closes: select writes the
// highlighted choice, cancel writes 0, and a select in the same tick as a cancel wins. The box
// opens on the left choice. Main thread only.
class ConfirmState : public BcState
{
    BC_DECLARE_CLASS(ConfirmState, BcState)

public:
    static constexpr int32_t kLeftChoice = 0;
    static constexpr int32_t kRightChoice = 1;
    // "Menu" items of the two choices.
    static constexpr uint32_t kLeftChoiceItem = 181;
    static constexpr uint32_t kRightChoiceItem = 180;
    // Where the question and the two choices are printed, centred on the 640 x 480 screen.
    static constexpr float kQuestionX = 320.0f;
    static constexpr float kQuestionY = 240.0f;
    static constexpr float kLeftChoiceX = 275.0f;
    static constexpr float kRightChoiceX = 365.0f;
    static constexpr float kChoiceY = 348.0f;

    // `answer` is written once, when the box closes; it must outlive the box. The question is
    // copied.
    ConfirmState(int32_t* answer, const char* question);
    ~ConfirmState() override;

    // The top state's "menu_MEM_CARD" movie; null without a top state.
    GsFlashMovie* box = nullptr;
    // The highlighted choice: 1 at construction, 0 once the box is open.
    int32_t choice = kRightChoice;
    int32_t* answer;
    BcString question;
    BcPooledString leftAction;
    BcPooledString rightAction;
    BcPooledString cancelAction;
    BcPooledString selectAction;
    StringTable* texts = nullptr; // "Menu"

protected:
    void onFirstUpdate() override;
    // Waits until the box movie has reached its loop, then highlights the left choice.
    int32_t enter() override;
    int32_t run() override;
    // Closes a box that is still open: the box is left without an answer.
    void onLeaveStart() override;
    // Done once the close animation has played.
    int32_t leaveStep() override;
    // The question and the two choices with the box font.
    void render() override;

private:
    void highlight(int32_t newChoice);
    // Plays the box from its "close" label to its end.
    void closeBox();

    GsFontPrintState m_printState;
};
