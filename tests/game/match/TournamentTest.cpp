/*
 * Checks how a Tournament builds its rounds, orders its opponents and moves on as results come in.
 * A table of expected rounds per type is compared with a built tournament by one shared helper,
 * which looks up opponents through the tournament's own order, so it passes whichever way the
 * shuffle fell. The order itself is tested separately against a fixed base order. The later tests
 * rebuild, record results or set a round on an object already in use, to show what is reset and
 * what stays.
 */
#include "game/match/Tournament.h"
#include "tests/game/match/MatchTestSupport.h"

#include <array>
#include <set>
#include <vector>

namespace
{

using TournamentTest = MatchTest;

struct RoundRow
{
    // An index into the tournament's order, not an opponent number: position 9 is opponent 1 or 3,
    // depending on how the last pair fell.
    int position;
    float accuracy;
    int doubleIn;
    int legs;
    int sets;
    int start;
    int title;
};

// The rounds of every tournament type: opponent order position, accuracy, double in, legs
// to win a set, sets to win, start score and the "Menu" item of the title.
const std::vector<RoundRow> kTypes[5] = {
    {{9, 0.7f, 0, 3, 3, 501, 151},
     {7, 0.5f, 0, 3, 3, 501, 152},
     {5, 0.3f, 0, 3, 4, 501, 153},
     {4, 0.3f, 0, 3, 4, 501, 159},
     {2, 0.2f, 0, 3, 5, 501, 160},
     {0, 0.0f, 0, 3, 5, 501, 161}},
    {{9, 0.7f, 1, 3, 3, 501, 149},
     {7, 0.5f, 1, 3, 4, 501, 150},
     {5, 0.3f, 1, 3, 4, 501, 159},
     {3, 0.2f, 1, 3, 5, 501, 160},
     {0, 0.0f, 1, 3, 6, 501, 161}},
    {{9, 0.7f, 0, 11, 1, 501, 149},
     {7, 0.5f, 0, 5, 5, 501, 150},
     {5, 0.3f, 0, 5, 5, 501, 159},
     {3, 0.2f, 0, 5, 7, 501, 160},
     {0, 0.0f, 0, 5, 10, 501, 161}},
    {{9, 0.7f, 0, 6, 1, 301, 154},
     {7, 0.5f, 0, 6, 1, 301, 155},
     {6, 0.5f, 0, 8, 1, 301, 156},
     {5, 0.3f, 0, 8, 1, 301, 157},
     {4, 0.3f, 0, 11, 1, 301, 158},
     {2, 0.2f, 0, 11, 1, 301, 159},
     {1, 0.0f, 0, 11, 1, 301, 160},
     {0, 0.0f, 0, 13, 1, 301, 161}},
    {{9, 0.7f, 0, 3, 1, 501, 149},
     {7, 0.5f, 0, 7, 1, 501, 150},
     {5, 0.3f, 0, 11, 1, 501, 159},
     {3, 0.2f, 0, 13, 1, 501, 160},
     {0, 0.0f, 0, 15, 1, 501, 161}},
};

// Read as five neighbouring pairs, 6/7, 4/10, 9/2, 8/5 and 3/1. A shuffle may swap only within a
// pair, so the final, at position 0, is against 6 or 7.
constexpr int kBaseOrder[10] = {6, 7, 4, 10, 9, 2, 8, 5, 3, 1};

// Expects a tournament with no results since its last build: round 0 is current and no round has
// been played. After a rebuild it therefore also proves that earlier progress was cleared.
void expectRoundsOfType(const Tournament& t, int type)
{
    EXPECT_EQ(t.type(), type);
    EXPECT_EQ(t.name(), menuItem(2 + type));
    // Stops the helper before the loop can index the table with a count that does not match; the
    // calling test still goes on.
    ASSERT_EQ(t.roundCount(), static_cast<int>(kTypes[type].size()));
    EXPECT_EQ(t.currentRound(), 0);
    for (int i = 0; i < t.roundCount(); ++i)
    {
        const RoundRow& row = kTypes[type][i];
        const TournamentRound& round = t.round(i);
        EXPECT_EQ(round.name, menuItem(row.title)) << type << "/" << i;
        EXPECT_EQ(round.opponent, t.opponentAt(row.position)) << type << "/" << i;
        EXPECT_FLOAT_EQ(round.opponentAccuracy, row.accuracy) << type << "/" << i;
        EXPECT_EQ(round.doubleIn, row.doubleIn) << type << "/" << i;
        EXPECT_EQ(round.legsToWinSet, row.legs) << type << "/" << i;
        EXPECT_EQ(round.setsToWinMatch, row.sets) << type << "/" << i;
        EXPECT_EQ(round.startScore, row.start) << type << "/" << i;
        EXPECT_EQ(round.result, TournamentRound::kNotPlayed) << type << "/" << i;
        EXPECT_EQ(round.word, 0);
    }
    // The last round is always against order entry 0.
    EXPECT_EQ(t.round(t.roundCount() - 1).opponent, t.opponentAt(0));
}

TEST_F(TournamentTest, EveryTypeBuildsItsRoundsFromAShuffledOrder)
{
    for (int type = 0; type < 5; ++type)
    {
        Tournament t;
        // The second argument asks for a shuffle; 0 keeps the present order.
        t.buildRounds(type, 1);
        expectRoundsOfType(t, type);
        // Each pair of the base order is kept or swapped, nothing else.
        for (int pair = 0; pair < 10; pair += 2)
        {
            // Sets ignore order, so 6, 7 and 7, 6 compare equal, while a repeated opponent leaves
            // one element and fails.
            const std::set<int> got = {t.opponentAt(pair), t.opponentAt(pair + 1)};
            const std::set<int> base = {kBaseOrder[pair], kBaseOrder[pair + 1]};
            EXPECT_EQ(got, base) << "pair " << pair;
        }
    }
}

TEST_F(TournamentTest, ShufflingKeepsOrSwapsEachPairAtRandom)
{
    std::set<std::array<int, 10>> orders;
    for (int i = 0; i < 64; ++i)
    {
        Tournament t;
        t.buildRounds(0, 1);
        std::array<int, 10> order{};
        for (int p = 0; p < 10; ++p)
            order[p] = t.opponentAt(p);
        orders.insert(order);
    }
    // Five pairs allow 32 orders. If only three pairs could swap there would be 8 at most, so
    // passing needs at least four that do.
    EXPECT_GT(orders.size(), 8u);
}

TEST_F(TournamentTest, ABuildWithoutShuffleKeepsTheOrderAndAnUnknownTypeBuildsNothing)
{
    Tournament t;
    t.buildRounds(3, 1);
    std::array<int, 10> order{};
    for (int p = 0; p < 10; ++p)
        order[p] = t.opponentAt(p);
    // Puts the tournament in round 1, so the rebuild has progress to clear.
    t.recordResult(TournamentRound::kWon);

    // Type 2 has five rounds: rounds 5..7 of type 3 keep their contents.
    t.buildRounds(2, 0);
    expectRoundsOfType(t, 2);
    for (int p = 0; p < 10; ++p)
        EXPECT_EQ(t.opponentAt(p), order[p]);
    // Index 7 lies beyond the five rounds now counted, yet still reads as the final of type 3.
    EXPECT_EQ(t.round(7).legsToWinSet, 13);
    EXPECT_EQ(t.round(7).startScore, 301);
    EXPECT_EQ(t.round(5).name, menuItem(159));

    // The nearest values outside the valid types 0 to 4.
    t.buildRounds(5, 1);
    t.buildRounds(-1, 1);
    expectRoundsOfType(t, 2);
}

TEST_F(TournamentTest, OnlyAWinWithARoundToFollowAdvances)
{
    Tournament t;
    t.buildRounds(2, 1);
    t.recordResult(TournamentRound::kWon);
    EXPECT_EQ(t.currentRound(), 1);
    EXPECT_EQ(t.round(0).result, TournamentRound::kWon);
    t.recordResult(TournamentRound::kLost);
    EXPECT_EQ(t.currentRound(), 1);
    EXPECT_EQ(t.round(1).result, TournamentRound::kLost);
    // From round 1 three wins reach round 4, the last of five; the other three are recorded there
    // without moving on.
    for (int i = 0; i < 6; ++i)
        t.recordResult(TournamentRound::kWon);
    EXPECT_EQ(t.currentRound(), 4);
    EXPECT_EQ(t.round(4).result, TournamentRound::kWon);

    // A record never built (the quick game) stays in round 0.
    Tournament quick;
    quick.setRound(0, "Quick", 3, 0.5f, 1, 3, 2, 701);
    quick.recordResult(TournamentRound::kWon);
    EXPECT_EQ(quick.currentRound(), 0);
    EXPECT_EQ(quick.current().startScore, 701);
    EXPECT_EQ(quick.current().opponent, 3);
}

TEST_F(TournamentTest, SettingARoundClearsItsResultAndStartsAgain)
{
    Tournament t;
    t.buildRounds(0, 1);
    t.recordResult(TournamentRound::kWon);
    t.recordResult(TournamentRound::kLost);
    t.setRound(0, "Again", 4, 0.2f, 0, 5, 3, 301);
    EXPECT_EQ(t.currentRound(), 0);
    EXPECT_EQ(t.round(0).result, TournamentRound::kNotPlayed);
    EXPECT_EQ(t.round(0).name, BcString("Again"));
    // Only the round being set loses its result.
    EXPECT_EQ(t.round(1).result, TournamentRound::kLost);
}

} // namespace
