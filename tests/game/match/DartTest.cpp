#include "tests/game/match/MatchSceneSupport.h"

#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "base/BcTimer.h"
#include "game/match/Dart.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Where the thrower's hand releases the dart: at the oche, a little right of the board's
// middle and below the bull.
const BcVector3 kHand{5.0f, 160.0f, 230.0f};

bool sameBits(const BcVector3& a, const BcVector3& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class DartTest : public MatchSceneTest
{
protected:
    // A dart in the hand; the registry releases it with the test. Without `board` it flies
    // to the target's plane and is moved off nothing.
    Dart* dart(bool board = true)
    {
        Dart* d = new Dart(BcString().format("dart%d", m_count++), board ? m_match.get() : nullptr, 0);
        d->setPosition(kHand);
        return d;
    }

    // Runs frames of the given lengths (repeating the list) until the dart lands; the
    // number of frames it took, or -1 when it has not landed after 20 s.
    static int flyToLanding(Dart& d, const std::vector<float>& frames)
    {
        float flown = 0.0f;
        for (int i = 0; flown < 20.0f; ++i)
        {
            const float dt = frames[static_cast<size_t>(i) % frames.size()];
            d.flightStep(dt);
            flown += dt;
            if (d.flightState == Dart::kLanded)
                return i + 1;
        }
        return -1;
    }

    int m_count = 0;
};

TEST_F(DartTest, LaunchesAtAGridOfBoardPointsLandWhereAimed)
{
    randomSeed(99);
    for (float x = -16.0f; x <= 16.0f; x += 4.0f)
        for (float y = 152.0f; y <= 184.0f; y += 4.0f)
        {
            Dart* d = dart(false);
            const BcVector3 target{x, y, 1.5f};
            d->launch(target, 0);
            ASSERT_EQ(d->flightState, Dart::kFlying);
            ASSERT_GT(flyToLanding(*d, {1.0f / 60.0f}), 0);
            EXPECT_NEAR(d->position().x, x, 0.05f) << x << "," << y;
            EXPECT_NEAR(d->position().y, y, 0.5f) << x << "," << y;
            EXPECT_FLOAT_EQ(d->position().z, 1.5f);
            EXPECT_EQ(d->inFlight, 0);
            Dart::resetFlyingZezov();
        }
}

TEST_F(DartTest, LandingPointIsTheSameBitsWhateverTheFrameSplit)
{
    randomSeed(5);
    std::vector<float> randomSplit;
    for (int i = 0; i < 64; ++i)
        randomSplit.push_back(randomRange(0.0005f, 0.05f));
    const std::vector<std::vector<float>> splits = {{1.0f / 60.0f}, {1.0f / 30.0f}, randomSplit};
    const BcVector3 target = m_match->board->aimPoint(19, 3, 0);
    std::vector<BcVector3> landings;
    for (const std::vector<float>& frames : splits)
    {
        Dart::resetFlyingZezov();
        randomSeed(321); // the same launch speed each time
        Dart* d = dart();
        d->launch(target, 0);
        ASSERT_GT(flyToLanding(*d, frames), 0);
        landings.push_back(d->position());
    }
    EXPECT_TRUE(sameBits(landings[0], landings[1]));
    EXPECT_TRUE(sameBits(landings[0], landings[2]));
    EXPECT_NEAR(landings[0].x, target.x, 0.5f);
}

TEST_F(DartTest, FixedStepsCarryTheRestOfEachFrame)
{
    struct Case
    {
        std::vector<float> frames;
        int steps;
        float carried;
    };
    const Case cases[] = {{{0.004f}, 1, 0.0f},
                          {{0.0039f}, 0, 0.0039f},
                          {{0.0039f, 0.0001f}, 1, 0.0039f + 0.0001f - 0.004f},
                          {{0.02f}, 5, 0.02f - 5 * 0.004f}};
    for (const Case& c : cases)
    {
        Dart::resetFlyingZezov();
        Dart* d = dart(false);
        d->launch({0.0f, 170.0f, 1.5f}, 0);
        // The reference path: the same launch stepped one step at a time.
        BcVector3 expected = d->position();
        BcVector3 v = d->velocity;
        for (int i = 0; i < c.steps; ++i)
        {
            expected = expected + v * 0.004f;
            v = v + BcVector3(0.0f, -980.0f, 0.0f) * 0.004f;
        }
        for (float dt : c.frames)
            d->flightStep(dt);
        EXPECT_TRUE(sameBits(d->position(), expected)) << c.steps;
        EXPECT_NEAR(d->timeCarried, c.carried, 1e-6f) << c.steps;
    }
}

TEST_F(DartTest, ASplitViewDrawingTwiceAFrameDoesNotSpeedTheFlight)
{
    // View 1 asks the dart for its frame work once a frame, view 0 twice.
    std::vector<int> framesTaken;
    for (int asks : {1, 2})
    {
        Dart::resetFlyingZezov();
        randomSeed(8);
        Dart* d = dart();
        d->launch(m_match->board->aimPoint(20, 1, 0), 0);
        int frames = 0;
        while (d->flightState != Dart::kLanded && frames < 1000)
        {
            stepClock(1000.0 / 60.0);
            for (int i = 0; i < asks; ++i)
                d->updateRenderItems();
            ++frames;
        }
        framesTaken.push_back(frames);
    }
    EXPECT_GT(framesTaken[0], 10);
    EXPECT_LT(framesTaken[0], 1000);
    EXPECT_EQ(framesTaken[0], framesTaken[1]);
}

TEST_F(DartTest, ADartWithoutAModelStillLandsAndSaysSoOnce)
{
    Dart* d = dart();
    // Waiting for the hand, a dart has nothing to draw yet and says nothing.
    stepClock(20.0);
    d->update();
    EXPECT_EQ(errorLog().find("has no model to draw"), std::string::npos);
    d->launch(m_match->board->aimPoint(5, 1, 0), 0);
    for (int frames = 0; d->flightState != Dart::kLanded && frames < 1000; ++frames)
    {
        stepClock(20.0);
        d->update();
    }
    EXPECT_EQ(d->flightState, Dart::kLanded);
    const std::string log = errorLog();
    const std::string line = "has no model to draw";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

TEST_F(DartTest, LaunchingAFlyingDartChangesNothing)
{
    Dart* d = dart();
    d->launch(m_match->board->aimPoint(20, 3, 0), 0);
    d->flightStep(0.05f);
    const BcVector3 position = d->position(), velocity = d->velocity, target = d->target;
    const float speed = d->launchSpeed, carried = d->timeCarried;
    d->launch(m_match->board->aimPoint(3, 2, 0), 0);
    EXPECT_TRUE(sameBits(d->position(), position));
    EXPECT_TRUE(sameBits(d->velocity, velocity));
    EXPECT_TRUE(sameBits(d->target, target));
    EXPECT_EQ(d->launchSpeed, speed);
    EXPECT_EQ(d->timeCarried, carried);
    EXPECT_EQ(d->flightState, Dart::kFlying);
}

TEST_F(DartTest, ASecondDartAtTheSamePointEndsOutsideTheFirstsBox)
{
    const BcVector3 target = m_match->board->aimPoint(20, 3, 0);
    for (int32_t seed : {1, 2, 3, 4})
    {
        Dart::resetFlyingZezov();
        randomSeed(seed);
        // A match makes its darts first: making a dart empties the table of flying darts.
        Dart* first = dart();
        Dart* second = dart();
        first->launch(target, 0);
        ASSERT_GT(flyToLanding(*first, {0.02f}), 0);
        second->launch(target, 0);
        ASSERT_GT(flyToLanding(*second, {0.02f}), 0);
        const BcVector3 p = second->position().transformed(first->frame().inverse());
        const bool inside = p.x > first->boxMin.x && p.x < first->boxMax.x &&
                            p.y > first->boxMin.y && p.y < first->boxMax.y &&
                            p.z > first->boxMin.z && p.z < first->boxMax.z;
        EXPECT_FALSE(inside) << seed << ": " << p.x << "," << p.y << "," << p.z << " from " << first->position().x << "," << first->position().y << " to " << second->position().x << "," << second->position().y << "," << second->position().z;
    }
}

TEST_F(DartTest, ADartLaunchedWithEverySlotTakenFliesAndNoLaterDartMeetsIt)
{
    // Three darts far apart fill the table.
    const BcVector3 spots[] = {m_match->board->aimPoint(11, 2, 0), m_match->board->aimPoint(6, 2, 0),
                               m_match->board->aimPoint(3, 2, 0)};
    std::vector<Dart*> visit;
    for (int i = 0; i < 3; ++i)
        visit.push_back(dart());
    Dart* fourth = dart();
    Dart* alone = dart();
    for (size_t i = 0; i < 3; ++i)
    {
        visit[i]->launch(spots[i], 0);
        ASSERT_GT(flyToLanding(*visit[i], {0.02f}), 0);
    }
    const BcVector3 target = m_match->board->aimPoint(20, 3, 0);
    randomSeed(44);
    fourth->launch(target, 0);
    ASSERT_GT(flyToLanding(*fourth, {0.02f}), 0);
    for (int32_t i = 0; i < Dart::kFlyingSlots; ++i)
        EXPECT_EQ(Dart::flyingDart(i), visit[static_cast<size_t>(i)]);
    // A dart on the fourth's line is not turned by it: it lands where the fourth did.
    randomSeed(44);
    alone->setPosition(fourth->launchPosition);
    alone->launch(target, 0);
    ASSERT_GT(flyToLanding(*alone, {0.02f}), 0);
    EXPECT_TRUE(sameBits(alone->position(), fourth->position()));
}

TEST_F(DartTest, TargetsWithNoHorizontalDistanceFlyAndEnd)
{
    const BcVector3 targets[] = {kHand, kHand + BcVector3(0.0f, -50.0f, 0.0f),
                                 kHand + BcVector3(0.0f, 30.0f, 0.0f)};
    for (const BcVector3& target : targets)
    {
        Dart::resetFlyingZezov();
        Dart* d = dart();
        d->launch(target, 0);
        EXPECT_TRUE(std::isfinite(d->velocity.x) && std::isfinite(d->velocity.y) &&
                    std::isfinite(d->velocity.z));
        ASSERT_GT(flyToLanding(*d, {0.1f}), 0);
        EXPECT_TRUE(std::isfinite(d->position().y));
        EXPECT_EQ(d->score(), 0);
    }
}

TEST_F(DartTest, ScoreCountsOnlyALandedDartOnTheBoard)
{
    Dart* d = dart();
    EXPECT_EQ(d->score(), 0); // in the hand
    d->launch(m_match->board->aimPoint(20, 3, 0), 0);
    d->flightStep(0.1f);
    EXPECT_EQ(d->score(), 0); // in flight
    ASSERT_GT(flyToLanding(*d, {0.02f}), 0);
    int32_t number = 0, multiplier = 0;
    m_match->board->scoreAt(d->position().x, d->position().y, d->position().z, number, multiplier);
    EXPECT_EQ(d->score(), number * multiplier);
    EXPECT_GT(d->score(), 0);

    Dart::resetFlyingZezov();
    Dart* wide = dart();
    wide->launch({60.0f, 167.6f, 1.5f}, 0);
    ASSERT_GT(flyToLanding(*wide, {0.02f}), 0);
    EXPECT_EQ(wide->score(), 0); // off the board
}

} // namespace

namespace
{

TEST_F(DartTest, AStepIntoAnotherDartsBoxIsPushedOutOfTheFaceItCrosses)
{
    // The other dart sits unturned at the hand, so its frame is the world moved to kHand.
    Dart* other = dart();
    Dart* mover = dart();
    other->launch(m_match->board->aimPoint(20, 3, 0), 0);
    ASSERT_EQ(Dart::flyingDart(0), other);
    mover->velocity = {-500.0f, 0.0f, 0.0f};
    struct Case
    {
        const char* what;
        BcVector3 from, to, expected; // relative to the other dart
    };
    // Crossing the +x face: the step ends 1.7 further on at x = -1.4, which is 1.895 past
    // the face; the end is pushed out by that and the half-width 0.495.
    const Case cases[] = {
        {"through the +x face", {3.0f, 0.0f, 5.0f}, {0.3f, 0.0f, 5.0f}, {2.69f, 0.0f, 5.0f}},
        {"starting inside", {0.1f, 0.0f, 5.0f}, {-0.2f, 0.0f, 5.0f}, {-0.2f, 0.0f, 5.0f}},
        {"passing above", {3.0f, 2.0f, 5.0f}, {0.3f, 2.0f, 5.0f}, {0.3f, 2.0f, 5.0f}},
    };
    for (const Case& c : cases)
    {
        BcVector3 to = kHand + c.to;
        mover->deflectOffZezov(kHand + c.from, to);
        EXPECT_NEAR(to.x, kHand.x + c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(to.y, kHand.y + c.expected.y, 1e-4f) << c.what;
        EXPECT_NEAR(to.z, kHand.z + c.expected.z, 1e-4f) << c.what;
    }
}

} // namespace
