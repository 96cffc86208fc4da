/*
 * Runs the party mode menu frame by frame inside a front end and checks what it draws, stores and
 * hands on. Fixture tests call start(), which sets the language and ticks until the menu accepts
 * input; keys then go in through tick(), and the outcome is read from the menu's fields, the quads
 * of the last frame and PartySettings. Those settings are one shared object, so the fixture
 * destroys them on both sides of a test. The tests without the fixture call static functions
 * directly.
 */
#include "game/frontend/PartyMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTable.h"
#include "scene/GsBitmap.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{

// The logo file each mode shows, by the names the logo files carry.
constexpr const char* kModeLogos[15] = {
    "standard",  "standard",        "standard",   "clock",      "clock_rev",
    "clock_dat", "black_and_white", "cricket_us", "cricket_uk", "fives",
    "21",        "killer",          "knockout",   "oddmanin",   "shanghai"};
// Indexed by language. Slot 0 just keeps the numbering straight, since the expected files are
// asked for languages 1 to 6; language 1 has no suffix.
constexpr const char* kLogoSuffixes[7] = {"", "", "_fre", "_ita", "_ger", "_spa", "_dut"};

// Builds the expected name from the tables above, so mode 3 in language 3 gives
// "logo_clock_ita.shader". Neither index is checked: mode must be 0 to 14 and language 0 to 6.
std::string logoFile(int32_t mode, int32_t language)
{
    return std::string("Resources/PartyGames/Logos/logo_") + kModeLogos[mode] +
           kLogoSuffixes[language] + ".shader";
}

TEST(PartyMenuModes, UpAndDownWrapRoundTheFifteenModes)
{
    // The rows cover both ends, their neighbours and one mode in the middle; up from 0 gives 14
    // and down from 14 gives 0.
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> cases{
        // mode, previous (up), next (down)
        {0, 14, 1},
        {1, 0, 2},
        {7, 6, 8},
        {13, 12, 14},
        {14, 13, 0}};
    for (const auto& [mode, previous, next] : cases)
    {
        EXPECT_EQ(PartyMenuState::previousMode(mode), previous) << mode;
        EXPECT_EQ(PartyMenuState::nextMode(mode), next) << mode;
    }
}

// The party menu as the first menu of a later front end; every other id opens a stand-in.
// Every logo picture of the top state's table is written, each its own file.
class PartyMenuTest : public MenuTest
{
protected:
    PartyMenuTest()
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(actions->intern("PartyGameUp"), "up", OsActionMap::kPlain, 1.0f);
        actions->bindKey(actions->intern("PartyGameDown"), "down", OsActionMap::kPlain, 1.0f);
        // Every file has the same one-layer content, so the pictures differ by name alone; that is
        // why the tests compare names and pointers. They are written before loadTop() so that they
        // exist when the top state loads.
        for (int32_t language = 0; language < ZezovTopState::kLogoLanguageCount; ++language)
            for (int32_t game = 0; game < ZezovTopState::kPartyLogoCount; ++game)
                write(ZezovTopState::partyLogoName(language, game).c_str(),
                      tools::writeShaderScript(
                          {{"logo", {"sort 20"}, {{{"map textures/white.tga"}, false}}}}));
        // A mode stored by an earlier test must not carry over into this one.
        PartySettings::destroyInstance();
        loadTop();
        drawMoviesFirst = false;
        top->languageChosen = 1;
    }
    ~PartyMenuTest() override
    {
        // The front end's factory refers to this fixture: it goes first.
        BcState::destroy(root);
        root = nullptr;
        PartySettings::destroyInstance();
    }

    // The language is set before the front end exists, because the menu takes its texts and logos
    // for the language current when it opens.
    void start(int32_t language = 1)
    {
        StringTableManager::instance()->setLanguage(language);
        frontEnd = new FrontEndState(
            [this](int32_t id) -> BcState*
            {
                if (id == FrontEndState::kMainMenu && !m_opened)
                {
                    m_opened = true;
                    return new PartyMenuState();
                }
                return new StandInMenu(id);
            });
        root = frontEnd;
        ASSERT_TRUE(tickUntil([&] { return menuOpen(); }));
    }
    // Null while there is no child or the child is of another kind; the waits for the menu to go
    // rely on this. The kind is tested first because the static_cast checks nothing itself.
    PartyMenuState* menu() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(PartyMenuState::staticClassId())
                   ? static_cast<PartyMenuState*>(child)
                   : nullptr;
    }
    bool menuOpen() const
    {
        return menu() && menu()->flashMenu &&
               menu()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    // The logo quads of the last frame: the full width of the logo (glyphs are 8 wide).
    std::vector<CapturedQuad> logos() const
    {
        // Logos are told from glyphs by width, within half a unit. Height would not do, since
        // during a slide two logos share a window one logo high.
        std::vector<CapturedQuad> out;
        for (const CapturedQuad& q : quads)
            if (std::fabs(q.x[1] - q.x[0] - PartyMenuState::kLogoWidth) < 0.5f)
                out.push_back(q);
        return out;
    }
    // Ten ticks are ample: a slide needs four more after the one that carries the key.
    void finishSlide()
    {
        ASSERT_TRUE(tickUntil([&] { return !menu()->sliding(); }, 10));
    }

    // The same object as root, which is what the destructor destroys; this pointer just gives
    // access to the derived type.
    FrontEndState* frontEnd = nullptr;

private:
    bool m_opened = false;
};

// modeLogo() takes mode and language as arguments, so one menu opened in language 3 is enough to
// check all 90 pictures.
TEST_F(PartyMenuTest, EveryModeShowsTheTopStatesLogoOfItsNameInEveryLanguage)
{
    start(3);
    for (int32_t mode = 0; mode < 15; ++mode)
    {
        for (int32_t language = 1; language <= 6; ++language)
        {
            const GsBitmap* logo = PartyMenuState::modeLogo(mode, language);
            ASSERT_NE(logo, nullptr) << mode << "/" << language;
            EXPECT_STREQ(logo->name().c_str(), logoFile(mode, language).c_str())
                << mode << "/" << language;
        }
        // The menu takes the current language's.
        EXPECT_EQ(menu()->logos[static_cast<std::size_t>(mode)], PartyMenuState::modeLogo(mode, 3))
            << mode;
    }
    // Each pair is one step outside a range: modes -1 and 15, languages 0 and 7. The answer must
    // be null, not a neighbouring logo.
    for (const auto& [mode, language] :
         std::vector<std::pair<int32_t, int32_t>>{{-1, 1}, {15, 1}, {0, 0}, {0, 7}})
        EXPECT_EQ(PartyMenuState::modeLogo(mode, language), nullptr) << mode << "/" << language;
}

TEST_F(PartyMenuTest, TextsComeFromTheMenuTable)
{
    start(2);
    PartyMenuState* m = menu();
    EXPECT_STREQ(m->title.c_str(), "L2-30");
    // How to browse is the menu's description, not a label on its one option.
    EXPECT_TRUE(m->itemTexts.empty());
    ASSERT_EQ(m->descriptions.size(), 1u);
    EXPECT_STREQ(m->descriptions[0].c_str(), "L2-94\nL2-95");
    // The descriptions are consecutive texts starting at 126, so mode 14 takes "L2-140".
    for (int32_t mode = 0; mode < 15; ++mode)
        EXPECT_EQ(m->modeDescriptions[static_cast<std::size_t>(mode)],
                  ("L2-" + std::to_string(126 + mode)).c_str());
    EXPECT_STREQ(m->extraLine.c_str(), "L2-183");
    EXPECT_EQ(m->showExtraLine, 1);

    // The shown mode's description in its box: "L2-126" is six glyphs from (90, 140).
    tick();
    const std::vector<std::pair<float, float>> white = glyphsOf(0xFFFFFFFFu);
    int inBox = 0;
    for (const auto& [x, y] : white)
        inBox += x >= 90.0f && x < 340.0f && y >= 140.0f && y < 340.0f;
    EXPECT_EQ(inBox, 6);
    // How to browse: its ten glyphs in the description band under the picture, none of them
    // on the logo's window (403 to 595 across, 157 to 347 down).
    int inBand = 0, onLogo = 0;
    for (const auto& [x, y] : white)
    {
        inBand += x >= 50.0f && x < 590.0f && y >= 375.0f && y < 415.0f;
        onLogo += x >= 403.0f && x < 595.0f && y >= 157.0f && y < 347.0f;
    }
    // Two lines of five glyphs each, "L2-94" and "L2-95"; the line break draws nothing.
    EXPECT_EQ(inBand, 10);
    EXPECT_EQ(onLogo, 0);
}

TEST_F(PartyMenuTest, OneKeySlidesOneModeInsideTheLogoWindowWrappingAtBothEnds)
{
    start();
    PartyMenuState* m = menu();
    tick();
    ASSERT_EQ(logos().size(), 1u);
    // Kept as a copy, because logos() collects afresh from the latest frame and this resting place
    // is the measure for all the slides below.
    const CapturedQuad rest = logos()[0];
    const float left = rest.x[0];
    const float top = rest.y[0];
    EXPECT_NEAR(left, 403.2f, 0.5f);
    EXPECT_NEAR(top, 157.0f, 0.5f);

    struct Case
    {
        uint32_t key;
        int32_t from;
        int32_t to;
    };
    // The rows form a chain, 0 to 14 to 0 to 1 to 0, each starting where the one before ended.
    // Reordering them breaks the check of currentMode at the top of the loop.
    const std::vector<Case> cases{
        {kKeyUp, 0, 14}, {kKeyDown, 14, 0}, {kKeyDown, 0, 1}, {kKeyUp, 1, 0}};
    for (const Case& c : cases)
    {
        ASSERT_EQ(m->currentMode, c.from);
        tick(c.key);
        EXPECT_EQ(m->targetMode, c.to);
        int frames = 0;
        while (m->sliding() && frames < 10)
        {
            // While sliding, the old and the new logo are both drawn, and every corner of both
            // must stay within the resting logo's height.
            EXPECT_EQ(logos().size(), 2u) << frames;
            for (const CapturedQuad& q : logos())
                for (int i = 0; i < 4; ++i)
                {
                    EXPECT_GE(q.y[i], top - 1e-3f);
                    EXPECT_LE(q.y[i], top + PartyMenuState::kLogoHeight + 1e-3f);
                }
            // Keys during a slide change nothing.
            tick(kKeyUp | kKeyDown);
            EXPECT_EQ(m->targetMode, c.to);
            ++frames;
        }
        // The tick that carried the key accounts for the fifth frame of 100 ms, so four are
        // counted here.
        EXPECT_EQ(frames, 4) << "500 ms at 100 ms a frame";
        EXPECT_EQ(m->currentMode, c.to);
        EXPECT_EQ(logos().size(), 1u);
    }
}

TEST_F(PartyMenuTest, SelectKeepsTheModeShownAndASelectDuringASlideTheOneFromBeforeIt)
{
    start();
    tick(kKeyDown);
    finishSlide();
    tick(kKeyDown);
    finishSlide();
    ASSERT_EQ(menu()->currentMode, 2);
    // This starts the slide from 2 to 3. currentMode stays 2 until the slide ends, so the select
    // in the middle of it stores 2.
    tick(kKeyDown);
    ASSERT_TRUE(menu()->sliding());
    tick(kKeySelect);
    EXPECT_EQ(PartySettings::instance()->partyMode(), 2);
    ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kPartyConfigMenu);
    // The menu under test ran under the main menu's id, so that is the id left on top of the
    // history.
    EXPECT_EQ(frontEnd->history[static_cast<std::size_t>(frontEnd->historyCount - 1)],
              FrontEndState::kMainMenu);
}

TEST_F(PartyMenuTest, CancelGoesBackWithoutChoosing)
{
    // 9 is neither the default mode nor one step from it, so a cancel that stored the browsed mode
    // would show.
    PartySettings::instance()->setPartyMode(9);
    start();
    // Puts the running menu under its own id with the main menu behind it, which gives the cancel
    // somewhere to go back to.
    frontEnd->setNextMenu(FrontEndState::kPartyMenu);
    tick(kKeyDown);
    finishSlide();
    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }));
    EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kMainMenu);
    EXPECT_EQ(PartySettings::instance()->partyMode(), 9);
}

TEST(PartyMenuFactory, TheFrontEndMakesThePartyMenusOfIdsThreeAndFour)
{
    for (const auto& [id, name] : std::vector<std::pair<int32_t, const char*>>{
             {FrontEndState::kPartyMenu, "PartyMenuState"},
             {FrontEndState::kPartyConfigMenu, "PartyConfigMenu"}})
    {
        BcState* menu = FrontEndState::makeGameMenu(id);
        ASSERT_NE(menu, nullptr) << id;
        EXPECT_STREQ(menu->name().c_str(), name);
        // No front end owns a menu made this way, so the test destroys it itself.
        BcState::destroy(menu);
    }
}

} // namespace
