/*
 * Checks the rules for single players of the party dart games: which beds count, what a dart
 * returns, and how score, progress, lives and visit slots change. Cases reach a position through
 * prepare(), which sets up a four-player game and lands darts written as "d20" or "m", or through
 * makeGame() directly. Modes, beds and results appear as plain numbers in the tables. The frame
 * clock and the settings are shared instances, so tests that depend on them set them first.
 */
#include "tests/game/party/PartyTestSupport.h"

#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "platform/OsActionMap.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace
{

using party_test::throwDart;

// Expected flags when the mode singles out no bed, as with 41 left in mode 0. It differs from 0,
// which mode 11 gives while the player has no number.
constexpr uint32_t kNone = 0xffffffffu;
constexpr uint32_t kAny = 0xffffu;
// Lies outside the scores and progress values used here, so 0 can still be set.
constexpr int32_t kKeep = -100;

enum Side : int32_t
{
    kNoSide = 0,
    kBat = 1,
    kBowl = 2,
};

class PartyPlayerTest : public party_test::PartyFixture
{
protected:
    // Player `number` of a fresh game of `mode`, with the score and progress set where they
    // are not kKeep, on the given cricket side, with `darts` (beds separated by blanks)
    // landed in its visit.
    PartyPlayer& prepare(int32_t mode, int32_t number, int32_t score, int32_t progress,
                         int32_t side, const char* darts)
    {
        makeGame(mode, 4);
        PartyPlayer& p = player(number - 1);
        if (score != kKeep)
            p.setScore(score);
        if (progress != kKeep)
            p.setProgress(progress);
        if (side == kBat)
            p.setBatting();
        else if (side == kBowl)
            p.setBowling();
        // Darts land last, since the rules act on the score, progress and side set above. An empty
        // string lands none.
        std::istringstream beds(darts);
        std::string bed;
        while (beds >> bed)
            throwDart(p, bed.c_str());
        return p;
    }

    std::string errorLog() const
    {
        // Gives an empty string when the log cannot be opened, so a search for a message then
        // fails.
        std::ifstream in(m_dir.path() + "/error.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

struct TargetCase
{
    int32_t mode;
    int32_t player;
    int32_t score;
    // Counts steps from 0, except in mode 11, where it is the player's own number.
    int32_t progress;
    int32_t side;
    const char* darts;
    // Bit n - 1 stands for number n, so 0x10 is 5; bits 20 and 21 are the outer bull and the bull.
    uint32_t flags;
    // 1 is the single, 2 the double and 4 the treble, so 5 means single or treble.
    uint32_t rings;
};

// A finish needs a double: 40 left aims at double 20 and 38 at double 19, while 41 is odd and 42
// too high for one double. In modes 3 and 4, step 19 means 20 going up and 1 coming down. In mode
// 6 the path depends on the player: step 9 is 5 for player 3 and 18 for player 4. In cricket only
// the bowler has a target.
TEST_F(PartyPlayerTest, EachModeTargetsTheBedsItsRuleCounts)
{
    // Mode 9's 0x384210 is 5, 10, 15, 20 and both bulls. Mode 10 starts with 10 and 11, 0x600;
    // after two darts, d10 and a miss leave 11 alone and s5 t11 leaves 10 alone, while s11 s10 and
    // s5 s6 leave both. Mode 14 starts with rings 7, and d1 takes the double away, 7 - 2 = 5.
    const TargetCase cases[] = {
        {0, 1, 40, kKeep, kNoSide, "", 0x80000, 2},
        {0, 1, 41, kKeep, kNoSide, "", kNone, kAny},
        {1, 1, 50, kKeep, kNoSide, "", kNone, kAny},
        {2, 1, 2, kKeep, kNoSide, "", 0x1, 2},
        {2, 1, 38, kKeep, kNoSide, "", 0x40000, 2},
        {2, 1, 42, kKeep, kNoSide, "", kNone, kAny},
        {2, 1, 0, kKeep, kNoSide, "", kNone, kAny},
        {2, 1, kKeep, kKeep, kNoSide, "", kNone, kAny},
        {3, 1, kKeep, 0, kNoSide, "", 0x1, kAny},
        {3, 1, kKeep, 19, kNoSide, "", 0x80000, kAny},
        {3, 1, kKeep, 20, kNoSide, "", kNone, kAny},
        {4, 1, kKeep, 0, kNoSide, "", 0x80000, kAny},
        {4, 1, kKeep, 19, kNoSide, "", 0x1, kAny},
        {4, 1, kKeep, 20, kNoSide, "", kNone, kAny},
        {5, 1, kKeep, 4, kNoSide, "", 0x10, 1},
        {5, 1, kKeep, 20, kNoSide, "", kNone, 1},
        {6, 1, kKeep, 0, kNoSide, "", 0x1, kAny},
        {6, 2, kKeep, 0, kNoSide, "", 0x80000, kAny},
        {6, 3, kKeep, 9, kNoSide, "", 0x10, kAny},
        {6, 4, kKeep, 9, kNoSide, "", 0x20000, kAny},
        {6, 1, kKeep, 10, kNoSide, "", kNone, kAny},
        {7, 1, kKeep, 0, kNoSide, "", kNone, kAny},
        {7, 1, kKeep, 3, kBat, "", kNone, kAny},
        {7, 2, kKeep, 3, kBowl, "", 0x8, kAny},
        {7, 2, kKeep, 10, kBowl, "", kNone, kAny},
        {8, 1, kKeep, 0, kBat, "", kNone, kAny},
        {8, 2, kKeep, 5, kBowl, "", 0x300000, kAny},
        {9, 1, kKeep, kKeep, kNoSide, "", 0x384210, kAny},
        {10, 1, kKeep, kKeep, kNoSide, "", 0x600, kAny},
        {10, 1, kKeep, kKeep, kNoSide, "s10", 0x600, kAny},
        {10, 1, kKeep, kKeep, kNoSide, "d10 m", 0x400, kAny},
        {10, 1, kKeep, kKeep, kNoSide, "s5 t11", 0x200, kAny},
        {10, 1, kKeep, kKeep, kNoSide, "s11 s10", 0x600, kAny},
        {10, 1, kKeep, kKeep, kNoSide, "s5 s6", 0x600, kAny},
        {11, 1, kKeep, 0, kNoSide, "", 0, kAny},
        {11, 1, kKeep, 7, kNoSide, "", 0x40, kAny},
        {11, 1, kKeep, 20, kNoSide, "", 0x80000, kAny},
        {12, 1, kKeep, kKeep, kNoSide, "", kNone, kAny},
        {13, 1, kKeep, kKeep, kNoSide, "", kNone, kAny},
        {14, 1, kKeep, 0, kNoSide, "", 0x1, 7},
        {14, 1, kKeep, 0, kNoSide, "d1", 0x1, 5},
        {14, 1, kKeep, 19, kNoSide, "", 0x80000, 7},
        {15, 1, kKeep, kKeep, kNoSide, "", kNone, kAny},
    };
    for (const TargetCase& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", player " + std::to_string(c.player) +
                     ", darts '" + c.darts + "'");
        const PartyPlayer& p = prepare(c.mode, c.player, c.score, c.progress, c.side, c.darts);
        uint32_t flags = 0;
        uint32_t rings = 0;
        p.currentTarget(flags, rings);
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(rings, c.rings);
    }
}

// Three hits on its own number make the player a killer. Until victims are entered, its own bed is
// the only target.
TEST_F(PartyPlayerTest, AKillerTargetsItsOwnNumberAndEveryVictimLeft)
{
    PartyPlayer& killer = prepare(11, 1, kKeep, 5, kNoSide, "s5 s5 s5");
    ASSERT_EQ(killer.isKiller(), 1);
    uint32_t flags = 0;
    uint32_t rings = 0;
    killer.currentTarget(flags, rings);
    EXPECT_EQ(flags, 0x10u);
    killer.setVictimNumber(0, 12);
    killer.setVictimNumber(1, -1);
    killer.setVictimNumber(2, 20);
    killer.setVictimNumber(3, 1); // no such slot
    killer.currentTarget(flags, rings);
    // 5 gives 0x10, 12 gives 1 << 11 = 0x800 and 20 gives 1 << 19 = 0x80000; the -1 marks a slot
    // without a victim and adds no bit.
    EXPECT_EQ(flags, 0x10u | 0x800u | 0x80000u);
    EXPECT_EQ(rings, kAny);
    EXPECT_EQ(killer.victimNumber(3), -1);
}

struct DisplayCase
{
    int32_t mode;
    int32_t score;
    int32_t progress;
    int32_t shown;
};

// Score 7 and progress 4 differ, so each row tells which one is read: modes 3 and 5 show 4 + 1 =
// 5, mode 4 shows 20 - 4 = 16, and modes 6 to 13 show the score.
TEST_F(PartyPlayerTest, TheShownValueIsTheScoreOrTheNumberToHit)
{
    const DisplayCase cases[] = {
        {0, kKeep, kKeep, 701}, {1, kKeep, kKeep, 501}, {2, kKeep, kKeep, 301}, {3, 7, 4, 5},
        {4, 7, 4, 16},          {5, 7, 4, 5},           {6, 7, 4, 7},           {7, 7, 4, 7},
        {8, 7, 4, 7},           {9, 7, 4, 7},           {10, 7, 4, 7},          {11, 7, 4, 7},
        {12, 7, 4, 7},          {13, 7, 4, 7},          {14, 7, 4, 0},          {15, 7, 4, 0},
    };
    for (const DisplayCase& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        EXPECT_EQ(prepare(c.mode, 1, c.score, c.progress, kNoSide, "").displayValue(), c.shown);
    }
}

TEST_F(PartyPlayerTest, AMissCountsNothingInAnyMode)
{
    for (int32_t mode = 0; mode < 15; ++mode)
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // The cricket rules depend on the side, so the bowler is tried first and the same player
        // as batter further down.
        const int32_t side = mode == 7 || mode == 8 ? kBowl : kNoSide;
        // Mode 11 needs an own number, which is kept in the progress.
        PartyPlayer& p = prepare(mode, 1, kKeep, mode == 11 ? 5 : kKeep, side, "");
        const int32_t score = p.score();
        const int32_t progress = p.progress();
        const int32_t lives = p.lives();
        // Odd man in gives the visit's sum, which is 0.
        EXPECT_EQ(throwDart(p, "m"), mode == 13 ? 0 : -1);
        EXPECT_EQ(p.score(), score);
        EXPECT_EQ(p.progress(), progress);
        EXPECT_EQ(p.lives(), lives);
        // A missed dart still takes a slot, stored as -1 to tell it from an empty slot, which
        // reads 0.
        EXPECT_EQ(p.dartNumber(0), -1);
        EXPECT_EQ(p.dartMultiplier(0), -1);
        if (side == kBowl)
        {
            p.setBatting();
            EXPECT_EQ(throwDart(p, "m"), -1);
            EXPECT_EQ(p.score(), score);
        }
    }
}

// Mode 15 lies just past the last mode with a rule. The dart still uses up a slot of the visit.
TEST_F(PartyPlayerTest, AModeOutsideTheFifteenGivesZeroAndChangesNothing)
{
    PartyPlayer& p = prepare(15, 1, kKeep, kKeep, kNoSide, "");
    EXPECT_EQ(throwDart(p, "t20"), 0);
    EXPECT_EQ(p.score(), 0);
    EXPECT_EQ(p.progress(), 0);
    EXPECT_EQ(p.zezovThrown(), 1);
}

// 1000 reports a finish, 1002 a bust and -1 a dart that simply counts. With 21 left, a single 20
// would leave 1, which no double can finish, so 21 stands. A bull at 50 would reach 0 but does not
// count as a double here, so it busts too.
TEST_F(PartyPlayerTest, StandardFinishesOnlyOnADoubleAndABustKeepsTheScore)
{
    struct Case
    {
        int32_t left;
        const char* bed;
        int32_t result;
        int32_t after;
    };
    const Case cases[] = {
        {40, "d20", 1000, 0},  {21, "s20", 1002, 21}, {50, "b", 1002, 50}, {25, "ob", 1002, 25},
        {20, "t20", 1002, 20}, {41, "s1", -1, 40},    {42, "d20", -1, 2},  {3, "s1", -1, 2},
        {2, "d1", 1000, 0},    {2, "s2", 1002, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.left) + " left, " + c.bed);
        PartyPlayer& p = prepare(1, 1, c.left, kKeep, kNoSide, "");
        EXPECT_EQ(throwDart(p, c.bed), c.result);
        EXPECT_EQ(p.score(), c.after);
    }
}

TEST_F(PartyPlayerTest, CricketSidesAndOutAnswerOnlyInTheirModes)
{
    for (int32_t mode = 0; mode < 16; ++mode)
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        PartyPlayer& p = prepare(mode, 1, kKeep, kKeep, kBat, "");
        const int32_t cricket = mode == 7 || mode == 8;
        EXPECT_EQ(p.isBatting(), cricket);
        EXPECT_EQ(p.isBowling(), 0);
        p.setBowling();
        EXPECT_EQ(p.isBatting(), 0);
        EXPECT_EQ(p.isBowling(), cricket);
        p.setOddManShown();
        EXPECT_EQ(p.oddManShown(), mode == 13 ? 1 : 0);
        // Runs until a loss is reported as the last one, so loseLife() has to report that in every
        // mode, even where isOut() stays 0.
        while (!p.loseLife())
        {
        }
        EXPECT_EQ(p.isOut(), mode >= 11 && mode <= 13 ? 1 : 0);
        EXPECT_EQ(p.isKiller(), 0);
    }
}

TEST_F(PartyPlayerTest, LosingLivesPutsOutOnTheLossThatLeavesNone)
{
    // Knockout: three lives, out on the third loss.
    PartyGameState& game = makeGame(12, 3);
    EXPECT_EQ(player(1).lives(), 3);
    EXPECT_EQ(player(1).loseLife(), 0);
    EXPECT_EQ(player(1).loseLife(), 0);
    EXPECT_EQ(game.playersIn(), 3);
    EXPECT_EQ(player(1).loseLife(), 1);
    EXPECT_EQ(player(1).lives(), 0);
    EXPECT_EQ(game.playersIn(), 2);

    // Killer: no own-number hit yet, out at once; one hit, out too.
    makeGame(11, 3);
    player(0).setProgress(5);
    EXPECT_EQ(player(1).loseLife(), 1);
    // A hit on the own number returns its bed flag, 1 << 4 for 5.
    EXPECT_EQ(throwDart(player(0), "s5"), 0x10);
    EXPECT_EQ(player(0).loseLife(), 1);
    // Uses m_game because the reference above came from the first makeGame().
    EXPECT_EQ(m_game->playersIn(), 1);
}

// Progress 19 means 20 is next, so setProgress(19) skips to the end of a lap. The lap mask goes 1,
// 2, 4, and progress returns to 0 with each new lap; only the 20 of the treble lap returns 1000.
TEST_F(PartyPlayerTest, ClockDoublesAndTreblesLapsThroughSinglesDoublesTrebles)
{
    PartyPlayer& p = prepare(5, 1, kKeep, 19, kNoSide, "");
    EXPECT_EQ(p.lapMask(), 1);
    EXPECT_EQ(throwDart(p, "t20"), -1) << "a treble is not a single";
    EXPECT_EQ(p.progress(), 19);
    EXPECT_EQ(throwDart(p, "s20"), 0);
    EXPECT_EQ(p.lapMask(), 2);
    EXPECT_EQ(p.progress(), 0);
    p.setProgress(19);
    EXPECT_EQ(throwDart(p, "d20"), 0);
    EXPECT_EQ(p.lapMask(), 4);
    // Three darts have landed and a visit takes no fourth, so the slots are cleared first.
    p.resetVisit();
    p.setProgress(19);
    EXPECT_EQ(throwDart(p, "d20"), -1);
    EXPECT_EQ(throwDart(p, "t20"), 1000);
    p.resetForMode();
    EXPECT_EQ(p.lapMask(), 1);
    EXPECT_EQ(p.progress(), 0);
}

// The mask holds the rings still wanted: from 7, the single takes away 1 and the treble 4, leaving
// 2. A second single fills no gap, and as the third dart it moves the round on, from 19 back to 0.
TEST_F(PartyPlayerTest, ShanghaiRoundsRunOneToTwentyAndStartAgain)
{
    PartyPlayer& p = prepare(14, 1, kKeep, 19, kNoSide, "s20 t20");
    EXPECT_EQ(p.shanghaiMask(), 2u);
    EXPECT_EQ(throwDart(p, "s20"), -1);
    EXPECT_EQ(p.progress(), 0) << "after round 20 comes round 1";
    p.resetVisit();
    EXPECT_EQ(p.shanghaiMask(), 7u);
    EXPECT_EQ(throwDart(p, "t1"), -1);
    EXPECT_EQ(throwDart(p, "d1"), -1);
    // The order of the rings does not matter. The third one wins at once, and the round does not
    // move on.
    EXPECT_EQ(throwDart(p, "s1"), 1000);
    EXPECT_EQ(p.progress(), 0);
}

// Wickets fall in number order, and a treble or double takes just one: t1 moves the count to 1 and
// d2 to 2.
TEST_F(PartyPlayerTest, UsCricketBowlingCountsWicketsInOrderAndSetsTheDartsOnTarget)
{
    PartyPlayer& p = prepare(7, 2, kKeep, kKeep, kBowl, "");
    EXPECT_EQ(throwDart(p, "s2"), -1) << "the 1 comes first";
    EXPECT_EQ(p.dartOnTarget(0), 0);
    EXPECT_EQ(throwDart(p, "t1"), 1);
    EXPECT_EQ(p.dartOnTarget(1), 1);
    EXPECT_EQ(throwDart(p, "d2"), 2);
    EXPECT_EQ(p.bonusDart(), 0) << "the first dart missed";
    EXPECT_EQ(p.zezovThrown(), 3);
    p.resetVisit();
    EXPECT_EQ(p.dartOnTarget(1), 0);
    EXPECT_EQ(throwDart(p, "s3"), 3);
    EXPECT_EQ(throwDart(p, "s4"), 4);
    EXPECT_EQ(throwDart(p, "s5"), 5);
    // Three darts on target in one visit earn a bonus dart: the thrown count drops from 3 to 2,
    // which leaves room for one more landing.
    EXPECT_EQ(p.bonusDart(), 1);
    EXPECT_EQ(p.zezovThrown(), 2);
    EXPECT_EQ(throwDart(p, "s20"), -1);
    EXPECT_EQ(p.bonusDart(), 0) << "each rule call clears the bonus";
}

TEST_F(PartyPlayerTest, OddManInJudgesTheVisitOnItsThirdDart)
{
    struct Case
    {
        const char* darts;
        int32_t sum;
        int32_t out;
    };
    // The visit's sum becomes the score. The even sums 0 and 62 put the player out, but being odd
    // is not enough: 9 is out too, while 11 and 57 stay in.
    const Case cases[] = {
        {"s5 s3 s1", 9, 1}, {"s5 s3 s3", 11, 0}, {"s7 s4 m", 11, 0},
        {"m m m", 0, 1},    {"t20 d1 m", 62, 1}, {"t19 m m", 57, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.darts);
        const PartyPlayer& p = prepare(13, 1, kKeep, kKeep, kNoSide, c.darts);
        EXPECT_EQ(p.score(), c.sum);
        EXPECT_EQ(p.isOut(), c.out);
    }
    PartyPlayer& early = prepare(13, 1, kKeep, kKeep, kNoSide, "s2 s2");
    EXPECT_EQ(early.isOut(), 0) << "only the third dart judges";
}

TEST_F(PartyPlayerTest, ANewPlayerTakesItsSetUpFromTheSettingsAndTheGame)
{
    // Each step of difficulty adds 0.166, so 3 gives 0.167 + 3 * 0.166 = 0.665.
    const float speeds[] = {0.167f, 0.333f, 0.499f, 0.665f, 0.831f};
    for (int32_t difficulty = 0; difficulty <= 4; ++difficulty)
    {
        // The player takes over settings and mode as it is built, so both are set before the
        // constructor runs.
        PartySettings::instance()->setDifficulty(difficulty);
        PartySettings::instance()->setControlScheme(difficulty % 3);
        PartyGameState game;
        game.setMode(PartyPlayer::kShanghai);
        // Fixes the random drift, so the check that x and y differ comes out the same on each run.
        randomSeed(difficulty + 1);
        PartyPlayer p(&game, 3);
        EXPECT_NEAR(p.aimSpeed(), speeds[difficulty], 1e-5f);
        EXPECT_EQ(p.controlMode(), difficulty % 3);
        EXPECT_EQ(p.mode(), PartyPlayer::kShanghai);
        EXPECT_EQ(p.playerNumber(), 3);
        EXPECT_EQ(p.name(), BcString("Player 3"));
        EXPECT_EQ(p.throwAction(), OsActionMap::instance()->intern("PartyThrow"));
        EXPECT_EQ(p.driftPos().x, 0.0f);
        EXPECT_GE(p.driftVelocity().x, -0.02f);
        EXPECT_LE(p.driftVelocity().x, 0.02f);
        EXPECT_GE(p.driftVelocity().y, -0.02f);
        EXPECT_LE(p.driftVelocity().y, 0.02f);
        EXPECT_EQ(p.driftVelocity().z, 0.0f);
        EXPECT_NE(p.driftVelocity().x, p.driftVelocity().y);
    }
}

TEST_F(PartyPlayerTest, AFourthLandingInAVisitIsRefusedAndLogged)
{
    PartyPlayer& p = prepare(12, 1, kKeep, kKeep, kNoSide, "s1 s2 s3");
    // Holds a treble 20 ready. landDart() has to turn it away because all three slots are full,
    // and slot 2 keeps its 3.
    p.setLastDart(20, 3, 0x80000, 4);
    EXPECT_EQ(p.landDart(), 0);
    EXPECT_EQ(p.zezovThrown(), 3);
    EXPECT_EQ(p.dartNumber(2), 3);
    EXPECT_NE(errorLog().find("landed a dart"), std::string::npos);
    EXPECT_EQ(p.dartNumber(3), 0);
    EXPECT_EQ(p.dartNumber(-1), 0);
}

TEST_F(PartyPlayerTest, TheVisitPauseRunsOnGameTimeAndThenClearsTheSlots)
{
    PartyPlayer& p = prepare(9, 1, kKeep, kKeep, kNoSide, "s5 s10");
    p.startTurn();
    EXPECT_EQ(p.aiming(), 1);
    EXPECT_EQ(p.aimPhase(), 0);
    BcFrameClock* clock = BcFrameClock::instance();
    // The clock is shared, so time left over from earlier use is dropped before the pause is
    // measured.
    clock->reset();
    EXPECT_EQ(p.updateVisitWait(), 0) << "no pause begun";

    p.beginVisitWait();
    EXPECT_EQ(p.visitWaitActive(), 1);
    clock->setTimeScale(0.0f); // paused: game time stands still
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        clock->step();
        EXPECT_EQ(p.updateVisitWait(), 0);
    }
    // Every frame is at least 1 ms; scaled by 1000 and capped at 100 ms, 500 ms take
    // exactly five frames.
    clock->setTimeScale(1000.0f);
    for (int32_t frame = 0; frame < 4; ++frame)
    {
        clock->step();
        EXPECT_EQ(p.updateVisitWait(), 0);
        // The darts stay readable during the pause: after four frames only 400 of the 500 ms have
        // passed.
        EXPECT_EQ(p.dartNumber(0), 5);
    }
    clock->step();
    EXPECT_EQ(p.updateVisitWait(), 1);
    EXPECT_EQ(p.visitWaitActive(), 0);
    EXPECT_EQ(p.dartNumber(0), 0);
    EXPECT_EQ(p.dartNumber(1), 0);
    // Puts back normal speed, since later users of the shared clock would otherwise run at 1000
    // times the rate.
    clock->reset();
    clock->setTimeScale(1.0f);
}

} // namespace
