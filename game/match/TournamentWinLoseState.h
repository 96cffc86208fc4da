#pragma once

#include "game/match/TournamentScreenState.h"
#include "scene/GsSprite.h"

#include <cstdint>

class StringTable;
class Tournament;

// The tournament's result screen: won or lost in the title, the deciding round's title and
// both players' statistics of the last match. The results movie plays only for a won
// tournament. Shown over the top state's "TOURNAMENT_RESULTS_main" panel. One option; select
// finishes. Main thread only.
class TournamentWinLoseState : public TournamentScreenState
{
    BC_DECLARE_CLASS(TournamentWinLoseState, TournamentScreenState)

public:
    // "ZezovGame" items of the title, the option and its description.
    static constexpr uint32_t kWonBeforeItem = 0;
    static constexpr uint32_t kWonAfterItem = 1;
    static constexpr uint32_t kLostBeforeItem = 2;
    static constexpr uint32_t kLostAfterItem = 3;
    static constexpr uint32_t kOptionItem = 4;
    static constexpr uint32_t kOptionDescriptionItem = 5;
    // "Menu" items of the statistics: match score, 100+, per dart, 140+, per visit, 180.
    static constexpr uint32_t kScoreItem = 173;
    static constexpr float kFirstPlayerY = 152.0f;
    static constexpr float kPlayerStep = 120.0f;

    // `record` (not owned) must outlive the screen.
    explicit TournamentWinLoseState(Tournament* record);
    ~TournamentWinLoseState() override;

    GsSprite sprite; // not drawn
    StringTable* texts = nullptr; // "Menu"

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    void setupTexts() override;
    int32_t run() override;
    int32_t leaveStep() override;
    void render() override;

private:
    void drawResults();
};
