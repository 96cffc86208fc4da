#include "base/BcResourceManager.h"
#include "scene/GsFlashMovie.h"
#include "tests/scene/FlashTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

class ContentMatchMoviesReadBack : public FlashTest
{
protected:
    ContentMatchMoviesReadBack() : m_cwd(GeneratedContent::instance().path())
    {
        std::filesystem::remove("error.log");
        BcResourceManager::destroyInstance();
        BcResourceManager::instance()->pushLevel();
    }
    ~ContentMatchMoviesReadBack() override
    {
        BcResourceManager::destroyInstance();
        std::filesystem::remove("error.log");
    }

    ScopedWorkingDirectory m_cwd;
};

// Each movie the match plays, the labels it plays it by, and a pixel of the 64 x 48 frame
// that its panel covers once open.
const struct
{
    const char* name;
    const char* openLabel;
    const char* loopLabel;
    int x, y;
} kPanels[] = {
    {"setlegs_red_2", "set_legs", "set_legs_loop", 46, 42},
    {"setlegs_red_3", "set_legs", "set_legs_loop", 46, 42},
    {"checkout", "checkout", "checkout_loop", 25, 42},
    {"stats_slide_3", "checkout", "checkout_loop", 20, 42},
    {"stats", "stop", "stop_loop", 32, 24},
};

// A panel opens within its opening, stays through its loop while the match keeps it, and
// plays out to its end (gone from the frame) once the match stops looping it.
TEST_F(ContentMatchMoviesReadBack, EveryPanelOpensHoldsItsLoopAndClosesToItsEnd)
{
    for (const auto& panel : kPanels)
    {
        SCOPED_TRACE(panel.name);
        GsFlashMovie movie{BcString(panel.name)};
        BcResourceManager::instance()->loadRequested();
        ASSERT_NE(movie.findLabel(BcString(panel.openLabel)), nullptr);
        ASSERT_NE(movie.findLabel(BcString(panel.loopLabel)), nullptr);
        movie.startPlaying();
        movie.playLabels(BcString(panel.openLabel), BcString(panel.loopLabel));
        for (int i = 0; i < 12; ++i)
            tick(movie, 50.0);
        EXPECT_EQ(movie.playFromReached, 1);
        const uint32_t open = RcDevice::instance()->headlessPresenter()->pixel(panel.x, panel.y);
        EXPECT_NE(open & 0x00FFFFFFu, 0u) << std::hex << open;
        // Five seconds later the loop still holds it open.
        for (int i = 0; i < 100; ++i)
            tick(movie, 50.0);
        EXPECT_EQ(movie.playing, 1);
        EXPECT_TRUE(
            near(RcDevice::instance()->headlessPresenter()->pixel(panel.x, panel.y), open, 8));
        movie.labelMode = 0;
        for (int i = 0; i < 40; ++i)
            tick(movie, 50.0);
        EXPECT_EQ(movie.playing, 0);
        EXPECT_EQ(RcDevice::instance()->headlessPresenter()->pixel(panel.x, panel.y) & 0x00FFFFFFu,
                  0u);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// The section the HUD plays for each turn ("arrow_1_to_arrow_2" for the first player's,
// "arrow_2_to_arrow_1" for the second's) ends on that player's row and holds there.
TEST_F(ContentMatchMoviesReadBack, TheArrowMovesToTheRowOfTheTurnAndHolds)
{
    GsFlashMovie arrow{BcString("arrow")};
    BcResourceManager::instance()->loadRequested();
    const struct
    {
        const char* label;
        int row, otherRow; // pixel rows (column 33) of the arrow over the turn's row and the other
    } turns[] = {{"arrow_1_to_arrow_2", 41, 43}, {"arrow_2_to_arrow_1", 43, 41}};
    for (const auto& turn : turns)
    {
        SCOPED_TRACE(turn.label);
        const GsFlashLabel* label = arrow.findLabel(BcString(turn.label));
        ASSERT_NE(label, nullptr);
        arrow.resetPlayback();
        arrow.startPlaying();
        arrow.labelMode = 0;
        arrow.setFrame(label->time);
        const GsFlashLabel* next = nullptr;
        for (const GsFlashLabel& other : arrow.labels())
            if (other.time > label->time && (!next || other.time < next->time))
                next = &other;
        ASSERT_NE(next, nullptr);
        arrow.stopTime = next->time;
        for (int i = 0; i < 30; ++i)
            tick(arrow, 50.0);
        EXPECT_EQ(arrow.playing, 1);
        const sys::HeadlessPresenter& shown = *RcDevice::instance()->headlessPresenter();
        EXPECT_NE(shown.pixel(33, turn.row) & 0x00FFFFFFu, 0u);
        EXPECT_EQ(shown.pixel(33, turn.otherRow) & 0x00FFFFFFu, 0u);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

} // namespace
