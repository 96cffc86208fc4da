#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/ZezovMenuState.h"

#include <array>
#include <cstdint>

class GsFlashMovie;

// The rules of a quick game (menu id 2): the start score (301, 501 or 701, wrapping both
// ways), whether a double is needed to start, and the sets to win the match and the legs to
// win a set (1 to 9, held at both ends). Each rule has an indicator movie that stops at the
// label "ind_<value + 1>". Select asks a yes/no question; yes writes the rules as round 0 of
// the top state's quick-game record, makes that the current match, clears both profiles'
// statistics and moves on to the player select (id 14). No leaves everything as it was.
class QuickGameMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(QuickGameMenuState, ZezovMenuState)

public:
    enum Option : uint32_t
    {
        kStartScoreOption = 0,
        kDoubleOption = 1,
        kSetsOption = 2,
        kLegsOption = 3,
    };
    static constexpr int kIndicatorCount = 4;
    // The top state's panels of the score, double, sets and legs indicators.
    static constexpr int kFirstIndicatorPanel = 16;
    static constexpr int32_t kMaxIndex = 8;
    static constexpr int32_t kNextMenu = FrontEndState::kPlayerSelectMenu;
    static constexpr uint32_t kTitleItem = 33;
    static constexpr uint32_t kQuestionItem = 179;
    static constexpr uint32_t kRecordNameItem = 1;

    // The start score of choice 0..2 (301, 501, 701).
    static int32_t startScoreOf(int32_t choice);
    // The indicator label of a value: "ind_<value + 1>".
    static BcString indicatorLabel(int32_t value);

    QuickGameMenuState();
    ~QuickGameMenuState() override;

    BcPooledString upAction;
    BcPooledString downAction;
    BcPooledString leftAction;
    BcPooledString rightAction;
    std::array<BcString, 3> scoreLabels;  // 301, 501, 701
    std::array<BcString, 2> doubleLabels; // off, on
    int8_t startScoreChoice = 1;          // 0 -> 301, 1 -> 501, 2 -> 701
    int8_t doubleIn = 0;
    int32_t legsIndex = 3; // legs to win a set - 1
    int32_t setsIndex = 3; // sets to win the match - 1
    // Score, double, sets, legs; they belong to the top state.
    std::array<GsFlashMovie*, kIndicatorCount> indicators{};
    // Written by the question: 1 once it was answered yes.
    int32_t confirmAnswer = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    // The score and double labels and the numbers 1 to 9 over the indicators, then the menu
    // texts.
    void render() override;

private:
    // The value indicator `which` shows.
    int32_t indicatorValue(int which) const;
    // Restarts indicator `which` at the frame of its value's label and holds it there.
    void showValue(int which);
    // Writes the rules into the quick-game record and selects it.
    void writeRecord();
};
