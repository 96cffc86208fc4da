#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsSprite.h"

#include <array>
#include <cstdint>

class GsBitmap;
class GsFlashMovie;

// The party set-up (front-end menu 4): the number of players, the difficulty and the control
// scheme of the mode chosen before, each on one item of "PARTY_GAMES_OPTS_main" with an
// indicator movie of the top state held on its value, each item's label at the left of its
// row. "QuickGameLeft" and "QuickGameRight" lower and raise the highlighted item's value:
// players and control wrap round, difficulty stops at its ends, and black and white and the
// cricket modes keep their fixed number of players. Select asks whether to start; a yes
// writes the set-up into the party settings and starts the party game (menu 22), a no leaves
// the menu open with its choices. Cancel goes back.
class PartyConfigMenu : public ZezovMenuState
{
    BC_DECLARE_CLASS(PartyConfigMenu, ZezovMenuState)

public:
    // The flash menu's items.
    static constexpr uint32_t kPlayersItem = 0;
    static constexpr uint32_t kDifficultyItem = 1;
    static constexpr uint32_t kControlItem = 2;
    static constexpr int32_t kIndicatorCount = 3;
    static constexpr int32_t kPlayerChoices = 3; // 2, 3 or 4 players
    static constexpr int32_t kMaxDifficulty = 4;
    static constexpr int32_t kControlChoices = 3; // schemes A, B and C
    static constexpr float kLogoSize = 64.0f;
    static constexpr float kPlayerLabelY = 218.0f;
    static constexpr float kPlayerLabelX[3] = {284.0f, 350.0f, 416.0f};
    static constexpr float kControlLabelY = 320.0f;
    static constexpr float kControlLabelX[3] = {268.0f, 350.0f, 432.0f};
    // The items' own labels stand at the left of their rows, in line with the title: on the
    // menu's arc at the right the players' choices ran into the difficulty label on their
    // row, and each label stood one row above its control. The difficulty's indicator shows
    // its steps on the middle row.
    static constexpr float kItemLabelX = 50.0f;
    static constexpr float kDifficultyRowY = 268.0f;
    static constexpr float kItemRowY[3] = {kPlayerLabelY, kDifficultyRowY, kControlLabelY};
    // "Menu" items.
    static constexpr uint32_t kTitleItem = 30;
    static constexpr uint32_t kItemTexts[3] = {76, 77, 78};
    static constexpr uint32_t kItemHintItem = 79;
    static constexpr uint32_t kExtraLineItem = 183;
    static constexpr uint32_t kQuestionItem = 179;
    // The indicator movies of the three items, as the top state names them.
    static constexpr const char* kIndicatorNames[kIndicatorCount] = {
        "PARTY_GAME_incicators_players", "PARTY_GAME_incicators_difficulty",
        "PARTY_GAME_incicators_control"};

    PartyConfigMenu();
    ~PartyConfigMenu() override;

    // The number of players a mode is played by for a choice of 0, 1 or 2 (2, 3 or 4
    // players): black and white always by two, the cricket modes always by four.
    static int32_t playersFor(int32_t mode, int32_t playersChoice);
    // Whether a mode lets the number of players be chosen (not black and white or cricket).
    static bool playersChosen(int32_t mode);
    // The indicator label of a value: "ind_" and the value plus one.
    static BcString indicatorLabel(int32_t value);

    // The indicator movie of an item (the top state's), or null.
    GsFlashMovie* indicator(uint32_t item) const { return item < 3 ? indicators[item] : nullptr; }
    // Each item's label at the left of its own row.
    LabelPosition itemLabelPosition(int count, int index) const override;

    BcPooledString upAction;
    BcPooledString downAction;
    BcPooledString leftAction;
    BcPooledString rightAction;
    // The logos in the current language, one per mode (the top state's bitmaps).
    std::array<GsBitmap*, PartySettings::kModeCount> logos{};
    // The chosen mode's logo.
    GsSprite logoSprite;
    uint8_t playersChoice = 0;
    uint8_t difficulty = 2;
    uint8_t controlChoice = 0;
    // The question's answer: 1 for yes.
    int32_t confirmed = 0;
    std::array<GsFlashMovie*, kIndicatorCount> indicators{};
    std::array<BcString, 3> playerLabels;
    std::array<BcString, 3> controlLabels;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    int32_t run() override;
    // The logo, the player and control labels, then the menu base's texts.
    void render() override;
    void onLeaveStart() override;
    void setupTexts() override;

private:
    // The chosen mode, from the party settings.
    static int32_t chosenMode();
    // Lowers (-1) or raises (+1) the value of `item`; true when it changed.
    bool change(uint32_t item, int32_t step);
    // Restarts an item's indicator and holds it on the label of `value`.
    void showIndicator(uint32_t item, int32_t value);
    // Writes the set-up into the party settings and names the party-game start.
    void startParty();

    GsFontPrintState m_printState;
};
