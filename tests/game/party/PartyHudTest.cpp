#include "tests/game/party/PartyHudSupport.h"

#include "game/party/PartyBoardDisplay.h"

namespace
{

using party_test::kHudLengthMs;
using party_test::kHudStopMs;

class PartyHudTest : public party_test::PartyHudFixture
{
protected:
    int32_t queued() const
    {
        int32_t count = 0;
        for (int32_t slot = 0; slot < PartyGameState::kPopupQueueSize; ++slot)
            count += m_game->queuedPopup(slot) != -1 ? 1 : 0;
        return count;
    }
};

TEST_F(PartyHudTest, ItemsTheModeDidNotMakeAreIgnored)
{
    PartyGameState& game = makeGame(PartyPlayer::kStandard501, 2);
    giveHud({0, 1});
    game.setHudItem(PartyGameState::kHudItemCount,
                    std::make_unique<GsFlashMovie>(BcString(party_test::kHudMovie)));
    for (int32_t item : {-1, 5, 17, PartyGameState::kHudItemCount, 1000})
    {
        SCOPED_TRACE(item);
        EXPECT_EQ(game.hudItem(item), nullptr);
        game.showHud(item, 0);
        EXPECT_EQ(game.isHudPlaying(item), 0);
        game.queuePopup(item);
        EXPECT_EQ(queued(), 0) << "an absent item takes no place in the queue";
        EXPECT_EQ(game.popupsPlaying(), 0);
    }
    ASSERT_NE(game.hudItem(1), nullptr);
    game.setHudItem(1, nullptr);
    EXPECT_EQ(game.hudItem(1), nullptr);
}

TEST_F(PartyHudTest, ShowStartsAnItemFromItsBeginningOrOnlyWhenItIsIdle)
{
    PartyGameState& game = makeGame(PartyPlayer::kStandard501, 2);
    giveHud({0});
    GsFlashMovie& movie = *game.hudItem(0);
    EXPECT_EQ(game.isHudPlaying(0), 0);

    game.showHud(0, 1);
    EXPECT_EQ(game.isHudPlaying(0), 1);
    idle(12);
    EXPECT_GE(movie.elapsedMs, 100u);
    const uint32_t elapsed = movie.elapsedMs;
    game.showHud(0, 1);
    EXPECT_EQ(movie.elapsedMs, elapsed) << "a playing item is left alone";
    game.showHud(0, 0);
    EXPECT_EQ(movie.elapsedMs, 0u) << "and restarted when asked";

    // The popup stops once it has played to its End.
    idle(kHudLengthMs / 10 + 2);
    EXPECT_EQ(game.isHudPlaying(0), 0);
    game.showHud(0, 1);
    EXPECT_EQ(game.isHudPlaying(0), 1);
}

TEST_F(PartyHudTest, QueuedPopupsAreWaitedForUntilTheyEndOrHold)
{
    PartyGameState& game = makeGame(PartyPlayer::kKiller, 4);
    giveWholeHud();

    // A queued item that never started is not waited for; the queue empties.
    game.queuePopup(PartyGameState::kHudLifeLost);
    EXPECT_EQ(queued(), 1);
    EXPECT_EQ(game.popupsPlaying(), 0);
    EXPECT_EQ(queued(), 0);

    // Two popups of different lengths: the wait lasts until the later one has ended.
    game.showHud(PartyGameState::kHudPlayer + 2, 0);
    game.queuePopup(PartyGameState::kHudPlayer + 2);
    idle(10);
    game.showHud(PartyGameState::kHudLifeLost, 0);
    game.queuePopup(PartyGameState::kHudLifeLost);
    int32_t frames = 0;
    while (game.popupsPlaying() && frames < 100)
    {
        idle(1);
        ++frames;
    }
    EXPECT_EQ(game.isHudPlaying(PartyGameState::kHudPlayer + 2), 0);
    EXPECT_EQ(game.isHudPlaying(PartyGameState::kHudLifeLost), 0);
    EXPECT_NEAR(frames, static_cast<int32_t>(kHudLengthMs / 10), 2);
    EXPECT_EQ(queued(), 0);

    // An item holding at its stop frame plays on, but is no longer waited for.
    GsFlashMovie& killer = *game.hudItem(PartyGameState::kHudNewKiller + 1);
    game.showHud(PartyGameState::kHudNewKiller + 1, 0);
    killer.gotoLabel(BcString("stop"));
    game.queuePopup(PartyGameState::kHudNewKiller + 1);
    frames = 0;
    while (game.popupsPlaying() && frames < 100)
    {
        idle(1);
        ++frames;
    }
    EXPECT_EQ(killer.playing, 1);
    EXPECT_EQ(killer.held, 1);
    EXPECT_NEAR(frames, static_cast<int32_t>(kHudStopMs / 10), 2);

    // The queue holds 17: the eighteenth is dropped. clearPopups frees every place.
    for (int32_t item = 0; item < 18; ++item)
        game.queuePopup(item < 17 ? item : 18);
    EXPECT_EQ(queued(), PartyGameState::kPopupQueueSize);
    for (int32_t slot = 0; slot < PartyGameState::kPopupQueueSize; ++slot)
        EXPECT_NE(game.queuedPopup(slot), 18);
    game.clearPopups();
    EXPECT_EQ(queued(), 0);
}

TEST_F(PartyHudTest, TheTurnAndTheWinnerShowTheirItems)
{
    struct Case
    {
        int32_t mode;
        int32_t players;
        int32_t winner;
        int32_t item; // the winner's item: the player's, or in cricket the side's
    };
    const Case cases[] = {
        {PartyPlayer::kStandard501, 2, 1, 1},
        {PartyPlayer::kKiller, 3, 2, 2},
        {PartyPlayer::kCricketUs, 4, 1, 5},
        {PartyPlayer::kCricketUk, 4, 0, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        PartyGameState& game = makeGame(c.mode, c.players);
        giveWholeHud();
        game.declareWinner(c.winner);
        EXPECT_EQ(game.winner(), c.winner);
        // The winner's corner is the lit one (a side's, its first player's); outside cricket,
        // whose side items name the side, the side panel names the winner over its item.
        EXPECT_EQ(game.currentPlayer(), c.winner);
        ASSERT_NE(game.boardDisplay(), nullptr);
        const bool cricket = c.mode == PartyPlayer::kCricketUs || c.mode == PartyPlayer::kCricketUk;
        EXPECT_EQ(game.boardDisplay()->winnerRow(), cricket ? -1 : c.winner);
        for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
            EXPECT_EQ(game.isHudPlaying(item),
                      item == c.item || item == PartyGameState::kHudWinner ? 1 : 0)
                << "item " << item;
    }

    // The turn passing starts the next player's item unless quiet, and leaves a playing one.
    PartyGameState& game = makeGame(PartyPlayer::kClock, 3);
    giveWholeHud();
    EXPECT_EQ(game.nextPlayer(1), 1);
    EXPECT_EQ(game.currentPlayer(), 1);
    EXPECT_EQ(game.isHudPlaying(1), 0);
    EXPECT_EQ(game.nextPlayer(0), 1);
    EXPECT_EQ(game.isHudPlaying(2), 1);
    game.showHud(0, 0);
    idle(5);
    const uint32_t elapsed = game.hudItem(0)->elapsedMs;
    ASSERT_GT(elapsed, 0u);
    EXPECT_EQ(game.nextPlayer(0), 1);
    EXPECT_EQ(game.currentPlayer(), 0);
    EXPECT_EQ(game.hudItem(0)->elapsedMs, elapsed) << "not restarted by the turn";
}

} // namespace
