/*
 * Checks the movie name, picture paths and screen position that the party game gives its HUD items
 * in modes 0 to 14. The tables describe each mode, and expectedItems merges a mode's row with the
 * items common to the modes into a map from item index to movie name. The first test holds that
 * map against the static hudMovieName in six languages, without making a game. The second makes a
 * game for each mode and compares the loaded movies and their positions, and the last loads one
 * game in another language. An index absent from the map must have no movie, so a surplus item
 * fails just as a missing one does.
 */
#include "scene/GsFlashMovie.h"
#include "tests/game/party/PartyTestSupport.h"

#include <map>
#include <string>

namespace
{

// How an item's movie name follows the language.
enum Localise
{
    kNever,
    // The suffix comes from kSuffixes and is empty for language 1, so there the name still equals
    // its base.
    kAlways,
    // Languages 2 and 5 take their suffix; 3, 4 and 6 keep the plain base name.
    kFrenchAndSpanish,
    kSpanishOnly,
};

struct Item
{
    // Index in the numbering that hudItem and hudMovieName take.
    int32_t item;
    const char* base;
    Localise localise;
};

// The items each mode makes beside those of every mode (the players', 6, 14, 15, 34-41).
struct ModeItems
{
    int32_t mode;
    const char* folder;
    const char* logo;
    const char* indicatorTop;
    // Null when the mode has one indicator movie for all four rows; rows 2 and 3 then use
    // indicatorTop.
    const char* indicatorBottom;
    std::vector<Item> own;
};

// Items 22 to 33 hold three life icons for each of four players, at 22 + 3 * player + icon counted
// from zero, and a player's three icons share one movie name. These entries don't depend on the
// player count: with three players the fourth one's icons are still expected, though player_4 is
// not.
const std::vector<Item> kKillerItems = {
    {7, "gains_a_life_boy", kAlways},
    {8, "loses_life", kAlways},
    {9, "eliminated_killer", kAlways},
    {18, "becomes_killer_1", kSpanishOnly},
    {19, "becomes_killer_2", kSpanishOnly},
    {20, "becomes_killer_3", kSpanishOnly},
    {21, "becomes_killer_4", kSpanishOnly},
    {22, "gainlife_1", kNever},
    {23, "gainlife_1", kNever},
    {24, "gainlife_1", kNever},
    {25, "gainlife_2", kNever},
    {26, "gainlife_2", kNever},
    {27, "gainlife_2", kNever},
    {28, "gainlife_3", kNever},
    {29, "gainlife_3", kNever},
    {30, "gainlife_3", kNever},
    {31, "gainlife_4", kNever},
    {32, "gainlife_4", kNever},
    {33, "gainlife_4", kNever},
};

const std::vector<Item> kCricketItems = {
    {4, "players_1n3", kAlways},           {5, "players_2n4", kAlways},
    {10, "cricket_out", kAlways},          {11, "innings_over", kAlways},
    {12, "to_bat_uni", kFrenchAndSpanish}, {13, "to_bowl_uni", kFrenchAndSpanish},
    {16, "bonus_dart", kAlways},
};

const ModeItems kModes[] = {
    {0, "Common", "LOGO_standard", "standard_rules_indicator", nullptr, {}},
    {1, "Common", "LOGO_standard", "standard_rules_indicator", nullptr, {}},
    {2, "Common", "LOGO_standard", "standard_rules_indicator", nullptr, {}},
    {3,
     "Clock",
     "LOGO_clock",
     "aroundtheclock_indicator_top",
     "aroundtheclock_indicator_bottom",
     {}},
    {4,
     "Clock",
     "LOGO_clockrev",
     "aroundtheclock_indicator_top",
     "aroundtheclock_indicator_bottom",
     {{16, "bonus_dart", kAlways}}},
    {5,
     "Clock",
     "LOGO_clockdt",
     "aroundtheclock_indicator_top",
     "aroundtheclock_indicator_bottom",
     {{16, "bonus_dart", kAlways}}},
    {6, "BlackWhite", "LOGO_bw", "blackandwhite_indicator", nullptr, {}},
    {7, "Cricket", "LOGO_cricketus", "cricket_indicator_top", "cricket_indicator_bottom",
     kCricketItems},
    {8, "Cricket", "LOGO_cricketuk", "cricket_indicator_top", "cricket_indicator_bottom",
     kCricketItems},
    {9, "Fives", "LOGO_fives", "fives_indicator", nullptr, {}},
    {10, "21", "LOGO_21", "21_indicator_top", "21_indicator_bottom", {}},
    {11, "Killer", "LOGO_killer", "killer_indicator", nullptr, kKillerItems},
    {12,
     "Knockout",
     "LOGO_knockout",
     "knockout_indicator_top",
     "knockout_indicator_bottom",
     {{8, "loses_life", kAlways}, {10, "popup_ko", kNever}}},
    {13, "OddManIn", "LOGO_oddmanin", "oddmanin_indicator", nullptr, {{10, "eliminated", kAlways}}},
    {14, "Shanghai", "LOGO_shanghai", "shanghai_indicator", nullptr, {}},
};

// Indexed directly by language number, 1 to 6; entry 0 only fills the place so that no offset is
// needed.
const char* const kSuffixes[7] = {"", "", "_fre", "_ita", "_ger", "_spa", "_dut"};

// Every item `mode` makes with `players` players, by item, in `language`.
std::map<int32_t, std::string> expectedItems(const ModeItems& m, int32_t players, int32_t language)
{
    const auto name = [language](const char* base, Localise localise)
    {
        // In language 5, to_bat_uni becomes to_bat_uni_spa; in language 3 it stays to_bat_uni,
        // while players_1n3 becomes players_1n3_ita.
        const bool suffixed = localise == kAlways ||
                              (localise == kFrenchAndSpanish && (language == 2 || language == 5)) ||
                              (localise == kSpanishOnly && language == 5);
        return std::string(base) + (suffixed ? kSuffixes[language] : "");
    };
    std::map<int32_t, std::string> items;
    // Only players in the game get an entry: three players fill items 0 to 2, and item 3 stays
    // absent and so must have no name.
    for (int32_t p = 0; p < players; ++p)
        items[p] = "player_" + std::to_string(p + 1);
    const bool cricket = m.mode == 7 || m.mode == 8;
    items[6] = name(cricket ? "win" : "wins", kAlways);
    items[14] = "starts";
    items[15] = name(m.logo, kAlways);
    for (int32_t d = 0; d < 4; ++d)
        items[34 + d] = "COMMON_used_dart_" + std::to_string(d + 1);
    // In mode 7, items 38 and 39 get the top movie and 40 and 41 the bottom one; in mode 0 all
    // four get standard_rules_indicator.
    for (int32_t row = 0; row < 4; ++row)
        items[38 + row] = row >= 2 && m.indicatorBottom ? m.indicatorBottom : m.indicatorTop;
    // Written last, so an entry that reused a common index would replace the common name; the
    // present tables have no such overlap.
    for (const Item& item : m.own)
        items[item.item] = name(item.base, item.localise);
    return items;
}

class PartyGameLoadTest : public party_test::PartyFixture
{
};

TEST_F(PartyGameLoadTest, EachModeNamesItsHudMoviesInEveryLanguage)
{
    for (const ModeItems& m : kModes)
    {
        for (int32_t language = 1; language <= 6; ++language)
        {
            SCOPED_TRACE("mode " + std::to_string(m.mode) + " language " +
                         std::to_string(language));
            const std::map<int32_t, std::string> expected = expectedItems(m, 3, language);
            for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
            {
                const auto found = expected.find(item);
                EXPECT_EQ(
                    std::string(PartyGameState::hudMovieName(m.mode, item, 3, language).c_str()),
                    found == expected.end() ? std::string() : found->second)
                    << "item " << item;
            }
        }
    }
    // Just past either end of the tables, mode 15 and item 42 must give an empty name.
    EXPECT_TRUE(PartyGameState::hudMovieName(15, 0, 2, 1).isEmpty());
    EXPECT_TRUE(PartyGameState::hudMovieName(0, 42, 2, 1).isEmpty());
}

TEST_F(PartyGameLoadTest, TheLoadMakesTheModesItemsPicturesAndLayout)
{
    struct Layout
    {
        int32_t mode;
        float indicators[4][2];
    };
    // Positions as x, y for items 38 to 41. Only these four modes have their indicator positions
    // checked; in mode 7 the bottom pair sits at the same points as the top pair.
    const Layout layouts[] = {
        {0, {{-0.2f, -0.2f}, {0.94f, -0.2f}, {-0.2f, -1.45f}, {0.94f, -1.45f}}},
        {7, {{0.0f, 0.0f}, {0.74f, 0.0f}, {0.0f, 0.0f}, {0.74f, 0.0f}}},
        {10, {{0.0f, -0.2f}, {0.74f, -0.2f}, {0.0f, 0.2f}, {0.74f, 0.2f}}},
        {11, {{-0.2f, -0.2f}, {0.94f, -0.2f}, {-0.2f, -1.45f}, {0.94f, -1.45f}}},
    };
    for (const ModeItems& m : kModes)
    {
        SCOPED_TRACE(m.mode);
        // Four players make every one of items 0 to 3 appear; mode 6 is made with two, so there
        // items 2 and 3 must be missing.
        const int32_t players = m.mode == 6 ? 2 : 4;
        PartyGameState& game = makeGame(m.mode, players);
        const std::string folder = std::string("Resources/PartyGames/") + m.folder + "/";
        EXPECT_EQ(std::string(PartyGameState::backgroundPath(m.mode).c_str()),
                  folder + "Background.shader");
        EXPECT_EQ(std::string(PartyGameState::boardPath(m.mode).c_str()), folder + "Board.shader");
        EXPECT_EQ(game.fourQuadrantBackground(), m.mode <= 2 ? 1 : 0);
        ASSERT_NE(game.backgroundSprite(), nullptr);

        const std::map<int32_t, std::string> expected = expectedItems(m, players, 1);
        for (int32_t item = 0; item < PartyGameState::kHudItemCount; ++item)
        {
            const GsFlashMovie* movie = game.hudItem(item);
            const auto found = expected.find(item);
            // The placeholder lets a missing movie be compared as text, without dereferencing
            // null, and shows up plainly in a failure.
            const std::string made = movie ? movie->name().c_str() : "(none)";
            EXPECT_EQ(made, found == expected.end() ? "(none)" : found->second) << "item " << item;
        }
        const float usedDarts[4][2] = {
            {0.0f, 0.0f}, {1.61f, 0.0f}, {0.0f, -0.375f}, {1.61f, -0.375f}};
        for (int32_t d = 0; d < 4; ++d)
        {
            EXPECT_EQ(game.hudItem(34 + d)->position.x, usedDarts[d][0]);
            EXPECT_EQ(game.hudItem(34 + d)->position.y, usedDarts[d][1]);
        }
        for (const Layout& layout : layouts)
        {
            if (layout.mode != m.mode)
                continue;
            for (int32_t row = 0; row < 4; ++row)
            {
                EXPECT_EQ(game.hudItem(38 + row)->position.x, layout.indicators[row][0]) << row;
                EXPECT_EQ(game.hudItem(38 + row)->position.y, layout.indicators[row][1]) << row;
            }
        }
        if (m.mode == PartyPlayer::kKiller)
        {
            // Players 1 and 3 count their life icons out to the left, 2 and 4 to the right.
            const float xs[4][3] = {{0.0f, -0.075f, -0.15f},
                                    {0.0f, 0.075f, 0.15f},
                                    {0.0f, -0.075f, -0.15f},
                                    {0.0f, 0.075f, 0.15f}};
            for (int32_t p = 0; p < 4; ++p)
                for (int32_t icon = 0; icon < 3; ++icon)
                {
                    // For the fourth player's last icon, p = 3 and icon = 2 give item 22 + 9 + 2 =
                    // 33, expected at x 0.15 and y -0.725. The float comparison allows for
                    // rounding in the last places, unlike the exact checks above.
                    const GsFlashMovie* movie = game.hudItem(22 + 3 * p + icon);
                    EXPECT_FLOAT_EQ(movie->position.x, xs[p][icon]) << p << " " << icon;
                    EXPECT_FLOAT_EQ(movie->position.y, p < 2 ? 0.0f : -0.725f);
                }
        }
    }
}

TEST_F(PartyGameLoadTest, TheLocalisedLoadUsesTheLanguagesMovies)
{
    // Set before the game is made, because the movies are chosen during the load. The three names
    // below cover an item that is always suffixed, one suffixed only in languages 2 and 5, and one
    // that never is.
    StringTableManager::instance()->setLanguage(5);
    PartyGameState& game = makeGame(PartyPlayer::kCricketUk, 4);
    EXPECT_EQ(std::string(game.hudItem(15)->name().c_str()), "LOGO_cricketuk_spa");
    EXPECT_EQ(std::string(game.hudItem(12)->name().c_str()), "to_bat_uni_spa");
    EXPECT_EQ(std::string(game.hudItem(0)->name().c_str()), "player_1");
}

} // namespace
