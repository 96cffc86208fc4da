/*
 * Opens the quick game menu through menu 17 and checks its four options, the indicators that
 * display them and the match it writes on select. Keys change the choices on the menu at once,
 * while the indicator movies take time to reach their labels, so the tests settle the indicators
 * before comparing. Select first asks a question: no leaves everything as it was, while yes writes
 * the same single round to the quick game record and the current match, clears the profiles'
 * statistics and moves on to the player select.
 */
#include "game/frontend/PlayerSelectMenuState.h"
#include "game/frontend/QuickGameMenuState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/Tournament.h"
#include "tests/game/frontend/FrontEndMenuTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{

class QuickGameMenuTest : public FrontEndMenuTest
{
protected:
    QuickGameMenuState* open() { return openThrough<QuickGameMenuState>({17, 2}); }
    // Indicator `which` has stopped at the label of `value`.
    static void expectShows(GsFlashMovie* indicator, int32_t value)
    {
        // Comparing times works because an indicator at rest stands exactly on its label. Call
        // settle() first, or an indicator still on its way fails here.
        ASSERT_NE(indicator, nullptr);
        const GsFlashLabel* label = indicator->findLabel(QuickGameMenuState::indicatorLabel(value));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(indicator->elapsedMs, label->time);
    }
    void settle(QuickGameMenuState* menu)
    {
        // Waits until each indicator is held. The result of the wait is not checked here; an
        // indicator that does not stop shows up in the comparison that follows.
        tickUntil([&] { return std::all_of(menu->indicators.begin(), menu->indicators.end(),
                                           [](GsFlashMovie* m) { return m->held == 1; }); });
    }
};

TEST_F(QuickGameMenuTest, OpensOn501WithoutDoubleAndFourSetsOfFourLegs)
{
    QuickGameMenuState* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->flashMenu, top->flashMenus[ZezovTopState::kQuickGameMenu].get());
    EXPECT_EQ(QuickGameMenuState::startScoreOf(menu->startScoreChoice), 501);
    EXPECT_EQ(menu->doubleIn, 0);
    // Sets and legs are kept as indexes from 0, so index 3 stands for 4.
    EXPECT_EQ(menu->setsIndex + 1, 4);
    EXPECT_EQ(menu->legsIndex + 1, 4);
    EXPECT_STREQ(menu->title.c_str(), "L1-33");
    EXPECT_STREQ(menu->descriptions[2].c_str(), "L1-106\nL1-79");
    EXPECT_STREQ(menu->scoreLabels[0].c_str(), "L1-148");
    EXPECT_STREQ(menu->doubleLabels[1].c_str(), "L1-141");
    // Sets and legs share one movie name, and so do their indicators; the panel slot and the y
    // position tell the two apart.
    const char* names[4] = {"QUICK_GAME_incicators_score", "QUICK_GAME_incicators_double",
                            "QUICK_GAME_incicators_setsandlegs",
                            "QUICK_GAME_incicators_setsandlegs"};
    const float ys[4] = {-0.105f, -0.105f, 0.105f, -0.105f};
    // What the indicators show on opening: score choice 1 for 501, double off, and index 3 for
    // both sets and legs.
    const int32_t values[4] = {1, 0, 3, 3};
    settle(menu);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        GsFlashMovie* indicator = menu->indicators[static_cast<size_t>(i)];
        // The indicators are the top state's own panels 16 to 19, in option order, so their
        // movement shows on those shared movies.
        EXPECT_EQ(indicator, top->panels[static_cast<size_t>(16 + i)].get());
        EXPECT_STREQ(indicator->name().c_str(), names[i]);
        EXPECT_FLOAT_EQ(indicator->position.y, ys[i]);
        expectShows(indicator, values[i]);
    }
    // The score and double labels and the two rows of numbers over the indicators.
    tick();
    std::vector<float> rows;
    // Keeps the y of each white glyph drawn in the last tick. Finding the four heights shows that
    // every row of text was drawn, without depending on the order of drawing.
    for (const auto& glyph : glyphsOf(0xFFFFFFFFu))
        rows.push_back(glyph.second);
    for (float y : {140.0f, 191.0f, 243.0f, 293.0f})
        EXPECT_NE(std::find(rows.begin(), rows.end(), y), rows.end()) << y;
}

TEST_F(QuickGameMenuTest, TheScoreWrapsBothWaysAndSetsAndLegsStopAtOneAndNine)
{
    QuickGameMenuState* menu = open();
    ASSERT_NE(menu, nullptr);
    struct Step
    {
        const char* what;
        std::vector<uint32_t> keys;
        // The row that must be highlighted once the keys are through: 0 score, 1 double, 2 sets, 3
        // legs.
        uint32_t option;
        int32_t value; // what the option's indicator shows
    };
    // The steps continue from each other. The score runs through choices 0, 1 and 2 for 301, 501
    // and 701 and wraps. Sets start at index 3: three lefts reach 0 and the other two change
    // nothing. Eight rights then reach 8 and the ninth is ignored.
    const std::vector<Step> steps{
        {"501 left: 301", {kKeyLeft}, 0, 0},
        {"301 left wraps to 701", {kKeyLeft}, 0, 2},
        {"701 right wraps to 301", {kKeyRight}, 0, 0},
        {"right: 501", {kKeyRight}, 0, 1},
        {"double on", {kKeyDown, kKeyRight}, 1, 1},
        {"double off again with left", {kKeyLeft}, 1, 0},
        {"sets 4, left five times: 1", {kKeyDown, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft}, 2, 0},
        {"sets 1, right nine times: 9", std::vector<uint32_t>(9, kKeyRight), 2, 8},
        {"legs 4, right six times: 9", {kKeyDown, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyRight}, 3, 8},
        {"legs 9, left nine times: 1", std::vector<uint32_t>(9, kKeyLeft), 3, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Keys follow each other tick by tick without waiting for the indicators, so the choices
        // must not depend on a movie having stopped.
        for (uint32_t key : step.keys)
            tick(key);
        EXPECT_EQ(menu->flashMenu->currentOption(), step.option);
        // Listed in the order of the options, which is also the order of the indicators, so one
        // index serves both checks.
        const int32_t values[4] = {menu->startScoreChoice, menu->doubleIn, menu->setsIndex,
                                   menu->legsIndex};
        EXPECT_EQ(values[step.option], step.value);
        settle(menu);
        expectShows(menu->indicators[step.option], step.value);
    }
    // None of the steps, not even pressing against a limit, may leave the menu.
    EXPECT_EQ(frontEnd->currentMenu, 2);
}

TEST_F(QuickGameMenuTest, NoKeepsTheMenuYesWritesRoundZeroAndMovesToThePlayerSelect)
{
    // Gives each profile a visit of three 60s, so the zeros expected after yes differ from what
    // was there before.
    for (const auto& profile : top->profiles)
        profile->addMatchStatistics(60, 60, 60, 3, 1, 1, 1);
    // This name must survive: the new match replaces the rounds and the first name but carries the
    // second name into both records.
    top->quickGameRecord->setSecondName("Environment2");
    top->currentMatch = Tournament();
    QuickGameMenuState* menu = open();
    ASSERT_NE(menu, nullptr);
    // 701, double in, 1 set, 2 legs.
    for (uint32_t key : {kKeyRight, kKeyDown, kKeyRight, kKeyDown, kKeyLeft, kKeyLeft, kKeyLeft,
                         kKeyDown, kKeyLeft, kKeyLeft})
        tick(key);

    tick(kKeySelect);
    ASSERT_NE(questionOf(menu), nullptr);
    EXPECT_STREQ(questionOf(menu)->question.c_str(), "L1-179");
    answer(menu, false);
    // Idle ticks, so that a write or a change of menu that came late after the no would be seen by
    // the checks below.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_EQ(current<QuickGameMenuState>(), menu);
    EXPECT_EQ(top->quickGameRecord->roundCount(), 0);
    EXPECT_EQ(top->currentMatch.roundCount(), 0);
    EXPECT_EQ(top->profiles[0]->visits180(), 1u);

    tick(kKeySelect);
    answer(menu, true);
    ASSERT_TRUE(tickUntil([&] { return current<PlayerSelectMenuState>() != nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, 14);
    EXPECT_EQ(frontEnd->historyCount, 3);
    // The two records must agree in every checked field. The loop reads the 701, 1, 1 and 2 chosen
    // above back from round 0 of each.
    for (const Tournament* record : {top->quickGameRecord.get(), &top->currentMatch})
    {
        EXPECT_EQ(record->roundCount(), 1);
        EXPECT_STREQ(record->name().c_str(), "L1-1");
        EXPECT_STREQ(record->secondName().c_str(), "Environment2");
        EXPECT_EQ(record->currentRound(), 0);
        const TournamentRound& round = record->round(0);
        EXPECT_STREQ(round.name.c_str(), "");
        EXPECT_EQ(round.word, 0);
        EXPECT_EQ(round.opponent, 0);
        EXPECT_FLOAT_EQ(round.opponentAccuracy, 0.0f);
        EXPECT_EQ(round.result, 0);
        EXPECT_EQ(round.startScore, 701);
        EXPECT_EQ(round.doubleIn, 1);
        EXPECT_EQ(round.setsToWinMatch, 1);
        EXPECT_EQ(round.legsToWinSet, 2);
    }
    for (const auto& profile : top->profiles)
    {
        // Yes starts the match with empty statistics for both players; the no before it had left
        // the 180 in place.
        EXPECT_EQ(profile->visits180(), 0u);
        EXPECT_EQ(profile->matchScore(), 0u);
        EXPECT_FLOAT_EQ(profile->dartsThrown(), 0.0f);
        EXPECT_FLOAT_EQ(profile->averagePerVisit(), 0.0f);
    }
}

TEST_F(QuickGameMenuTest, CancelGoesBackToTheNumberOfPlayers)
{
    QuickGameMenuState* menu = open();
    ASSERT_NE(menu, nullptr);
    tick(kKeyCancel);
    // Also waits for a child, because between two menus there may be none.
    ASSERT_TRUE(tickUntil([&] { return current<QuickGameMenuState>() == nullptr && frontEnd->currentChild(); }));
    EXPECT_EQ(frontEnd->currentMenu, 17);
    // Leaving by cancel asks nothing and writes no round.
    EXPECT_EQ(top->quickGameRecord->roundCount(), 0);
}

} // namespace
