/*
 * Checks how the display system reads its settings from Game.ini, brings up the renderer, and
 * passes the frame clock's time on to the shader manager and the displacement maps. The objects
 * involved are process-wide singletons, so the fixture destroys them around each test and gives it
 * a working directory of its own. Time flows one way: the clock is stepped first, and beginFrame()
 * then picks up its game time.
 */
#include "base/BcDisplaySystem.h"
#include "base/BcEvaluatorOwner.h"
#include "base/BcFrameClock.h"
#include "base/BcGraphFactory.h"
#include "base/BcTokeniser.h"
#include "render/RcRenderer.h"
#include "render/RcShaderManager.h"
#include "scene/GsGraphics.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/support/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

class DisplaySystemTest : public ::testing::Test
{
protected:
    // The reset before a test clears singletons left by other tests in the same process, and the
    // one after it leaves none behind.
    DisplaySystemTest() : cwd(folder.path()) { reset(); }
    ~DisplaySystemTest() override { reset(); }

    static void reset()
    {
        BcDisplaySystem::destroyInstance();
        GsGraphics::destroyInstance();
        RcRenderer::destroyInstance();
        RcShaderManager::destroyInstance();
        BcFrameClock::destroyInstance();
        BcGraphFactory::destroyInstance();
    }

    TempDirectory folder;
    ScopedWorkingDirectory cwd;
};

TEST_F(DisplaySystemTest, SettingsFromGameIni)
{
    struct Case
    {
        const char* ini; // null: no file
        int32_t width, height, fullScreen, vSync, tvX, tvY, pal;
    };
    // A bad line leaves the earlier value in place: "Width 0" keeps 1024, and a missing or surplus
    // word changes nothing. A size of 8192 is taken and 8193 refused. After NTSC, a later "pal"
    // line does not bring pal back to 1.
    const Case cases[] = {
        {nullptr, 640, 480, 0, 0, 0, 0, 1},
        {"Width 800\nHeight 600\nFullScreen 2\nVSync 1\ntvxoffset 3\ntvyoffset -4\n", 800, 600, 2,
         1, 3, -4, 1},
        {"screenmode NTSC\nscreenmode pal\n", 640, 480, 0, 0, 0, 0, 0},
        {"FULLSCREEN yes\nVSync 1 2\nWidth\n", 640, 480, 0, 0, 0, 0, 1},
        {"Width 1024\nWidth 0\nHeight x\n", 1024, 480, 0, 0, 0, 0, 1},
        // Beyond what the graphics device makes: the size stays, as for the window.
        {"Width 99999\nHeight 8193\n", 640, 480, 0, 0, 0, 0, 1},
        {"Width 8192\nHeight 1\n", 8192, 1, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ini ? c.ini : "(no Game.ini)");
        // Removes the previous row's file, so a row with a null ini finds none wherever it stands
        // in the table.
        std::remove("Game.ini");
        if (c.ini)
            folder.write("Game.ini", c.ini);
        const BcDisplaySystem::Settings s = BcDisplaySystem::readSettings();
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.fullScreen, c.fullScreen);
        EXPECT_EQ(s.vSync, c.vSync);
        EXPECT_EQ(s.tvXOffset, c.tvX);
        EXPECT_EQ(s.tvYOffset, c.tvY);
        EXPECT_EQ(s.pal, c.pal);
    }
}

TEST_F(DisplaySystemTest, InitialiseBringsTheRendererUpAndFramesGoThroughIt)
{
    folder.write("Game.ini", "Width 320\nHeight 200\nFullScreen 1\n");
    BcDisplaySystem* display = BcDisplaySystem::instance();
    display->initialise(nullptr);
    RcRenderer* renderer = RcRenderer::instance();
    EXPECT_TRUE(renderer->isInitialised());
    EXPECT_EQ(GsGraphics::instance()->screenWidth(), 320u);
    EXPECT_EQ(GsGraphics::instance()->screenHeight(), 200u);
    EXPECT_TRUE(renderer->isFullScreen());
    EXPECT_EQ(display->camera(), nullptr);

    // The clock is stepped before the frame begins, because beginFrame() takes over the game time
    // that the clock holds at that moment.
    BcFrameClock::instance()->step();
    display->beginFrame();
    EXPECT_TRUE(renderer->isInFrame());
    EXPECT_EQ(display->frameTime(), static_cast<float>(BcFrameClock::instance()->gameTime()));
    EXPECT_EQ(RcShaderManager::instance()->time(), display->frameTime());
    display->endFrame();
    EXPECT_FALSE(renderer->isInFrame());
    EXPECT_EQ(GsGraphics::instance()->frameNumber(), 1);
    EXPECT_EQ(display->framesBegun(), 1);
    EXPECT_EQ(display->framesEnded(), 1);
}

TEST_F(DisplaySystemTest, BeginFrameBringsDisplacementMapsToTheFrameTime)
{
    folder.write("maps.txt", "displacementmap ripple\n{\ncreate data 1 1\n{\n1\n}\nmanip inc\n}\n");
    BcTokeniser reader("maps.txt");
    BcEvaluatorOwner owner;
    bool parsed = false;
    ASSERT_TRUE(BcGraphFactory::instance()->create(reader, owner, parsed));
    ASSERT_TRUE(parsed);

    // Two and a half seconds of game time on the virtual counter, uncapped.
    sys::HighResolutionClock::setVirtual(true);
    BcFrameClock* clock = BcFrameClock::instance();
    clock->setMaxDeltaMs(0.0f);
    // The frequency is the number of ticks in a second, so 5 / 2 of it is 2.5 seconds.
    sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() * 5 / 2);
    clock->step();
    // reset() does not touch this switch, so the test turns it back itself. The step is already
    // taken, so the frame below still sees 2.5 seconds.
    sys::HighResolutionClock::setVirtual(false);

    BcDisplaySystem* display = BcDisplaySystem::instance();
    display->beginFrame();
    display->endFrame();
    EXPECT_FLOAT_EQ(display->frameTime(), 2.5f);
    // "manip inc" adds the frame time, rounded half to even, to the base value: 1 + 2.
    EXPECT_EQ(BcGraphFactory::instance()->findDisplacementMap("ripple")->output()[0], 3);
}

} // namespace
