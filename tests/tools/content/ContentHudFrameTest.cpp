#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GameOverState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ZezovHud.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFontManager.h"
#include "scene/GsScreenRecorder.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tests/support/ScopedInstances.h"
#include "tests/tools/content/ContentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
// and 444 for the second's) shows whole beside the score panel, and the arrow above it points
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

// The score and checkout panels as printed in every language, with every round name the
// tournaments and the career play, with and without the sets column, and with the longest
// suggestion on the checkout panel: every text is printed in the menu font (the smaller one
// is for names the player types too long for their column), on each of the three rows every
// text ends at least 8 pixels before the next one starts, and the checkout panel's texts stay
// 2 pixels inside a frame of a 32nd of its width (its picture's rim is thinner: one texel of
// 128). The sides of the two panels that face the turn square between them have no rim: there
// the texts keep 2 pixels from the panel's edge, and the square 2 pixels from the texts.
TEST_F(ContentHudFrame, TheScorePanelsTextsKeepApartAndInsideTheirPanelsInEveryLanguage)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const ScopedInstances<GsScreenRecorder> recording;
    GsScreenRecorder* recorder = GsScreenRecorder::instance();
    constexpr float kRows[3] = {387.0f, 411.0f, 435.0f};
    constexpr uint32_t kFirstRoundName = 149, kLastRoundName = 161;
    // The longest name the name entry takes, the one text here the content does not write.
    constexpr const char* kTypedName = "WWWWWWWW";
    int judged = 0;
    for (int32_t language = 1; language <= 6; ++language)
        for (int32_t sets : {1, 3})
        {
            StringTableManager::instance()->setLanguage(language);
            const StringTable* menu = StringTableManager::instance()->findOrLoad("Menu");
            top->currentMatch.setRound(0, menu->get(kFirstRoundName), 1, 0.0f, 0, 3, sets, 501);
            hud = std::make_unique<ZezovHud>();
            hud->load();
            BcResourceManager::instance()->loadRequested();
            hud->setName(0, "Hadley");
            hud->setName(1, kTypedName);
            hud->setScore(0, 170);
            hud->setScore(1, 170);
            hud->setSets(1, 2);
            hud->setLegs(1, 2);
            hud->checkoutText();
            hud->showPanels(1);
            for (int i = 0; i < 4; ++i)
                tick();
            for (uint32_t item = kFirstRoundName; item <= kLastRoundName; ++item)
            {
                const std::string round = menu->get(item);
                SCOPED_TRACE("language " + std::to_string(language) + ", " +
                             std::to_string(sets) + " sets, " + round);
                top->currentMatch.setRound(0, round.c_str(), 1, 0.0f, 0, 3, sets, 501);
                recorder->clear();
                tick();
                // The panels' frames, from what was drawn.
                std::map<std::string, GsScreenRecorder::Rect> panels;
                for (const GsScreenRecorder::Quad& quad : recorder->quads())
                    if (quad.kind == GsScreenRecorder::QuadKind::panel)
                        panels[quad.owner] = quad.rect;
                const std::string scoreName = sets > 1 ? "setlegs_red_3" : "setlegs_red_2";
                ASSERT_TRUE(panels.count(scoreName) && panels.count("checkout"));
                struct Seen
                {
                    std::string text;
                    float left, right;
                };
                std::vector<Seen> rows[3];
                for (const GsScreenRecorder::Print& print : recorder->prints())
                {
                    float left = 1e9f, right = -1e9f;
                    for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
                        if (!glyph.shadow)
                        {
                            left = std::min(left, glyph.quad.left);
                            right = std::max(right, glyph.quad.right);
                        }
                    if (left > right)
                        continue;
                    int row = 0;
                    for (int r = 1; r < 3; ++r)
                        if (std::abs(print.y - kRows[r]) < std::abs(print.y - kRows[row]))
                            row = r;
                    rows[row].push_back({print.text, left, right});
                    ASSERT_NE(print.font, nullptr);
                    if (print.text != kTypedName)
                    {
                        EXPECT_STREQ(print.font->name().c_str(), ZezovHud::kFontPath) << print.text;
                    }
                    // The names and the remaining scores stay 2 pixels inside the score
                    // panel's rim (one texel of its 128-texel picture) on the right, and from
                    // its open edge on the left.
                    if (left >= panels[scoreName].left)
                    {
                        const GsScreenRecorder::Rect& panel = panels[scoreName];
                        const float frame = (panel.right - panel.left) / 128.0f;
                        EXPECT_GE(left, panel.left + 2.0f) << print.text;
                        EXPECT_LE(right, panel.right - frame - 2.0f) << print.text;
                    }
                    else
                    {
                        const GsScreenRecorder::Rect& panel = panels["checkout"];
                        const float frame = (panel.right - panel.left) / 32.0f;
                        EXPECT_GE(left, panel.left + frame + 2.0f) << print.text;
                        EXPECT_LE(right, panel.right - 2.0f) << print.text;
                    }
                    ++judged;
                }
                for (std::vector<Seen>& row : rows)
                {
                    std::sort(row.begin(), row.end(),
                              [](const Seen& a, const Seen& b) { return a.left < b.left; });
                    for (size_t i = 1; i < row.size(); ++i)
                        EXPECT_GE(row[i].left - row[i - 1].right, 8.0f)
                            << "\"" << row[i - 1].text << "\" and \"" << row[i].text << "\"";
                }
                // The turn square stands between the panels, on the first player's row, 2
                // pixels or more from the texts beside it.
                int squares = 0;
                for (const GsScreenRecorder::Quad& quad : recorder->quads())
                    if (quad.kind == GsScreenRecorder::QuadKind::sprite &&
                        quad.owner.find("HUD/White") != std::string::npos)
                    {
                        ++squares;
                        EXPECT_GE(quad.rect.left, panels["checkout"].right);
                        EXPECT_LE(quad.rect.right, panels[scoreName].left);
                        for (const Seen& text : rows[1])
                            EXPECT_GE(
                                std::max(quad.rect.left - text.right, text.left - quad.rect.right),
                                2.0f)
                                << text.text;
                    }
                EXPECT_EQ(squares, 1);
            }
        }
    EXPECT_GT(judged, 6 * 2 * 13 * 8);
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// Both statistics slides as printed in every language, with counts and averages of two and
// three digits: each heading and value stands on one line inside its 60 x 24 box, and on each
// row the texts of neighbouring boxes keep 8 pixels apart.
TEST_F(ContentHudFrame, TheStatisticsSlidesTextsFitTheirBoxesAndKeepApartInEveryLanguage)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const ScopedInstances<GsScreenRecorder> recording;
    GsScreenRecorder* recorder = GsScreenRecorder::instance();
    constexpr float kBoxWidth = 60.0f, kBoxHeight = 24.0f;
    for (int visit = 0; visit < 12; ++visit)
    {
        profiles[0].addMatchStatistics(60, 60, 60, 3, 0, 0, 0);
        profiles[0].addMatchStatistics(60, 57, 40, 3, 1, 1, 1);
        profiles[1].addMatchStatistics(20, 20, 1, 3, 0, 0, 0);
    }
    int judged = 0;
    for (int32_t language = 1; language <= 6; ++language)
        for (int32_t slide : {ZezovHud::kCountsSlide, ZezovHud::kAveragesSlide})
        {
            SCOPED_TRACE("language " + std::to_string(language) + ", slide " +
                         std::to_string(slide));
            StringTableManager::instance()->setLanguage(language);
            hud = std::make_unique<ZezovHud>();
            hud->load();
            BcResourceManager::instance()->loadRequested();
            hud->setProfiles(&profiles[0], &profiles[1]);
            // The slide is drawn at random: asked again until it is this one.
            for (int draw = 0; draw < 200 && hud->statisticsShown() != slide; ++draw)
            {
                hud->showStatistics(0);
                hud->showStatistics(1);
            }
            ASSERT_EQ(hud->statisticsShown(), slide);
            for (int i = 0; i < 4; ++i)
                tick();
            recorder->clear();
            tick();
            ASSERT_TRUE(hud->statisticsPanelShowing());
            struct Seen
            {
                std::string text;
                float left, right;
            };
            std::map<float, std::vector<Seen>> rows;
            for (const GsScreenRecorder::Print& print : recorder->prints())
            {
                if (print.width != kBoxWidth)
                    continue;
                float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
                for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
                    if (!glyph.shadow)
                    {
                        left = std::min(left, glyph.quad.left);
                        right = std::max(right, glyph.quad.right);
                        // One line: every glyph's cell starts at the same height.
                        if (top < 1e9f)
                        {
                            EXPECT_EQ(glyph.quad.top, top) << print.text;
                        }
                        top = std::min(top, glyph.quad.top);
                        bottom = std::max(bottom, glyph.quad.bottom);
                    }
                ASSERT_LT(left, right) << print.text;
                EXPECT_EQ(print.height, kBoxHeight) << print.text;
                EXPECT_GE(left, print.x) << print.text;
                EXPECT_LE(right, print.x + kBoxWidth) << print.text;
                EXPECT_GE(top, print.y) << print.text;
                EXPECT_LE(bottom, print.y + kBoxHeight) << print.text;
                rows[print.y].push_back({print.text, left, right});
                ++judged;
            }
            EXPECT_EQ(rows.size(), 3u);
            for (auto& [y, row] : rows)
            {
                EXPECT_EQ(row.size(), 3u) << y;
                std::sort(row.begin(), row.end(),
                          [](const Seen& a, const Seen& b) { return a.left < b.left; });
                for (size_t i = 1; i < row.size(); ++i)
                    EXPECT_GE(row[i].left - row[i - 1].right, 8.0f)
                        << "\"" << row[i - 1].text << "\" and \"" << row[i].text << "\"";
            }
        }
    EXPECT_EQ(judged, 6 * 2 * 9);
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

// The match's result names what its score counts, under the score: "Sets" when the match was
// played over sets, else "Legs", in the words of the score panel's headings, in every
// language; the word stands inside the score's column (clear of both names), under the score
// and above the table's first row.
TEST_F(ContentHudFrame, TheResultsScoreSaysWhetherItCountsSetsOrLegsInEveryLanguage)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const ScopedInstances<GsScreenRecorder> recording;
    GsScreenRecorder* recorder = GsScreenRecorder::instance();
    top->menuFont = GsFontManager::instance()->load(ZezovTopState::kMenuFontPath);
    ASSERT_NE(top->menuFont, nullptr);
    top->profiles[0]->setSecondName("Rupert Hadley");
    top->profiles[1]->setSecondName("Lyle Fairclough");
    GsFlashMovie stats("stats");
    // Where a print's glyphs lie.
    struct Ink
    {
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    };
    const auto inkOf = [](const GsScreenRecorder::Print& print)
    {
        Ink ink;
        for (const GsScreenRecorder::Glyph& glyph : print.glyphs)
            if (!glyph.shadow)
            {
                ink.left = std::min(ink.left, glyph.quad.left);
                ink.right = std::max(ink.right, glyph.quad.right);
                ink.top = std::min(ink.top, glyph.quad.top);
                ink.bottom = std::max(ink.bottom, glyph.quad.bottom);
            }
        return ink;
    };
    for (int32_t language = 1; language <= 6; ++language)
        for (const int32_t sets : {1, 3})
        {
            SCOPED_TRACE("language " + std::to_string(language) + ", " + std::to_string(sets) +
                         " sets to win");
            StringTableManager::instance()->setLanguage(language);
            const StringTable* game = StringTableManager::instance()->findOrLoad("ZezovGame");
            const std::string unit = game->get(sets > 1 ? 35 : 37);
            ASSERT_FALSE(unit.empty());
            top->currentMatch.setRound(0, "Final", 1, 0.0f, 0, 3, sets, 501);
            top->profiles[0]->setMatchScore(sets > 1 ? 2 : 3);
            const std::unique_ptr<GameOverState, void (*)(GameOverState*)> owned(
                new GameOverState(), [](GameOverState* state) { BcState::destroy(state); });
            GameOverState& over = *owned;
            over.statsMovie = &stats;
            for (int step = 0; step < 80 && !over.tableShown(); ++step)
            {
                sys::HighResolutionClock::advanceVirtual(sys::HighResolutionClock::frequency() /
                                                         10);
                BcFrameClock::instance()->step();
                over.update();
                stats.update();
            }
            ASSERT_TRUE(over.tableShown());
            recorder->clear();
            frame([&] { over.renderPass(); });
            const GsScreenRecorder::Print* score = nullptr;
            const GsScreenRecorder::Print* said = nullptr;
            float firstRowTop = 1e9f;
            std::vector<Ink> names;
            for (const GsScreenRecorder::Print& print : recorder->prints())
            {
                if (print.text == over.texts[GameOverState::kScore].c_str())
                    score = &print;
                else if (print.text == unit && print.y < 97.0f)
                    said = &print;
                else if (print.text == "Rupert Hadley" || print.text == "Lyle Fairclough")
                    names.push_back(inkOf(print));
                else if (print.y >= 97.0f && print.y < 139.0f)
                    firstRowTop = std::min(firstRowTop, inkOf(print).top);
            }
            ASSERT_NE(score, nullptr);
            ASSERT_NE(said, nullptr) << "no \"" << unit << "\" under the score";
            const Ink word = inkOf(*said);
            EXPECT_GE(word.top, inkOf(*score).bottom);
            EXPECT_LT(word.bottom, firstRowTop);
            EXPECT_GE(word.left, 245.0f);
            EXPECT_LE(word.right, 375.0f);
            ASSERT_EQ(names.size(), 2u);
            for (const Ink& name : names)
                EXPECT_TRUE(word.right < name.left || word.left > name.right ||
                            word.bottom < name.top || word.top > name.bottom)
                    << "the word meets a name";
        }
    EXPECT_FALSE(std::filesystem::exists("error.log")) << GeneratedContent::readFile("error.log");
}

} // namespace
