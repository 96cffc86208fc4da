#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"
#include "base/BcString.h"

#include <array>
#include <cstdint>
#include <memory>

class GsFlashMovie;
class GsSprite;
class PlayerProfile;
class TournamentRound;
class ZezovGameState;

// The result screen at the end of a match: the winner's victory and the loser's defeat,
// then, after 4 s, the statistics movie and the statistics table of both players. "Action"
// ends the match from 1 s into the table; from 2 s to 6 s the screen fades to black.
// The match-score counters are left as the match set them: other screens print them later.
// Main thread only.
class GameOverState : public BcState
{
public:
    // The texts, formatted once from the two profiles.
    enum Text : int
    {
        kScore = 0,
        // Then seven per player, profile 0 first, in the table's row order.
        kFirstPlayerText = 1,
    };
    static constexpr int kRowCount = 7; // 100+, 140+, 180, per dart, per visit, checkout, breaks
    static constexpr int kTextCount = 1 + 2 * kRowCount;

    // Career flags set from profile 0 in career mode.
    static constexpr int32_t kFiveMaximumsFlag = 6;
    static constexpr int32_t kTenMaximumsFlag = 7;
    static constexpr int32_t kHundredAverageFlag = 8;
    static constexpr int32_t kHundredTwentyAverageFlag = 9;

    static constexpr float kStatisticsDelay = 4.0f; // enter: the table follows after this
    static constexpr float kActionDelay = 1.0f;     // run: "Action" counts after this
    static constexpr float kFadeStart = 2.0f;
    static constexpr float kFadeEnd = 6.0f;

    GameOverState();
    ~GameOverState() override;

    // Text `row` (0..6) of player `player` (0, 1).
    static int playerText(int player, int row)
    {
        return kFirstPlayerText + player * kRowCount + row;
    }
    // "ZezovGame" items naming what the score counts: the sets won, or in a match of one set
    // the legs (the score panel's headings).
    static constexpr uint32_t kSetsItem = 35;
    static constexpr uint32_t kLegsItem = 37;
    // The item printed under the score for a match played by `round`'s rules.
    static uint32_t scoreUnitItem(const TournamentRound& round);

    // Formats the fifteen texts from two profiles.
    static std::array<BcString, kTextCount> formatTexts(const PlayerProfile& p0,
                                                        const PlayerProfile& p1);

    // The statistics table prints once the table has started and the statistics movie has
    // played to its "stop" section.
    bool tableShown() const;

    // The match this screen ends (the parent unless set before the first update).
    ZezovGameState* match = nullptr;
    // The match's statistics movie (the match owns it); the table prints once it has played
    // to its "stop" section. Null: no table.
    GsFlashMovie* statsMovie = nullptr;
    std::array<BcString, kTextCount> texts;
    float enterTimer = 0.0f;
    int32_t statsStarted = 0;
    float runTimer = 0.0f;
    std::unique_ptr<GsSprite> fadeSprite;

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;
    void render() override;
    int32_t leaveStep() override;

private:
    void printTable() const;

    BcPooledString m_action;
};
