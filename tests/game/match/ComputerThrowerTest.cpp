/*
 * Checks how the computer opponent picks its aim, scatter, camera and waiting time. A small model
 * of the rules, expectedBed and expectedCamera, stands apart from the thrower, and the tests
 * compare the two after setting player 0's score and stepping updateFor, which returns 1 on the
 * frame that throws and 0 while waiting. The preset thinkTime decides which of these a test sees:
 * a large value shows the choices alone, zero forces a throw. Tests on drawn values seed the
 * random generator first so that they repeat.
 */
#include "tests/game/match/MatchSceneSupport.h"

#include "base/BcRandom.h"
#include "game/match/ComputerThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/Tournament.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace
{

struct Bed
{
    // The bull is 50 with multiplier 1, so it finishes a game although its multiplier is not 2; 25
    // with multiplier 1 is a bed of its own.
    int32_t number;
    int32_t multiplier;
};

// The bed for a remaining score, written out from the thrower's rules: finishing doubles
// and the bull, the singles that leave a double, the set-up table, then the trebles.
Bed expectedBed(int32_t r)
{
    // The order of the checks matters: 50 must be caught here as the bull, or the 41 to 52 range
    // below would answer single 18.
    if (r <= 40 && r % 2 == 0)
        return {r / 2, 2};
    if (r == 50)
        return {50, 1};
    // Each single leaves a power of two, which is an even score of at most 32: 27 takes 11 and
    // leaves 16, 39 takes 7 and leaves 32.
    static const std::map<int32_t, int32_t> oddSingles = {
        {3, 1},   {5, 1},   {7, 3},   {9, 1},   {11, 3},  {13, 5},  {15, 7},
        {17, 1},  {19, 3},  {21, 5},  {23, 7},  {25, 9},  {27, 11}, {29, 13},
        {31, 15}, {33, 1},  {35, 3},  {37, 5},  {39, 7}};
    if (auto it = oddSingles.find(r); it != oddSingles.end())
        return {it->second, 1};
    if (r >= 41 && r <= 52) // leaves 32, double 16
        return {r - 32, 1};
    if (r >= 53 && r <= 60) // leaves 40, double 20
        return {r - 40, 1};
    // Up to 95 and at 97, 101, 104 and 107 the bed leaves a finish in one dart: 61 less 25 leaves
    // 36, 87 less 51 leaves 36, 107 less 57 leaves 50. The larger scores otherwise only come down,
    // as 99 less 57 leaves 42.
    static const std::map<int32_t, Bed> table = {
        {61, {25, 1}},  {65, {25, 1}},  {62, {10, 3}},  {66, {10, 3}},  {70, {10, 3}},
        {63, {17, 3}},  {67, {17, 3}},  {79, {17, 3}},  {83, {17, 3}},  {87, {17, 3}},
        {91, {17, 3}},  {101, {17, 3}}, {64, {16, 3}},  {72, {16, 3}},  {80, {16, 3}},
        {88, {16, 3}},  {69, {19, 3}},  {73, {19, 3}},  {77, {19, 3}},  {89, {19, 3}},
        {93, {19, 3}},  {95, {19, 3}},  {97, {19, 3}},  {107, {19, 3}}, {71, {13, 3}},
        {74, {14, 3}},  {82, {14, 3}},  {75, {15, 3}},  {81, {15, 3}},  {85, {15, 3}},
        {78, {18, 3}},  {86, {18, 3}},  {90, {18, 3}},  {94, {18, 3}},  {104, {18, 3}},
        // the trebles of the larger scores
        {99, {19, 3}},  {105, {19, 3}}, {109, {19, 3}}, {113, {19, 3}}, {115, {19, 3}},
        {117, {19, 3}}, {119, {19, 3}}, {123, {19, 3}}, {126, {19, 3}}, {129, {19, 3}},
        {137, {19, 3}}, {139, {19, 3}}, {103, {17, 3}}, {111, {17, 3}}, {118, {18, 3}},
        {121, {18, 3}}};
    if (auto it = table.find(r); it != table.end())
        return it->second;
    // Scores missing from the table take treble 20, low ones too: 68 leaves 8 and 100 leaves 40.
    return {20, 3};
}

const char* expectedCamera(const Bed& bed)
{
    // Doubles are tested first, so double 20 gets the doubles camera and not the high one, which
    // is left for singles and trebles of 1, 5 and 20.
    if (bed.multiplier == 2 || bed.number == 50)
        return "BoardCamDouble@z1";
    if (bed.number == 1 || bed.number == 5 || bed.number == 20)
        return "BoardCamCPUHigh@z1";
    return "BoardCamCPU@z1";
}

class ComputerThrowerTest : public MatchSceneTest
{
protected:
    ComputerThrower& thrower() { return *m_top->computerThrower; }
    ZezovPlayer& player() { return *m_match->players[0]; }

    // The opponent accuracies the tournaments' rounds use.
    std::set<float> roundAccuracies()
    {
        // The set drops accuracies that several rounds share, so the sweep over all scores runs
        // once for each distinct value.
        std::set<float> accuracies;
        Tournament tournament;
        for (int32_t type = 0; type < Tournament::kTypeCount; ++type)
        {
            tournament.buildRounds(type, 0);
            for (int32_t i = 0; i < tournament.roundCount(); ++i)
                accuracies.insert(tournament.round(i).opponentAccuracy);
        }
        return accuracies;
    }
};

TEST_F(ComputerThrowerTest, EveryRemainingScoreGivesTheBedScatterAndCameraOfTheRules)
{
    // With fewer than two accuracies the sweep could not show that scatter follows the round's
    // accuracy.
    const std::set<float> accuracies = roundAccuracies();
    ASSERT_GE(accuracies.size(), 2u);
    MatchCamera* view = m_match->cameras->view(m_match->cameras->currentView);
    for (float accuracy : accuracies)
        for (int32_t doubleIn : {0, 1})
            for (int32_t r = 2; r <= 501; ++r)
            {
                setRound(accuracy, doubleIn, 501);
                // The visit so far counts against the remaining score.
                player().remaining = r + 7;
                player().visitTotal = 7;
                // A wait far longer than the 16 ms frame keeps the dart in the hand, yet target,
                // scatter and camera must already be chosen on this frame.
                thrower().thinkTime = 5000.0f;
                ASSERT_EQ(thrower().updateFor(16.0f), 0);
                // With double-in, the untouched starting score of 501 aims at double 20. That is
                // no finishing dart, so it keeps the wider 1.3 scatter.
                const bool opening = doubleIn && r == 501;
                const Bed bed = opening ? Bed{20, 2} : expectedBed(r);
                const bool finish = !opening && ((r <= 40 && r % 2 == 0) || r == 50);
                SCOPED_TRACE("remaining " + std::to_string(r) + " accuracy " +
                             std::to_string(accuracy) + " double-in " + std::to_string(doubleIn));
                EXPECT_EQ(thrower().remaining, r);
                EXPECT_EQ(thrower().targetNumber, bed.number);
                EXPECT_EQ(thrower().targetMultiplier, bed.multiplier);
                EXPECT_FLOAT_EQ(thrower().scatter, accuracy + (finish ? 1.0f : 1.3f));
                EXPECT_STREQ(view->pointNames[0].c_str(), expectedCamera(bed));
            }
}

TEST_F(ComputerThrowerTest, TheDoublesCameraStandsBesideTheBedFacingAsItsPoint)
{
    MatchCamera* view = m_match->cameras->view(m_match->cameras->currentView);
    const GsCameraPoint& named = point("BoardCamDouble@z1");
    BcMatrix4 rotation = BcMatrix4::identity();
    rotation.setEulerRotation(named.rotation);
    // These scores give doubles 20, 1 and 16 and the bull, beds in different places, so a camera
    // fixed at one spot would fail.
    for (int32_t r : {40, 2, 32, 50})
    {
        player().remaining = r;
        thrower().thinkTime = 100.0f;
        thrower().updateFor(16.0f);
        const BcVector3 aim = m_match->board->aimPoint(thrower().targetNumber,
                                                       thrower().targetMultiplier, 0);
        // Row 3 holds the position, which follows the aim point; the first three rows hold the
        // rotation, which comes from the named point alone.
        const BcMatrix4& m = view->cameras[0].transform();
        EXPECT_FLOAT_EQ(m[3].x, aim.x + 4.0f) << r;
        EXPECT_FLOAT_EQ(m[3].y, aim.y) << r;
        EXPECT_FLOAT_EQ(m[3].z, 20.0f) << r;
        for (int row = 0; row < 3; ++row)
        {
            EXPECT_FLOAT_EQ(m[row].x, rotation[row].x);
            EXPECT_FLOAT_EQ(m[row].y, rotation[row].y);
            EXPECT_FLOAT_EQ(m[row].z, rotation[row].z);
        }
    }
}

TEST_F(ComputerThrowerTest, FirstDartIsThrownAtOnceAndLaterOnesWaitTheTimeDrawnBefore)
{
    randomSeed(1234);
    player().remaining = 501;
    // The throwing call also draws the wait before the next dart, so thinkTime is read only after
    // it.
    EXPECT_EQ(thrower().updateFor(16.0f), 1);
    const float waited = thrower().thinkTime;
    ASSERT_GE(waited, 1000.0f);
    // The wait drains by the frame time; the frame after it runs out throws.
    int frames = 0;
    while (thrower().updateFor(100.0f) == 0)
        ++frames;
    // A wait of 1250 would take 13 frames: twelve leave 50, the thirteenth uses that up but still
    // returns 0, and the fourteenth throws without being counted.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(waited / 100.0f)));
}

TEST_F(ComputerThrowerTest, ScatterAndThinkTimesStayWithinTheirBoundsOverSeededDraws)
{
    struct Case
    {
        float accuracy;
        int32_t remaining;
        float scatter;
        float longestThink;
    };
    // The pair 180 and 179 pins the score at which the longest wait changes from 3000 to 4000.
    // Scatter is accuracy plus 1.3, or plus 1.0 on a finish: 0.7 gives 2.0 at 180 and 1.7 at 32.
    const Case cases[] = {{0.0f, 501, 1.3f, 3000.0f}, {0.7f, 180, 2.0f, 3000.0f},
                          {0.7f, 179, 2.0f, 4000.0f}, {0.0f, 40, 1.0f, 4000.0f},
                          {0.7f, 32, 1.7f, 4000.0f}};
    for (const Case& c : cases)
    {
        randomSeed(77);
        setRound(c.accuracy, 0, 501);
        player().remaining = c.remaining;
        float minDx = 1e9f, maxDx = -1e9f, minThink = 1e9f, maxThink = -1e9f;
        for (int i = 0; i < 400; ++i)
        {
            // Clearing the wait drawn by the previous throw makes every pass throw, so the 400
            // passes give 400 draws of both scatter and wait.
            thrower().thinkTime = 0.0f;
            ASSERT_EQ(thrower().updateFor(16.0f), 1);
            const BcVector3 aim = m_match->board->aimPoint(thrower().targetNumber,
                                                           thrower().targetMultiplier, 1);
            const float dx = thrower().targetPoint.x - aim.x;
            const float dy = thrower().targetPoint.y - aim.y;
            EXPECT_FLOAT_EQ(thrower().scatter, c.scatter);
            // The limit holds for x and y separately, so the scatter area is a square and a corner
            // may lie farther from the aim than the scatter value.
            EXPECT_LE(std::fabs(dx), c.scatter);
            EXPECT_LE(std::fabs(dy), c.scatter);
            minDx = std::min(minDx, dx);
            maxDx = std::max(maxDx, dx);
            minThink = std::min(minThink, thrower().thinkTime);
            maxThink = std::max(maxThink, thrower().thinkTime);
        }
        // The draws spread over the bounds rather than sitting in one spot.
        EXPECT_LT(minDx, -c.scatter * 0.8f) << c.remaining;
        EXPECT_GT(maxDx, c.scatter * 0.8f) << c.remaining;
        EXPECT_GE(minThink, 1000.0f);
        EXPECT_LE(maxThink, c.longestThink);
        // Coming within 200 of the limit shows that it is really reached; a thrower that stopped
        // at 3000 would pass the upper bound of 4000 but fail here.
        EXPECT_GT(maxThink, c.longestThink - 200.0f) << c.remaining;
    }
}

} // namespace
