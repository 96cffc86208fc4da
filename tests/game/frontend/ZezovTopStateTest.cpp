#include "game/frontend/ZezovTopState.h"

#include "base/BcFrameClock.h"
#include "base/BcResourceManager.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTableManager.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"
#include "sound/SndDevice.h"
#include "tests/support/TempDirectory.h"
#include "tools/FlashWriter.h"
#include "tools/FontWriter.h"
#include "tools/StrWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{

// Every menu movie carries every label a menu might ask for, each at its own time, so that
// a menu's option count says which label pairs it took.
std::vector<tools::FlashLabelText> allMenuLabels()
{
    std::vector<tools::FlashLabelText> labels;
    uint32_t time = 100;
    const auto add = [&](const std::string& from)
    {
        labels.push_back({from, time});
        labels.push_back({from + "_loop", time + 50});
        time += 100;
    };
    for (int n = 1; n <= 6; ++n)
    {
        add("option" + std::to_string(n));
        add("option_" + std::to_string(n));
    }
    add("menu");
    return labels;
}

tools::FlashMovieText menuMovie()
{
    tools::FlashMovieText movie;
    movie.textures = {{"white", {"sort 20"}, {{{"map textures/white.tga"}, false}}}};
    movie.labels = allMenuLabels();
    movie.frames = {{0, {tools::flashSetTexture(1), tools::flashRectangle(-1, 1, -0.9f, 0.9f)}},
                    {2000, {tools::flashEnd()}}};
    return movie;
}

class TopStateTest : public ::testing::Test
{
protected:
    TopStateTest() : m_cwd(m_dir.path())
    {
        StringTableManager::destroyInstance();
        SndDevice::destroyInstance();
    }
    ~TopStateTest() override
    {
        m_top.reset();
        SndDevice::destroyInstance();
        StringTableManager::destroyInstance();
    }

    void writeContent()
    {
        std::vector<std::string> players;
        for (int i = 0; i < 13; ++i)
            players.push_back("Name" + std::to_string(i));
        m_dir.write("Strings/Players_eng.str", tools::writeStr(tools::strTableOf(players)));
        for (int i = 0; i < ZezovTopState::kFlashMenuCount; ++i)
        {
            const std::string name = ZezovTopState::menuName(i);
            const tools::FlashMovieText movie = menuMovie();
            const std::string cache = tools::writeFlashCache(movie);
            ASSERT_FALSE(cache.empty()) << tools::flashMovieProblem(movie);
            m_dir.write(tools::flashCachePath(name), cache);
            m_dir.write(tools::flashDefaultShaderPath(name), tools::writeFlashShader(movie));
        }
        // The menu and box fonts only: the small and title fonts stay missing.
        std::vector<tools::FontSheetGlyph> glyphs;
        for (int code = 33; code < 127; ++code)
            glyphs.push_back({code, 0xFFFFFFFFu, 10, 8, 12});
        const tools::FontFiles font =
            tools::writeFontWithSheet("fonts/blocks.tga", 4, glyphs, 10, 10, 12);
        m_dir.write("fonts/blocks.tga", font.sheet);
        m_dir.write(ZezovTopState::kMenuFontPath, font.script);
        m_dir.write(ZezovTopState::kBoxFontPath, font.script);
    }

    // The first update: the shared load, then the first run.
    void start()
    {
        m_top = std::make_unique<ZezovTopState>();
        ASSERT_EQ(m_top->update(), 0);
    }

    // What drawing does to the shared movies first: each advances (an empty movie stops).
    void advanceMovies()
    {
        for (const auto& panel : m_top->panels)
            panel->update();
        for (const auto& menu : m_top->flashMenus)
            menu->GsFlashMovie::update();
    }

    // True while `front` is still the child, leaving. A front end made after it may take its
    // address, so the pointer is read only while it is the current child.
    bool leaving(FrontEndState* front) const
    {
        return m_top->currentChild() == front && front->isLeaveRequested();
    }

    // Asks the front end to leave and runs frames, advancing the movies, until it is gone.
    void leave(FrontEndState* front)
    {
        front->requestLeave();
        for (int i = 0; i < 12 && leaving(front); ++i)
        {
            advanceMovies();
            m_top->update();
        }
        ASSERT_FALSE(leaving(front));
    }

    int optionCount() const
    {
        int total = 0;
        for (const auto& menu : m_top->flashMenus)
            total += static_cast<int>(menu->options().size());
        return total;
    }

    void expectVolumes() const
    {
        const std::map<std::string, float> volumes{{"music", 0.5f},
                                                   {"commentator", 0.6f},
                                                   {"announcer", 0.5f},
                                                   {"crowd", 0.5f},
                                                   {"sfx", 0.7f}};
        for (const auto& [name, volume] : volumes)
            EXPECT_FLOAT_EQ(SndDevice::instance()->categoryVolume(name.c_str()), volume) << name;
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_cwd;
    std::unique_ptr<ZezovTopState> m_top;
};

TEST_F(TopStateTest, SharedLoadBuildsEveryMenuOptionFromTheLabelsAndSetsTheFonts)
{
    writeContent();
    start();

    // Per menu: the stem of its label pairs ("<stem>N" / "<stem>N_loop" from 1; a count of
    // 0 means the one pair "<stem>" / "<stem>_loop") and its option count.
    struct Expected
    {
        std::string stem;
        std::size_t count;
    };
    const std::map<std::string, Expected> options{
        {"Menu_1", {"option", 1}},           {"Menu_2", {"option", 2}},
        {"Menu_3", {"option", 3}},           {"Menu_4", {"option", 4}},
        {"Menu_5", {"option", 5}},           {"Menu_6", {"option", 6}},
        {"Keyboard", {"option_", 1}},        {"PlayerSelect", {"menu", 0}},
        {"venue_select", {"menu", 0}},       {"language_select", {"menu", 0}},
        {"QUICK_GAME_main", {"option_", 4}}, {"PARTY_GAMES_OPTS_main", {"option_", 3}},
        {"SOUND_OPTS_main", {"option_", 5}},
    };
    for (const auto& menu : m_top->flashMenus)
    {
        ASSERT_TRUE(menu);
        const std::string name = menu->name().c_str();
        ASSERT_TRUE(options.count(name)) << name;
        const Expected& expected = options.at(name);
        ASSERT_EQ(menu->options().size(), std::max<std::size_t>(expected.count, 1)) << name;
        for (std::size_t i = 0; i < menu->options().size(); ++i)
        {
            const std::string from =
                expected.count == 0 ? expected.stem : expected.stem + std::to_string(i + 1);
            const GsFlashLabel* play = menu->findLabel(from.c_str());
            const GsFlashLabel* loop = menu->findLabel((from + "_loop").c_str());
            ASSERT_TRUE(play && loop) << name << " " << from;
            EXPECT_EQ(menu->options()[i].playFromTime, play->time) << name << " " << i;
            EXPECT_EQ(menu->options()[i].loopTime, loop->time) << name << " " << i;
        }
    }
    EXPECT_EQ(optionCount(), 37);

    // The menu font prints with the shared state (shadow to the lower left); the missing
    // fonts are null and nothing is given to them.
    ASSERT_NE(m_top->menuFont, nullptr);
    ASSERT_NE(m_top->boxFont, nullptr);
    EXPECT_EQ(m_top->smallFont, nullptr);
    EXPECT_EQ(m_top->titleFont, nullptr);
    EXPECT_EQ(&m_top->menuFont->printState(), &m_top->menuPrintState);
    EXPECT_NE(&m_top->boxFont->printState(), &m_top->menuPrintState);
    EXPECT_EQ(m_top->menuPrintState.flags, 9);
    EXPECT_EQ(m_top->menuPrintState.shadowKind, 1);
    EXPECT_FLOAT_EQ(m_top->menuPrintState.shadowOffsetX, -2.0f);
    EXPECT_FLOAT_EQ(m_top->menuPrintState.shadowOffsetY, 2.0f);

    // Eleven roster names from the table, one portrait slot each.
    ASSERT_EQ(m_top->playerRoster[0].size(), 11u);
    EXPECT_STREQ(m_top->playerRoster[0][0].c_str(), "Name0");
    EXPECT_STREQ(m_top->playerRoster[0][10].c_str(), "Name10");
    EXPECT_EQ(m_top->portraits.size(), 11u);
    expectVolumes();
}

TEST_F(TopStateTest, SharedLoadWithNoFilesAtAllCarriesOnWithoutFontsOrOptions)
{
    start();

    for (const auto& menu : m_top->flashMenus)
        ASSERT_TRUE(menu);
    for (const auto& panel : m_top->panels)
        ASSERT_TRUE(panel);
    EXPECT_EQ(optionCount(), 0); // an option whose labels are missing is not added
    for (GsFont* font : {m_top->menuFont, m_top->smallFont, m_top->boxFont, m_top->titleFont})
        EXPECT_EQ(font, nullptr);
    EXPECT_EQ(m_top->playerRoster[0].size(), 11u);
    EXPECT_EQ(m_top->portraits.size(), 11u);
    expectVolumes();
    // The next updates run a front end on the missing files.
    EXPECT_EQ(m_top->update(), 0);
    EXPECT_EQ(m_top->restartFrontEnd, 0);
    EXPECT_NE(bcCast<FrontEndState>(m_top->currentChild()), nullptr);
}

TEST_F(TopStateTest, PauseAndBoxPanelsRunOnTheWallClock)
{
    start();
    const std::vector<std::string> realTime{"menu_CONFIRM_BOX_1",     "PauseBG",
                                            "menu_pause_information", "SOUND_OPTS_main",
                                            "CONTROL_OPTS_main",      "SOUND_OPTS_indicators"};
    int timed = 0;
    for (const auto& panel : m_top->panels)
    {
        const std::string name = panel->name().c_str();
        const bool expected = std::find(realTime.begin(), realTime.end(), name) != realTime.end();
        EXPECT_EQ(panel->clockMode == static_cast<int32_t>(GsFlashMovie::kClockTimer), expected)
            << name;
        timed += panel->clockMode ? 1 : 0;
    }
    EXPECT_EQ(timed, 10); // five sound indicators among them
}

TEST_F(TopStateTest, AFinishedChildRestartsTheFrontEndAndAQuitWinsOverARestart)
{
    m_top = std::make_unique<ZezovTopState>();
    m_top->languageChosen = 1; // front ends open on the main menu
    ASSERT_EQ(m_top->update(), 0);
    // The first run started the front end.
    EXPECT_EQ(m_top->restartFrontEnd, 0);
    auto* front = bcCast<FrontEndState>(m_top->currentChild());
    ASSERT_NE(front, nullptr);

    // While a child runs, the top state's run waits: a restart asked now changes nothing.
    m_top->restartFrontEnd = 1;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_top->update(), 0);
    EXPECT_EQ(m_top->currentChild(), front);
    EXPECT_EQ(m_top->restartFrontEnd, 1);
    // Once it has left (its background, a movie without frames, stops at its first draw),
    // the run goes on and starts a new front end.
    leave(front);
    m_top->update();
    auto* second = bcCast<FrontEndState>(m_top->currentChild());
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->isLeaveRequested());
    ASSERT_NE(second->backgroundClip, nullptr); // it has loaded
    EXPECT_EQ(m_top->restartFrontEnd, 0);

    m_top->restartFrontEnd = 1;
    m_top->quitRequested = 1;
    second->requestLeave();
    int32_t left = 0;
    for (int i = 0; i < 12 && !left; ++i)
    {
        advanceMovies();
        left = m_top->update();
    }
    EXPECT_EQ(left, 1);
    EXPECT_TRUE(m_top->isFinished());
    EXPECT_EQ(m_top->restartFrontEnd, 1); // the quit ended the game before any restart
}

// A mode that leaves the shared screens changed: a pause that put its background on the frame
// clock, sections looping, offsets, hidden movies, menus open on their last option, a font
// printing with a state of its own and game time stopped. It ends on its first run.
class ScreenChangingMode : public BcState
{
public:
    explicit ScreenChangingMode(ZezovTopState& top) : m_top(top) {}

protected:
    int32_t run() override
    {
        for (const auto& panel : m_top.panels)
        {
            panel->clockMode = panel->clockMode ? 0 : GsFlashMovie::kClockTimer;
            panel->startPlaying();
            panel->playLabels("option1", "option1_loop");
            panel->gotoLabel("option2");
            panel->setPosition(0.5f, 0.5f, 0.0f);
            panel->enabled = 0;
        }
        for (const auto& menu : m_top.flashMenus)
        {
            menu->restart();
            menu->previousOption();
        }
        m_top.menuFont->setPrintState(&m_own);
        m_top.menuPrintState.setColour({1.0f, 0.0f, 0.0f, 1.0f});
        m_top.menuPrintState.clipEnabled = 1;
        BcFrameClock::instance()->setTimeScale(0.0f);
        return 1;
    }

private:
    ZezovTopState& m_top;
    GsFontPrintState m_own;
};

// The shared movies and menus serve every mode in turn: whatever a mode left in them, the
// next child finds them as the shared load left them.
TEST_F(TopStateTest, AFinishedChildLeavesTheSharedScreensAsTheLoadMadeThem)
{
    writeContent();
    m_top = std::make_unique<ZezovTopState>();
    m_top->restartFrontEnd = 0; // the mode below is the first child
    ASSERT_EQ(m_top->update(), 0);
    ASSERT_EQ(m_top->currentChild(), nullptr);
    std::vector<int32_t> clocks;
    for (const auto& panel : m_top->panels)
        clocks.push_back(panel->clockMode);
    const GsFontPrintState printState = m_top->menuPrintState;

    // A quit once the mode has gone, so that no front end takes the screens up again.
    m_top->quitRequested = 1;
    m_top->changeState(new ScreenChangingMode(*m_top), 0);
    for (int i = 0; i < 4 && !m_top->isFinished(); ++i)
        m_top->update();
    ASSERT_EQ(m_top->currentChild(), nullptr);

    for (size_t i = 0; i < m_top->panels.size(); ++i)
    {
        const GsFlashMovie& panel = *m_top->panels[i];
        SCOPED_TRACE(panel.name().c_str());
        EXPECT_EQ(panel.clockMode, clocks[i]);
        EXPECT_EQ(panel.playing, 0);
        EXPECT_EQ(panel.labelMode, 0);
        EXPECT_EQ(panel.stopTime, 0u);
        EXPECT_EQ(panel.held, 0);
        EXPECT_EQ(panel.elapsedMs, 0u);
        EXPECT_EQ(panel.currentFrame, nullptr);
        EXPECT_EQ(panel.position, BcVector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(panel.enabled, 1);
    }
    EXPECT_EQ(std::count(clocks.begin(), clocks.end(), GsFlashMovie::kClockTimer), 10);
    for (const auto& menu : m_top->flashMenus)
    {
        SCOPED_TRACE(menu->name().c_str());
        EXPECT_EQ(menu->inputState(), GsFlashMenu::kClosed);
        EXPECT_EQ(menu->currentOption(), 0u);
        EXPECT_EQ(menu->playing, 0);
        EXPECT_EQ(menu->labelMode, 0);
        EXPECT_FALSE(menu->options().empty()); // the options stay
    }
    EXPECT_EQ(&m_top->menuFont->printState(), &m_top->menuPrintState);
    EXPECT_EQ(m_top->menuPrintState.colour, printState.colour);
    EXPECT_EQ(m_top->menuPrintState.clipEnabled, 0);
    EXPECT_EQ(m_top->menuPrintState.shadowKind, printState.shadowKind);
    EXPECT_FLOAT_EQ(m_top->menuPrintState.shadowOffsetX, printState.shadowOffsetX);
    EXPECT_FLOAT_EQ(BcFrameClock::instance()->timeScale(), 1.0f);
}

TEST(TopStateNames, PartyLogosAndPortraitsFollowTheirNamingRules)
{
    const std::vector<std::tuple<int, int, std::string>> logos{
        {0, 0, "Resources/PartyGames/Logos/logo_21.shader"},
        {1, 5, "Resources/PartyGames/Logos/logo_killer_fre.shader"},
        {3, 9, "Resources/PartyGames/Logos/logo_clock_dat_ger.shader"},
        {5, 12, "Resources/PartyGames/Logos/logo_standard_dut.shader"},
        {6, 0, ""},
        {0, 13, ""},
    };
    for (const auto& [language, game, name] : logos)
        EXPECT_STREQ(ZezovTopState::partyLogoName(language, game).c_str(), name.c_str())
            << language << " " << game;
    // A name holding a conversion is copied, never read as a format.
    EXPECT_STREQ(ZezovTopState::portraitName("100%s").c_str(),
                 "Shaders/Players/Portraits/100%s.shader");
}

} // namespace
