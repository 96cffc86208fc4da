/*
 * Checks how a match's set of camera views is laid out, how a view takes its camera from a named
 * point of the level, and how it follows a recorded path. The path tests write a small animation
 * file, load it into a player and step the time until the path ends. A view holds on to its player
 * while the path runs and lets go of it in the update that finds the end.
 */
#include "tests/game/match/MatchSceneSupport.h"

#include "base/BcMissingAssetReport.h"
#include "game/match/AnimationPlayer.h"
#include "game/match/MatchCamera.h"
#include "tools/AnimWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{

class MatchCameraTest : public MatchSceneTest
{
protected:
    // The report is shared, so it is emptied before each test; the count of missing camera points
    // would otherwise include earlier ones.
    MatchCameraTest() { BcMissingAssetReport::instance()->clear(); }
    ~MatchCameraTest() override { BcMissingAssetReport::destroyInstance(); }

    MatchCameraSet& set() { return *m_match->cameras; }

    // A camera path of one bone moving from `from` to `to` over `durationMs`.
    void writePath(const char* file, uint32_t durationMs, const BcVector3& from, const BcVector3& to)
    {
        tools::AnimFile anim;
        anim.endTime = durationMs;
        tools::AnimKey a, b;
        a.time = 0;
        b.time = durationMs;
        for (int i = 0; i < 3; ++i)
        {
            a.position[i] = (&from.x)[i];
            b.position[i] = (&to.x)[i];
        }
        anim.tracks.push_back({a, b});
        m_dir.write(file, tools::writeAnim(anim));
    }
};

TEST_F(MatchCameraTest, TheSetStartsOnTheStageWithFourViewsOverTheScreen)
{
    EXPECT_EQ(set().currentView, 1);
    ASSERT_EQ(set().views.size(), 4u);
    struct ViewCase
    {
        // The expected number of cameras, which must equal the number of viewports: a view pairs
        // them by index.
        size_t cameras;
        // Positions and sizes are fractions of the screen: view 0 splits it at 0.5 between its two
        // cameras, and the others fill it.
        float left0, width0;
        const char* first;
    };
    const ViewCase cases[] = {{2, 0.0f, 0.5f, "BoardCamCPU@z1"},
                              {1, 0.0f, 1.0f, "StageCam@z1"},
                              {1, 0.0f, 1.0f, "CollectCam@z1"},
                              {1, 0.0f, 1.0f, "OutsideCam@z1"}};
    for (int32_t v = 0; v < 4; ++v)
    {
        const MatchCamera& view = *set().view(v);
        const ViewCase& c = cases[v];
        EXPECT_EQ(view.type, v);
        ASSERT_EQ(view.cameras.size(), c.cameras);
        ASSERT_EQ(view.viewports.size(), c.cameras);
        EXPECT_FLOAT_EQ(view.viewports[0].position.x, c.left0);
        EXPECT_FLOAT_EQ(view.viewports[0].size.x, c.width0);
        EXPECT_FLOAT_EQ(view.viewports[0].size.y, 1.0f);
        EXPECT_STREQ(view.pointNames[0].c_str(), c.first);
    }
    EXPECT_FLOAT_EQ(set().view(0)->viewports[1].position.x, 0.5f);
    EXPECT_STREQ(set().view(0)->pointNames[1].c_str(), "PlayerCam@z1");
    // An index just outside either end gives null, so callers can test the result.
    EXPECT_EQ(set().view(-1), nullptr);
    EXPECT_EQ(set().view(4), nullptr);
    MatchCamera extra(0, &set());
    // The returned ratio is 320 / 480 = 0.6667, the same aspect that the half-screen cameras of
    // view 0 are checked for in the next test.
    EXPECT_FLOAT_EQ(extra.addViewport(320.0f, 0.0f, 640.0f, 480.0f), 320.0f / 480.0f);
}

TEST_F(MatchCameraTest, SelectingACameraTakesThePointsPlaceLensAndRange)
{
    struct Case
    {
        int32_t view, camera;
        const char* name;
        float roll;
        // Follows from the viewport, not from the point: 0.6667 for a camera on half of the screen
        // and 1.3333 for one on all of it.
        float aspect;
    };
    const Case cases[] = {{0, 0, "BoardCamCPU@z1", 0.0f, 0.6667f},
                          {0, 1, "PlayerCam@z1", 0.3f, 0.6667f},
                          {1, 0, "StageCam@z1", 0.0f, 1.3333f},
                          {3, 0, "OutsideCam@z1", -1.2f, 1.3333f}};
    for (const Case& c : cases)
    {
        // Changes the level's own point, not a copy, and does so before selectCamera, which has to
        // read the new roll.
        GsCameraPoint& p = const_cast<GsCameraPoint&>(point(c.name));
        p.roll = c.roll;
        set().selectCamera(c.view, c.camera, c.name);
        const GsCamera& camera = set().view(c.view)->cameras[static_cast<size_t>(c.camera)];
        BcMatrix4 expected = BcMatrix4::identity();
        expected.setEulerRotation(p.rotation);
        // Row 3 of the matrix holds the position, so the rotation is set first and the translation
        // written over it.
        expected[3] = BcVector4(p.position.x, p.position.y, p.position.z, 1.0f);
        if (c.roll != 0.0f)
        {
            // The roll turns the view first, about its own z axis.
            BcMatrix4 roll = BcMatrix4::identity();
            roll.setRotationZ(c.roll);
            expected = roll.multiply(expected);
        }
        for (int r = 0; r < 4; ++r)
        {
            EXPECT_FLOAT_EQ(camera.transform()[r].x, expected[r].x) << c.name;
            EXPECT_FLOAT_EQ(camera.transform()[r].y, expected[r].y) << c.name;
            EXPECT_FLOAT_EQ(camera.transform()[r].z, expected[r].z) << c.name;
            EXPECT_FLOAT_EQ(camera.transform()[r].w, expected[r].w) << c.name;
        }
        // The point stores its field of view in radians and the camera in degrees, hence the
        // factor 180 / pi.
        EXPECT_FLOAT_EQ(camera.fieldOfView(), p.fieldOfView * 57.29578f) << c.name;
        EXPECT_NEAR(camera.aspect(), c.aspect, 0.0001f) << c.name;
        EXPECT_FLOAT_EQ(camera.nearDistance(), 0.2f);
        EXPECT_FLOAT_EQ(camera.farDistance(), p.range);
    }
}

TEST_F(MatchCameraTest, ANameTheLevelLacksKeepsTheCameraAndIsReportedOnce)
{
    set().selectCamera(1, 0, "StageCam@z1");
    // A copy, not a reference, since the selections below act on the camera itself.
    const BcMatrix4 before = set().view(1)->cameras[0].transform();
    for (int i = 0; i < 3; ++i)
        set().selectCamera(1, 0, "NoSuchCam@z1");
    const BcMatrix4& after = set().view(1)->cameras[0].transform();
    // Compared byte by byte: the transform has to be untouched, not merely close.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(std::memcmp(&after[r], &before[r], sizeof before[r]), 0);
    // Three failed selections of the same name make one entry.
    EXPECT_EQ(BcMissingAssetReport::instance()->count(BcMissingAssetReport::kCameraPoint), 1u);
    // Out-of-range views and cameras are ignored rather than written past.
    set().selectCamera(7, 0, "StageCam@z1");
    set().selectCamera(1, 3, "StageCam@z1");
}

TEST_F(MatchCameraTest, PathsEndTheFrameTheirTimeReachesTheDurationUnlessLooping)
{
    writePath("enter_1.campath", 500, {0.0f, 100.0f, 400.0f}, {50.0f, 150.0f, 200.0f});
    for (int32_t looping : {0, 1})
    {
        // A new player for each case, so the looping run does not start from the finished state of
        // the other.
        AnimationPlayer player;
        ASSERT_TRUE(player.load("enter_1.campath"));
        player.looping = looping;
        int ended = 0;
        // Twelve frames of 100 ms cover 1200 ms, more than twice the path, so a looping player has
        // had two chances to end and must have taken neither.
        for (int frame = 1; frame <= 12 && !ended; ++frame)
        {
            player.updateFor(100.0f);
            ended = player.isFinished();
            if (ended)
            {
                // 5 x 100 ms = 500 ms: the path ends in the frame that reaches the duration
                // exactly, not in the one after.
                EXPECT_EQ(frame, 5);
            }
        }
        EXPECT_EQ(ended, looping ? 0 : 1);
    }
}

TEST_F(MatchCameraTest, AViewFollowsItsPathAndDropsItAtTheEnd)
{
    writePath("win_1.campath", 300, {0.0f, 100.0f, 400.0f}, {30.0f, 130.0f, 100.0f});
    AnimationPlayer player;
    ASSERT_TRUE(player.load("win_1.campath"));
    MatchCamera& view = *set().view(1);
    view.setPathPlayer(&player);
    // The first update only starts the player and leaves its time at 0, so it is not counted among
    // the frames below.
    view.updatePath(); // starts only
    EXPECT_EQ(player.started, 1);
    EXPECT_EQ(player.time, 0.0f);
    int frames = 0;
    // The limit of 20 keeps a view that never drops its player from looping for ever.
    while (view.pathPlayer() && frames < 20)
    {
        stepClock(50.0);
        view.updatePath();
        ++frames;
        if (view.pathPlayer())
        {
            // The camera stands where the path's bone is at the player's time.
            const float f = std::min(player.time / 300.0f, 1.0f);
            EXPECT_NEAR(view.cameras[0].transform()[3].x, 30.0f * f, 0.01f);
            EXPECT_NEAR(view.cameras[0].transform()[3].z, 400.0f - 300.0f * f, 0.01f);
        }
    }
    // 300 ms of path at 50 ms a frame: six frames advance it, the seventh finds the end.
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(view.pathPlayer(), nullptr);
}

} // namespace
