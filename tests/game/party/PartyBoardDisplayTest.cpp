/*
 * Checks the side panel of the party games by reading back pixels: names, scores, target numbers,
 * the winner's name and the blinking turn indicators, with the row state that decides what is
 * shown. The fixture writes a font and digit sheets, loads them and hands the font to a panel,
 * either one of its own or the one belonging to a game. Tests then set fields, status bits and the
 * current row, draw, and often compare with a frame drawn without the panel. Pictures must be
 * loaded before drawing, and the font must outlive the panels. The last test draws nothing and
 * compares rectangles.
 */
#include "tests/game/party/PartyFrameTestSupport.h"

#include "base/BcRandom.h"
#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyGameState.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "scene/GsFontManager.h"
#include "tools/FlashWriter.h"
#include "tools/FontWriter.h"
#include "tools/PartyBoardArtWriter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{

using party_test::PartyFrameTest;

// The side panel on the 640 x 480 frame: a font of white 8 x 16 blocks (advance 10) for the
// names, and digit pictures whose every cell has a colour of its own.
class PartyBoardDisplayTest : public PartyFrameTest
{
protected:
    PartyBoardDisplayTest()
    {
        // Starts with a new font manager, so that the font below is loaded from the files written
        // here.
        GsFontManager::destroyInstance();
        std::vector<tools::FontSheetGlyph> glyphs;
        // Covers the printable ASCII characters except the space. Each glyph is a solid block, so
        // one character lights 8 * 16 = 128 pixels and the advance of 10 leaves a gap of 2.
        for (int code = 33; code < 127; ++code)
            glyphs.push_back({code, 0xFFFFFFFFu, 10, 8, 16});
        const tools::FontFiles files =
            tools::writeFontWithSheet("fonts/sheet.tga", 4, glyphs, 10, 10, 16);
        write("fonts/sheet.tga", files.sheet);
        write("fonts/title.font", files.script);
        m_font = GsFontManager::instance()->load("fonts/title.font");
        BcResourceManager::instance()->loadRequested();
        // Chalk digits come in four drawings each, the clock and cricket digits in one.
        writeDigits("Common/chalk_numbers", "chalk.tga", 24, 32, 4);
        writeDigits("Clock/ATC_numbers", "clock.tga", 24, 32, 1);
        writeDigits("Cricket/BD_cricket_score_numbers", "cricket.tga", 24, 32, 1);
    }
    ~PartyBoardDisplayTest() override
    {
        // Panels hand the font its print state back: they go before the font.
        m_display.reset();
        // The game's own panel may hold the same font, so the game also goes before the font.
        // Clearing the pointer keeps the base class destructor from seeing a destroyed game.
        BcState::destroy(m_game);
        m_game = nullptr;
        // Repeats until release returns nonzero, so it does not matter how many references are
        // still held. The font must not be touched after this.
        if (m_font)
            while (m_font->release() == 0)
            {
            }
        GsFontManager::destroyInstance();
    }

    void writeDigits(const std::string& picture, const std::string& image, int width, int height,
                     int variants)
    {
        // The colour of a cell depends on its digit and its drawing, so a single pixel from the
        // middle of a cell tells which one was drawn.
        write("textures/" + image, tools::writeDigitSheetTga(width, height, variants));
        writePicture("Resources/PartyGames/" + picture + ".shader", image);
    }

    // A panel of `mode` with its pictures loaded and one named row per player.
    PartyBoardDisplay& panel(int32_t mode, int32_t players)
    {
        // Replaces the previous panel, so a reference returned by an earlier call is no longer
        // valid.
        m_display = std::make_unique<PartyBoardDisplay>(mode);
        m_display->load();
        BcResourceManager::instance()->loadRequested();
        m_display->setFonts(m_font, m_font);
        // Names are two characters long, P1 to P4, which the pixel counts in the tests rely on.
        for (int32_t row = 0; row < players; ++row)
            m_display->setName(row, BcString().format("P%d", row + 1));
        return *m_display;
    }

    // The edges are inclusive, so a width is right - left + 1. With nothing found, count is 0 and
    // the edges keep their starting values, which are not usable as coordinates.
    struct Box
    {
        int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
        int count = 0;
    };
    // Where the frame differs from `rest` in the band of a name at (x, y): 24 pixels high,
    // 100 wide on the side the text runs to.
    static Box changedAround(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& rest,
                             float anchorX, float anchorY)
    {
        Box box;
        // Starts 4 pixels outside the anchor on the left, or 100 before it on the right: an anchor
        // at 620 scans x 520 to 623. The 24 rows leave 4 spare above and below a 16 pixel glyph,
        // so a name that is slightly off still shows in the box.
        const int x0 =
            anchorX < 320.0f ? static_cast<int>(anchorX) - 4 : static_cast<int>(anchorX) - 100;
        const int y0 = static_cast<int>(anchorY) - 4;
        for (int y = y0; y < y0 + 24; ++y)
            for (int x = x0; x < x0 + 104; ++x)
            {
                // Comparing with the frame at rest leaves the background out of the count,
                // whatever its colour.
                if (at(shown, x, y) == at(rest, x, y))
                    continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        return box;
    }

    GsFont* m_font = nullptr;
    std::unique_ptr<PartyBoardDisplay> m_display;
};

TEST_F(PartyBoardDisplayTest, NeighbouringChalkDigitsNeverShareADrawing)
{
    int wrapped = 0;
    for (int32_t seed = 1; seed <= 300; ++seed)
    {
        // The drawings are picked while the panel is constructed, so the seed has to be set first.
        // No pictures are needed, as nothing is drawn.
        randomSeed(seed);
        PartyBoardDisplay display(PartyPlayer::kStandard501);
        for (int32_t row = 0; row < PartyBoardDisplay::kRows; ++row)
            for (int32_t place = 0; place < PartyBoardDisplay::kChalkDigits; ++place)
            {
                const int32_t variant = display.chalkVariant(row, place);
                ASSERT_GE(variant, 0);
                ASSERT_LE(variant, 3);
                // The first digit has no neighbour on its left to differ from.
                if (place == 0)
                    continue;
                const int32_t left = display.chalkVariant(row, place - 1);
                EXPECT_NE(variant, left) << "seed " << seed << " row " << row;
                // Adds one for each first drawing standing right of a 3, the pair that going round
                // produces.
                wrapped += left == 3 && variant == 0;
            }
    }
    // A 3 drawn beside a 3 goes round to the first drawing.
    EXPECT_GT(wrapped, 0);
}

TEST_F(PartyBoardDisplayTest, NamesStandAtTheirCornersWhiteOnTheCurrentRowOnly)
{
    const uint32_t white = 0xFFFFFFFFu, paleBlue = 0xFF8080FFu;
    struct Row
    {
        const char* what;
        int32_t mode;
        int32_t players;
        int32_t current;
    };
    const Row rows[] = {
        {"501, four players, the second's turn", PartyPlayer::kStandard501, 4, 1},
        {"black and white, the first's turn", PartyPlayer::kBlackAndWhite, 2, 0},
        {"knockout, two players, the second's turn", PartyPlayer::kKnockout, 2, 1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        PartyBoardDisplay& display = panel(r.mode, r.players);
        // The turn is told to the panel in two ways, the 0x80 bit in the row's status and the
        // current row; both are set to agree here.
        for (int32_t row = 0; row < r.players; ++row)
            display.setRowStatus(row, row == r.current ? 0x80u : 0u);
        display.setCurrentRow(r.current);
        // An empty draw gives the frame without the panel, the reference for finding changed
        // pixels.
        const std::vector<uint32_t> rest = pixelsOf([] {});
        const std::vector<uint32_t> shown = pixelsOf([&] { display.draw(); });
        for (int32_t row = 0; row < PartyBoardDisplay::kRows; ++row)
        {
            SCOPED_TRACE(testing::Message() << "row " << row + 1);
            float x = 0.0f, y = 0.0f;
            PartyBoardDisplay::nameAnchor(r.mode, row, x, y);
            const uint32_t colour = row == r.current ? white : paleBlue;
            const Box box = changedAround(shown, rest, x, y);
            if (row >= r.players)
            {
                EXPECT_EQ(box.count, 0) << "rows without a player stay empty";
                continue;
            }
            // Two glyphs of 8 x 16, 10 apart, in the row's colour (the sheet's edge texels
            // blend a little).
            EXPECT_EQ(box.count, 2 * 8 * 16);
            // The anchor is the top of the text, so 16 rows run from y to y + 15.
            EXPECT_EQ(box.top, static_cast<int>(y));
            EXPECT_EQ(box.bottom, static_cast<int>(y) + 15);
            // Samples the middle of the first glyph, 4 across and 8 down, away from the blended
            // edges.
            EXPECT_TRUE(near(at(shown, box.left + 4, box.top + 8), colour, 6))
                << std::hex << at(shown, box.left + 4, box.top + 8);
            // Even rows stand on the left and start at the anchor; odd rows stand on the right and
            // run up to it.
            if (row % 2 == 0)
                EXPECT_EQ(box.left, static_cast<int>(x));
            else
            {
                // The last glyph's advance includes 2 blank pixels, so the lit part may stop short
                // of the anchor. For a 20 pixel text ending at the anchor, the last lit pixel is 3
                // before it.
                EXPECT_LE(box.right, static_cast<int>(x));
                EXPECT_GE(box.right, static_cast<int>(x) - 10);
            }
        }
    }
    // Black and white's second player sits bottom right.
    float x = 0.0f, y = 0.0f;
    PartyBoardDisplay::nameAnchor(PartyPlayer::kBlackAndWhite, 1, x, y);
    EXPECT_EQ(x, 620.0f);
    EXPECT_EQ(y, 424.0f);
}

TEST_F(PartyBoardDisplayTest, ValuesShowTheirLastDigitsAtTheirAnchors)
{
    struct Row
    {
        const char* what;
        int32_t mode;
        int32_t row;
        int32_t value;
        const char* digits;
        float cellWidth, cellHeight;
        bool chalk;
    };
    // The number of digits depends on the mode: 12345 shows as 2345 in knockout and 1234 as 234 in
    // 701, while 7 is filled up to 007. Cricket's 42 becomes 0042.
    const Row rows[] = {
        {"501 remaining, row 1", PartyPlayer::kStandard501, 0, 501, "501", 24, 32, true},
        {"a single digit, leading zeros", PartyPlayer::kStandard301, 3, 7, "007", 24, 32, true},
        {"clock's next number, row 2", PartyPlayer::kClock, 1, 12, "012", 24, 32, false},
        {"knockout's four digits past 9999", PartyPlayer::kKnockout, 2, 12345, "2345", 24, 32,
         true},
        {"cricket runs", PartyPlayer::kCricketUs, 1, 42, "0042", 24, 32, false},
        {"above 999 in three digits", PartyPlayer::kStandard701, 1, 1234, "234", 24, 32, true},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        PartyBoardDisplay& display = panel(r.mode, 4);
        display.setField(r.row, PartyBoardDisplay::kValueKey, r.value);
        // The field holds the number and the status bit asks for it to be shown. The full value
        // stays stored even when only its last digits fit, as the next check shows.
        display.setRowStatus(r.row, PartyBoardDisplay::kShowValue);
        EXPECT_EQ(display.field(r.row, PartyBoardDisplay::kValueKey), r.value);
        const std::vector<uint32_t> shown = pixelsOf([&] { display.draw(); });
        float x = 0.0f, y = 0.0f;
        PartyBoardDisplay::valueAnchor(r.mode, r.row, x, y);
        // Numbers stand towards the middle of the screen from their anchor: an anchor at y 100
        // puts the top of the digits at 130, one at y 400 puts it at 370.
        const float top = y < 240.0f ? y + 30.0f : y - 30.0f;
        const int count = static_cast<int>(std::strlen(r.digits));
        EXPECT_EQ(count, PartyBoardDisplay::valueDigits(r.mode));
        for (int place = 0; place < count; ++place)
        {
            const int digit = r.digits[place] - '0';
            // A row has three chalk drawings, so the fourth digit of a knockout score, place 3,
            // uses the drawing of place 0 again. Digits that are not chalk have drawing 0 only.
            const int variant = r.chalk ? display.chalkVariant(r.row, place % 3) : 0;
            // Aims at the middle of the cell: with cells 24 wide, place 1 is sampled at x + 36.
            const int cx = static_cast<int>(x + r.cellWidth * (static_cast<float>(place) + 0.5f));
            const int cy = static_cast<int>(top + r.cellHeight * 0.5f);
            // The blend and the filter move a channel a little; digits are 20 apart in red.
            EXPECT_TRUE(near(at(shown, cx, cy), tools::digitCellColour(digit, variant), 8))
                << "place " << place << ": " << std::hex << at(shown, cx, cy) << " for "
                << tools::digitCellColour(digit, variant);
        }
        // Nothing right of the last digit.
        const int after = static_cast<int>(x + r.cellWidth * static_cast<float>(count) + 2.0f);
        // Looks 2 pixels past the last cell, at x + 74 for three digits, and compares the blue
        // byte alone.
        EXPECT_NE(at(shown, after, static_cast<int>(top + r.cellHeight * 0.5f)) & 0xFFu, 0xFFu);
    }
}

// A row's next number (the clock games) stands below its anchor; a row with no target left
// (a player who has done every number) shows no number there.
TEST_F(PartyBoardDisplayTest, ATargetShowsItsNumberAndARowWithoutOneShowsNone)
{
    PartyBoardDisplay& display = panel(PartyPlayer::kClock, 2);
    float x = 0.0f, y = 0.0f;
    PartyBoardDisplay::valueAnchor(PartyPlayer::kClock, 0, x, y);
    // The pixels of the target's place that the panel changes: two cells of 0.8 x (24 x 32)
    // from 11 right of the anchor and 60 below it.
    const auto drawnThere = [&](int32_t target)
    {
        display.setField(0, PartyBoardDisplay::kTargetKey, target);
        // The bit is set for target 0 as well, so the missing number comes from the field's value
        // and not from a row that was never asked to show it.
        display.setRowStatus(0, PartyBoardDisplay::kShowTarget);
        const std::vector<uint32_t> rest = pixelsOf([] {});
        const std::vector<uint32_t> shown = pixelsOf([&] { display.draw(); });
        int changed = 0;
        // Two cells of 19.2 by 25.6 make 38.4 by 25.6, rounded up to 39 columns and 26 rows.
        for (int py = static_cast<int>(y) + 60; py < static_cast<int>(y) + 86; ++py)
            for (int px = static_cast<int>(x) + 11; px < static_cast<int>(x) + 50; ++px)
                changed += at(shown, px, py) != at(rest, px, py) ? 1 : 0;
        return changed;
    };
    // Of the 1014 pixels looked at, more than 200 must change, which leaves room for the shapes
    // and the filtering. The 0 case must leave every one of them alone.
    EXPECT_GT(drawnThere(7), 200) << "\"07\" is drawn";
    EXPECT_EQ(drawnThere(0), 0) << "no target, no number";
}

TEST_F(PartyBoardDisplayTest, FieldsAreKeyedByTheirLowestBitAndClearedTogether)
{
    PartyBoardDisplay& display = panel(PartyPlayer::kKiller, 4);
    display.setField(2, 0x2, 3);
    display.setField(2, 0x100, 2);
    // A row past the fourth and a key without any bit set are ignored on writing and read back as
    // 0.
    display.setField(5, 0x1, 9);
    display.setField(1, 0, 9);
    // Unlike a key, a status carries several bits at once: 0x106 is 0x100, 0x4 and 0x2 together.
    display.setRowStatus(2, 0x106);
    EXPECT_EQ(display.field(2, 0x2), 3);
    // 0x102 is 0x100 and 0x2 together, so it reads the 3 stored under 0x2 and not the 2 stored
    // under 0x100.
    EXPECT_EQ(display.field(2, 0x102), 3) << "the lowest set bit addresses the field";
    EXPECT_EQ(display.field(2, 0x100), 2);
    EXPECT_EQ(display.field(5, 0x1), 0);
    EXPECT_EQ(display.field(1, 0), 0);
    display.clearRows();
    EXPECT_EQ(display.field(2, 0x2), 0);
    EXPECT_EQ(display.rowStatus(2), 0u);
    EXPECT_EQ(display.name(2), BcString("P3")) << "names stay";
}

// The four indicator items of a party game: a white square in a corner of their own from
// "blip" on.
class PartyIndicatorTest : public PartyBoardDisplayTest
{
protected:
    // The party game of `mode` with its four indicator items, and its own panel.
    PartyBoardDisplay& gameWithIndicators(int32_t mode)
    {
        PartyGameState& game = makeGame(mode, 4);
        // Coordinates run from -1 to 1 with y upwards. On the 640 x 480 frame the first square
        // covers about x 32 to 96 and y 24 to 72, overlapping the first area that shownCorners
        // counts in.
        const float corners[4][2] = {{-0.9f, 0.9f}, {0.7f, 0.9f}, {-0.9f, -0.7f}, {0.7f, -0.7f}};
        for (int32_t i = 0; i < 4; ++i)
        {
            tools::FlashMovieText movie;
            movie.textures.push_back({"white", {"sort 20"}, {{{"map textures/white.tga"}, false}}});
            // The labels are times in milliseconds: blinking starts at 100 and its loop label lies
            // at 400. The second frame at 500 places the end of the movie beyond both.
            movie.labels = {{"blip", 100}, {"blip_loop", 400}};
            const tools::FlashCommandText square = tools::flashRectangle(
                corners[i][0], corners[i][1], corners[i][0] + 0.2f, corners[i][1] - 0.2f);
            movie.frames.push_back({0, {tools::flashSetTexture(1), square}});
            movie.frames.push_back({500, {tools::flashSetTexture(1), square}});
            const std::string name = "indicator_" + std::to_string(i);
            // The cache and shader are written before the movie that refers to them by name is
            // made.
            write(tools::flashCachePath(name), tools::writeFlashCache(movie));
            write(tools::flashDefaultShaderPath(name), tools::writeFlashShader(movie));
            game.setHudItem(PartyBoardDisplay::kFirstIndicatorItem + i,
                            std::make_unique<GsFlashMovie>(BcString(name.c_str())));
        }
        // This panel belongs to the game, not to m_display, and lives only as long as the game
        // does. Its rows have no names yet, unlike those from panel.
        PartyBoardDisplay& display = *game.boardDisplay();
        display.load();
        BcResourceManager::instance()->loadRequested();
        display.setFonts(m_font, m_font);
        return display;
    }
    GsFlashMovie& indicator(int32_t i)
    {
        // Valid only after gameWithIndicators, and only until the next game is made.
        return *m_game->hudItem(PartyBoardDisplay::kFirstIndicatorItem + i);
    }

    // Pixels turned white in each indicator's corner when the enabled ones draw after the
    // panel.
    std::array<int, 4> shownCorners(PartyBoardDisplay& display)
    {
        const std::vector<uint32_t> rest = pixelsOf([] {});
        const std::vector<uint32_t> shown = pixelsOf(
            [&]
            {
                // The panel draws first, so the enabled flags read below are those that hold after
                // its draw. The movies are drawn by hand, since the panel's draw is called on its
                // own here.
                display.draw();
                for (int32_t i = 0; i < 4; ++i)
                    if (indicator(i).enabled)
                        indicator(i).draw();
            });
        // The braces start the four counts at zero, which the additions below need.
        std::array<int, 4> counts{};
        const int corners[4][2] = {{16, 16}, {528, 16}, {16, 424}, {528, 424}};
        for (int i = 0; i < 4; ++i)
            for (int y = corners[i][1]; y < corners[i][1] + 40; ++y)
                for (int x = corners[i][0]; x < corners[i][0] + 60; ++x)
                    counts[static_cast<size_t>(i)] +=
                        at(shown, x, y) == 0xFFFFFFFFu && at(rest, x, y) != 0xFFFFFFFFu;
        return counts;
    }
};

TEST_F(PartyIndicatorTest, OnlyTheCurrentRowsIndicatorBlinks)
{
    struct Row
    {
        const char* what;
        int32_t mode;
        int32_t current;
        uint32_t status;
        int32_t blinking; // indicator index, -1 none
    };
    // An indicator blinks when its row is the current one and also carries 0x80; 0x81 shows that
    // further bits do no harm. In black and white the second row uses indicator 3, matching its
    // name at bottom right.
    const Row rows[] = {
        {"row 3's turn", PartyPlayer::kKnockout, 2, 0x80, 2},
        {"row 1's turn", PartyPlayer::kStandard501, 0, 0x81, 0},
        {"black and white's second row uses the last", PartyPlayer::kBlackAndWhite, 1, 0x80, 3},
        {"a current row not marked current blinks nothing", PartyPlayer::kClock, 1, 0x04, -1},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        PartyBoardDisplay& display = gameWithIndicators(r.mode);
        // The others get 0x80 too, which proves that the bit alone is not enough to make an
        // indicator blink.
        for (int32_t i = 0; i < 4; ++i)
            // Rows other than the current one may carry the bit from an earlier frame.
            display.setRowStatus(i, i == r.current ? r.status : 0x80u);
        display.setCurrentRow(r.current);
        const std::array<int, 4> counts = shownCorners(display);
        for (int32_t i = 0; i < 4; ++i)
        {
            const GsFlashMovie& movie = indicator(i);
            SCOPED_TRACE(testing::Message() << "indicator " << i);
            EXPECT_EQ(movie.playing, i == r.blinking ? 1 : 0);
            EXPECT_EQ(movie.enabled, i == r.blinking ? 1 : 0);
            EXPECT_EQ(counts[static_cast<size_t>(i)] > 0, i == r.blinking);
            if (i == r.blinking)
            {
                EXPECT_EQ(movie.labelMode, 1);
                // These are the times of the labels blip and blip_loop given to the movie above.
                EXPECT_EQ(movie.playFromTime, 100u);
                EXPECT_EQ(movie.loopTime, 400u);
            }
        }
        // The next frame blinks on: the playing indicator is not started again.
        if (r.blinking >= 0)
        {
            // A time set by hand serves as a marker: starting the movie again would lose the 250.
            indicator(r.blinking).elapsedMs = 250;
            display.draw();
            EXPECT_EQ(indicator(r.blinking).elapsedMs, 250u);
        }
    }
}

// The winner's name stands in the middle of the screen, on the winner item's band, while
// that item plays; before it and once it has played, and on a replay, the middle stays clear.
TEST_F(PartyIndicatorTest, TheWinnersNameStandsOverTheWinnerItemWhileItPlays)
{
    PartyBoardDisplay& display = gameWithIndicators(PartyPlayer::kKnockout);
    // The names have to be set here, because gameWithIndicators leaves the rows unnamed.
    for (int32_t row = 0; row < 4; ++row)
        display.setName(row, BcString().format("P%d", row + 1));
    tools::FlashMovieText movie;
    movie.textures.push_back({"white", {"sort 20"}, {{{"map textures/white.tga"}, false}}});
    // The movie's own rectangle lies in the bottom right corner, far from the middle band where
    // the name is looked for. The movie ends at 1000.
    movie.frames.push_back(
        {0, {tools::flashSetTexture(1), tools::flashRectangle(0.9f, -0.9f, 1.0f, -1.0f)}});
    movie.frames.push_back({1000, {tools::flashEnd()}});
    write(tools::flashCachePath("wins"), tools::writeFlashCache(movie));
    write(tools::flashDefaultShaderPath("wins"), tools::writeFlashShader(movie));
    m_game->setHudItem(PartyGameState::kHudWinner, std::make_unique<GsFlashMovie>("wins"));

    // What the panel draws in the middle band (x 200 to 440, 40 rows above and below the
    // winner's spot).
    const auto middle = [&]
    {
        const std::vector<uint32_t> rest = pixelsOf([] {});
        const std::vector<uint32_t> shown = pixelsOf([&] { display.draw(); });
        Box box;
        const int spot = static_cast<int>(PartyBoardDisplay::kWinnerNameY);
        // Only changed pixels close to white count, so other colours in the band are passed over.
        // Only the panel is drawn, so the winner item itself adds nothing.
        for (int y = spot - 40; y < spot + 40; ++y)
            for (int x = 200; x < 440; ++x)
                if (at(shown, x, y) != at(rest, x, y) && near(at(shown, x, y), 0xFFFFFFFFu, 6))
                {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
        return box;
    };
    // Choosing the row is not enough: the name waits until the winner item plays.
    display.setWinnerRow(2);
    EXPECT_EQ(middle().count, 0) << "the winner item has not started";
    m_game->showHud(PartyGameState::kHudWinner, 0);
    const Box name = middle();
    // "P3": two white glyphs of 8 x 16, 10 apart, centred on the winner's spot (a few edge
    // texels of the sheet blend).
    EXPECT_GE(name.count, 2 * 8 * 16 - 8);
    EXPECT_LE(name.count, 2 * 8 * 16);
    // The extra 1 makes up for the inclusive right edge: 310 to 327 has its middle at 319. The
    // tolerance of 1.5 also absorbs the blank 2 pixels after the last glyph.
    EXPECT_NEAR((name.left + name.right + 1) / 2.0, PartyBoardDisplay::kWinnerNameX, 1.5);
    EXPECT_NEAR((name.top + name.bottom + 1) / 2.0, PartyBoardDisplay::kWinnerNameY, 1.5);
    // Clearing the flag by hand takes the place of playing the item to its end.
    m_game->hudItem(PartyGameState::kHudWinner)->playing = 0;
    EXPECT_EQ(middle().count, 0) << "the winner item has played";
    // The item is started again, so that the empty middle below can only come from clearRows
    // having dropped the winner.
    m_game->showHud(PartyGameState::kHudWinner, 0);
    display.clearRows();
    EXPECT_EQ(display.winnerRow(), -1);
    EXPECT_EQ(middle().count, 0) << "a replayed game names nobody";
    // Rows run from 0 to 3; a row out of range leaves no winner.
    display.setWinnerRow(4);
    EXPECT_EQ(display.winnerRow(), -1) << "no fifth row";
}

// The lives (killer, knockout) and the bat or ball (the cricket games) stand in their row's
// corner: off the board picture (512 pixels across at the middle, its number ring reaching 216
// pixels from the centre), clear of the row's name (24 pixels high, "Player 4" 110 wide in the
// players' font), of the row's value or target number and of its darts in hand.
TEST(PartyBoardCornerPictures, LivesAndTheSideIconStayOffTheBoardTheNameAndTheNumbers)
{
    // Edges are in pixels with fractions, and right and bottom mark where the next box may begin.
    struct Box
    {
        float left, top, right, bottom;
    };
    const auto apart = [](const Box& a, const Box& b)
    {
        // Two boxes are apart when one ends at or before the start of the other on either axis, so
        // boxes that just touch pass.
        return a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
               b.bottom <= a.top;
    };
    const auto offTheBoard = [](const Box& a)
    {
        // Clamping the centre into the box gives the box's point nearest to it. A box ending at x
        // 100 and spanning y 200 to 280 gives (100, 240), 220 from the centre, which clears the
        // ring of 216.
        const float nx = std::clamp(320.0f, a.left, a.right);
        const float ny = std::clamp(240.0f, a.top, a.bottom);
        return std::hypot(nx - 320.0f, ny - 240.0f) >= 216.0f;
    };
    const auto around = [](float x, float y, float w, float h)
    { return Box{x - w / 2, y - h / 2, x + w / 2, y + h / 2}; };
    // Modes with lives are checked with three pictures per row, the others with one side icon.
    // targetOnly tells which number stands in the row: the small target or the full value.
    struct ModeRow
    {
        int32_t mode;
        bool lives;
        bool targetOnly;
    };
    for (const ModeRow& m : {ModeRow{PartyPlayer::kKiller, true, true},
                             ModeRow{PartyPlayer::kKnockout, true, false},
                             ModeRow{PartyPlayer::kCricketUs, false, false},
                             ModeRow{PartyPlayer::kCricketUk, false, false}})
        for (int32_t row = 0; row < 4; ++row)
        {
            SCOPED_TRACE("mode " + std::to_string(m.mode) + ", row " + std::to_string(row));
            const bool left = (row & 1) == 0;
            float x = 0, y = 0;
            // Each anchor call overwrites x and y, so a box has to be built before the next call
            // is made.
            PartyBoardDisplay::nameAnchor(m.mode, row, x, y);
            const Box name = left ? Box{x, y, x + 110, y + 24} : Box{x - 110, y, x, y + 24};
            PartyBoardDisplay::valueAnchor(m.mode, row, x, y);
            const bool top = y < 240.0f;
            // Four digits take 96 pixels from the anchor.
            const float width = 24.0f * static_cast<float>(PartyBoardDisplay::valueDigits(m.mode));
            // A target is two cells at 0.8 of the full size, 19.2 by 25.6 each, 60 below the
            // anchor in the upper half and 40 above it in the lower. A value is 32 high and 30
            // from the anchor either way.
            const Box number =
                m.targetOnly ? Box{x + 11, top ? y + 60 : y - 40, x + 11 + 2 * 19.2f,
                                   (top ? y + 60 : y - 40) + 25.6f}
                             : Box{x, top ? y + 30 : y - 30, x + width, (top ? y + 30 : y - 30) + 32};
            PartyBoardDisplay::dartAnchor(m.mode, row, x, y);
            // The darts spread 38.4 inwards from their anchor, with 16 to each side and 32 above
            // and below. On the left an anchor at x 50 gives 34 to 104.4; on the right one at 590
            // gives 535.6 to 606.
            const Box darts{std::min(x, x + (left ? 1 : -1) * 38.4f) - 16, y - 32,
                            std::max(x, x + (left ? 1 : -1) * 38.4f) + 16, y + 32};
            std::vector<Box> pictures;
            if (m.lives)
                for (int32_t life = 0; life < 3; ++life)
                {
                    // The place returned is the centre of the picture, which is why around builds
                    // the box by halves.
                    PartyBoardDisplay::livesPlace(m.mode, row, life, x, y);
                    pictures.push_back(around(x, y, PartyBoardDisplay::kLifeSize,
                                              PartyBoardDisplay::kLifeSize));
                }
            else
            {
                PartyBoardDisplay::sidePlace(m.mode, row, x, y);
                pictures.push_back(
                    around(x, y, PartyBoardDisplay::kSideWidth, PartyBoardDisplay::kSideHeight));
            }
            for (const Box& picture : pictures)
            {
                EXPECT_TRUE(offTheBoard(picture)) << picture.left << ", " << picture.top;
                EXPECT_TRUE(apart(picture, name)) << picture.left << ", " << picture.top;
                EXPECT_TRUE(apart(picture, number)) << picture.left << ", " << picture.top;
                EXPECT_TRUE(apart(picture, darts)) << picture.left << ", " << picture.top;
                // The pictures must also stay within the 640 pixel width of the frame.
                EXPECT_GE(picture.left, 0.0f);
                EXPECT_LE(picture.right, 640.0f);
            }
        }
}

} // namespace
