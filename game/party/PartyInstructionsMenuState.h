#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsFontPrintState.h"

#include <cstdint>

class PartyPauseState;
class StringTable;

// The rules page of the pause: the current mode's rules from the "PartyGame" table, upper
// case, in a box clipped to (16, 96)-(416, 364) that "PartyGameUp" and "PartyGameDown" scroll
// 16 units a frame while held, from the top (0) until the text's last line stands at the top
// of the box: however long the key is held, the last line stays shown. Select or cancel goes
// back to the pause menu. While the page shows, the pause background holds at its rules label,
// whose backdrop stands behind the text so that the board does not show through the rules;
// the pause menu shows the background without it.
class PartyInstructionsMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PartyInstructionsMenuState, ZezovMenuState)

public:
    static constexpr float kScrollStep = 16.0f;
    // The rules box and its clip, in virtual-screen units.
    static constexpr float kTextX = 20.0f;
    static constexpr float kTextY = 96.0f;
    static constexpr float kTextWidth = 340.0f;
    static constexpr float kTextHeight = 268.0f;
    static constexpr float kClipX = 16.0f;
    static constexpr float kClipY = 96.0f;
    static constexpr float kClipWidth = 400.0f;
    static constexpr float kClipHeight = 268.0f;

    PartyInstructionsMenuState();

    // The "PartyGame" text of a mode's rules: 2, 1, 0 for modes 0, 1, 2 (701, 501, 301), the
    // mode's own number for the others.
    static uint32_t rulesItem(int32_t mode);

    // A scroll held to the text: from 0 (its top at the top of the box) up to minus its height
    // less its last line (that line then stands at the top of the box).
    static float clampedScroll(float scroll, float textHeight, float lineHeight);

    float scroll() const { return m_scroll; }
    const BcString& rulesText() const { return m_rulesText; }

protected:
    void onFirstUpdate() override;
    // The menu base's start, and the pause background held under the rules.
    void onFirstRunningUpdate() override;
    int32_t run() override;
    void render() override;
    void setupTexts() override;
    // The menu base's close, and the pause background held as the pause menu shows it.
    void onLeaveStart() override;

private:
    PartyPauseState* pauseState() const;
    // The height of the rules text as printed (upper case) in its box; 0 without the menu font.
    float rulesHeight();
    // The height of one line of the menu font; 0 without it.
    static float lineHeight();

    BcPooledString m_upAction;
    BcPooledString m_downAction;
    BcString m_rulesText;
    // The rules as printed: upper case.
    BcString m_shownText;
    float m_scroll = 0.0f;
    const StringTable* m_partyTable = nullptr;
    const StringTable* m_menuTable = nullptr;
    GsFontPrintState m_printState;
};
