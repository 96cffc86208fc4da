/*
 * Drives the tournament menu from the screens before it to the moment it leaves, then checks what
 * it has left in the top state. A choice builds the rounds in the top state's tournament record
 * and copies them to the current match, and the front end goes on to the start of the tournament.
 * Cancel goes back one menu instead.
 */
#include "game/frontend/TournamentMenuState.h"

#include "tests/game/frontend/ModeMenuTestSupport.h"

#include <string>
#include <vector>

namespace
{

// The tournament menu after the main menu, the new-or-load menu and the player editor.
class TournamentMenuTest : public ModeMenuTest<TournamentMenuState>
{
protected:
    TournamentMenuTest() : ModeMenuTest(FrontEndState::kTournamentMenu)
    {
        top->gameType = ZezovTopState::kTournamentGame;
    }
    void open() { reach({FrontEndState::kNewOrLoadMenu, FrontEndState::kPlayerEditMenu}); }
};

TEST_F(TournamentMenuTest, TheFiveTournamentsWithTheirDescriptions)
{
    open();
    TournamentMenuState* m = menu();
    EXPECT_EQ(m->flashMenu, top->flashMenus[ZezovTopState::kMenu5].get());
    EXPECT_STREQ(m->title.c_str(), "L1-34");
    const std::vector<std::string> items{"L1-2", "L1-3", "L1-4", "L1-5", "L1-6"};
    const std::vector<std::string> descriptions{"L1-7", "L1-8", "L1-9", "L1-10", "L1-11"};
    ASSERT_EQ(m->itemTexts.size(), items.size());
    ASSERT_EQ(m->descriptions.size(), descriptions.size());
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_STREQ(m->itemTexts[i].c_str(), items[i].c_str());
        EXPECT_STREQ(m->descriptions[i].c_str(), descriptions[i].c_str());
    }
    EXPECT_STREQ(m->extraLine.c_str(), "L1-183");
    EXPECT_EQ(m->showExtraLine, 1);
}

TEST_F(TournamentMenuTest, EachTypeBuildsItsRoundsAndStartsTheTournamentAsTheCurrentMatch)
{
    for (uint32_t type = 0; type < TournamentMenuState::kTypeCount; ++type)
    {
        SCOPED_TRACE(type);
        // A tournament left half played before: the choice starts the new one afresh.
        top->tournamentRecord->buildRounds(type == 0 ? 1 : 0, 1);
        // The earlier tournament is of another type and has a result recorded, so the type and
        // round checks below fail if the choice merely carries on with it.
        top->tournamentRecord->recordResult(TournamentRound::kWon);
        // Cleared so that the match can equal the record only if the choice copied it.
        top->currentMatch = Tournament();
        open();
        const int32_t historyBefore = frontEnd->historyCount;
        choose(type);
        EXPECT_EQ(nextIdOnLeaving(), FrontEndState::kStartTournament);
        EXPECT_EQ(historyOnLeaving, historyBefore + 1);
        const Tournament& record = *top->tournamentRecord;
        EXPECT_EQ(record.type(), static_cast<int32_t>(type));
        EXPECT_EQ(record.currentRound(), 0);
        EXPECT_EQ(record.roundCount(), Tournament::roundCountOf(static_cast<int32_t>(type)));
        EXPECT_EQ(top->currentMatch.type(), record.type());
        EXPECT_EQ(top->currentMatch.roundCount(), record.roundCount());
        // Compares the whole opponent order, not just as many entries as the tournament has
        // rounds.
        for (int32_t i = 0; i < Tournament::kOrderSize; ++i)
            EXPECT_EQ(top->currentMatch.opponentAt(i), record.opponentAt(i)) << i;
    }
}

TEST_F(TournamentMenuTest, EveryChoiceDrawsAFreshOpponentOrder)
{
    // Ten professionals give 10! orders: twenty choices of one type drawing the same order
    // each time would mean no shuffle.
    std::vector<std::vector<int32_t>> orders;
    for (int i = 0; i < 20; ++i)
    {
        open();
        choose(2);
        // The returned id isn't needed here, but the call runs the menu to its end before the
        // order is read from the record.
        nextIdOnLeaving();
        std::vector<int32_t> order;
        for (int32_t p = 0; p < Tournament::kOrderSize; ++p)
            order.push_back(top->tournamentRecord->opponentAt(p));
        orders.push_back(order);
    }
    int changes = 0;
    for (std::size_t i = 1; i < orders.size(); ++i)
        changes += orders[i] != orders[i - 1] ? 1 : 0;
    // Twenty orders give 19 neighbouring pairs, and two fair shuffles agree once in 3,628,800
    // times; asking for 11 differing pairs leaves ample room for chance.
    EXPECT_GT(changes, 10);
}

TEST_F(TournamentMenuTest, CancelGoesBackToThePlayerEditor)
{
    open();
    const int32_t historyBefore = frontEnd->historyCount;
    tick(kKeyCancel);
    EXPECT_EQ(nextIdOnLeaving(), FrontEndState::kPlayerEditMenu);
    // Going back takes an entry off the history, where a choice adds one.
    EXPECT_EQ(historyOnLeaving, historyBefore - 1);
}

} // namespace
