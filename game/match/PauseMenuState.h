#pragma once

#include "base/BcString.h"
#include "game/frontend/ZezovMenuState.h"

#include <cstdint>
#include <vector>

class GamePauseState;
class GsFlashMovie;
class StringTable;
class ZezovGameState;

// The menu of the pause: resume, sound options and quit (after a yes/no question), with an
// overlay of both sides' statistics in the information panel. Cancel resumes. It tells the
// pause state what was chosen and finishes; the pause state opens what follows.
// Main thread only.
class PauseMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PauseMenuState, ZezovMenuState)

public:
    // "Menu" items of the screen.
    static constexpr uint32_t kTitleItem = 162;
    static constexpr uint32_t kQuestionItem = 179;
    static constexpr uint32_t kExtraLineItem = 183;
    static constexpr float kFirstBlockY = 104.0f;
    static constexpr float kBlockStep = 132.0f;

    // One text of the statistics overlay at its place on the 640 x 480 screen.
    struct StatisticsLine
    {
        float x;
        float y;
        BcString text;
    };
    // The overlay's texts for both sides of the match: a block per side from y 104, the next
    // 132 lower. A side without a profile or a player is left out. `texts` is the "Menu" table.
    static std::vector<StatisticsLine> statisticsLines(const ZezovGameState& match,
                                                       const StringTable& texts);

    PauseMenuState();

    // The top state's "menu_pause_information" panel the statistics print over.
    GsFlashMovie* infoMovie = nullptr;
    // The pause state's "Menu" table.
    StringTable* texts = nullptr;
    // Written by the quit question: 1 for yes.
    int32_t quitAnswer = 0;

    // The pause state this menu runs under, or null.
    GamePauseState* pause() const;

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    void setupTexts() override;
    int32_t run() override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    // The statistics once the panels stand at their loops, then the menu's texts.
    void render() override;

private:
    void drawStatistics();
};
