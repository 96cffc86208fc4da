#include "tools/content/ContentMovies.h"
#include "base/BcImage.h"
#include "game/frontend/NameEntryMenuState.h"
#include "game/party/PartyBoardDisplay.h"
#include "scene/GsFlashMenu.h"
#include "tests/scene/FlashTestSupport.h"
#include "tests/tools/content/ContentTestSupport.h"
#include "tools/content/ContentKeyboard.h"
#include "tools/content/ContentMovieArt.h"
#include "tools/content/ContentPartyMovies.h"
#include "tools/content/ContentPartyNames.h"
#include "tools/content/ContentScreenLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::vector<std::string> numbered(const std::string& stem, int first, int last, bool loops = false)
{
    std::vector<std::string> labels;
    for (int i = first; i <= last; ++i)
    {
        labels.push_back(stem + std::to_string(i));
        if (loops)
            labels.push_back(stem + std::to_string(i) + "_loop");
    }
    return labels;
}

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Expected
{
    std::string movie;
    std::vector<std::string> labels; // every label a screen plays on it
    bool ends; // played from its start, it stops at an End (else it plays on for 20 s at least)
};

// The movies the top state, the front end and the party games load, with the labels their
// screens play.
std::vector<Expected> expectedMovies()
{
    std::vector<Expected> movies;
    for (int n = 1; n <= 6; ++n)
        movies.push_back(
            {"Menu_" + std::to_string(n), plus(numbered("option", 1, n, true), {"close"}), true});
    movies.push_back({"Keyboard", {"option_1", "option_1_loop"}, true});
    for (const char* name : {"PlayerSelect", "venue_select", "language_select"})
        movies.push_back({name, {"menu", "menu_loop", "close"}, true});
    movies.push_back({"QUICK_GAME_main", numbered("option_", 1, 4, true), true});
    movies.push_back({"SOUND_OPTS_main", numbered("option_", 1, 5, true), true});
    movies.push_back({"PARTY_GAMES_OPTS_main", numbered("option_", 1, 3, true), true});
    for (const char* name : {"MenuBG", "Menu_Tournament_BG"})
        movies.push_back({name, {"bg_loop", "base_stop"}, true});
    movies.push_back({"PauseBG", {"bg_loop", "base_stop", "rules_stop"}, true});
    for (const char* name :
         {"menu_tournament_imformation", "menu_career_imformation", "TOURNAMENT_RESULTS_main",
          "menu_pause_information", "TROPHY_SCREEN_main", "TROPHY_inout"})
        movies.push_back({name, {"stop", "stop_loop"}, true});
    movies.push_back({"CONTROL_OPTS_main", {"stop", "stop_loop", "close"}, true});
    movies.push_back({"SOUND_OPTS_indicators", numbered("ind_", 0, 10), true});
    for (const char* name : {"QUICK_GAME_incicators_score", "QUICK_GAME_incicators_double",
                             "QUICK_GAME_incicators_setsandlegs"})
        movies.push_back({name, numbered("ind_", 1, 10), true});
    for (const char* name : {"PARTY_GAME_incicators_players", "PARTY_GAME_incicators_difficulty",
                             "PARTY_GAME_incicators_control"})
        movies.push_back({name, numbered("ind_", 1, 8), true});
    movies.push_back({"menu_MEM_CARD",
                      {"box", "box_loop", "option_yes", "option_yes_loop", "option_no",
                       "option_no_loop", "box_close", "close"},
                      true});
    movies.push_back({"menu_CONFIRM_BOX_1",
                      {"box", "box_loop", "option_yes", "option_yes_loop", "close"},
                      true});
    std::vector<std::string> languages;
    for (const char* language : {"english", "French", "Italian", "German", "Spanish", "Dutch"})
        languages = plus(languages, {language, std::string(language) + "_loop"});
    movies.push_back({"language_map", plus(languages, {"map_out"}), true});
    std::vector<std::string> lights;
    for (const char* kind : {"unlocked", "locked"})
        for (const char* part : {"_in", "_on", "_on_loop", "_out", "_loop"})
            lights.push_back(std::string(kind) + part);
    movies.push_back({"TROPHY_LIGHTRIG", lights, false});
    movies.push_back({"SCREEN_WIPE", {}, true});
    movies.push_back({"MenuLogoLeft", {"base_stop"}, true});
    movies.push_back({"keyboard_highlight", numbered("hl_", 1, 6, true), false});
    return movies;
}

std::vector<Expected> expectedPartyMovies()
{
    std::vector<Expected> movies;
    for (int p = 1; p <= 4; ++p)
    {
        const std::string n = std::to_string(p);
        movies.push_back({"player_" + n, {}, true});
        movies.push_back({"gainlife_" + n, {}, true});
        movies.push_back({"COMMON_used_dart_" + n, {}, true});
        movies.push_back({"becomes_killer_" + n, {"stop"}, true});
        movies.push_back({"becomes_killer_" + n + "_spa", {"stop"}, true});
        movies.push_back({"dart_throw_p" + n, {"end"}, false});
    }
    for (const char* suffix : content::kLanguageSuffixes)
    {
        for (const char* name : {"gains_a_life_boy", "loses_life", "eliminated_killer",
                                 "cricket_out", "eliminated", "innings_over", "bonus_dart"})
            movies.push_back({name + std::string(suffix), {}, true});
        // The sides' items may be held at "stop" at a game's end; the winner items hold their
        // frame for as long as the game plays them.
        for (const char* name : {"players_1n3", "players_2n4"})
            movies.push_back({name + std::string(suffix), {"stop"}, true});
        for (const char* name : {"wins", "win"})
            movies.push_back({name + std::string(suffix), {}, false});
        for (const char* logo :
             {"standard", "clock", "clockrev", "clockdt", "bw", "cricketus", "cricketuk", "fives",
              "21", "killer", "knockout", "oddmanin", "shanghai"})
            movies.push_back({"LOGO_" + std::string(logo) + suffix, {"stop"}, true});
    }
    for (const char* name : {"to_bat_uni", "to_bowl_uni", "to_bat_uni_fre", "to_bowl_uni_fre",
                             "to_bat_uni_spa", "to_bowl_uni_spa", "popup_ko", "starts"})
        movies.push_back({name, {}, true});
    for (const char* name :
         {"standard_rules_indicator", "aroundtheclock_indicator_top",
          "aroundtheclock_indicator_bottom", "blackandwhite_indicator", "cricket_indicator_top",
          "cricket_indicator_bottom", "fives_indicator", "21_indicator_top", "21_indicator_bottom",
          "killer_indicator", "knockout_indicator_top", "knockout_indicator_bottom",
          "oddmanin_indicator", "shanghai_indicator"})
        movies.push_back({name, {"blip", "blip_loop"}, false});
    return movies;
}

class ContentMovieReadBack : public FlashTest
{
protected:
    // Plays the movie from its start on the frame clock; true once it has stopped.
    bool playsToItsEnd(GsFlashMovie& movie)
    {
        movie.startPlaying();
        for (int tick = 0; tick < 200 && movie.playing; ++tick)
            this->tick(movie, 100.0);
        return movie.playing == 0;
    }

    void checkMovies(const std::vector<Expected>& movies)
    {
        const GeneratedContent& content = GeneratedContent::instance();
        ASSERT_TRUE(content.succeeded());
        ScopedWorkingDirectory cwd(content.path());
        for (const Expected& expected : movies)
        {
            SCOPED_TRACE(expected.movie);
            GsFlashMovie movie(BcString(expected.movie.c_str()));
            EXPECT_FALSE(movie.frames().empty());
            EXPECT_GT(movie.maxElements, 0u);
            ASSERT_NE(movie.shaderGroup(), nullptr);
            for (const std::string& label : expected.labels)
                EXPECT_NE(movie.findLabel(BcString(label.c_str())), nullptr) << label;
            EXPECT_EQ(playsToItsEnd(movie), expected.ends);
        }
        EXPECT_FALSE(std::filesystem::exists("error.log"));
    }
};

TEST_F(ContentMovieReadBack, EveryFrontEndMovieHasTheLabelsItsScreensPlay)
{
    checkMovies(expectedMovies());
}

TEST_F(ContentMovieReadBack, EveryPartyMovieHasTheLabelsItsGamePlays)
{
    checkMovies(expectedPartyMovies());
}

// Every movie written is one a screen loads: nothing is generated for nobody.
TEST(ContentMovies, TheCatalogueIsExactlyTheMoviesTheScreensLoad)
{
    std::set<std::string> expected;
    for (const Expected& movie : expectedMovies())
        expected.insert(movie.movie);
    for (const Expected& movie : expectedPartyMovies())
        expected.insert(movie.movie);
    std::set<std::string> written;
    for (const content::ContentMovie& movie : content::ContentMovies::movies())
        EXPECT_TRUE(written.insert(movie.name()).second) << movie.name() << " twice";
    for (const content::ContentMovie& movie : content::ContentPartyMovies::movies())
        EXPECT_TRUE(written.insert(movie.name()).second) << movie.name() << " twice";
    EXPECT_EQ(written, expected);
}

// A flash menu opens onto its first option and, closed, plays its closing to the end.
TEST_F(ContentMovieReadBack, AFlashMenuOpensAndCloses)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ScopedWorkingDirectory cwd(content.path());
    for (const char* name : {"Menu_6", "PlayerSelect", "SOUND_OPTS_main"})
    {
        SCOPED_TRACE(name);
        GsFlashMenu menu{BcString(name)};
        const bool single = std::string(name) == "PlayerSelect";
        const int options = single ? 1 : std::string(name) == "Menu_6" ? 6 : 5;
        const std::string stem = single                          ? "menu"
                                 : std::string(name) == "Menu_6" ? "option"
                                                                 : "option_";
        for (int i = 1; i <= options; ++i)
        {
            const std::string label = single ? stem : stem + std::to_string(i);
            menu.addOption(BcString(label.c_str()), BcString((label + "_loop").c_str()));
        }
        menu.restart();
        for (int tick = 0; tick < 40 && menu.inputState() != 1; ++tick)
        {
            menu.update();
            this->tick(menu, 50.0);
        }
        EXPECT_EQ(menu.inputState(), 1);
        menu.close();
        for (int tick = 0; tick < 40 && menu.inputState() != 3; ++tick)
        {
            menu.update();
            this->tick(menu, 50.0);
        }
        EXPECT_EQ(menu.inputState(), 3);
    }
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// What a drawn frame of a movie shows, colours aside: each element's texture and corners.
struct ShownQuad
{
    const RcShader* shader;
    float corners[8];
    bool operator==(const ShownQuad&) const = default;
};

std::vector<ShownQuad> shownQuads(const GsFlashMovie& movie)
{
    std::vector<ShownQuad> quads;
    if (!movie.playing || !movie.currentFrame)
        return quads;
    for (uint32_t i = 0; i < movie.currentFrame->elementCount && i < movie.elements().size(); ++i)
    {
        const GsFlashElement& element = movie.elements()[i];
        ShownQuad quad{element.shader, {}};
        for (int c = 0; c < 4; ++c)
        {
            quad.corners[2 * c] = element.corners[c].x;
            quad.corners[2 * c + 1] = element.corners[c].y;
        }
        quads.push_back(quad);
    }
    return quads;
}

// Every flash menu as the top state builds it: its options' play-from labels are
// "<stem><n>" (or "<stem>" alone for a one-option picture menu), each looping to "_loop".
struct MenuOptionLabels
{
    const char* movie;
    const char* stem;
    int count; // 0: the one option "<stem>"
};

constexpr MenuOptionLabels kMenus[] = {
    {"Menu_1", "option", 1},
    {"Menu_2", "option", 2},
    {"Menu_3", "option", 3},
    {"Menu_4", "option", 4},
    {"Menu_5", "option", 5},
    {"Menu_6", "option", 6},
    {"Keyboard", "option_", 1},
    {"PlayerSelect", "menu", 0},
    {"venue_select", "menu", 0},
    {"language_select", "menu", 0},
    {"QUICK_GAME_main", "option_", 4},
    {"SOUND_OPTS_main", "option_", 5},
    {"PARTY_GAMES_OPTS_main", "option_", 3},
};

// A highlighted option keeps its highlight on every frame, over several turns of its loop (the
// last option's loop once dropped it for one frame in 53, where the closing begins), at the
// frame rates a player meets; and a menu closing from any option shows no option lit.
TEST_F(ContentMovieReadBack, EveryMenusHighlightStaysLitOnEveryFrameAndTheClosingLightsNone)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    for (const MenuOptionLabels& labels : kMenus)
    {
        GsFlashMenu menu{BcString(labels.movie)};
        const int options = std::max(labels.count, 1);
        for (int n = 1; n <= options; ++n)
        {
            const std::string label =
                labels.count == 0 ? labels.stem : labels.stem + std::to_string(n);
            menu.addOption(BcString(label.c_str()), BcString((label + "_loop").c_str()));
        }
        ASSERT_EQ(menu.options().size(), static_cast<size_t>(options)) << labels.movie;
        // The opening shows the panels alone.
        const uint32_t panels = menu.frames().front().elementCount;
        for (const double stepMs : {1000.0 / 60.0, 1000.0 / 30.0, 50.0})
            for (int option = 0; option < options; ++option)
            {
                SCOPED_TRACE(std::string(labels.movie) + " option " + std::to_string(option) +
                             ", a frame every " + std::to_string(stepMs) + " ms");
                menu.restart();
                for (int tick = 0; tick < 100 && menu.inputState() != 1; ++tick)
                {
                    menu.update();
                    this->tick(menu, stepMs);
                }
                ASSERT_EQ(menu.inputState(), 1);
                for (int move = 0; move < option; ++move)
                    menu.nextOption();
                this->tick(menu, stepMs);
                const std::vector<ShownQuad> lit = shownQuads(menu);
                ASSERT_GT(lit.size(), panels);
                // Three turns of the loop (900 ms each).
                const int ticks = static_cast<int>(2700.0 / stepMs);
                int unlit = 0;
                for (int tick = 0; tick < ticks; ++tick)
                {
                    menu.update();
                    this->tick(menu, stepMs);
                    unlit += shownQuads(menu) != lit;
                }
                EXPECT_EQ(unlit, 0) << "frames of " << ticks << " without the highlight";
                menu.close();
                int lightsAnOption = 0;
                for (int tick = 0; tick < 100 && menu.inputState() != 3; ++tick)
                {
                    menu.update();
                    this->tick(menu, stepMs);
                    lightsAnOption += shownQuads(menu).size() > panels;
                }
                EXPECT_EQ(menu.inputState(), 3);
                EXPECT_EQ(lightsAnOption, 0) << "frames of the closing with an option lit";
            }
    }
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The quick game jumps each indicator to its value and lets it go when the menu leaves: it
// then goes where it stands within a few frames, and never shows the box of another value
// (it used to play on through the values above its own, its box flying across the player
// select that opens next).
TEST_F(ContentMovieReadBack, AReleasedQuickGameIndicatorGoesWhereItStands)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    for (const char* name : {"QUICK_GAME_incicators_score", "QUICK_GAME_incicators_double",
                             "QUICK_GAME_incicators_setsandlegs"})
    {
        GsFlashMovie indicator{BcString(name)};
        for (int value = 1; value <= 10; ++value)
        {
            SCOPED_TRACE(std::string(name) + " at ind_" + std::to_string(value));
            // As the quick game sets a value.
            const BcString label = BcString().format("ind_%d", value);
            const GsFlashLabel* found = indicator.findLabel(label);
            ASSERT_NE(found, nullptr);
            indicator.startPlaying();
            indicator.held = 0;
            indicator.setFrame(found->time);
            indicator.gotoLabel(label);
            for (int tick = 0; tick < 10; ++tick)
                this->tick(indicator, 1000.0 / 60.0);
            ASSERT_EQ(indicator.held, 1);
            const std::vector<ShownQuad> box = shownQuads(indicator);
            ASSERT_FALSE(box.empty());
            // As the menu leaves.
            indicator.held = 0;
            int ticks = 0, elsewhere = 0;
            for (; ticks < 60 && indicator.playing; ++ticks)
            {
                this->tick(indicator, 1000.0 / 60.0);
                const std::vector<ShownQuad> shown = shownQuads(indicator);
                elsewhere += !shown.empty() && shown != box;
            }
            EXPECT_EQ(indicator.playing, 0);
            EXPECT_LE(ticks, 6);
            EXPECT_EQ(elsewhere, 0) << "frames showing the box of another value";
        }
    }
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The tournament's background holds the backdrop a lost tournament's results are printed on
// (their own panel does not play): drawn over red and over green in step, through its opening
// and two turns of its loop, the backdrop's pixels come out the same, so nothing behind it shows
// through on any frame.
TEST_F(ContentMovieReadBack, TheTournamentBackdropHidesWhatLiesBehindItOnEveryFrame)
{
    RcShader* red = shader({"sort 20"}, {{"map textures/red.tga"}});
    RcShader* green = shader({"sort 20"}, {{"map textures/green.tga"}});
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    GsFlashMovie overRed(BcString("Menu_Tournament_BG"));
    GsFlashMovie overGreen(BcString("Menu_Tournament_BG"));
    for (GsFlashMovie* movie : {&overRed, &overGreen})
    {
        movie->playLabels(BcString("bg_loop"), BcString("base_stop"));
        movie->startPlaying();
    }
    // Inside the backdrop (36, 92)-(394, 370) of the 640 x 480 screen, clear of its rim, on the
    // test's 64 x 48 frame.
    const auto backdrop = [](const sys::HeadlessPresenter& shown)
    {
        std::vector<uint32_t> pixels;
        for (uint32_t y = 11; y <= 35; ++y)
            for (uint32_t x = 6; x <= 37; ++x)
                pixels.push_back(shown.pixel(x, y));
        return pixels;
    };
    int seeThrough = 0;
    const int ticks = 3000 / 16;
    for (int tick = 0; tick < ticks; ++tick)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            16.0 * static_cast<double>(sys::HighResolutionClock::frequency()) / 1000.0));
        BcFrameClock::instance()->step();
        const std::vector<uint32_t> a = backdrop(frame(
            [&]
            {
                quad(red, 0.0f, 0.0f, kWidth, kHeight);
                overRed.draw();
            }));
        const std::vector<uint32_t> b = backdrop(frame(
            [&]
            {
                quad(green, 0.0f, 0.0f, kWidth, kHeight);
                overGreen.draw();
            }));
        // From the opening's last step on (300 ms): the opening fades it in.
        if (overRed.elapsedMs >= 300)
            seeThrough += a != b;
    }
    EXPECT_EQ(seeThrough, 0) << "frames of " << ticks << " with the backdrop see-through";
    EXPECT_EQ(overRed.playFromReached, 1);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The name entry's keyboard as drawn: every key's cap shows over the keyboard's panel (at
// each cap's middle its grey fill, not the panel's blue, whose red stays below 0x21), and
// the done key carries its mark in white.
TEST_F(ContentMovieReadBack, TheKeyboardShowsEveryKeyCapAndTheDoneKeysMark)
{
    const GeneratedContent& content = GeneratedContent::instance();
    ASSERT_TRUE(content.succeeded());
    ScopedWorkingDirectory cwd(content.path());
    renderer->init(nullptr, 640, 480, 0, 0, 1, 0, 0);
    GsFlashMovie keyboard(BcString("Keyboard"));
    keyboard.startPlaying();
    for (int step = 0; step < 6; ++step)
        tick(keyboard, 100.0);
    const sys::HeadlessPresenter& shown = frame([&] { keyboard.draw(); });
    const auto red = [&](float x, float y)
    { return (shown.pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) >> 16) & 0xFF; };
    // The caps of the keys the name entry prints a character on, 34 x 34 from 9 left of and 6
    // above where it prints, and those of the function keys.
    int caps = 0;
    for (const NameEntryMenuState::Key& key : NameEntryMenuState::keys())
        if (key.character != 0 && key.character != ' ')
        {
            const float x = NameEntryMenuState::keyScreenX(key) + 8.0f;
            const float y = NameEntryMenuState::keyScreenY(key) + 11.0f;
            EXPECT_GE(red(x, y), 0x30u) << "key " << key.index;
            ++caps;
        }
    const struct
    {
        const char* key;
        float left, top, right, bottom;
    } functionKeys[] = {{"Del", content::kDelCap.left, content::kDelCap.top, content::kDelCap.right,
                         content::kDelCap.bottom},
                        {"Caps", content::kCapsCap.left, content::kCapsCap.top,
                         content::kCapsCap.right, content::kCapsCap.bottom},
                        {"space", content::kSpaceCap.left, content::kSpaceCap.top,
                         content::kSpaceCap.right, content::kSpaceCap.bottom},
                        {"Clear", content::kClearCap.left, content::kClearCap.top,
                         content::kClearCap.right, content::kClearCap.bottom},
                        {"done", content::kDoneCap.left, content::kDoneCap.top,
                         content::kDoneCap.right, content::kDoneCap.bottom}};
    for (const auto& key : functionKeys)
    {
        EXPECT_GE(red(key.left + 6.0f, (key.top + key.bottom) / 2.0f), 0x30u) << key.key;
        ++caps;
    }
    EXPECT_EQ(caps, 37 + 5);
    const auto& done = functionKeys[4];
    int mark = 0;
    for (auto y = static_cast<uint32_t>(done.top); y < static_cast<uint32_t>(done.bottom); ++y)
        for (auto x = static_cast<uint32_t>(done.left); x < static_cast<uint32_t>(done.right); ++x)
        {
            const uint32_t c = shown.pixel(x, y);
            mark += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200;
        }
    EXPECT_GT(mark, 80);
    EXPECT_FALSE(std::filesystem::exists("error.log"));
}

// The localised popups letter their words in their own language.
TEST(ContentMovies, LocalisedPopupsShowTheirOwnPictures)
{
    const GeneratedContent& content = GeneratedContent::instance();
    const auto textureOf = [](const std::string& movie)
    {
        for (const content::ContentMovie& m : content::ContentPartyMovies::movies())
            if (m.name() == movie)
                return m.text().textures.at(0).layers.at(0).words.at(0).substr(4);
        return std::string();
    };
    for (const char* name : {"wins", "loses_life", "bonus_dart", "LOGO_killer", "players_1n3"})
    {
        std::set<std::string> pictures;
        for (const char* suffix : content::kLanguageSuffixes)
        {
            const std::string texture = textureOf(name + std::string(suffix));
            ASSERT_FALSE(texture.empty()) << name << suffix;
            pictures.insert(GeneratedContent::readFile(content.path() + "/" + texture));
        }
        // "Killer" reads the same in four of the languages.
        EXPECT_GE(pictures.size(), std::string(name) == "LOGO_killer" ? 3u : 6u) << name;
    }
}

// Where a popup's lettered picture lies on the screen once it has grown in (its largest
// frame): the rows its band covers (its picture's opaque rows) and the rows its letters cover
// (its near-white texels). {0, 0} each when not found.
struct BannerRows
{
    std::pair<float, float> band{0.0f, 0.0f};
    std::pair<float, float> letters{0.0f, 0.0f};
};

BannerRows bannerRows(const std::string& movieName)
{
    BannerRows rows;
    for (const content::ContentMovie& m : content::ContentPartyMovies::movies())
    {
        if (m.name() != movieName)
            continue;
        const std::string texture = m.text().textures.at(0).layers.at(0).words.at(0).substr(4);
        BcImage picture;
        if (!picture.readTga(
                BcString((GeneratedContent::instance().path() + "/" + texture).c_str()),
                BcImage::kRgba32))
            return rows;
        int first = -1, last = -1, lettersFirst = -1, lettersLast = -1;
        for (uint32_t y = 0; y < picture.height(0); ++y)
            for (uint32_t x = 0; x < picture.width(0); ++x)
            {
                const uint32_t c = picture.pixelRgba(x, y, 0);
                if ((c >> 24) > 128)
                {
                    first = first < 0 ? static_cast<int>(y) : first;
                    last = static_cast<int>(y);
                }
                if ((c >> 24) > 128 && (c & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 &&
                    (c >> 16 & 0xFF) > 200)
                {
                    lettersFirst = lettersFirst < 0 ? static_cast<int>(y) : lettersFirst;
                    lettersLast = static_cast<int>(y);
                }
            }
        // Clip space: y 1 at the top of the screen, -1 at the bottom.
        float top = 0.0f, bottom = 0.0f;
        for (const tools::FlashFrameText& frame : m.text().frames)
            for (const tools::FlashCommandText& command : frame.commands)
                if (command.type == tools::kFlashCoords &&
                    command.values[1] - command.values[5] > (bottom - top) / 240.0f)
                {
                    top = (1.0f - command.values[1]) * 240.0f;
                    bottom = (1.0f - command.values[5]) * 240.0f;
                }
        if (first < 0 || bottom <= top)
            return rows;
        const float texel = (bottom - top) / static_cast<float>(picture.height(0));
        const auto screen = [&](int from, int to) -> std::pair<float, float> {
            return {top + texel * static_cast<float>(from),
                    top + texel * static_cast<float>(to + 1)};
        };
        rows.band = screen(first, last);
        if (lettersFirst >= 0)
            rows.letters = screen(lettersFirst, lettersLast);
    }
    return rows;
}

// A game's end names its winner on the winner banners, in every language: a cricket side's
// banner stands above "Win!", clear of its band; the side panel prints a player's name (in
// the title font) on the upper part of the band of "Wins!", whole on the band and clear of
// the word's letters below it. (The screen tour keeps every banner's band off the board's
// numbers.)
TEST(ContentMovies, TheWinnersNameStandsOnTheWinnerBannersBandAboveItsWord)
{
    ASSERT_TRUE(GeneratedContent::instance().succeeded());
    const std::string font = GeneratedContent::readFile(GeneratedContent::instance().path() +
                                                        "/scripts/fonts/player_title_font.font");
    const size_t at = font.find("maxheight");
    ASSERT_NE(at, std::string::npos);
    const float nameHeight = std::stof(font.substr(at + 9));
    ASSERT_GT(nameHeight, 8.0f);
    const float nameTop = PartyBoardDisplay::kWinnerNameY - nameHeight / 2.0f;
    const float nameBottom = PartyBoardDisplay::kWinnerNameY + nameHeight / 2.0f;
    for (const char* suffix : content::kLanguageSuffixes)
    {
        SCOPED_TRACE(suffix);
        const BannerRows wins = bannerRows(std::string("wins") + suffix);
        const BannerRows win = bannerRows(std::string("win") + suffix);
        ASSERT_GT(wins.band.second, wins.band.first);
        ASSERT_GT(wins.letters.second, wins.letters.first) << "\"Wins!\" is lettered";
        ASSERT_GT(win.band.second, win.band.first);
        EXPECT_GT(nameTop, wins.band.first + 4.0f) << "the name lies on the band";
        EXPECT_LT(nameBottom + 4.0f, wins.letters.first) << "the name stands above the word";
        EXPECT_LT(wins.letters.second, wins.band.second);
        // The word stands below the middle of the screen, where the band's middle row crosses
        // it plain from edge to edge: a row the tour reads for a panel's frame.
        EXPECT_GT(wins.letters.first, 240.0f);
        for (const char* side : {"players_1n3", "players_2n4"})
        {
            const BannerRows band = bannerRows(side + std::string(suffix));
            ASSERT_GT(band.band.second, band.band.first) << side;
            EXPECT_LT(band.band.second, win.band.first) << side;
        }
    }
}

// The winner stays named while a game's end waits: the winner banners hold their frame for
// as long as the game plays them (they have no End), and a side's banner, a popup that ends
// during play, can be held at "stop" once grown in.
TEST(ContentMovies, TheWinnerBannersHoldWhileTheGameShowsThem)
{
    const auto ends = [](const content::ContentMovie& movie)
    {
        for (const tools::FlashFrameText& frame : movie.text().frames)
            for (const tools::FlashCommandText& command : frame.commands)
                if (command.type == tools::kFlashEnd)
                    return true;
        return false;
    };
    int winners = 0, sides = 0;
    for (const content::ContentMovie& movie : content::ContentPartyMovies::movies())
    {
        const std::string& name = movie.name();
        const bool winner = name.rfind("win", 0) == 0;
        const bool side = name.rfind("players_", 0) == 0;
        if (!winner && !side)
            continue;
        SCOPED_TRACE(name);
        if (winner)
        {
            ++winners;
            EXPECT_FALSE(ends(movie));
            ASSERT_FALSE(movie.text().frames.empty());
            const tools::FlashFrameText& last = movie.text().frames.back();
            EXPECT_FALSE(last.commands.empty()) << "the frame held draws the banner";
            continue;
        }
        ++sides;
        EXPECT_TRUE(ends(movie));
        const int64_t stop = movie.labelTime("stop");
        EXPECT_GT(stop, 0);
        const BannerRows rows = bannerRows(name);
        EXPECT_GT(rows.band.second, rows.band.first);
    }
    EXPECT_EQ(winners, 12); // "wins" and "win" in six languages
    EXPECT_EQ(sides, 12);
}

} // namespace

namespace
{

// The sort order a movie's texture shader draws at: its own "sort" word, else the default.
int sortOrderOf(const tools::ShaderText& shader)
{
    for (const std::string& word : shader.words)
        if (word.rfind("sort ", 0) == 0)
            return std::stoi(word.substr(5));
    return RcShader::kDefaultSortOrder;
}

TEST(ContentMovies, HighlightBarsDrawOverTheirMenusPanelsAndUnderTheTexts)
{
    // The question boxes print their texts with the box font (at 60 in the screen layer) and
    // frame the chosen answer over its bar; the menus print at 40.
    using content::ContentScreenLayer;
    const int menuText = ContentScreenLayer::order(40), boxText = ContentScreenLayer::order(60);
    const std::set<std::string> boxes = {"menu_MEM_CARD", "menu_CONFIRM_BOX_1"};
    int menus = 0, questions = 0;
    for (const content::ContentMovie& movie : content::ContentMovies::movies())
    {
        const bool box = boxes.count(movie.name()) > 0;
        int bar = -1, frame = -1, others = -1;
        for (const tools::ShaderText& shader : movie.text().textures)
        {
            const std::string& map = shader.layers.at(0).words.at(0);
            int& order = map == std::string("map ") + content::ContentMovieArt::kBar ? bar
                         : box && map == std::string("map ") + content::ContentMovieArt::kFrame
                             ? frame
                             : others;
            order = std::max(order, sortOrderOf(shader));
        }
        if (bar < 0)
            continue;
        ++(box ? questions : menus);
        SCOPED_TRACE(movie.name());
        // Shaders of one order draw in the reverse order of their loading: the bar, loaded after
        // the panel, must sort above it to be drawn over it, and under the texts.
        EXPECT_GT(bar, others);
        EXPECT_LT(bar, box ? boxText : menuText);
        if (box)
        {
            // The answer's frame over the box, under its text, and not under the bar.
            EXPECT_GT(frame, others);
            EXPECT_GE(frame, bar);
            EXPECT_LT(frame, boxText);
        }
    }
    // The six numbered menus, the keyboard, the quick-game, sound and party set-up rows.
    EXPECT_EQ(menus, 10);
    EXPECT_EQ(questions, 2);
}

} // namespace
