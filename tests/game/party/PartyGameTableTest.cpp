/*
 * Plays scripted party games against the real game state and compares it with the values the table
 * worked out by hand. One test runs every entry of kGames through replay, which builds a game,
 * performs its steps in order and gathers the rule sounds after each. Steps either drive the game
 * or check it, and dart steps also record the last thrower and result, which the winner check
 * reads later. Sounds pile up until a sounds step takes them, so a game must name all that it
 * plays.
 */
#include "tests/game/party/PartyGameTable.h"
#include "tests/game/party/PartyRuleSounds.h"
#include "tests/game/party/PartyTestSupport.h"

#include <string>

namespace
{

using namespace party_table;
using party_test::throwDart;

class PartyGameTableTest : public party_test::PartyFixture
{
protected:
    // The game goes before the sounds it played.
    ~PartyGameTableTest() override
    {
        // Left to the base class, the game would outlive m_sounds, because a derived class's
        // members are destroyed before its base. Clearing the pointer leaves the base nothing
        // stale.
        BcState::destroy(m_game);
        m_game = nullptr;
    }

    // Replays one game of the table, step by step.
    void replay(const Game& game)
    {
        makeGame(game.mode, game.players);
        ASSERT_EQ(m_game->playerCount(), game.players);
        // Reset for each game, so that the finisher of the one before cannot satisfy this game's
        // winner step.
        m_lastThrower = -1;
        m_lastResult = 0;
        int32_t index = 0;
        for (const Step& step : game.steps)
        {
            SCOPED_TRACE(std::string(game.title) + ", step " + std::to_string(index++));
            replayStep(game, step);
            m_sounds.collect();
            // A failed ASSERT returns only from the helper it stands in, so the loop has to look
            // for it. The flag covers the whole test: after one fatal failure, later games stop
            // after their first step.
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(m_sounds.take(), "") << game.title << ": rule sounds the table does not name";
    }

    // The table numbers players from 1 and the game from 0, hence the "- 1" throughout. What
    // step.value means depends on the kind: a player, a flag, a count or a result.
    void replayStep(const Game& game, const Step& step)
    {
        switch (step.kind)
        {
        case StepKind::kOrder:
            break; // the first round belongs to the play state
        case StepKind::kStart:
            m_game->setCurrentPlayer(step.value - 1);
            EXPECT_EQ(m_game->currentPlayer(), step.value - 1);
            break;
        case StepKind::kSides:
            for (int32_t i = 0; i < m_game->playerCount(); ++i)
            {
                // Sides alternate by seat. With four players, value 1 sends indices 0 and 2 in to
                // bat and 1 and 3 to bowl; value 2 swaps them.
                if ((i & 1) == step.value - 1)
                    player(i).setBatting();
                else
                    player(i).setBowling();
            }
            break;
        case StepKind::kNumber:
            player(step.player - 1).setProgress(step.value);
            break;
        case StepKind::kDart:
            replayDart(step);
            break;
        case StepKind::kMissVisit:
            replayMissVisit(step.player - 1);
            break;
        case StepKind::kCopyScore:
            m_game->shareRunsWithPartner(step.player - 1);
            EXPECT_EQ(player(step.value - 1).score(), step.score);
            break;
        case StepKind::kCopyProgress:
            m_game->shareWicketsWithPartner(step.player - 1);
            EXPECT_EQ(player(step.value - 1).progress(), step.progress);
            break;
        case StepKind::kEndVisit:
            player(step.player - 1).resetVisit();
            break;
        case StepKind::kLoseLife:
            // One table value serves two checks: loseLife must return 1 exactly when the loss puts
            // the player out.
            EXPECT_EQ(player(step.player - 1).loseLife(), step.value);
            EXPECT_EQ(player(step.player - 1).lives(), step.lives);
            EXPECT_EQ(player(step.player - 1).isOut(), step.value);
            EXPECT_EQ(player(step.player - 1).isKiller(), 0);
            break;
        case StepKind::kNext:
            EXPECT_EQ(m_game->nextPlayer(), 1);
            EXPECT_EQ(m_game->currentPlayer(), step.value - 1);
            EXPECT_EQ(player(m_game->currentPlayer()).zezovThrown(), 0);
            break;
        case StepKind::kFirstIn:
            EXPECT_EQ(m_game->firstPlayerIn(), step.value - 1);
            break;
        case StepKind::kCount:
            EXPECT_EQ(m_game->countPlayersIn(), step.value);
            EXPECT_EQ(m_game->playersIn(), step.value);
            break;
        case StepKind::kTarget:
            expectTarget(step);
            break;
        case StepKind::kDisplay:
            EXPECT_EQ(player(step.player - 1).displayValue(), step.value);
            break;
        case StepKind::kWinner:
            expectWinner(game, step.value - 1);
            break;
        case StepKind::kSounds:
            // For this kind, bed holds the expected sounds instead of a throw. They come from
            // earlier steps, since replay collects after each step.
            EXPECT_EQ(m_sounds.take(), step.bed);
            break;
        }
    }

    // Gives a killer the numbers of the other players in seat order, leaving no slot for the
    // thrower. With four players and index 1 throwing, slots 0, 1 and 2 get players 0, 2 and 3. In
    // other modes, or before the thrower is a killer, nothing changes.
    void refillVictims(PartyPlayer& thrower)
    {
        if (m_game->mode() != PartyPlayer::kKiller || !thrower.isKiller())
            return;
        int32_t slot = 0;
        for (int32_t i = 0; i < m_game->playerCount(); ++i)
        {
            if (&player(i) == &thrower)
                continue;
            // A player who is out still takes a slot, filled with -1, so the players after them
            // keep their places.
            thrower.setVictimNumber(slot++, player(i).isOut() ? -1 : player(i).progress());
        }
    }

    void replayDart(const Step& step)
    {
        ASSERT_EQ(m_game->currentPlayer(), step.player - 1) << "not this player's turn";
        PartyPlayer& thrower = player(step.player - 1);
        // Done before each dart, because an earlier one may have changed who is out.
        refillVictims(thrower);
        const int32_t result = throwDart(thrower, step.bed);
        EXPECT_EQ(result, step.value) << step.bed;
        expectField(thrower.score(), step.score, "score", step.bed);
        expectField(thrower.progress(), step.progress, "progress", step.bed);
        expectField(thrower.lives(), step.lives, "lives", step.bed);
        expectField(thrower.zezovThrown(), step.thrown, "darts thrown", step.bed);
        m_lastThrower = step.player - 1;
        m_lastResult = result;
    }

    static void expectField(int32_t actual, int32_t expected, const char* field, const char* bed)
    {
        // kAny marks a field the table leaves open; other values must match exactly.
        if (expected != kAny)
        {
            EXPECT_EQ(actual, expected) << field << " after " << bed;
        }
    }

    // Three misses must leave score, progress and lives as they were. The last thrower and result
    // are not updated here, so a winner step still judges the latest dart step.
    void replayMissVisit(int32_t index)
    {
        ASSERT_EQ(m_game->currentPlayer(), index) << "not this player's turn";
        PartyPlayer& thrower = player(index);
        const int32_t score = thrower.score();
        const int32_t progress = thrower.progress();
        const int32_t lives = thrower.lives();
        for (int32_t dart = 0; dart < 3; ++dart)
        {
            refillVictims(thrower);
            EXPECT_EQ(throwDart(thrower, "m"), PartyPlayer::kResultNothing);
        }
        EXPECT_EQ(thrower.score(), score);
        EXPECT_EQ(thrower.progress(), progress);
        EXPECT_EQ(thrower.lives(), lives);
        EXPECT_EQ(thrower.isOut(), 0);
    }

    void expectTarget(const Step& step)
    {
        // The play state refills a killer's victims on every frame of its aim.
        refillVictims(player(step.player - 1));
        uint32_t flags = 0;
        uint32_t rings = 0;
        player(step.player - 1).currentTarget(flags, rings);
        EXPECT_EQ(flags, step.flags);
        EXPECT_EQ(rings, step.rings);
    }

    // The winner by the outcome of the mode as the party game decides it: the last player
    // in, the finisher, the higher black-and-white score, or the cricket side with the
    // higher score.
    void expectWinner(const Game& game, int32_t expected)
    {
        switch (game.mode)
        {
        case PartyPlayer::kKiller:
        case PartyPlayer::kKnockout:
        case PartyPlayer::kOddManIn:
            EXPECT_EQ(m_game->countPlayersIn(), 1);
            EXPECT_EQ(m_game->firstPlayerIn(), expected);
            EXPECT_EQ(m_game->firstPlayerInPlayer(), &player(expected));
            break;
        case PartyPlayer::kBlackAndWhite:
            EXPECT_EQ(m_lastResult, PartyPlayer::kResultFinished);
            EXPECT_EQ(m_game->blackAndWhiteWinner(m_lastThrower), expected);
            break;
        case PartyPlayer::kCricketUs:
        case PartyPlayer::kCricketUk:
            // Reads the last thrower, so a cricket game needs a dart step before its winner step.
            EXPECT_GE(player(m_lastThrower).progress(), 10);
            // The side is the parity of the seat, as in the sides step: expected index 2 means
            // side 0, index 3 side 1.
            EXPECT_EQ(m_game->cricketWinningSide(), expected & 1);
            break;
        default:
            EXPECT_EQ(m_lastResult, PartyPlayer::kResultFinished);
            EXPECT_EQ(m_lastThrower, expected);
            break;
        }
    }

    int32_t m_lastThrower = -1;
    int32_t m_lastResult = 0;
    party_test::PartyRuleSounds m_sounds{[this](const std::string& path, const std::string& bytes)
                                         { m_dir.write(path, bytes); }};
};

TEST_F(PartyGameTableTest, EveryGameOfTheTablePlaysAsWorkedOut)
{
    int32_t modesSeen = 0;
    for (const Game& game : kGames)
    {
        replay(game);
        // Each mode sets its own bit, so repeats change nothing: mode 3 sets 0x8 however many
        // games use it. The expected 0x7fff is bits 0 to 14, so a missing mode fails, and so does
        // a game of mode 15.
        modesSeen |= 1 << game.mode;
    }
    EXPECT_EQ(modesSeen, 0x7fff) << "every mode has a game";
}

} // namespace
