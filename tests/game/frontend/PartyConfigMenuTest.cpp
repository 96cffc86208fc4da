/*
 * Tests the party set-up screen, where players, difficulty and control are picked before a party
 * game starts. The static rules for the number of players are checked first, without a front end.
 * The fixture then writes its own indicators, logos and font, and opens the menu in a fresh front
 * end for each case, with the mode already in the party settings. Keys change the menu's own
 * values, which its indicators display; the settings are written when the question is answered
 * with yes. Drawn results are read from the captured quads, where widths tell the digits apart.
 */
#include "game/frontend/PartyConfigMenu.h"

#include "game/frontend/ConfirmState.h"
#include "game/frontend/FrontEndState.h"
#include "game/frontend/PartyMenuState.h"
#include "game/frontend/PartySettings.h"
#include "scene/GsFlashFrame.h"
#include "scene/GsFlashLabel.h"
#include "scene/GsFlashMovie.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{

TEST(PartyConfigPlayers, BlackAndWhiteIsForTwoAndCricketForFourWhateverWasChosen)
{
    struct Case
    {
        int32_t mode;
        std::array<int32_t, 3> players; // for the choices 0, 1, 2
        bool chosen;
    };
    // Where the players can be chosen, choice 0, 1 or 2 means 2, 3 or 4 players. Mode 6 gives two
    // players and modes 7 and 8 give four, whatever the choice.
    const std::vector<Case> cases{
        {0, {2, 3, 4}, true},  {5, {2, 3, 4}, true}, {6, {2, 2, 2}, false}, {7, {4, 4, 4}, false},
        {8, {4, 4, 4}, false}, {9, {2, 3, 4}, true}, {14, {2, 3, 4}, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PartyConfigMenu::playersChosen(c.mode), c.chosen) << c.mode;
        for (int32_t choice = 0; choice < 3; ++choice)
            EXPECT_EQ(PartyConfigMenu::playersFor(c.mode, choice),
                      c.players[static_cast<std::size_t>(choice)])
                << c.mode << "/" << choice;
    }
}

// The set-up menu as the first menu of a later front end, after the party menu chose a mode;
// every other id opens a stand-in. The three indicators have the labels "ind_1" ... "ind_8".
class PartyConfigTest : public MenuTest
{
protected:
    PartyConfigTest()
    {
        OsActionMap* actions = OsActionMap::instance();
        // The two actions are bound to the left and right keys here, as the menu's values are
        // changed with them.
        actions->bindKey(actions->intern("QuickGameLeft"), "left", OsActionMap::kPlain, 1.0f);
        actions->bindKey(actions->intern("QuickGameRight"), "right", OsActionMap::kPlain, 1.0f);
        std::vector<tools::FlashLabelText> labels;
        // Label "ind_i" stands at 100 * i milliseconds, so "ind_3" is at 300, and each label can
        // be found again from its time alone.
        for (uint32_t i = 1; i <= 8; ++i)
            labels.push_back({"ind_" + std::to_string(i), 100 * i});
        for (const char* name : PartyConfigMenu::kIndicatorNames)
            writeMovie(name, labelledMovie({}, labels));
        // A logo is written for every language and game, so that the lookup by mode finds a
        // bitmap.
        for (int32_t language = 0; language < ZezovTopState::kLogoLanguageCount; ++language)
            for (int32_t game = 0; game < ZezovTopState::kPartyLogoCount; ++game)
                write(ZezovTopState::partyLogoName(language, game).c_str(),
                      tools::writeShaderScript(
                          {{"logo", {"sort 20"}, {{{"map textures/white.tga"}, false}}}}));
        // The menu font again, with the digits 2, 3 and 4 told apart by their widths.
        std::vector<tools::FontSheetGlyph> glyphs;
        for (int code = 33; code < 127; ++code)
        {
            // The digit's value is its width: "2" is 2 units wide, "3" is 3 and "4" is 4. The last
            // test recognises the player labels by this.
            const int width = code >= '2' && code <= '4' ? code - '0' : kGlyphWidth;
            glyphs.push_back({code, 0xFFFFFFFFu, 10, width, kGlyphHeight});
        }
        const tools::FontFiles font =
            tools::writeFontWithSheet("fonts/blocks.tga", 4, glyphs, 10, 10, kGlyphHeight);
        write("fonts/blocks.tga", font.sheet);
        write(ZezovTopState::kMenuFontPath, font.script);
        // Settings left by an earlier test are dropped, so the defaults hold until a test writes
        // something.
        PartySettings::destroyInstance();
        // The movies, logos and font have to be written before this, since the top state is loaded
        // from them.
        loadTop();
        drawMoviesFirst = false;
        top->languageChosen = 1;
    }
    ~PartyConfigTest() override
    {
        // The front end's factory refers to this fixture: it goes first.
        BcState::destroy(root);
        root = nullptr;
        PartySettings::destroyInstance();
    }

    void start(int32_t mode)
    {
        // Removing the old front end lets a test call this once for each case; the values the menu
        // opens with are then fresh ones.
        BcState::destroy(root);
        root = nullptr;
        m_opened = false;
        // The mode goes into the settings before the menu is created, because the menu takes its
        // logo and number of players from it.
        PartySettings::instance()->setPartyMode(mode);
        frontEnd = new FrontEndState(
            [this](int32_t id) -> BcState*
            {
                if (id == FrontEndState::kMainMenu && !m_opened)
                {
                    m_opened = true;
                    return new PartyConfigMenu();
                }
                return new StandInMenu(id);
            });
        root = frontEnd;
        ASSERT_TRUE(tickUntil([&] { return menuOpen(); }));
        // As opened from the party menu.
        frontEnd->setNextMenu(FrontEndState::kPartyMenu);
        frontEnd->setNextMenu(FrontEndState::kPartyConfigMenu);
    }
    PartyConfigMenu* menu() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(PartyConfigMenu::staticClassId())
                   ? static_cast<PartyConfigMenu*>(child)
                   : nullptr;
    }
    // True when the menu can take keys: its panel accepts input and no question stands over it.
    bool menuOpen() const
    {
        return menu() && menu()->flashMenu &&
               menu()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput &&
               !menu()->currentChild();
    }
    ConfirmState* question() const
    {
        BcState* child = menu() ? menu()->currentChild() : nullptr;
        return child && child->isKindOf(ConfirmState::staticClassId())
                   ? static_cast<ConfirmState*>(child)
                   : nullptr;
    }
    // Moves the highlight to item `item` (0 players, 1 difficulty, 2 control).
    void highlight(uint32_t item)
    {
        // With three items, three downs come round to the start, so the loop ends even if the item
        // cannot be reached and the check below reports it.
        for (int i = 0; i < 3 && menu()->flashMenu->currentOption() != item; ++i)
        {
            tick(kKeyDown);
            tick();
        }
        ASSERT_EQ(menu()->flashMenu->currentOption(), item);
    }
    // One press of left or right, then a frame without keys.
    void press(uint32_t key)
    {
        tick(key);
        tick();
    }
    // The label the indicator of `item` holds on (or plays towards).
    std::string indicatorHold(uint32_t item) const
    {
        const GsFlashMovie* movie = menu()->indicator(item);
        // A stop time other than 0 is where the movie is heading; with 0 the time it has reached
        // counts. This gives the same label during and after the movement.
        const uint32_t time = movie->stopTime != 0 ? movie->stopTime : movie->elapsedMs;
        for (const GsFlashLabel& label : movie->labels())
            if (label.time == time)
                return label.name.c_str();
        // A time between labels comes back as text, so a failed comparison shows where the movie
        // stood.
        return "(none at " + std::to_string(time) + ")";
    }
    // Answers the question: `yes` moves to the right-hand choice first.
    void answer(bool yes)
    {
        tick(kKeySelect);
        // The question opens on choice 0, which is no, and a key pressed before that would be lost
        // or meant for the menu.
        ASSERT_TRUE(tickUntil([&] { return question() && question()->choice == 0; }));
        if (yes)
            tick(kKeyRight);
        tick(kKeySelect);
        ASSERT_TRUE(tickUntil([&] { return question() == nullptr; }));
    }

    FrontEndState* frontEnd = nullptr;

private:
    bool m_opened = false;
};

TEST_F(PartyConfigTest, OpensOnTwoPlayersMiddleDifficultySchemeAWithTheModesLogoAndTexts)
{
    start(11);
    PartyConfigMenu* m = menu();
    EXPECT_EQ(m->playersChoice, 0);
    EXPECT_EQ(m->difficulty, 2);
    EXPECT_EQ(m->controlChoice, 0);
    // The labels count from 1 and the values from 0, so difficulty 2 is shown as "ind_3".
    EXPECT_EQ(indicatorHold(0), "ind_1");
    EXPECT_EQ(indicatorHold(1), "ind_3");
    EXPECT_EQ(indicatorHold(2), "ind_1");
    EXPECT_EQ(m->logoSprite.bitmap(), PartyMenuState::modeLogo(11, 1));
    // Two null bitmaps would pass the comparison above, so the logo is also checked to exist.
    EXPECT_NE(m->logoSprite.bitmap(), nullptr);
    EXPECT_STREQ(m->title.c_str(), "L1-30");
    ASSERT_EQ(m->itemTexts.size(), 3u);
    // Each item's text has a second line with the shared hint "L1-79".
    EXPECT_STREQ(m->itemTexts[0].c_str(), "L1-76\nL1-79");
    EXPECT_STREQ(m->itemTexts[1].c_str(), "L1-77\nL1-79");
    EXPECT_STREQ(m->itemTexts[2].c_str(), "L1-78\nL1-79");
    EXPECT_STREQ(m->extraLine.c_str(), "L1-183");
}

TEST_F(PartyConfigTest, PlayersAndControlWrapDifficultyStopsAtItsEndsAndTheIndicatorsFollow)
{
    struct Case
    {
        int32_t mode;
        uint32_t item;
        std::vector<uint32_t> keys;
        int32_t value; // the item's value after the keys
        const char* label;
    };
    // Players and control go round: from 0, left gives 2, and three rights give 1, 2, 0. Modes 6,
    // 7 and 8 have a fixed number of players, so their choice stays 0. Difficulty runs from 0 to 4
    // and starts at 2: three rights give 3, 4, 4. Presses beyond an end are not saved up, so three
    // lefts and one right end at 1, not at 0.
    const std::vector<Case> cases{
        {0, 0, {kKeyLeft}, 2, "ind_3"},
        {0, 0, {kKeyRight, kKeyRight, kKeyRight}, 0, "ind_1"},
        {0, 0, {kKeyRight}, 1, "ind_2"},
        {6, 0, {kKeyRight, kKeyLeft, kKeyLeft}, 0, "ind_1"},
        {7, 0, {kKeyRight}, 0, "ind_1"},
        {8, 0, {kKeyLeft}, 0, "ind_1"},
        {0, 1, {kKeyRight, kKeyRight, kKeyRight}, 4, "ind_5"},
        {0, 1, {kKeyLeft, kKeyLeft, kKeyLeft, kKeyLeft}, 0, "ind_1"},
        {0, 1, {kKeyLeft, kKeyLeft, kKeyLeft, kKeyRight}, 1, "ind_2"},
        {0, 2, {kKeyLeft}, 2, "ind_3"},
        {0, 2, {kKeyRight, kKeyRight, kKeyRight}, 0, "ind_1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", item " << c.item << ", "
                                        << c.keys.size() << " keys");
        start(c.mode);
        highlight(c.item);
        for (uint32_t key : c.keys)
            press(key);
        PartyConfigMenu* m = menu();
        const int32_t values[3] = {m->playersChoice, m->difficulty, m->controlChoice};
        EXPECT_EQ(values[c.item], c.value);
        EXPECT_EQ(indicatorHold(c.item), c.label);
        // The other items keep their opening values.
        const int32_t opening[3] = {0, 2, 0};
        for (uint32_t other = 0; other < 3; ++other)
            if (other != c.item)
            {
                EXPECT_EQ(values[other], opening[other]) << "item " << other;
            }
    }
}

// A change shows at once: the indicator, restarted from the hold on the value before, plays on
// to the new value's label and shows that frame (a start alone would keep the old hold).
TEST_F(PartyConfigTest, AChangedValueShowsOnItsIndicator)
{
    drawMoviesFirst = true;
    struct Case
    {
        uint32_t item;
        std::vector<uint32_t> keys;
        const char* label;
    };
    const std::vector<Case> cases{
        {0, {kKeyRight, kKeyRight}, "ind_3"},
        {1, {kKeyLeft}, "ind_2"},
        {1, {kKeyRight, kKeyRight}, "ind_5"},
        {2, {kKeyRight}, "ind_2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "item " << c.item << ", " << c.keys.size() << " keys");
        start(0);
        highlight(c.item);
        GsFlashMovie* movie = menu()->indicator(c.item);
        ASSERT_NE(movie, nullptr);
        // The indicator has to stand at its opening label first, so that the keys really restart
        // it from a hold.
        ASSERT_TRUE(tickUntil([&] { return movie->held != 0; }));
        for (uint32_t key : c.keys)
            press(key);
        const GsFlashLabel* label = movie->findLabel(c.label);
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(tickUntil([&] { return movie->held != 0 && movie->elapsedMs == label->time; }))
            << "held at " << movie->elapsedMs;
        ASSERT_NE(movie->currentFrame, nullptr);
        // The time alone could be right while an older frame is still displayed, so the current
        // frame is compared as well.
        EXPECT_EQ(movie->currentFrame->time, label->time) << "the frame shown";
    }
}

// Each item's label stands at the left of its own row, where its control stands: the players'
// choices, the difficulty's steps, the control schemes.
TEST_F(PartyConfigTest, EachItemsLabelStandsOnItsControlsRow)
{
    start(0);
    tick();
    const PartyConfigMenu* m = menu();
    ASSERT_EQ(m->itemTexts.size(), 3u);
    const float rows[3] = {PartyConfigMenu::kPlayerLabelY, PartyConfigMenu::kDifficultyRowY,
                           PartyConfigMenu::kControlLabelY};
    for (int item = 0; item < 3; ++item)
    {
        // The first argument is the number of items, the second the item asked for.
        const ZezovMenuState::LabelPosition at = m->itemLabelPosition(3, item);
        EXPECT_EQ(at.x, PartyConfigMenu::kItemLabelX) << item;
        EXPECT_EQ(at.y, rows[item]) << item;
    }
    // As drawn: the labels' first glyphs at x 50 on the three rows (between the title at y 50
    // and the description's line at 420, which start at x 50 too).
    std::vector<float> labelRows;
    // What counts is a white quad one glyph high that starts at the labels' x. The limits on y
    // leave out the title above and the description below, which start at the same x.
    for (const CapturedQuad& q : quads)
        if (q.colour == 0xFFFFFFFFu && std::round(q.x[0]) == PartyConfigMenu::kItemLabelX &&
            std::fabs(q.y[3] - q.y[0] - kGlyphHeight) < 0.01f && q.y[0] > 100.0f && q.y[0] < 370.0f)
            labelRows.push_back(std::round(q.y[0]));
    std::sort(labelRows.begin(), labelRows.end());
    // Equal rows are merged, so a line that was drawn more than once counts as one.
    labelRows.erase(std::unique(labelRows.begin(), labelRows.end()), labelRows.end());
    EXPECT_EQ(labelRows, (std::vector<float>{218.0f, 218.0f + kGlyphHeight, 268.0f,
                                             268.0f + kGlyphHeight, 320.0f, 320.0f + kGlyphHeight}))
        << "each label and its hint below it";
}

TEST_F(PartyConfigTest, YesWritesTheSetUpAndStartsThePartyGame)
{
    struct Case
    {
        int32_t mode;
        std::vector<std::pair<uint32_t, uint32_t>> presses; // item, key
        int32_t players, difficulty, control;
    };
    // In mode 3, right makes three players, left takes difficulty from 2 to 1, and left takes
    // control round from 0 to 2. In mode 12, left takes the players round to the third choice,
    // four. In modes 6 and 7 the key on the players changes nothing, and the mode's own number is
    // written.
    const std::vector<Case> cases{
        {1, {}, 2, 2, 0},
        {3, {{0, kKeyRight}, {1, kKeyLeft}, {2, kKeyLeft}}, 3, 1, 2},
        {12, {{0, kKeyLeft}, {1, kKeyRight}, {1, kKeyRight}, {2, kKeyRight}}, 4, 4, 1},
        {6, {{0, kKeyRight}, {1, kKeyLeft}}, 2, 1, 0},
        {7, {{0, kKeyLeft}, {2, kKeyRight}}, 4, 2, 1},
        {8, {}, 4, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        start(c.mode);
        for (const auto& [item, key] : c.presses)
        {
            highlight(item);
            press(key);
        }
        answer(true);
        // The settings are read after the menu has gone, when the yes has been acted on.
        ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }));
        const PartySettings* settings = PartySettings::instance();
        EXPECT_EQ(settings->partyMode(), c.mode);
        EXPECT_EQ(settings->playerCount(), c.players);
        EXPECT_EQ(settings->difficulty(), c.difficulty);
        EXPECT_EQ(settings->controlScheme(), c.control);
        EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kStartPartyGame);
    }
}

TEST_F(PartyConfigTest, NoLeavesTheMenuOpenWithItsChoicesAndCancelGoesBack)
{
    start(4);
    highlight(0);
    press(kKeyRight);
    highlight(2);
    press(kKeyRight);
    answer(false);
    ASSERT_TRUE(tickUntil([&] { return menuOpen(); }));
    PartyConfigMenu* m = menu();
    // The menu keeps choice 1, which would mean three players, while the settings checked below
    // still say two.
    EXPECT_EQ(m->playersChoice, 1);
    EXPECT_EQ(m->controlChoice, 1);
    EXPECT_EQ(m->confirmed, 0);
    EXPECT_EQ(PartySettings::instance()->playerCount(), 2) << "nothing written";
    EXPECT_EQ(PartySettings::instance()->controlScheme(), 0);
    EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kPartyConfigMenu);

    tick(kKeyCancel);
    ASSERT_TRUE(tickUntil([&] { return menu() == nullptr; }));
    // The way back leads to the party menu that start put into the history.
    EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kPartyMenu);
    EXPECT_EQ(PartySettings::instance()->playerCount(), 2);
}

TEST_F(PartyConfigTest, ThePlayerLabelsStandAtTwoHundredAndEighteenOnlyWhereTheyCanBeChosen)
{
    struct Case
    {
        int32_t mode;
        std::vector<std::pair<float, float>> glyphs; // x and width on the players' row
    };
    // The labels stand 66 units apart from x 284. Where the number is fixed, a single label takes
    // the first place: "2" in mode 6, "4" in modes 7 and 8.
    const std::vector<Case> cases{{0, {{284.0f, 2.0f}, {350.0f, 3.0f}, {416.0f, 4.0f}}},
                                  {6, {{284.0f, 2.0f}}},
                                  {7, {{284.0f, 4.0f}}},
                                  {8, {{284.0f, 4.0f}}},
                                  {13, {{284.0f, 2.0f}, {350.0f, 3.0f}, {416.0f, 4.0f}}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        start(c.mode);
        tick();
        // White glyph quads by their top left corner and width: "2", "3" and "4" are 2, 3 and
        // 4 wide, every other glyph 8. The items' labels on the same rows stand left of x 260.
        std::vector<std::pair<float, float>> players;
        std::vector<float> controls;
        for (const CapturedQuad& q : quads)
        {
            // Quads of another colour or height are not glyphs of these labels, and anything left
            // of 260 belongs to the items' own texts.
            if (q.colour != 0xFFFFFFFFu || std::fabs(q.y[3] - q.y[0] - kGlyphHeight) > 0.01f ||
                q.x[0] < 260.0f)
                continue;
            const float x = std::round(q.x[0]);
            const float y = std::round(q.y[0]);
            if (y == 218.0f)
                players.emplace_back(x, std::round(q.x[3] - q.x[0]));
            if (y == 320.0f)
                controls.push_back(x);
        }
        // Sorting makes the comparison independent of the order in which the labels were drawn.
        std::sort(players.begin(), players.end());
        std::sort(controls.begin(), controls.end());
        EXPECT_EQ(players, c.glyphs);
        // The three control labels are the same in every mode, 82 units apart.
        EXPECT_EQ(controls, (std::vector<float>{268.0f, 350.0f, 432.0f}));
    }
}

} // namespace
