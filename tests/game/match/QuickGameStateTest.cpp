#include "tests/game/match/MatchSceneSupport.h"

#include "game/match/GameIntroState.h"
#include "game/match/QuickGameDisplayState.h"
#include "game/match/QuickGameState.h"
#include "world/GsLevel.h"

#include <string>

namespace
{

// Counts its leave steps.
class CountingQuickGame : public QuickGameState
{
public:
    int32_t steps = 0;

protected:
    int32_t leaveStep() override
    {
        ++steps;
        return QuickGameState::leaveStep();
    }
};

class QuickGameStateTest : public MatchSceneTest
{
protected:
    QuickGameStateTest()
    {
        // The venue menu names the venue in the current match, a copy of the quick game's
        // record.
        m_top->currentMatch = *m_top->quickGameRecord;
        m_top->currentMatch.setSecondName("Environment2");
    }
    ~QuickGameStateTest() override { BcState::destroy(m_quick); }

    int32_t frame()
    {
        stepClock(1000.0 / 60.0);
        return m_quick->update();
    }

    CountingQuickGame* m_quick = nullptr;
};

TEST_F(QuickGameStateTest, TheTopStateStartsItForTheQuickGame)
{
    m_top->startQuickGame();
    BcState* started = m_top->queuedChild() ? m_top->queuedChild() : m_top->pendingChild();
    ASSERT_NE(started, nullptr);
    EXPECT_TRUE(started->name().equalsNoCase(BcString("QuickGameState")));
}

TEST_F(QuickGameStateTest, TheVenueLoadsAfterAFrameThenTheDisplayFrameThenTheMatch)
{
    // The venue is the level loaded already: it loads again all the same.
    m_top->level->setName("Environment2");
    // The venue's empty camera, and another point active before the display frame.
    GsCameraPoint empty;
    empty.name = GsObjectRegistry::instance()->objectName(QuickGameDisplayState::kCameraPoint);
    StaticCamera::instance()->setPoints(empty);
    StaticCamera::instance()->findPoint(GsObjectRegistry::instance()->objectName("StageCam@z1"))
        ->active = 1;
    m_quick = new CountingQuickGame();
    testing::internal::CaptureStdout();
    EXPECT_EQ(frame(), 0);
    const std::string first = testing::internal::GetCapturedStdout();
    EXPECT_EQ(first.find("loading the venue"), std::string::npos) << "one frame passes first";
    EXPECT_EQ(m_quick->stage(), BcState::kNotStarted);
    testing::internal::CaptureStdout();
    frame();
    const std::string second = testing::internal::GetCapturedStdout();
    EXPECT_NE(second.find("loading the venue \"Environment2\""), std::string::npos) << second;
    EXPECT_STREQ(m_top->level->name().c_str(), "Environment2");

    // The display state lasts one frame (it comes and goes within one update), with the
    // venue's empty camera made the active point; the match follows.
    ZezovGameState* match = nullptr;
    int32_t frames = 0;
    for (; frames < 6 && !match; ++frames)
    {
        frame();
        match = dynamic_cast<ZezovGameState*>(m_quick->currentChild());
    }
    ASSERT_NE(match, nullptr);
    EXPECT_LE(frames, 2);
    EXPECT_EQ(point(QuickGameDisplayState::kCameraPoint).active, 1);
    EXPECT_EQ(point("StageCam@z1").active, 0);
    EXPECT_EQ(m_quick->finished, 0);

    // The match ends: the quick game leaves behind the loading screen after 13 leave steps.
    match->requestLeave();
    int32_t left = 0;
    for (int f = 0; f < 40 && !left; ++f)
        left = frame();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(m_quick->finished, 1);
    EXPECT_EQ(m_top->loadingScreen, 1);
    EXPECT_EQ(m_quick->steps, QuickGameState::kLeaveFrames + 1);
}

} // namespace
