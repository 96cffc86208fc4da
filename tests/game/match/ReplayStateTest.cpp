/*
 * Runs a ReplayState over a small match built by hand and checks its camera, slow motion, blinking
 * mark and end. A test throws a dart with throwFirstDart(), creates the replay with start() and
 * then calls frame(), which moves the clock, the darts and the replay in that order. Two pieces of
 * global state matter: the random seed decides the camera, and the frame clock holds the slowed
 * time scale.
 */
#include "tests/game/match/MatchSceneSupport.h"

#include "base/BcRandom.h"
#include "game/match/Dart.h"
#include "game/match/MatchCamera.h"
#include "game/match/ReplayState.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Where the test darts start from. The last test compares z with it to show that a dart was not
// moved.
const BcVector3 kHand{5.0f, 160.0f, 230.0f};

// A replay run by itself over a match whose first player has thrown one dart into the
// treble 20, on the virtual clock in frames of 1/60 s.
class ReplayStateTest : public MatchSceneTest
{
protected:
    ReplayStateTest()
    {
        // Objects registered so far are released before the new match and its parts are made.
        GsObjectRegistry::instance()->releaseObjects();
        m_match = std::make_unique<ZezovGameState>();
        m_match->built = 1;
        m_match->board = new Dartboard();
        m_match->cameras = new MatchCameraSet(m_match.get());
        for (int32_t i = 0; i < 2; ++i)
            m_match->players[i] = new ZezovPlayer(BcString(i == 0 ? "human" : "stroud"),
                                                  m_match.get(), i, i == 0 ? 1 : 0);
    }
    ~ReplayStateTest() override
    {
        BcState::destroy(m_replay);
        // The time scale belongs to the clock singleton, so a test that stops in mid-replay would
        // otherwise slow the next one.
        BcFrameClock::instance()->setTimeScale(1.0f);
    }

    // Player 0's first dart thrown and landed in the treble 20.
    Dart& throwFirstDart()
    {
        ZezovPlayer& p = *m_match->players[0];
        Dart& d = *p.darts[0];
        d.setPosition(kHand);
        d.launch(m_match->board->aimPoint(20, 3, 0), 0);
        // Stepped directly, without the frame clock, so the dart has already landed before a
        // replay starts. The visit count is then set to 1, because with 0 the replay finds no last
        // dart.
        while (d.flightState == Dart::kFlying)
            d.flightStep(1.0f / 60.0f);
        p.dartsInVisit = 1;
        return d;
    }

    // A seed under which the replay's first draw picks the camera.
    static int32_t seedFor(int32_t choice)
    {
        // Makes the same draw as the replay, randomIntRange(0, 2), for seeds from 1 upwards until
        // the wanted choice comes. The search uses up that draw, so start() has to seed again with
        // the result.
        for (int32_t seed = 1; seed < 1000; ++seed)
        {
            randomSeed(seed);
            if (static_cast<int32_t>(randomIntRange(0, 2)) == choice)
                return seed;
        }
        ADD_FAILURE() << "no seed picks camera " << choice;
        return 1;
    }

    ReplayState* start(int32_t choice)
    {
        BcState::destroy(m_replay);
        m_replay = new ReplayState(m_match.get());
        // Seeded last, after the old replay is gone and the new one is built, so that the next
        // draw is the replay's camera choice.
        randomSeed(seedFor(choice));
        return m_replay;
    }

    // One frame: the clock, the replayed dart's flight (as the zone would move it), the
    // replay's update and drawing. Returns what the update returned.
    int32_t frame(double ms = 1000.0 / 60.0)
    {
        // The clock goes first so that darts and replay work with the same time step. The darts
        // move before the replay, so a camera that follows the dart aims at its new position.
        stepClock(ms);
        for (Dart* d : m_match->players[0]->darts)
            d->update();
        const int32_t left = m_replay->update();
        m_replay->renderPass();
        return left;
    }

    GsCamera& replayCamera() const { return m_match->cameras->view(2)->cameras[0]; }
    static float timeScale() { return BcFrameClock::instance()->timeScale(); }
    // Engine seconds as a float, so that Dart::landingTime can be subtracted from it.
    static float now() { return static_cast<float>(BcTimer::instance()->seconds()); }

    // Owned by the fixture: start() destroys the previous replay and the destructor the last one.
    ReplayState* m_replay = nullptr;
};

TEST_F(ReplayStateTest, TheLastDartFliesAgainInSlowMotionThroughTheChosenCamera)
{
    struct Row
    {
        int32_t choice;
        const char* camera;
        float fieldOfView; // at the launch
    };
    for (const Row& row : {Row{0, "ReplayCam1@z1", 5.0f}, Row{1, "ReplayCam2@z1", 30.0f},
                           Row{2, "ReplayCam3@z1", 30.0f}})
    {
        SCOPED_TRACE(row.choice);
        Dart& d = throwFirstDart();
        // Kept before the replay starts, because the replay launches the same dart again and its
        // position changes.
        const BcVector3 landed = d.position();
        ReplayState* replay = start(row.choice);
        // A single frame chooses the camera, launches the dart and slows the clock; 0 means the
        // replay goes on.
        ASSERT_EQ(frame(), 0);
        EXPECT_EQ(replay->cameraChoice, row.choice);
        EXPECT_EQ(replay->dart, &d);
        EXPECT_EQ(replay->launched, 1);
        EXPECT_FLOAT_EQ(timeScale(), ReplayState::kTimeScale);
        EXPECT_EQ(d.replaying, 1);
        EXPECT_EQ(d.flightState, Dart::kFlying);
        EXPECT_EQ(m_match->cameras->currentView, ReplayState::kReplayView);
        EXPECT_STREQ(m_match->cameras->view(2)->pointNames[0].c_str(), row.camera);
        GsCamera& cam = replayCamera();
        EXPECT_FLOAT_EQ(cam.fieldOfView(), row.fieldOfView);
        // No level: the planes of a stage without zones.
        EXPECT_FLOAT_EQ(cam.nearDistance(), 6.0f);
        EXPECT_FLOAT_EQ(cam.farDistance(), 80000.0f);
        BcVector3 eye;
        cam.transform().translation(eye);
        const BcVector3 looked = row.choice == 0 ? landed : d.position();
        const BcVector3 towards = (looked - eye).normalised();
        // Row 2 is the camera's viewing direction. The dot product of two unit vectors is 1 when
        // they point the same way, and 1e-4 less allows about 0.8 degrees.
        const BcVector4& z = cam.transform().row(2);
        EXPECT_NEAR(z.x * towards.x + z.y * towards.y + z.z * towards.z, 1.0f, 1e-4f)
            << "the camera looks at the " << (row.choice == 0 ? "landing point" : "dart");
        if (row.choice == 2)
        {
            EXPECT_NEAR(eye.z, d.position().z + ReplayState::kChaseOffset, 1e-3f);
            EXPECT_NEAR(eye.x, d.position().x, 1e-3f);
        }

        // The slowed flight lands where the first one did; a second of engine time later
        // the replay ends and gives the clock its pace back.
        int32_t frames = 0;
        // The limit keeps a dart that never lands from hanging the test; the assertion after the
        // loop then fails.
        while (d.flightState == Dart::kFlying && frames < 2000)
        {
            const BcVector3 eyeBefore = [&] {
                BcVector3 e;
                replayCamera().transform().translation(e);
                return e;
            }();
            ASSERT_EQ(frame(), 0);
            ++frames;
            BcVector3 eyeAfter;
            replayCamera().transform().translation(eyeAfter);
            if (row.choice == 0)
            {
                EXPECT_TRUE(eyeAfter.x == eyeBefore.x && eyeAfter.z == eyeBefore.z)
                    << "the landing camera stays";
            }
        }
        ASSERT_EQ(d.flightState, Dart::kLanded);
        EXPECT_NEAR(d.position().x, landed.x, 1e-3f);
        EXPECT_NEAR(d.position().y, landed.y, 1e-3f);
        // At a fifth of the pace the flight takes about five times its 60-odd frames.
        EXPECT_GT(frames, 100);
        const float landedAt = d.landingTime;
        int32_t left = 0;
        // 200 frames are about 3.3 s of the virtual clock, well over the second that the replay
        // waits after the landing.
        for (int32_t f = 0; f < 200 && !left; ++f)
            left = frame();
        EXPECT_EQ(left, 1);
        // The first frame past the second ends it (its leave takes at most one more).
        EXPECT_GT(now() - landedAt, ReplayState::kLandedSeconds);
        // 0.04 s is a little more than two frames of 1/60 s.
        EXPECT_LT(now() - landedAt, ReplayState::kLandedSeconds + 0.04f);
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
        // On leaving, the replay hands view 2 to a collecting camera; any of the three is
        // accepted.
        const BcPooledString collect = m_match->cameras->view(2)->pointNames[0];
        EXPECT_TRUE(collect.c_str() == std::string("CollectCam@z1") ||
                    collect.c_str() == std::string("CollectCam2@z1") ||
                    collect.c_str() == std::string("CollectCam3@z1"))
            << collect.c_str();
        // The next camera needs new players, since these darts have already been thrown and
        // replayed.
        GsObjectRegistry::instance()->releaseObjects();
        m_match->players[0] = new ZezovPlayer(BcString("human"), m_match.get(), 0, 1);
        m_match->players[1] = new ZezovPlayer(BcString("stroud"), m_match.get(), 1, 0);
    }
}

TEST_F(ReplayStateTest, TheZoomCameraNarrowsFromThirtyToTenDegreesAfterTheFirstPartOfTheFlight)
{
    throwFirstDart();
    ReplayState* replay = start(1);
    ASSERT_EQ(frame(), 0);
    float narrowedAt = -1.0f;
    // flightTimer counts slowed time, so one second of it is about 300 frames.
    while (replay->dart->flightState == Dart::kFlying && replay->flightTimer < 1.0f)
    {
        frame();
        const float fov = replayCamera().fieldOfView();
        const float t = replay->flightTimer;
        if (t <= ReplayState::kZoomDelay)
            EXPECT_FLOAT_EQ(fov, 30.0f) << t;
        else
        {
            EXPECT_LT(fov, 30.0f) << t;
            EXPECT_GE(fov, 10.0f) << t;
        }
        // Keeps the first moment at which the angle is exactly 10, which works because the
        // narrowing stops on that value.
        if (narrowedAt < 0.0f && fov == 10.0f)
            narrowedAt = t;
    }
    ASSERT_GT(narrowedAt, 0.0f) << "the flight ended before the zoom did";
    // One slowed frame is 1/300 s.
    EXPECT_NEAR(narrowedAt - ReplayState::kZoomDelay, 0.16f, 0.01f);
}

TEST_F(ReplayStateTest, TheMarkBlinksATenthOfASecondOnAndOff)
{
    throwFirstDart();
    ReplayState* replay = start(0);
    std::vector<float> flips;
    int32_t shown = replay->blinkOn;
    float gameTime = 0.0f;
    for (int32_t f = 0; f < 400 && flips.size() < 6; ++f)
    {
        ASSERT_EQ(frame(), 0);
        // The blink is timed with the slowed clock, so the scaled steps are added up. A tenth of a
        // second is about 30 frames, and six changes need about 180 of the 400 allowed.
        gameTime += BcFrameClock::instance()->deltaSeconds();
        if (replay->blinkOn != shown)
        {
            flips.push_back(gameTime);
            shown = replay->blinkOn;
        }
    }
    ASSERT_EQ(flips.size(), 6u);
    // Only gaps between changes count, so the length of the first phase does not matter. A change
    // can come up to one slowed frame late, 0.0033 s, which 0.004 covers.
    for (size_t i = 1; i < flips.size(); ++i)
        EXPECT_NEAR(flips[i] - flips[i - 1], ReplayState::kBlinkSeconds, 0.004f) << i;
}

TEST_F(ReplayStateTest, AReplayWithoutALastDartEndsAtOnceAndLeavesTheDartsAlone)
{
    ZezovPlayer& p = *m_match->players[0];
    p.dartsInVisit = 0;
    Dart& d = *p.darts[0];
    d.setPosition(kHand);
    d.flightState = Dart::kLanded;
    ReplayState* replay = start(0);
    int32_t left = frame();
    // The end may come with the first or the second update, so one more frame is allowed.
    if (!left)
        left = frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(replay->dart, nullptr);
    // The dart is still landed, unmarked and at its old z, so it was never launched again.
    EXPECT_EQ(d.flightState, Dart::kLanded);
    EXPECT_EQ(d.replaying, 0);
    EXPECT_EQ(d.position().z, kHand.z);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

} // namespace
