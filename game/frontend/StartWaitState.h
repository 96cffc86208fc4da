#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"
#include "base/BcString.h"
#include "scene/GsFontPrintState.h"

#include <cstdint>

class GsFlashMovie;
class StringTable;

// A one-button message box over the current screen: it stops game time, shows its prompt in
// the top state's "menu_CONFIRM_BOX_1" movie (which runs on the wall clock meanwhile) and
// closes when select is pressed once the box has opened. Game time runs again, at scale 1.0,
// once the box has played its closing. The opener makes it its current child and waits.
class StartWaitState : public BcState
{
    BC_DECLARE_CLASS(StartWaitState, BcState)

public:
    static constexpr int kBoxPanel = 26;
    static constexpr uint32_t kPressItem = 182;

    // The prompt is copied.
    explicit StartWaitState(const char* prompt);
    ~StartWaitState() override;

    GsFlashMovie* box = nullptr;
    // 1 until the box has opened.
    int32_t opening = 1;
    BcString prompt;
    BcPooledString selectAction;
    StringTable* texts = nullptr; // "Menu"

protected:
    // Stops game time and opens the box.
    void onFirstUpdate() override;
    // Waits until the box has opened, then shows its button.
    int32_t enter() override;
    // Select closes the box.
    int32_t run() override;
    // Closes a box that is still open.
    void onLeaveStart() override;
    // Done once the close has played; game time runs again.
    int32_t leaveStep() override;
    // The prompt and the button's text with the box font.
    void render() override;

private:
    // Plays the box from its "close" label to its end.
    void closeBox();

    GsFontPrintState m_printState;
};
