#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovHud.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFontManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

// The match HUD drawn from the generated content on a 640 x 480 frame: its own score panel,
// arrow, turn square, fonts and string tables.
class ContentHudFrame : public ScreenTest
{
protected:
    ContentHudFrame() : m_cwd(GeneratedContent::instance().path())
    {
        std::filesystem::remove("error.log");
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        renderer->init(nullptr, 640, 480, 0, 0, 1, 0, 0);
        StringTableManager::destroyInstance();
        StringTableManager::instance()->setLanguage(1);
        top = std::make_unique<ZezovTopState>();
        top->currentMatch.setRound(0, "Final", 1, 0.0f, 0, 3, 1, 501);
        hud = std::make_unique<ZezovHud>();
        hud->load();
        BcResourceManager::instance()->loadRequested();
        hud->setName(0, "Ann");
        hud->setName(1, "Bob");
        hud->setScore(0, 501);
        hud->setScore(1, 501);
        hud->setProfiles(&profiles[0], &profiles[1]);
    }
    ~ContentHudFrame() override
    {
        hud.reset();
        top.reset();
        StringTableManager::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
        std::filesystem::remove("error.log");
    }

    // 100 ms of the match: the panels and the arrow, then the HUD's texts and square.
    const sys::HeadlessPresenter& tick()
    {
        sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() / 10);
        BcFrameClock::instance()->step();
        return frame(
            [&]
            {
                for (GsFlashMovie* movie : {hud->scorePanel(), hud->checkoutPanel(),
                                            hud->statisticsPanel(), hud->arrow()})
                    if (movie)
                        movie->draw();
                hud->update();
            });
    }

    // Pixels of the rectangle [x0, x1) x [y0, y1) for which `test` holds.
    template <typename Test>
    static int pixels(const sys::HeadlessPresenter& shown, int x0, int y0, int x1, int y1,
                      Test test)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += test(shown.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
        return count;
    }
    static int channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }
    static bool white(uint32_t c)
    {
        return channel(c, 16) > 235 && channel(c, 8) > 235 && channel(c, 0) > 235;
    }
    // The arrow's pale yellow: bright red and green, blue well below them but above the blue
    // of the score panel's gold rim, beside which the arrow stands.
    static bool arrowInk(uint32_t c)
    {
        return channel(c, 16) > 200 && channel(c, 8) > 180 && channel(c, 0) < 190 &&
               channel(c, 0) > 130 && channel(c, 8) - channel(c, 0) > 40;
    }

    ScopedWorkingDirectory m_cwd;
    std::unique_ptr<ZezovTopState> top;
    std::unique_ptr<ZezovHud> hud;
    PlayerProfile profiles[2];
};

// Whatever the turn, the white square (8 x 8 round x 328, y 420 for the first player's row
// and 444 for the second's) shows whole over the score panel, and the arrow above it points
// down at it; the other row has neither.
TEST_F(ContentHudFrame, TheTurnSquareAndTheArrowMarkThePlayerWhoseTurnItIs)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    hud->showPanels(1);
    const int squareY[2] = {420, 444};
    for (int turn : {0, 1, 0, 1})
    {
        SCOPED_TRACE(turn);
        hud->setTurn(turn);
        for (int i = 0; i < 4; ++i)
            tick();
        const sys::HeadlessPresenter& shown = tick();
        ASSERT_EQ(hud->turn(), turn);
        const int marked = squareY[turn], other = squareY[1 - turn];
        // The square's inner 6 x 6 pixels (its edges are filtered).
        EXPECT_EQ(pixels(shown, 325, marked - 3, 331, marked + 3, white), 36);
        EXPECT_EQ(pixels(shown, 322, other - 6, 334, other + 6, white), 0);
        // The arrow: 12 x 12 pixels from x 322, ending just above the square it points at.
        EXPECT_GT(pixels(shown, 322, marked - 17, 334, marked - 5, arrowInk), 40);
        EXPECT_EQ(pixels(shown, 322, other - 17, 334, other - 5, arrowInk), 0);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

} // namespace
