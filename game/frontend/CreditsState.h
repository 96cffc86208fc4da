#pragma once

#include "game/frontend/ZezovMenuState.h"
#include "scene/GsFontPrintState.h"

#include <array>
#include <cstdint>

class StringTable;

// The credits: the "Credits" table rises through a window from y 388 to y 70, 32 units a
// second, and starts again from the bottom once its last line has passed the top; it never
// ends by itself. Only select leaves (to the main menu); cancel does nothing. The lines are
// printed centred and clipped to the window's inner band; the fonts get the top state's menu
// print state back after every frame, so that whatever prints after the credits prints as
// before. Its flash menu is "Menu_1".
class CreditsState : public ZezovMenuState
{
    BC_DECLARE_CLASS(CreditsState, ZezovMenuState)

public:
    static constexpr int32_t kLineCount = 81;
    static constexpr float kScrollSpeed = 32.0f; // units a second
    static constexpr float kWindowBottom = 388.0f;
    static constexpr float kWindowTop = 70.0f;
    static constexpr float kLineWidth = 400.0f;
    static constexpr float kLineHeight = 30.0f;
    static constexpr float kGap = 20.0f;
    static constexpr uint32_t kTitleItem = 40;       // "Menu"
    static constexpr uint32_t kBackItem = 80;        // "Menu"
    static constexpr uint32_t kBackDescriptionItem = 81; // "Menu"

    // One line: its "Credits" item, the space below it and its place in the list.
    struct Line
    {
        int32_t item;
        float gapAfter;
        float x;
        float y;
    };

    CreditsState();
    ~CreditsState() override;

    // The print state the lines are printed with: centred, shadow below right, clipped to
    // y 96-364 across the screen.
    static GsFontPrintState creditsPrintState(const GsFontPrintState& menuState);
    // True for a screen y strictly inside the window, where a line is printed.
    static bool inWindow(float y) { return y > kWindowTop && y < kWindowBottom; }
    // The gap below line `item`.
    static float gapAfter(int32_t item);

    // Distance scrolled.
    float scroll = 0.0f;
    StringTable* creditsTable = nullptr;
    std::array<Line, kLineCount> lines{};

protected:
    // The table and the lines' places.
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
    void render() override;

private:
    GsFontPrintState m_printState;
};
