#pragma once

#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

class BcString;
class GsFlashMovie;
class StringTable;
class ZezovTopState;

// The career's ranking table between events: the season in the title, the eleven players by
// total points, and continue, save, trophies and quit (a yes/no question first). Continue
// finishes; trophies and a confirmed quit tell the career first. Main thread only.
class CareerDisplayState : public ZezovMenuState
{
    BC_DECLARE_CLASS(CareerDisplayState, ZezovMenuState)

public:
    // "ZezovGame" items.
    static constexpr uint32_t kSeasonItem = 18;
    static constexpr uint32_t kPlayerHeadingItem = 19;
    static constexpr uint32_t kPointsHeadingItem = 20;
    // "Menu" item of the quit question.
    static constexpr uint32_t kQuitQuestionItem = 179;
    static constexpr float kFirstRowY = 134.0f;
    static constexpr float kRowStep = 22.9f;

    CareerDisplayState();
    ~CareerDisplayState() override;

    // The name a ranking row shows: the human's own name (profile 0's second name) on the
    // human's row, player number 0, and the roster's name column for a professional.
    static BcString rowName(const ZezovTopState& top, int32_t player);

    // The top state's "menu_career_imformation".
    GsFlashMovie* infoMovie = nullptr;
    StringTable* texts = nullptr; // "ZezovGame"
    // Written by the quit question: 1 quits.
    int32_t quitAnswer = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    void render() override;

private:
    void drawTable();
};
