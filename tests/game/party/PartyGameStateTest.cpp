/*
 * Tests who holds the turn in a party game and who is still in. Darts go straight to the players,
 * and the tests then ask the game to pass the turn, so turn order is checked without playing a
 * whole game. Players are indexed from 0 here, while playerNumber() starts at 1.
 */
#include "tests/game/party/PartyTestSupport.h"

namespace
{

using party_test::throwDart;

class PartyGameStateTest : public party_test::PartyFixture
{
};

TEST_F(PartyGameStateTest, ANewPartyGameWaitsForItsSetUp)
{
    PartyGameState game;
    EXPECT_EQ(game.name(), BcString("PartyGameState"));
    EXPECT_TRUE(game.isKindOf(BcState::staticClassId()));
    EXPECT_EQ(game.mode(), 15);
    EXPECT_EQ(game.playerCount(), 4);
    EXPECT_EQ(game.playersIn(), 4);
    // The count is known before any player exists, so a lookup gives null and nobody is first in.
    EXPECT_EQ(game.player(0), nullptr);
    EXPECT_EQ(game.firstPlayerIn(), -1);

    // The mode must be set before the second game is built, as its count is read without an
    // update.
    PartySettings::instance()->setPartyMode(PartyPlayer::kBlackAndWhite);
    PartyGameState blackAndWhite;
    EXPECT_EQ(blackAndWhite.playerCount(), 2);
    EXPECT_EQ(blackAndWhite.playersIn(), 2);

    // The count is held to 2..4: 1 is raised to 2 and 9 cut to 4.
    game.setPlayerCount(1);
    EXPECT_EQ(game.playerCount(), 2);
    game.setPlayerCount(9);
    EXPECT_EQ(game.playerCount(), 4);
    EXPECT_EQ(game.playersIn(), 4);
}

TEST_F(PartyGameStateTest, TheFirstUpdateMakesThePlayersInOrder)
{
    PartyGameState& game = makeGame(PartyPlayer::kKnockout, 3);
    for (int32_t index = 0; index < 3; ++index)
    {
        // Stops the test on null, since the next checks dereference the player.
        ASSERT_NE(game.player(index), nullptr);
        EXPECT_EQ(game.player(index)->playerNumber(), index + 1);
        EXPECT_EQ(game.player(index)->mode(), PartyPlayer::kKnockout);
        EXPECT_EQ(game.player(index)->lives(), 3);
    }
    EXPECT_EQ(game.player(3), nullptr);
    EXPECT_EQ(game.player(-1), nullptr);
    EXPECT_EQ(game.currentPlayer(), 0);
    EXPECT_EQ(game.stage(), BcState::kRunning);
    EXPECT_EQ(game.update(), 0) << "the party game carries on";

    game.setCurrentPlayer(2);
    EXPECT_EQ(game.currentPlayer(), 2);
    game.setCurrentPlayer(3);
    EXPECT_EQ(game.currentPlayer(), 2) << "no fourth player";
}

TEST_F(PartyGameStateTest, TheTurnPassesOverPlayersOutAndEndsTheVisit)
{
    PartyGameState& game = makeGame(PartyPlayer::kOddManIn, 4);
    throwDart(player(0), "s5");
    // The result tells whether someone can throw, not who: below it is 1 while the turn goes to
    // index 3. Passing the turn also clears the darts of the visit just ended.
    EXPECT_EQ(game.nextPlayer(), 1);
    EXPECT_EQ(game.currentPlayer(), 1);
    EXPECT_EQ(player(0).zezovThrown(), 0);
    EXPECT_EQ(player(0).dartNumber(0), 0);

    // Players 3 and 1 go out: from player 2 the turn goes to 4, then back to 2.
    for (int32_t index : {2, 0})
    {
        PartyPlayer& p = player(index);
        throwDart(p, "s2");
        throwDart(p, "s2");
        throwDart(p, "s2");
        // Three single 2s total 6, which is even and not above 10, so the visit puts the player
        // out.
        ASSERT_EQ(p.isOut(), 1);
    }
    EXPECT_EQ(game.countPlayersIn(), 2);
    EXPECT_EQ(game.firstPlayerIn(), 1);
    EXPECT_EQ(game.firstPlayerInPlayer(), &player(1));
    EXPECT_EQ(game.nextPlayer(), 1);
    EXPECT_EQ(game.currentPlayer(), 3);
    EXPECT_EQ(game.nextPlayer(), 1);
    EXPECT_EQ(game.currentPlayer(), 1);

    // One player left: the turn comes back to it.
    throwDart(player(3), "m");
    throwDart(player(3), "m");
    throwDart(player(3), "m");
    EXPECT_EQ(game.countPlayersIn(), 1);
    // The search goes full circle: from index 1 it passes 2, 3 and 0, then accepts 1 again.
    EXPECT_EQ(game.nextPlayer(), 1);
    EXPECT_EQ(game.currentPlayer(), 1);

    // Nobody left: no next player and no first player.
    throwDart(player(1), "s4");
    // 4 + 4 + 4 = 12 is above 10 but even, so this player goes out too.
    throwDart(player(1), "s4");
    throwDart(player(1), "s4");
    EXPECT_EQ(game.countPlayersIn(), 0);
    EXPECT_EQ(game.nextPlayer(), 0);
    EXPECT_EQ(game.firstPlayerIn(), -1);
    EXPECT_EQ(game.firstPlayerInPlayer(), nullptr);
}

TEST_F(PartyGameStateTest, PlayersOutOfOtherModesNeverLeaveTheTurnOrder)
{
    PartyGameState& game = makeGame(PartyPlayer::kStandard501, 2);
    // A lost life puts nobody out of a game without elimination.
    player(1).loseLife();
    EXPECT_EQ(game.countPlayersIn(), 2);
    EXPECT_EQ(game.nextPlayer(), 1);
    EXPECT_EQ(game.currentPlayer(), 1);
    EXPECT_EQ(game.nextPlayer(), 1);
    EXPECT_EQ(game.currentPlayer(), 0);
}

} // namespace
