/*
 * Runs a small menu class on the loaded top state's flash menus and checks what its base class
 * prints, plays and resets. Each test makes a menu, installs it as root and ticks frames; the
 * texts come from a callback, and the drawn quads, the sounds and the shared flash menu's state
 * are then compared with expected values. The flash menus belong to the top state and outlive the
 * menus put on them, so their option and open state pass from one menu to the next. Root is a
 * plain pointer: a test that opens several menus destroys the old one and clears root itself.
 */
#include "game/frontend/ZezovMenuState.h"

#include "tests/game/frontend/MenuTestSupport.h"

#include <string>
#include <utility>
#include <vector>

namespace
{

// Colours are packed as ARGB with alpha in the top byte, so grey and black are both opaque here.
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kBlack = 0xFF000000u;

using Glyphs = std::vector<std::pair<float, float>>;

// A menu of the test's making on one of the top state's flash menus: its texts are set by
// the test, its run plays the sounds and reports the flash menu's flags.
class TestMenu : public ZezovMenuState
{
public:
    explicit TestMenu(GsFlashMenu* menu) : m_menu(menu) {}

    // Must be set before the menu's first tick to be there when setupTexts runs; the fixture does
    // so before it installs the menu as root.
    std::function<void(TestMenu&)> texts;
    uint32_t lastFlags = 0;
    bool finishOnSelect = false;

protected:
    // The constructor only remembers the flash menu. The base's flashMenu is filled here, so code
    // that looks at a menu before its first tick must allow for null.
    void onFirstUpdate() override { flashMenu = m_menu; }
    void setupTexts() override
    {
        // Calling an empty std::function throws, and openMenu leaves the callback empty by
        // default.
        if (texts)
            texts(*this);
    }
    int32_t run() override
    {
        playMenuSounds();
        // The flags are kept because the return value depends on the same update's result; a
        // second update call would advance the panel again.
        lastFlags = flashMenu->update();
        // The conditional binds last, so this reads as (finishOnSelect and select) ? 1 : 0.
        // Returning 1 ends the menu's run and starts the closing of its panel; 0 keeps it running.
        return finishOnSelect && (lastFlags & GsFlashMenu::kSelect) ? 1 : 0;
    }

private:
    // Not owned: it points into the top state's flashMenus, which several menus use in turn.
    GsFlashMenu* m_menu;
};

class MenuBaseTest : public MenuTest
{
protected:
    // The flash menus and the menu font that the tests take from top exist only after this load.
    MenuBaseTest() { loadTop(); }

    // A running menu on flash menu `index`, open and taking input.
    TestMenu* openMenu(int index, std::function<void(TestMenu&)> texts = {})
    {
        auto* menu = new TestMenu(top->flashMenus[index].get());
        menu->texts = std::move(texts);
        // This overwrites root without destroying what it held, so a caller that opens another
        // menu has to destroy the previous one first.
        root = menu;
        // A non-fatal check, because gtest's ASSERT macros return without a value and cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(tickUntil([&] { return isOpen(); }));
        return menu;
    }
    bool isOpen() const
    {
        // The cast is unchecked: it holds because the tests here only ever install a TestMenu as
        // root.
        const auto* menu = static_cast<const ZezovMenuState*>(root);
        return menu->flashMenu && menu->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }

    // Where the white glyphs of single-character labels stand, for `count` labels.
    static Glyphs expectedLabels(int count)
    {
        Glyphs out;
        const int shown = std::min(count, ZezovMenuState::kMaxLabels);
        for (int i = 0; i < shown; ++i)
        {
            // The clamped count is passed, since the arc depends on how many labels are shown. For
            // eight labels, shown is 7 and the positions are those of seven.
            const ZezovMenuState::LabelPosition at = ZezovMenuState::labelPosition(shown, i);
            out.emplace_back(at.x, at.y);
        }
        return out;
    }
};

TEST_F(MenuBaseTest, LabelsStandOnTheArcForZeroToEightLabels)
{
    // The positions of the arc, label by label, for one to seven labels.
    const std::vector<Glyphs> arc{
        {{430, 210}},
        {{430, 185}, {430, 245}},
        {{410, 155}, {430, 215}, {420, 275}},
        {{400, 126}, {430, 186}, {430, 246}, {420, 306}},
        {{400, 98}, {420, 158}, {430, 218}, {420, 278}, {400, 338}},
        {{380, 93}, {410, 143}, {430, 193}, {430, 243}, {412, 293}, {380, 343}},
        {{380, 80}, {410, 130}, {430, 180}, {440, 230}, {430, 280}, {410, 330}, {380, 380}},
    };
    TestMenu* menu = openMenu(ZezovTopState::kMenu6);
    // Covers no labels at all and one more than the table has rows for. At 8 the index is min(8,
    // 7) - 1 = 6, the last row.
    for (int count = 0; count <= 8; ++count)
    {
        SCOPED_TRACE(count);
        menu->itemTexts.assign(static_cast<std::size_t>(count), BcString("A"));
        tick();
        // More than seven labels: the first seven stand where seven would.
        const Glyphs expected = count == 0 ? Glyphs{} : arc[std::min(count, 7) - 1];
        EXPECT_EQ(glyphsOf(kWhite), expected);
        // Ties labelPosition to the written-out table, so that other tests can rely on
        // expectedLabels.
        EXPECT_EQ(expectedLabels(count), expected);
        // Each glyph has its shadow 2 units left and 2 down.
        EXPECT_EQ(glyphsOf(kBlack).size(), expected.size());
    }
}

TEST_F(MenuBaseTest, GreyLabelsAreDrawnAfterTheWhiteOnesWithPositionsOfTheirOwnCount)
{
    openMenu(ZezovTopState::kMenu6,
             [](TestMenu& m)
             {
                 // The counts differ on purpose: two labels start at (430, 185), three at (410,
                 // 155), so grey labels placed by the white count or by the total of five would
                 // show.
                 m.itemTexts.assign(2, BcString("W"));
                 m.dimItemTexts.assign(3, BcString("G"));
             });
    tick();
    EXPECT_EQ(glyphsOf(kWhite), expectedLabels(2));
    EXPECT_EQ(glyphsOf(kGrey), expectedLabels(3));
    // Order: shadow, white, shadow, white, then the grey ones, each after its shadow.
    std::vector<uint32_t> colours;
    // The quads are kept in drawing order, which decides what covers what.
    for (const CapturedQuad& q : quads)
        colours.push_back(q.colour);
    EXPECT_EQ(colours, (std::vector<uint32_t>{kBlack, kWhite, kBlack, kWhite, kBlack, kGrey,
                                              kBlack, kGrey, kBlack, kGrey}));
    ASSERT_FALSE(quads.empty());
    // The first quad is the shadow of the first of two labels: 430 - 2 = 428 across and 185 + 2 =
    // 187 down.
    EXPECT_FLOAT_EQ(quads[0].x[0], 428.0f);
    EXPECT_FLOAT_EQ(quads[0].y[0], 187.0f);
}

TEST_F(MenuBaseTest, TheHighlightedOptionsDescriptionAndTheExtraLinePrintInTheirBox)
{
    struct Case
    {
        int descriptions;
        int option; // of "Menu_3"'s three
        float offset;
        uint8_t extra;
        Glyphs expected;
    };
    // The offset moves both texts together: with 25 the description goes from 375 to 400 and the
    // extra line from 420 to 445. Without a description the extra line keeps its own row at 420.
    const std::vector<Case> cases{
        {2, 0, 0.0f, 0, {{50, 375}}},
        {2, 1, 0.0f, 0, {{50, 375}}},
        {2, 2, 0.0f, 0, {}}, // past the list: nothing
        {3, 2, 25.0f, 1, {{50, 400}, {50, 445}}},
        {0, 0, 0.0f, 1, {{50, 420}}},
        {4, 1, 0.0f, 1, {{50, 375}, {50, 420}}}, // more descriptions than options
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.descriptions << " " << c.option);
        TestMenu* menu = openMenu(ZezovTopState::kMenu3,
                                  [&](TestMenu& m)
                                  {
                                      m.descriptions.assign(
                                          static_cast<std::size_t>(c.descriptions), BcString("D"));
                                      m.descriptionOffset = c.offset;
                                      m.showExtraLine = c.extra;
                                      m.extraLine = "E";
                                  });
        // One press moves one option, so option 2 takes two ticks; the tick after the loop has no
        // key and draws the option reached.
        for (int i = 0; i < c.option; ++i)
            tick(kKeyDown);
        tick();
        ASSERT_EQ(menu->flashMenu->currentOption(), static_cast<uint32_t>(c.option));
        EXPECT_EQ(glyphsOf(kWhite), c.expected);
        BcState::destroy(root);
        root = nullptr;
    }
}

// The description wraps 540 units wide, so that it ends 50 short of the screen's right edge
// as it starts 50 from its left: ten words of 50 units with blanks of 10 take 590, and the
// tenth goes to the second line.
TEST_F(MenuBaseTest, ALongDescriptionWrapsInsideTheScreen)
{
    std::string words;
    for (int word = 0; word < 10; ++word)
        words += word == 0 ? "DDDDD" : " DDDDD";
    openMenu(ZezovTopState::kMenu3,
             [&](TestMenu& m) { m.descriptions.assign(1, BcString(words.c_str())); });
    tick();
    const Glyphs glyphs = glyphsOf(kWhite);
    // Blanks draw no quad, so ten words of five letters give 50 white glyphs.
    ASSERT_EQ(glyphs.size(), 50u);
    int secondLine = 0;
    for (const auto& [x, y] : glyphs)
    {
        // The limit is the left edge plus the wrap width, 50 + 540 = 590.
        EXPECT_LE(x + kGlyphWidth, 590.0f) << x;
        secondLine += y == 375.0f + kGlyphHeight;
    }
    // Nine words with eight blanks take 450 + 80 = 530 units and fit; only the five letters of the
    // tenth word move down.
    EXPECT_EQ(secondLine, 5);
}

TEST_F(MenuBaseTest, NothingIsPrintedWhileThePanelOpensOrCloses)
{
    // Built by hand because openMenu returns only once the panel is open, and the frames before
    // that are the ones looked at here.
    auto* menu = new TestMenu(top->flashMenus[ZezovTopState::kMenu2].get());
    menu->texts = [](TestMenu& m)
    {
        m.title = "T";
        m.itemTexts.assign(2, BcString("I"));
        m.descriptions.assign(2, BcString("D"));
    };
    menu->finishOnSelect = true;
    root = menu;
    int openingFrames = 0;
    // The bound of 40 ticks makes a panel that never opens fail the test instead of hanging it.
    for (int i = 0; i < 40 && !isOpen(); ++i)
    {
        tick();
        if (menu->flashMenu && menu->flashMenu->inputState() == GsFlashMenu::kOpening)
        {
            ++openingFrames;
            EXPECT_TRUE(quads.empty());
        }
    }
    // Without this the check inside the loop could pass by never having run.
    EXPECT_GT(openingFrames, 0);
    ASSERT_TRUE(isOpen());
    tick();
    // The title, two labels and the description: one glyph each, each with its shadow.
    EXPECT_EQ(glyphsOf(kWhite), (Glyphs{{50, 50}, {430, 185}, {430, 245}, {50, 375}}));
    EXPECT_EQ(quads.size(), 8u);

    // Select finishes the menu: the panel closes, and nothing is printed until it has.
    tick(kKeySelect);
    int closingFrames = 0;
    for (int i = 0; i < 40 && !menu->isFinished(); ++i)
    {
        EXPECT_EQ(menu->flashMenu->inputState(), GsFlashMenu::kClosing);
        EXPECT_TRUE(quads.empty());
        ++closingFrames;
        // A tick that returns 1 has ended the menu, so the loop stops before it would expect a
        // closing panel again.
        if (tick() == 1)
            break;
    }
    EXPECT_GT(closingFrames, 1);
    EXPECT_EQ(menu->flashMenu->playing, 0);
    // The menu left once its panel had closed, and the panel says so.
    EXPECT_EQ(menu->flashMenu->inputState(), GsFlashMenu::kClosed);
}

TEST_F(MenuBaseTest, PrintingPutsTheFontsPreviousPrintStateBack)
{
    GsFont* font = top->menuFont;
    ASSERT_NE(font, nullptr);
    GsFontPrintState other;
    other.flags = GsFontPrintState::kRight;
    other.setColour({0.0f, 1.0f, 0.0f, 1.0f});
    other.clipEnabled = 1;
    // The first state is the one the menu prints with, the second differs in alignment, colour and
    // clipping, so both restoring the same state and restoring a foreign one are covered.
    for (GsFontPrintState* previous : {&top->menuPrintState, &other})
    {
        root = nullptr;
        TestMenu* menu = openMenu(ZezovTopState::kMenu2,
                                  [](TestMenu& m)
                                  {
                                      m.itemTexts.assign(2, BcString("W"));
                                      m.dimItemTexts.assign(1, BcString("G"));
                                  });
        font->setPrintState(previous);
        tick();
        EXPECT_EQ(glyphsOf(kGrey).size(), 1u);
        // Compares addresses: the font must point at the very object it had before, not at one
        // with equal values.
        EXPECT_EQ(&font->printState(), previous);
        BcState::destroy(menu);
        root = nullptr;
    }
    // Neither state was changed by the printing.
    EXPECT_EQ(top->menuPrintState.flags, 9);
    EXPECT_EQ(top->menuPrintState.shadowKind, 1);
    EXPECT_EQ(top->menuPrintState.colour.toArgb(), kWhite);
    EXPECT_EQ(other.flags, GsFontPrintState::kRight);
    EXPECT_EQ(other.colour.toArgb(), 0xFF00FF00u);
    EXPECT_EQ(other.clipEnabled, 1);
}

TEST_F(MenuBaseTest, EachNavigationActionHeldPlaysItsOwnSound)
{
    struct Case
    {
        uint32_t keys;
        int toggles;
        int selects;
        int cancels;
    };
    const std::vector<Case> cases{
        {0, 0, 0, 0},
        {kKeyDown, 1, 0, 0},
        {kKeyUp | kKeyLeft, 2, 0, 0},
        {kKeyRight, 1, 0, 0},
        {kKeySelect | kKeyCancel, 0, 1, 1},
        {kKeyDown | kKeyUp | kKeyLeft | kKeyRight | kKeySelect | kKeyCancel, 4, 1, 1},
    };
    // finishOnSelect stays false, so the cases with the select key leave this one menu running for
    // the next case.
    openMenu(ZezovTopState::kMenu3);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        // Clears what the previous case started, so that the counts belong to this tick alone.
        silence();
        tick(c.keys);
        EXPECT_EQ(playing("menu_toggle"), c.toggles);
        EXPECT_EQ(playing("menu_select"), c.selects);
        EXPECT_EQ(playing("menu_cancel"), c.cancels);
    }
}

TEST_F(MenuBaseTest, AMenuRestartsItsFlashMenuAtTheFirstOptionAndLooksUpItsActions)
{
    GsFlashMenu* shared = top->flashMenus[ZezovTopState::kMenu2].get();
    TestMenu* first = openMenu(ZezovTopState::kMenu2);
    first->finishOnSelect = true;
    tick(kKeyDown);
    // Leaves the shared flash menu on its second option, so the later check for option 0 proves a
    // restart and not an untouched start.
    ASSERT_EQ(shared->currentOption(), 1u);
    tick(kKeySelect);
    ASSERT_TRUE(tickUntil([&] { return first->isFinished(); }));
    BcState::destroy(first);
    root = nullptr;

    auto* second = new TestMenu(shared);
    // The action names are looked up on the first update, not in the constructor.
    EXPECT_TRUE(second->actionSelect.isEmpty());
    root = second;
    tick();
    EXPECT_EQ(shared->currentOption(), 0u);
    EXPECT_EQ(shared->inputState(), GsFlashMenu::kOpening);
    EXPECT_EQ(second->actionSelect, OsActionMap::instance()->intern("menuselect"));
    EXPECT_EQ(second->actionDown, OsActionMap::instance()->intern("menudown"));
    EXPECT_TRUE(second->isKindOf(ZezovMenuState::staticClassId()));
    EXPECT_TRUE(second->isKindOf(BcState::staticClassId()));
}

TEST(MenuTimeRamp, IsLinearBetweenItsEndsAndHeldOutsideThem)
{
    struct Case
    {
        float now, start, duration, from, to, expected;
    };
    // Inside the ramp the value is from + (to - from) * (now - start) / duration: at 350 that is 1
    // + 2 * 250 / 500 = 2, and downwards at 225 it is 3 - 2 * 125 / 500 = 2.5. With no duration
    // the start itself still gives the first value, so there is no division by zero to fall into.
    const std::vector<Case> cases{
        {0.0f, 100.0f, 500.0f, 1.0f, 3.0f, 1.0f},   // before
        {100.0f, 100.0f, 500.0f, 1.0f, 3.0f, 1.0f}, // at the start
        {350.0f, 100.0f, 500.0f, 1.0f, 3.0f, 2.0f}, // inside
        {600.0f, 100.0f, 500.0f, 1.0f, 3.0f, 3.0f}, // at the end
        {900.0f, 100.0f, 500.0f, 1.0f, 3.0f, 3.0f}, // past
        {225.0f, 100.0f, 500.0f, 3.0f, 1.0f, 2.5f}, // downwards
        {100.0f, 100.0f, 0.0f, 1.0f, 3.0f, 1.0f},   // no duration: from, then to
        {101.0f, 100.0f, 0.0f, 1.0f, 3.0f, 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(menuTimeRamp(c.now, c.start, c.duration, c.from, c.to), c.expected)
            << c.now << " " << c.start << " " << c.duration;
}

} // namespace
