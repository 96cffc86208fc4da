#include "game/match/ZezovHud.h"

#include "base/BcFrameClock.h"
#include "base/BcRandom.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "scene/GsFlashMovie.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/scene/ScreenTestSupport.h"
#include "tools/FlashWriter.h"
#include "tools/StrWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// ---- The checkout table, checked by the rules of darts

// Every score one dart can make, and those that may end a leg (doubles and the bull).
std::set<int> anyDart()
{
    std::set<int> scores{25, 50};
    for (int n = 1; n <= 20; ++n)
        scores.insert({n, 2 * n, 3 * n});
    return scores;
}

std::set<int> finishingDarts()
{
    std::set<int> scores{50};
    for (int n = 1; n <= 20; ++n)
        scores.insert(2 * n);
    return scores;
}

// True when up to three darts, the last a double or the bull, make exactly `score`.
bool finishable(int score)
{
    std::set<int> leading{0};
    for (int a : anyDart())
    {
        leading.insert(a);
        for (int b : anyDart())
            leading.insert(a + b);
    }
    for (int last : finishingDarts())
        if (leading.count(score - last))
            return true;
    return false;
}

// The number after a letter prefix (or the whole part), or -1 when the part is not one.
int numberOf(const std::string& part, size_t from)
{
    if (part.size() <= from || part.size() > from + 2)
        return -1;
    for (size_t i = from; i < part.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(part[i])))
            return -1;
    return std::stoi(part.substr(from));
}

// Scores the printed suggestion "first second last" by what each part may be: a treble or
// nothing, then a single (1..20 or 25), a treble or nothing, then a double or the bull.
// Returns the total, or -1 when a part breaks the rules.
int scoreOfSuggestion(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text + " ")
    {
        if (c == ' ')
        {
            parts.push_back(part);
            part.clear();
        }
        else
            part += c;
    }
    if (parts.size() != 3)
        return -1;
    const auto treble = [](const std::string& p)
    {
        const int n = p.size() > 1 && p[0] == 'T' ? numberOf(p, 1) : -1;
        return n >= 1 && n <= 20 ? 3 * n : -1;
    };
    int total = 0;
    if (!parts[0].empty())
    {
        if (treble(parts[0]) < 0)
            return -1;
        total += treble(parts[0]);
    }
    if (!parts[1].empty())
    {
        const int single = numberOf(parts[1], 0);
        if ((single >= 1 && single <= 20) || single == 25)
            total += single;
        else if (treble(parts[1]) > 0)
            total += treble(parts[1]);
        else
            return -1;
    }
    if (parts[2] == "BULL")
        return total + 50;
    const int doubled = parts[2].size() > 1 && parts[2][0] == 'D' ? numberOf(parts[2], 1) : -1;
    return doubled >= 1 && doubled <= 20 ? total + 2 * doubled : -1;
}

TEST(CheckoutTable, EveryScoreWithAFinishHasARouteThatMakesItByTheRules)
{
    for (int score = -5; score <= 200; ++score)
    {
        SCOPED_TRACE(score);
        const std::string text = ZezovHud::checkoutTextFor(score).c_str();
        const std::array<int32_t, 3> darts = ZezovHud::checkoutDarts(score);
        if (score < 2 || score > 170 || !finishable(score))
        {
            EXPECT_EQ(text, "");
            EXPECT_EQ(darts, (std::array<int32_t, 3>{0, 0, 0}));
            continue;
        }
        EXPECT_EQ(scoreOfSuggestion(text), score) << '"' << text << '"';
        EXPECT_EQ(darts[0] + darts[1] + darts[2], score);
    }
}

// The table of suggested finishes, as the printed suggestion per remaining score (T n a
// treble, D n a double, a plain number a single, BULL the bull); the scores it leaves out
// have no suggestion.
constexpr const char* kCheckoutRoutes =
    "2 D1; 3 1 D1; 4 D2; 5 1 D2; 6 D3; 7 3 D2; 8 D4; 9 1 D4; 10 D5; 11 3 D4; 12 D6; 13 5 D4; "
    "14 D7; 15 7 D4; 16 D8; 17 1 D8; 18 D9; 19 3 D8; 20 D10; 21 5 D8; 22 D11; 23 7 D8; "
    "24 D12; 25 9 D8; 26 D13; 27 11 D8; 28 D14; 29 13 D8; 30 D15; 31 15 D8; 32 D16; "
    "33 1 D16; 34 D17; 35 3 D16; 36 D18; 37 5 D16; 38 D19; 39 7 D16; 40 D20; 41 9 D16; "
    "42 10 D16; 43 11 D16; 44 12 D16; 45 13 D16; 46 14 D16; 47 15 D16; 48 16 D16; 49 17 D16; "
    "50 BULL; 51 19 D16; 52 20 D16; 53 13 D20; 54 14 D20; 55 15 D20; 56 16 D20; 57 17 D20; "
    "58 18 D20; 59 19 D20; 60 20 D20; 61 25 D18; 62 T10 D16; 63 T17 D6; 64 T16 D8; "
    "65 25 D20; 66 T10 D18; 67 T17 D8; 68 T20 D4; 69 T19 D6; 70 T10 D20; 71 T13 D16; "
    "72 T16 D12; 73 T19 D8; 74 T14 D16; 75 T15 D15; 76 T20 D8; 77 T19 D10; 78 T18 D12; "
    "79 T17 D14; 80 T16 D16; 81 T15 D18; 82 T14 D20; 83 T17 D16; 84 T20 D12; 85 T15 D20; "
    "86 T18 D16; 87 T17 D18; 88 T16 D20; 89 T19 D16; 90 T18 D18; 91 T17 D20; 92 T20 D16; "
    "93 T19 D18; 94 T18 D20; 95 T19 D19; 96 T20 D18; 97 T19 D20; 98 T20 D19; 99 T19 10 D16; "
    "100 T20 D20; 101 T17 BULL; 102 T20 10 D16; 103 T17 20 D16; 104 T18 BULL; "
    "105 T19 16 D16; 106 T20 14 D16; 107 T19 BULL; 108 T20 16 D16; 109 T19 20 D16; "
    "110 T20 BULL; 111 T17 20 D20; 112 T20 20 D16; 113 T20 13 D20; 114 T20 14 D20; "
    "115 T20 15 D20; 116 T20 16 D20; 117 T20 17 D20; 118 T20 18 D20; 119 T20 19 D20; "
    "120 T20 20 D20; 121 T18 T17 D8; 122 T20 T18 D4; 123 T19 T10 D18; 124 T20 T16 D8; "
    "125 T20 25 D20; 126 T19 T19 D6; 127 T20 T17 D8; 128 T20 T20 D4; 129 T19 T16 D12; "
    "130 T20 T10 D20; 131 T20 T13 D16; 132 T20 T16 D12; 133 T20 T19 D8; 134 T20 T14 D16; "
    "135 T20 T15 D15; 136 T20 T20 D8; 137 T19 T16 D16; 138 T20 T18 D12; 139 T19 T14 D20; "
    "140 T20 T16 D16; 141 T20 T15 D18; 142 T20 T14 D20; 143 T20 T17 D16; 144 T20 T20 D12; "
    "145 T20 T15 D20; 146 T20 T18 D16; 147 T20 T17 D18; 148 T20 T16 D20; 149 T20 T19 D16; "
    "150 T20 T18 D18; 151 T20 T17 D20; 152 T20 T20 D16; 153 T20 T19 D18; 154 T20 T18 D20; "
    "155 T20 T19 D19; 156 T20 T20 D18; 157 T20 T19 D20; 158 T20 T20 D19; 160 T20 T20 D20; "
    "161 T20 T17 BULL; 164 T20 T18 BULL; 167 T20 T19 BULL; 170 T20 T20 BULL";

// The route's three darts (a treble or nothing; a single, a treble or nothing; the double
// or the bull) and the text printed for it, each part in its place.
struct Route
{
    std::array<int32_t, 3> darts{};
    std::string text;
};

std::map<int, Route> routesOfTheTable()
{
    std::map<int, Route> routes;
    std::istringstream entries(kCheckoutRoutes);
    std::string entry;
    while (std::getline(entries, entry, ';'))
    {
        std::istringstream words(entry);
        int score = 0;
        words >> score;
        std::vector<std::string> parts;
        for (std::string word; words >> word;)
            parts.push_back(word);
        EXPECT_TRUE(parts.size() >= 1 && parts.size() <= 3) << entry;
        if (parts.empty() || parts.size() > 3)
            continue;
        // A lone leading treble is the first dart; a lone single the second.
        std::string first, second;
        if (parts.size() == 3)
        {
            first = parts[0];
            second = parts[1];
        }
        else if (parts.size() == 2)
            (parts[0][0] == 'T' ? first : second) = parts[0];
        const std::string& last = parts.back();
        Route route;
        route.darts[0] = first.empty() ? 0 : 3 * std::stoi(first.substr(1));
        route.darts[1] = second.empty()         ? 0
                         : second[0] == 'T'     ? 3 * std::stoi(second.substr(1))
                                                : std::stoi(second);
        route.darts[2] = last == "BULL" ? 50 : 2 * std::stoi(last.substr(1));
        route.text = first + " " + second + " " + last;
        EXPECT_TRUE(routes.emplace(score, route).second) << "score " << score << " twice";
    }
    return routes;
}

TEST(CheckoutTable, EveryRemainingScoreSuggestsTheRouteOfTheTable)
{
    const std::map<int, Route> routes = routesOfTheTable();
    // 2 .. 170 but for the seven scores that three darts cannot finish.
    ASSERT_EQ(routes.size(), 162u);
    for (int score = -3; score <= 200; ++score)
    {
        SCOPED_TRACE(score);
        const auto route = routes.find(score);
        if (route == routes.end())
        {
            EXPECT_EQ(ZezovHud::checkoutDarts(score), (std::array<int32_t, 3>{0, 0, 0}));
            EXPECT_STREQ(ZezovHud::checkoutTextFor(score).c_str(), "");
            continue;
        }
        EXPECT_EQ(ZezovHud::checkoutDarts(score), route->second.darts);
        EXPECT_EQ(ZezovHud::checkoutTextFor(score).c_str(), route->second.text);
        EXPECT_EQ(route->second.darts[0] + route->second.darts[1] + route->second.darts[2], score);
    }
}

TEST(CheckoutTable, PrintedSuggestionsKeepTheSpacesOfEmptyParts)
{
    const struct
    {
        int score;
        const char* text;
    } cases[] = {{2, "  D1"},         {3, " 1 D1"},         {40, "  D20"},      {50, "  BULL"},
                 {61, " 25 D18"},     {62, "T10  D16"},     {99, "T19 10 D16"}, {101, "T17  BULL"},
                 {121, "T18 T17 D8"}, {170, "T20 T20 BULL"}};
    for (const auto& c : cases)
        EXPECT_STREQ(ZezovHud::checkoutTextFor(c.score).c_str(), c.text) << c.score;
    // The scores without a finish, and those out of reach, below 2 and negative.
    for (int score : {0, 1, 159, 162, 163, 165, 166, 168, 169, 171, 180, 501, -1, -40})
        EXPECT_STREQ(ZezovHud::checkoutTextFor(score).c_str(), "") << score;
}

// ---- The HUD on a headless 640 x 480 frame

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// Each panel movie shows a square of its own colour in the top left corner, so a frame
// tells which panels play: the score panel red, the checkout panel green, the statistics
// slide blue. Frames every 100 ms from 0 to 400, the opening up to the start label at 100,
// the loop up to 300, the closing after it; the last frame ends the movie.
class HudFrameTest : public ScreenTest
{
protected:
    static constexpr int kScreenWidth = 640;
    static constexpr int kScreenHeight = 480;
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 12;
    static constexpr int kRowY[2] = {411, 435};
    static constexpr int kTextTolerance = 8;

    HudFrameTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        renderer->init(nullptr, kScreenWidth, kScreenHeight, 0, 0, 1, 0, 0);
        write("textures/blue.tga", solidTga(4, 4, 0, 0, 255, 255));
        writeStrings();
        writeFont();
        write("Shaders/HUD/White.shader",
              tools::writeShaderScript(
                  {{"white", {"sort 30"}, {{{"map textures/white.tga"}, false}}}}));
        writePanel("setlegs_red_2", "set_legs", "red", -1.0f);
        writePanel("setlegs_red_3", "set_legs", "red", -1.0f);
        writePanel("checkout", "checkout", "green", -0.8f);
        writePanel("stats_slide_3", "checkout", "blue", -0.6f);
        writeArrow();
        top = std::make_unique<ZezovTopState>();
    }
    ~HudFrameTest() override
    {
        hud.reset();
        top.reset();
        StringTableManager::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    void writeStrings()
    {
        const std::map<int, const char*> headings{{35, "Sets"},  {37, "Legs"},  {45, "Dart"},
                                                  {46, "Visit"}, {48, "Break"}, {53, "Out"}};
        std::vector<std::string> items;
        for (int item = 0; item < 60; ++item)
            items.emplace_back(headings.count(item) ? headings.at(item) : "");
        write("Strings/ZezovGame_eng.str", tools::writeStr(tools::strTableOf(items)));
        StringTableManager::destroyInstance();
        StringTableManager::instance()->setLanguage(1);
    }

    // Every printable character a solid white block, 8 x 12, advancing 10.
    void writeFont()
    {
        std::vector<tools::FontSheetGlyph> glyphs;
        for (int code = 33; code < 127; ++code)
            glyphs.push_back({code, kWhite, 10, kGlyphWidth, kGlyphHeight});
        const tools::FontFiles files =
            tools::writeFontWithSheet("fonts/blocks.tga", 4, glyphs, 10, 10, kGlyphHeight);
        write("fonts/blocks.tga", files.sheet);
        write(ZezovHud::kFontPath, files.script);
    }

    void writeMovie(const std::string& name, const tools::FlashMovieText& movie)
    {
        const std::string cache = tools::writeFlashCache(movie);
        ASSERT_FALSE(cache.empty()) << tools::flashMovieProblem(movie);
        write(tools::flashCachePath(name), cache);
        write(tools::flashDefaultShaderPath(name), tools::writeFlashShader(movie));
    }

    static tools::FlashMovieText squareMovie(const std::string& image, float left)
    {
        tools::FlashMovieText movie;
        movie.textures = {{image, {"sort 20"}, {{{"map textures/" + image + ".tga"}, false}}}};
        for (uint32_t t = 0; t <= 400; t += 100)
            movie.frames.push_back({t,
                                    {tools::flashSetTexture(1),
                                     tools::flashRectangle(left, 1.0f, left + 0.1f, 0.9f)}});
        movie.frames.back().commands.push_back(tools::flashEnd());
        return movie;
    }

    void writePanel(const std::string& name, const std::string& label, const std::string& image,
                    float left)
    {
        tools::FlashMovieText movie = squareMovie(image, left);
        movie.labels = {{label, 100}, {label + "_loop", 300}};
        writeMovie(name, movie);
    }

    void writeArrow()
    {
        tools::FlashMovieText movie = squareMovie("red", 0.8f);
        movie.labels = {{"arrow_1_to_arrow_2", 0}, {"arrow_2_to_arrow_1", 200}, {"done", 400}};
        writeMovie("arrow", movie);
    }

    // A HUD for a round of `sets` sets, loaded, with both players named and scored.
    void makeHud(int sets, int score0 = 501, int score1 = 501)
    {
        top->currentMatch.setRound(0, "Final", 1, 0.0f, 0, 3, sets, 501);
        hud = std::make_unique<ZezovHud>();
        hud->load();
        BcResourceManager::instance()->loadRequested();
        hud->setName(0, "Ann");
        hud->setName(1, "Bob");
        hud->setScore(0, score0);
        hud->setScore(1, score1);
        hud->setLegs(0, 2);
        hud->setLegs(1, 1);
        hud->setSets(0, 1);
        hud->setSets(1, 0);
        hud->setProfiles(&profiles[0], &profiles[1]);
    }

    // Moves the clock on by 100 ms and draws a frame: the panels, then the texts.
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
    const sys::HeadlessPresenter& ticks(int count)
    {
        for (int i = 1; i < count; ++i)
            tick();
        return tick();
    }

    // Pixels of the colour in the rectangle (inclusive). The glyphs' texels are filtered at
    // their cells' edges, so text comes out a shade below full white.
    static int count(const sys::HeadlessPresenter& shown, int left, int top, int right, int bottom,
                     uint32_t colour)
    {
        const int area = (right - left + 1) * (bottom - top + 1);
        return area - mismatches(shown, left, top, right, bottom, colour, kTextTolerance);
    }
    // White pixels in the first glyph cell of a text printed left and top at (x, y).
    static int textAt(const sys::HeadlessPresenter& shown, int x, int y)
    {
        return count(shown, x, y, x + kGlyphWidth - 1, y + kGlyphHeight - 1, kWhite);
    }
    // The panel squares.
    static bool panelShown(const sys::HeadlessPresenter& shown, float left, uint32_t colour)
    {
        const int x = static_cast<int>((left + 1.0f) * 320.0f) + 16;
        return shown.pixel(static_cast<uint32_t>(x), 12) == colour;
    }

    std::unique_ptr<ZezovTopState> top;
    std::unique_ptr<ZezovHud> hud;
    PlayerProfile profiles[2];
};

TEST_F(HudFrameTest, PlayerRowsShowNameLegsAndScoreAndTheSetsColumnOnlyWithMoreThanOneSet)
{
    for (int sets : {1, 3})
    {
        SCOPED_TRACE(sets);
        makeHud(sets);
        EXPECT_STREQ(hud->scorePanel()->name().c_str(),
                     sets > 1 ? "setlegs_red_3" : "setlegs_red_2");
        EXPECT_EQ(hud->setsShown(), sets > 1 ? 1 : 0);
        hud->showPanels(1);
        const sys::HeadlessPresenter& shown = ticks(3);
        EXPECT_TRUE(panelShown(shown, -1.0f, kRed));
        for (int row : kRowY)
        {
            SCOPED_TRACE(row);
            // The name, just right of the turn square (x 324 to 332).
            EXPECT_EQ(textAt(shown, 335, row), kGlyphWidth * kGlyphHeight);
            EXPECT_EQ(textAt(shown, 529, row), kGlyphWidth * kGlyphHeight); // legs
            EXPECT_EQ(textAt(shown, 578, row), kGlyphWidth * kGlyphHeight); // score
            EXPECT_EQ(textAt(shown, 480, row) > 0, sets > 1);               // sets
            // Between the name and the next column nothing is printed.
            EXPECT_EQ(count(shown, 400, row, 465, row + kGlyphHeight - 1, kWhite), 0);
        }
        // The heading row: the round's name, the legs heading, the sets heading with sets.
        EXPECT_GT(textAt(shown, 335, 387), 0);
        EXPECT_GT(textAt(shown, 522, 387), 0);
        EXPECT_EQ(textAt(shown, 469, 387) > 0, sets > 1);
    }
}

TEST_F(HudFrameTest, TheTurnSquareMarksThePlayerWhoseTurnItIs)
{
    makeHud(1);
    hud->showPanels(1);
    const struct
    {
        int turn;
        int markedY;
        int otherY;
    } cases[] = {{0, 420, 444}, {1, 444, 420}, {0, 420, 444}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.turn);
        hud->setTurn(c.turn);
        const sys::HeadlessPresenter& shown = tick();
        EXPECT_EQ(shown.pixel(328, static_cast<uint32_t>(c.markedY)), kWhite);
        EXPECT_EQ(count(shown, 324, c.markedY - 4, 331, c.markedY + 3, kWhite), 64);
        EXPECT_EQ(count(shown, 320, c.otherY - 8, 333, c.otherY + 8, kWhite), 0);
    }
    // Without the score panel neither texts nor the square are drawn.
    hud->hideAll();
    const sys::HeadlessPresenter& hidden = tick();
    EXPECT_EQ(count(hidden, 0, 380, 639, 479, kWhite), 0);
}

TEST_F(HudFrameTest, SetTurnToTheCurrentPlayerDoesNotReplayTheArrow)
{
    makeHud(1);
    hud->showPanels(1);
    ticks(2);
    GsFlashMovie& arrow = *hud->arrow();
    const uint32_t elapsed = arrow.elapsedMs;
    EXPECT_EQ(elapsed, 200u); // held at the label after its section
    hud->setTurn(0);
    EXPECT_EQ(arrow.elapsedMs, elapsed);
    EXPECT_EQ(arrow.held, 1);
    // A new turn plays that turn's section and holds at the label after it.
    hud->setTurn(1);
    EXPECT_EQ(hud->turn(), 1);
    EXPECT_EQ(arrow.elapsedMs, 200u);
    EXPECT_EQ(arrow.stopTime, 400u);
    ticks(3);
    EXPECT_EQ(arrow.held, 1);
    EXPECT_EQ(arrow.playing, 1);
    const uint32_t heldAt = arrow.elapsedMs;
    hud->setTurn(1);
    tick();
    EXPECT_EQ(arrow.elapsedMs, heldAt);
    EXPECT_EQ(arrow.held, 1);
}

TEST_F(HudFrameTest, TheCheckoutPanelShowsWhileEitherPlayerHasAFinish)
{
    const struct
    {
        int score0;
        int score1;
        const char* text0;
        const char* text1;
    } cases[] = {
        {501, 501, "", ""},   {169, 171, "", ""}, {170, 501, "T20 T20 BULL", ""},
        {501, 2, "", "  D1"}, {1, 0, "", ""},     {-20, 99, "", "T19 10 D16"},
    };
    makeHud(1);
    hud->showPanels(1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.score0) + " " + std::to_string(c.score1));
        hud->setScore(0, c.score0);
        hud->setScore(1, c.score1);
        hud->checkoutText();
        const bool available = *c.text0 || *c.text1;
        EXPECT_EQ(hud->checkoutAvailable(), available ? 1 : 0);
        EXPECT_STREQ(hud->checkoutTextOf(0).c_str(), c.text0);
        EXPECT_STREQ(hud->checkoutTextOf(1).c_str(), c.text1);
        EXPECT_EQ(hud->checkoutPanelShowing(), available);
        // A panel turned off plays its closing frames out and stops.
        const sys::HeadlessPresenter& shown = ticks(4);
        EXPECT_EQ(panelShown(shown, -0.8f, kGreen), available);
        EXPECT_EQ(hud->checkoutPanel()->playing, available ? 1 : 0);
        // The suggestion is printed centred on x 255 in the row of its player.
        for (int player = 0; player < 2; ++player)
        {
            const bool printed = *(player == 0 ? c.text0 : c.text1) != 0;
            EXPECT_EQ(
                count(shown, 245, kRowY[player], 265, kRowY[player] + kGlyphHeight - 1, kWhite) > 0,
                printed)
                << player;
        }
        // The checkout heading at x 210 only with the panel.
        EXPECT_EQ(textAt(shown, 210, 387) > 0, available);
    }
}

TEST_F(HudFrameTest, AStatisticsSlideShowsOnlyWhileTheCheckoutPanelIsHidden)
{
    makeHud(1);
    hud->showPanels(1);
    hud->checkoutText();
    std::set<int32_t> slides;
    randomSeed(11);
    for (int i = 0; i < 12; ++i)
    {
        hud->showStatistics(1);
        const int32_t slide = hud->statisticsShown();
        ASSERT_TRUE(slide == ZezovHud::kCountsSlide || slide == ZezovHud::kAveragesSlide);
        slides.insert(slide);
        // A second call while a slide shows keeps it.
        hud->showStatistics(1);
        EXPECT_EQ(hud->statisticsShown(), slide);
        const sys::HeadlessPresenter& shown = ticks(2);
        EXPECT_TRUE(panelShown(shown, -0.6f, kBlue));
        // Headings on y 387 and each player's figures below them, centred in 60-wide boxes.
        for (int y : {387, kRowY[0], kRowY[1]})
            EXPECT_GT(count(shown, 140, y, 190, y + 24, kWhite), 0) << y;
        hud->showStatistics(0);
        EXPECT_EQ(hud->statisticsShown(), ZezovHud::kNoStatistics);
    }
    EXPECT_EQ(slides.size(), 2u);

    // A finish appears: the slide stops at once and the checkout panel takes its place.
    hud->showStatistics(1);
    tick();
    hud->setScore(1, 40);
    hud->checkoutText();
    EXPECT_EQ(hud->statisticsShown(), ZezovHud::kCheckoutShowing);
    EXPECT_EQ(hud->statisticsPanel()->playing, 0);
    hud->showStatistics(1);
    EXPECT_EQ(hud->statisticsShown(), ZezovHud::kCheckoutShowing);
    const sys::HeadlessPresenter& withCheckout = ticks(2);
    EXPECT_FALSE(panelShown(withCheckout, -0.6f, kBlue));
    EXPECT_TRUE(panelShown(withCheckout, -0.8f, kGreen));
    EXPECT_EQ(count(withCheckout, 140, 387, 190, 460, kWhite), 0);

    // The finish is gone: a slide may show again.
    hud->setScore(1, 501);
    hud->checkoutText();
    hud->showStatistics(1);
    EXPECT_NE(hud->statisticsShown(), ZezovHud::kNoStatistics);
    EXPECT_NE(hud->statisticsShown(), ZezovHud::kCheckoutShowing);
    // Turning the panels off ends the slide as well.
    hud->showPanels(0);
    EXPECT_EQ(hud->statisticsShown(), ZezovHud::kNoStatistics);
    EXPECT_FALSE(hud->statisticsPanelShowing());
}

TEST_F(HudFrameTest, TheCountsSlidePrintsEachPlayersFiguresInItsOwnRow)
{
    // Ten visits of 100 for player 0, none for player 1: "10" against "0" in the first column.
    for (int i = 0; i < 10; ++i)
        profiles[0].addMatchStatistics(40, 40, 20, 3, 0, 0, 0);
    makeHud(1);
    hud->showPanels(1);
    hud->checkoutText();
    for (int i = 0; i < 20 && hud->statisticsShown() != ZezovHud::kCountsSlide; ++i)
    {
        hud->showStatistics(0);
        hud->showStatistics(1);
    }
    ASSERT_EQ(hud->statisticsShown(), ZezovHud::kCountsSlide);
    const sys::HeadlessPresenter& shown = ticks(2);
    // Centred in the box from x 135, 60 wide: two glyphs start at 155, one at 160; the text
    // is 12 high in the middle of a 24-high box.
    for (int player = 0; player < 2; ++player)
    {
        const int top = kRowY[player] + 6;
        EXPECT_EQ(count(shown, 155, top, 158, top + kGlyphHeight - 1, kWhite) > 0, player == 0)
            << player;
        EXPECT_GT(count(shown, 160, top, 162, top + kGlyphHeight - 1, kWhite), 0) << player;
    }
}

TEST_F(HudFrameTest, PanelsHiddenByHideAllComeBackFromTheirStartLabels)
{
    makeHud(1, 40, 501);
    hud->checkoutText();
    hud->showPanels(1);
    // The first start plays the opening from frame 0.
    EXPECT_EQ(hud->scorePanel()->elapsedMs, 0u);
    EXPECT_EQ(hud->checkoutPanel()->elapsedMs, 0u);
    ticks(5);
    hud->hideAll();
    EXPECT_FALSE(hud->scorePanelShowing());
    EXPECT_FALSE(hud->checkoutPanelShowing());
    const sys::HeadlessPresenter& hidden = tick();
    EXPECT_FALSE(panelShown(hidden, -1.0f, kRed));
    EXPECT_FALSE(panelShown(hidden, -0.8f, kGreen));

    hud->showPanels(1);
    EXPECT_EQ(hud->scorePanel()->elapsedMs, 100u);
    EXPECT_EQ(hud->checkoutPanel()->elapsedMs, 100u);
    const sys::HeadlessPresenter& back = tick();
    EXPECT_TRUE(panelShown(back, -1.0f, kRed));
    EXPECT_TRUE(panelShown(back, -0.8f, kGreen));
    // Shown normally after that, they start from frame 0 again.
    hud->showPanels(0);
    ticks(4);
    hud->showPanels(1);
    EXPECT_EQ(hud->scorePanel()->elapsedMs, 0u);
}

} // namespace
