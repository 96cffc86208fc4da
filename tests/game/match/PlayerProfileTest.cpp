/*
 * Feeds visits to a player profile and checks the statistics it keeps. Each call to
 * addMatchStatistics() passes three dart scores, the number of darts thrown and flags for a won
 * leg, a break and a counted match. The tests cover a fresh profile, single visits on both sides
 * of each score band, running averages, won legs and a visit without darts.
 */
#include "game/match/PlayerProfile.h"
#include "tests/game/match/MatchTestSupport.h"

namespace
{

using PlayerProfileTest = MatchTest;

// All four names come out the same while the shader name differs; the average is already 0 before
// any dart.
TEST_F(PlayerProfileTest, ANewProfileTakesItsNamesFromThePlayersTable)
{
    const PlayerProfile profile;
    EXPECT_EQ(profile.name(), BcString("Player Twelve"));
    EXPECT_EQ(profile.secondName(), BcString("Player Twelve"));
    EXPECT_EQ(profile.thirdName(), BcString("Player Twelve"));
    EXPECT_EQ(profile.modelName(), BcString("Player Twelve"));
    EXPECT_EQ(profile.shaderName(), BcString("Human_1_1_1"));
    EXPECT_EQ(profile.optionWord1(), 0);
    EXPECT_EQ(profile.optionWord2(), 0);
    EXPECT_EQ(profile.averagePerDart(), 0.0f);
    EXPECT_EQ(profile.matchScore(), 0u);
}

TEST_F(PlayerProfileTest, OneVisitCountsByItsTotal)
{
    // Totals sit on the edges of the bands: 99 and 100, 139 and 140, 179 and 180. A visit counts
    // in one band at most, so 180 adds nothing to the 140 band.
    const struct
    {
        uint32_t s1, s2, s3;
        int darts;
        uint32_t v100, v140, v180;
        float visits;
        float darted;
        float dartPoints;
    } visits[] = {
        {60, 60, 60, 3, 0, 0, 1, 1, 3, 180},
        {60, 60, 20, 3, 0, 1, 0, 1, 3, 140},
        {60, 60, 59, 3, 0, 1, 0, 1, 3, 179},
        {50, 50, 0, 3, 1, 0, 0, 1, 3, 100},
        {60, 40, 39, 3, 1, 0, 0, 1, 3, 139},
        {33, 33, 33, 3, 0, 0, 0, 1, 3, 99},
        {0, 0, 0, 3, 0, 0, 0, 1, 3, 0},
        // Fewer than three darts: only the darts thrown count, and no visit.
        {60, 60, 60, 1, 0, 0, 0, 0, 1, 60},
        {60, 60, 60, 2, 0, 0, 0, 0, 2, 120},
    };
    for (const auto& v : visits)
    {
        PlayerProfile profile;
        // The return value is the sum of all three scores even when fewer darts were thrown: 60,
        // 60, 60 with one dart returns 180 but adds only 60 dart points.
        EXPECT_EQ(profile.addMatchStatistics(v.s1, v.s2, v.s3, v.darts, 0, 0, 0),
                  v.s1 + v.s2 + v.s3);
        const std::string what = std::to_string(v.s1) + "," + std::to_string(v.s2) + "," +
                                 std::to_string(v.s3) + " in " + std::to_string(v.darts);
        EXPECT_EQ(profile.visits100To139(), v.v100) << what;
        EXPECT_EQ(profile.visits140To179(), v.v140) << what;
        EXPECT_EQ(profile.visits180(), v.v180) << what;
        EXPECT_EQ(profile.completeVisits(), v.visits) << what;
        EXPECT_EQ(profile.dartsThrown(), v.darted) << what;
        EXPECT_EQ(profile.totalDartPoints(), v.dartPoints) << what;
        // Points are divided by darts thrown, so 60, 60, 60 with two darts gives 120 / 2 = 60.
        EXPECT_FLOAT_EQ(profile.averagePerDart(), v.dartPoints / v.darted) << what;
        // With a single complete visit the average equals its points; with none it is 0 rather
        // than a division by zero.
        EXPECT_FLOAT_EQ(profile.averagePerVisit(), v.visits > 0 ? v.dartPoints : 0.0f) << what;
        EXPECT_EQ(profile.highestCheckout(), 0u) << what;
    }
}

TEST_F(PlayerProfileTest, AveragesFollowEveryVisit)
{
    PlayerProfile profile;
    profile.addMatchStatistics(60, 60, 60, 3, 0, 0, 0);
    EXPECT_FLOAT_EQ(profile.averagePerVisit(), 180.0f);
    profile.addMatchStatistics(50, 50, 0, 3, 0, 0, 0);
    // Two complete visits: (180 + 100) / 2 = 140.
    EXPECT_FLOAT_EQ(profile.averagePerVisit(), 140.0f);
    EXPECT_FLOAT_EQ(profile.averagePerDart(), 280.0f / 6.0f);
    // A single dart of 20 brings the dart average to 300 points over 7 darts, but the visit
    // average and its total of 280 stay put because the visit is incomplete.
    profile.addMatchStatistics(20, 0, 0, 1, 1, 0, 0);
    EXPECT_FLOAT_EQ(profile.averagePerVisit(), 140.0f);
    EXPECT_FLOAT_EQ(profile.averagePerDart(), 300.0f / 7.0f);
    EXPECT_EQ(profile.completeVisitTotal(), 280.0f);
    EXPECT_EQ(profile.visits180(), 1u);
    EXPECT_EQ(profile.visits100To139(), 1u);
}

TEST_F(PlayerProfileTest, AWinningVisitCountsAsACheckout)
{
    // The won flag opens the gate for the other two: a break or a counted match registers only
    // with a won leg, and then each independently of the other.
    const struct
    {
        uint32_t s1, s2, s3;
        int darts, won, broke, counts;
        uint32_t checkout, breaks, score;
    } legs[] = {
        // The checkout compares the sum of the three scores passed, whatever the dart count.
        {40, 20, 0, 1, 1, 0, 0, 60, 0, 0},
        {60, 57, 40, 3, 1, 1, 1, 157, 1, 1},
        {32, 0, 0, 1, 1, 1, 0, 32, 1, 0},
        {32, 0, 0, 1, 1, 0, 1, 32, 0, 1},
        // Not a won leg: break and match flags are ignored.
        {60, 60, 60, 3, 0, 1, 1, 0, 0, 0},
    };
    for (const auto& l : legs)
    {
        PlayerProfile profile;
        profile.addMatchStatistics(l.s1, l.s2, l.s3, l.darts, l.won, l.broke, l.counts);
        EXPECT_EQ(profile.highestCheckout(), l.checkout) << l.s1 << "," << l.s2 << "," << l.s3;
        EXPECT_EQ(profile.breaks(), l.breaks) << l.s1;
        EXPECT_EQ(profile.matchScore(), l.score) << l.s1;
    }

    // The highest checkout keeps its maximum, so 40 after 100 leaves 100, while breaks and match
    // score add up over calls.
    PlayerProfile profile;
    profile.addMatchStatistics(100, 0, 0, 1, 1, 1, 1);
    profile.addMatchStatistics(40, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(profile.highestCheckout(), 100u);
    EXPECT_EQ(profile.breaks(), 2u);
    EXPECT_EQ(profile.matchScore(), 2u);
    EXPECT_EQ(profile.dartsThrown(), 2.0f);
}

// Even a won leg may arrive with zero darts; the average then has to be 0, not the NaN that 0 / 0
// would give in floating point.
TEST_F(PlayerProfileTest, NoDartsLeavesTheAverageFinite)
{
    PlayerProfile profile;
    profile.addMatchStatistics(0, 0, 0, 0, 1, 0, 0);
    EXPECT_EQ(profile.averagePerDart(), 0.0f);
    EXPECT_EQ(profile.dartsThrown(), 0.0f);
}

} // namespace
