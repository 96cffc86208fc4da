/*
 * Plays whole career events by recording round results, then checks the points, prize money,
 * trophies and ranking that follow. Player 0 is the human and 1..10 are the professionals; places
 * and order positions count from 0. A result is worth points as soon as the event is decided, but
 * money, flags and the ranking table change only in advance(), which also moves on to the next
 * event. Ranking columns 0..4 hold the latest result of each event and 5..9 the one before it.
 */
#include "game/match/CareerData.h"
#include "tests/game/match/MatchTestSupport.h"

namespace
{

using CareerDataTest = MatchTest;

// Indexed by finishing place, 0 for the winner. There are eleven entries because the human joins
// ten professionals.
constexpr int kPoints[11] = {50, 45, 42, 38, 35, 32, 30, 28, 25, 23, 15};
// Also by place. Neighbouring places can share a prize, as 4 to 7 do, so the tests check points as
// well as money to tell them apart.
constexpr int kPrize[11] = {20000, 10000, 7000, 7000, 3500, 3500, 3500, 3500, 2000, 2000, 1000};

// Starting points of each ranking row, columns 0..9.
constexpr int kStart[11][10] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},           {25, 25, 25, 25, 25, 25, 25, 25, 25, 25},
    {32, 32, 32, 32, 32, 35, 35, 35, 35, 32}, {28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {23, 23, 23, 23, 23, 23, 23, 23, 23, 23}, {30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {50, 50, 50, 50, 50, 45, 45, 45, 45, 50}, {45, 45, 45, 45, 45, 50, 50, 50, 50, 45},
    {35, 35, 35, 35, 35, 32, 32, 32, 32, 35}, {38, 38, 38, 38, 38, 42, 42, 42, 38, 38},
    {42, 42, 42, 42, 42, 38, 38, 38, 42, 42},
};
// The row sums of kStart: row 2, for example, is 6 x 32 + 4 x 35 = 332.
constexpr int kStartTotals[11] = {0, 250, 332, 280, 230, 300, 480, 470, 338, 392, 408};

// Order positions of the opponents of each event's rounds.
const std::vector<int> kPositions[5] = {{9, 7, 5, 4, 2, 0},
                                        {9, 7, 5, 3, 0},
                                        {9, 7, 5, 3, 0},
                                        {9, 7, 6, 5, 4, 2, 1, 0},
                                        {9, 7, 5, 3, 0}};

// Plays the current event: wins every round before `losingRound` and loses that one
// (a losing round past the last wins the event).
void playEvent(CareerData& career, int losingRound)
{
    Tournament& event = career.currentEventRecord();
    for (int i = 0; i < event.roundCount(); ++i)
    {
        const bool lost = i == losingRound;
        event.recordResult(lost ? TournamentRound::kLost : TournamentRound::kWon);
        // Later rounds stay unplayed after a loss. The event is now decided, but the career still
        // waits for advance().
        if (lost)
            return;
    }
}

// What player k (1..10) scores when the human finishes at `place`.
int professionalPoints(const Tournament& event, int k, int place)
{
    // The human takes one place, and those who would have stood there or lower move down by one.
    // With the human at place 5, position 4 keeps kPoints[4] = 35, while position 5 gets
    // kPoints[6] = 30.
    const int i = event.positionOf(k);
    return i < place ? kPoints[i] : kPoints[i + 1];
}

TEST_F(CareerDataTest, ANewCareerStartsFromTheStartingRanking)
{
    CareerData career;
    EXPECT_EQ(career.currentEvent(), 0);
    EXPECT_EQ(career.seasonsCompleted(), 0);
    EXPECT_EQ(career.prizeMoney(), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(career.flag(i), 0);
    for (int e = 0; e < 5; ++e)
    {
        EXPECT_EQ(career.event(e).type(), e);
        EXPECT_EQ(career.event(e).roundCount(), static_cast<int>(kPositions[e].size()));
    }
    for (int r = 0; r < 11; ++r)
    {
        EXPECT_EQ(career.row(r).player, r);
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(career.row(r).points[c], kStart[r][c]) << r << "/" << c;
        EXPECT_EQ(career.row(r).total, kStartTotals[r]) << r;
    }
    // Players in falling order of kStartTotals: 6 leads with 480, 7 follows with 470, and the
    // human is last with 0.
    const int ranked[11] = {6, 7, 10, 9, 8, 2, 5, 3, 1, 4, 0};
    for (int place = 0; place < 11; ++place)
        EXPECT_EQ(career.entryAtPlace(place)->player, ranked[place]) << place;
    // Places outside 0..10 give null instead of an entry.
    EXPECT_EQ(career.entryAtPlace(-1), nullptr);
    EXPECT_EQ(career.entryAtPlace(11), nullptr);
}

TEST_F(CareerDataTest, AWonEventPaysTheTopPointsThePrizeAndTheTrophy)
{
    CareerData career;
    playEvent(career, 99);
    const Tournament& event = career.event(0);
    // The first argument is the player and the second the event, despite the method's name.
    EXPECT_EQ(career.pointsForPlace(0, 0), 50);
    EXPECT_EQ(career.lastPlace(), 0);
    // With the human in first place, all ten professionals drop one place, hence the + 1.
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(career.pointsForPlace(k, 0), kPoints[event.positionOf(k) + 1]) << k;
    EXPECT_EQ(career.pointsForPlace(event.opponentAt(0), 0), 45);

    career.advance();
    EXPECT_EQ(career.prizeMoney(), 20000);
    EXPECT_EQ(career.flag(0), 1);
    EXPECT_EQ(career.currentEvent(), 1);
    EXPECT_EQ(career.row(0).points[0], 50);
    EXPECT_EQ(career.row(0).points[5], 0);
    const int finalist = career.event(0).opponentAt(0);
    EXPECT_EQ(career.row(finalist).points[0], 45);
    // advance() moved the old value of column 0 into column 5 before writing the new one, so the
    // finalist's starting points are still found there.
    EXPECT_EQ(career.row(finalist).points[5], kStart[finalist][0]);
    for (int r = 0; r < 11; ++r)
    {
        // The total covers all ten columns, so it has to follow both the new result and the moved
        // one.
        int sum = 0;
        for (int c = 0; c < 10; ++c)
            sum += career.row(r).points[c];
        EXPECT_EQ(career.row(r).total, sum) << r;
    }
}

// Tries a loss in each round of each event, every time in a fresh career. An opponent at order
// position p finishes at place p, which puts the human at p + 1: losing to position 9 means place
// 10, 15 points and 1000 in prize money.
TEST_F(CareerDataTest, ALossPlacesTheHumanJustBehindWhoeverKnockedItOut)
{
    for (int e = 0; e < 5; ++e)
        for (int round = 0; round < static_cast<int>(kPositions[e].size()); ++round)
        {
            CareerData career;
            // Event e can only be reached by finishing those before it; each is lost in its first
            // round to get there.
            for (int before = 0; before < e; ++before)
            {
                playEvent(career, 0);
                career.advance();
            }
            ASSERT_EQ(career.currentEvent(), e);
            playEvent(career, round);
            const Tournament& event = career.event(e);
            const int place = kPositions[e][round] + 1;
            const std::string where =
                "event " + std::to_string(e) + " round " + std::to_string(round);

            EXPECT_EQ(career.pointsForPlace(0, e), kPoints[place]) << where;
            EXPECT_EQ(career.lastPlace(), place) << where;
            for (int k = 1; k <= 10; ++k)
                EXPECT_EQ(career.pointsForPlace(k, e), professionalPoints(event, k, place))
                    << where << " player " << k;

            // Money and the old column value are read before advance(), which changes both.
            const int money = career.prizeMoney();
            const int previous = career.row(0).points[e];
            career.advance();
            EXPECT_EQ(career.prizeMoney() - money, kPrize[place]) << where;
            EXPECT_EQ(career.row(0).points[e], kPoints[place]) << where;
            EXPECT_EQ(career.row(0).points[e + 5], previous) << where;
            EXPECT_EQ(career.flag(e), 0) << where;
        }
}

TEST_F(CareerDataTest, ALossToOrderPositionFourSplitsTheFieldAroundTheHuman)
{
    // Knocked out by order position 4: place 5, 32 points, 3500; positions 0..4 score
    // 50, 45, 42, 38, 35 and 5..9 score 30, 28, 25, 23, 15.
    CareerData career;
    playEvent(career, 3); // event 0's fourth round is against order position 4
    const Tournament& event = career.event(0);
    EXPECT_EQ(career.pointsForPlace(0, 0), 32);
    const int expected[10] = {50, 45, 42, 38, 35, 30, 28, 25, 23, 15};
    for (int position = 0; position < 10; ++position)
        EXPECT_EQ(career.pointsForPlace(event.opponentAt(position), 0), expected[position]);
    career.advance();
    EXPECT_EQ(career.prizeMoney(), 3500);
}

TEST_F(CareerDataTest, AFullSeasonStartsTheNextOneAndKeepsItsPointsAside)
{
    CareerData career;
    // One win (99 is past the last round) and four losses, giving places 0, 6, 10, 3 and 1. The
    // prizes are 20000 + 3500 + 1000 + 7000 + 10000 = 41500.
    const int losingRounds[5] = {99, 2, 0, 5, 4};
    int seasonOne[11][5] = {};
    int money = 0;
    for (int e = 0; e < 5; ++e)
    {
        playEvent(career, losingRounds[e]);
        const int place = losingRounds[e] == 99 ? 0 : kPositions[e][losingRounds[e]] + 1;
        money += kPrize[place];
        career.advance();
        for (int r = 0; r < 11; ++r)
        {
            // Kept for the second season, when these points should turn up five columns further
            // on.
            seasonOne[r][e] = career.row(r).points[e];
            EXPECT_EQ(career.row(r).points[e + 5], kStart[r][e]) << r << "/" << e;
        }
    }
    // The fifth advance() closes the season: the event index returns to 0 and the draws are
    // unplayed again, while money and trophies carry over.
    EXPECT_EQ(career.seasonsCompleted(), 1);
    EXPECT_EQ(career.currentEvent(), 0);
    EXPECT_EQ(career.prizeMoney(), money);
    EXPECT_EQ(career.flag(0), 1);
    for (int e = 0; e < 5; ++e)
    {
        EXPECT_EQ(career.event(e).type(), e);
        EXPECT_EQ(career.event(e).currentRound(), 0);
        for (int i = 0; i < career.event(e).roundCount(); ++i)
            EXPECT_EQ(career.event(e).round(i).result, TournamentRound::kNotPlayed);
    }

    // The second season moves the first one's points into columns 5..9.
    for (int e = 0; e < 5; ++e)
    {
        playEvent(career, 0);
        career.advance();
    }
    EXPECT_EQ(career.seasonsCompleted(), 2);
    for (int r = 0; r < 11; ++r)
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ(career.row(r).points[e + 5], seasonOne[r][e]) << r << "/" << e;
    // In all five events the first opponent is order position 9, so each loss means place 10: 15
    // points, and 5 x 1000 on top of the first season's money.
    EXPECT_EQ(career.row(0).points[0], kPoints[10]);
    EXPECT_EQ(career.prizeMoney(), money + 5 * kPrize[10]);
}

TEST_F(CareerDataTest, StartingANewCareerForgetsTheOldOne)
{
    CareerData career;
    playEvent(career, 99);
    career.advance();
    // Called on a career that already has money, a trophy and points, so a field left unreset
    // would show.
    career.startNew();
    EXPECT_EQ(career.currentEvent(), 0);
    EXPECT_EQ(career.prizeMoney(), 0);
    EXPECT_EQ(career.flag(0), 0);
    EXPECT_EQ(career.row(0).total, 0);
}

} // namespace
