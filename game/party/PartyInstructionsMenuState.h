#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsFontPrintState.h"

#include <cstdint>

class GsFlashMovie;
class PartyPauseState;
class StringTable;

// The rules page of the pause: the current mode's rules from the "PartyGame" table, upper
// case, in a clipped box that "PartyGameUp" and "PartyGameDown" scroll 16 units a frame while
// held, stopping at the top and once the text's last line shows at the bottom of the box (a
// text that fits does not scroll). The box shows whole lines only: the text is drawn at the
// whole line nearest to the scroll, and the clip is cut to whole lines, so that no line shows
// cut in half at the top or the bottom. Select or cancel goes back to
// the pause menu. The text stands on the pause's information panel ("menu_pause_information",
// the panel the match's pause shows its statistics on), which opens with the page and plays
// out when it closes, so that the board and the side panel do not show through the rules.
class PartyInstructionsMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PartyInstructionsMenuState, ZezovMenuState)

public:
    static constexpr float kScrollStep = 16.0f;
    // The rules box and its clip, in virtual-screen units. The information panel behind them
    // spans (12, 90)-(398, 370) and its frame runs 12 units in at the sides and 9 at the top
    // and bottom: the text starts 4 units inside the frame, and the clip, from the text's top,
    // stays 2 units inside it all round.
    static constexpr float kTextX = 28.0f;
    static constexpr float kTextY = 101.0f;
    static constexpr float kTextWidth = 340.0f;
    static constexpr float kTextHeight = 258.0f;
    static constexpr float kClipX = 26.0f;
    static constexpr float kClipY = 101.0f;
    static constexpr float kClipWidth = 358.0f;
    static constexpr float kClipHeight = 258.0f;

    PartyInstructionsMenuState();

    // The "PartyGame" text of a mode's rules: 2, 1, 0 for modes 0, 1, 2 (701, 501, 301), the
    // mode's own number for the others.
    static uint32_t rulesItem(int32_t mode);

    // The farthest the text may scroll up: the height of what does not fit in the whole lines
    // of the box, 0 for a text that fits.
    static float scrollLimit(float textHeight, float lineHeight);
    // The height of the whole lines the box shows.
    static float shownHeight(float lineHeight);
    // Where the text is drawn for a scroll: the whole line nearest to it.
    static float shownScroll(float scroll, float lineHeight);

    float scroll() const { return m_scroll; }
    const BcString& rulesText() const { return m_rulesText; }

    // The information panel behind the text (null when the top state has none).
    GsFlashMovie* infoPanel() const { return m_infoPanel; }

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;
    void onLeaveStart() override;
    void render() override;
    void setupTexts() override;

private:
    PartyPauseState* pauseState() const;
    // The height of the rules text in its box; 0 without the menu font.
    float rulesHeight();
    // The menu font's line height; 0 without the font.
    float lineHeight() const;
    void clampScroll();

    BcPooledString m_upAction;
    BcPooledString m_downAction;
    BcString m_rulesText;
    float m_scroll = 0.0f;
    const StringTable* m_partyTable = nullptr;
    const StringTable* m_menuTable = nullptr;
    GsFontPrintState m_printState;
    GsFlashMovie* m_infoPanel = nullptr;
};
