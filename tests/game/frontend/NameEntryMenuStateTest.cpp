/*
 * Drives the name entry screen inside a real front end, one 100 ms frame at a time, and checks
 * moves, highlight, typing, leaving and texts. The fixture gives the screen a second set of bound
 * keys beside the menu keys; step() sets those, then tick() updates the input manager, runs the
 * front end and captures what it draws. Each test calls open() first, since entry() is null until
 * the front end has switched to the screen. After that the tests read the screen's fields
 * directly, and often set currentKey themselves rather than walk the highlight to a key.
 */
#include "game/frontend/NameEntryMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/match/PlayerProfile.h"
#include "tests/game/frontend/MenuTestSupport.h"

#include <string>
#include <vector>

namespace
{

// Keys of the name entry's own actions, held through the keyboard as the menu keys are.
enum PadKey : uint32_t
{
    // These bits overlap the MenuKey values with other meanings: 1 is left here but down there, 4
    // is up here but left there. Both are plain uint32_t once passed, so the two masks must stay
    // in their own arguments of step().
    kPadLeft = 1,
    kPadRight = 2,
    kPadUp = 4,
    kPadDown = 8,
    kPadDelete = 16,
};

// The name entry as the player editor opens it: the editor (id 13) pushed on the history,
// then id 15. The highlight movie has the six key clips.
class NameEntryTest : public MenuTest
{
protected:
    // `key` is the name the action is bound to, `code` is what the keyboard is fed. Both must mean
    // the same physical key, or step() would press something the action does not listen to.
    struct PadBinding
    {
        const char* action;
        const char* key;
        int32_t code;
        uint32_t mask;
    };
    static constexpr PadBinding kPadKeys[] = {
        {"PlayerSelectLeft", "a", 65, kPadLeft},  {"PlayerSelectRight", "d", 68, kPadRight},
        {"PlayerSelectUp", "w", 87, kPadUp},      {"PlayerSelectDown", "s", 83, kPadDown},
        {"nameentrydelete", "del", 46, kPadDelete},
    };

    NameEntryTest()
    {
        // The base constructor has already made a new action map and bound the menu keys, so these
        // bindings add to those.
        OsActionMap* actions = OsActionMap::instance();
        for (const PadBinding& key : kPadKeys)
            actions->bindKey(actions->intern(key.action), key.key, OsActionMap::kPlain, 1.0f);
        // Written before the top state and the front end exist, so that the file is there when the
        // movie is loaded. Clip n starts at 200n - 100 ms and its loop label follows at 200n:
        // "hl_3" is at 500, "hl_3_loop" at 600.
        writeMovie("keyboard_highlight",
                   labelledMovie({"hl_1", "hl_2", "hl_3", "hl_4", "hl_5", "hl_6"}, {}));
        loadTop();
        drawMoviesFirst = false;
        top->languageChosen = 1;
        frontEnd = new FrontEndState(
            [](int32_t id) -> BcState*
            {
                // The factory captures nothing from the fixture, so the base destructor may
                // destroy the front end after this class's members are gone.
                if (id == FrontEndState::kNameEntryMenu)
                    return new NameEntryMenuState();
                return new StandInMenu();
            });
        // The base class updates, draws and finally destroys the root; frontEnd is just a typed
        // view of the same object.
        root = frontEnd;
    }

    // Opens a fresh name entry from the editor with the profile named `name`: the history
    // holds the main menu and the editor below it.
    void open(const char* name = "Robin")
    {
        // A test may open the screen several times. The old one has to be gone first, or the wait
        // at the end would be satisfied by it and its already edited name.
        if (NameEntryMenuState* old = entry())
        {
            frontEnd->setCurrentMenu(FrontEndState::kMainMenu);
            old->requestLeave();
            ASSERT_TRUE(tickUntil([&] { return entry() == nullptr && frontEnd->currentChild(); }));
        }
        // The three fields get different texts, so that a later check can tell which of them were
        // written. They are set before the screen opens, because it starts from the profile's
        // name.
        top->profiles[0]->setName(name);
        top->profiles[0]->setSecondName("second");
        top->profiles[0]->setThirdName("third");
        // On the first call no frame has run yet and the front end has no child to ask to leave.
        // When a child is already there, tickUntil() returns without running a frame.
        ASSERT_TRUE(tickUntil([&] { return frontEnd->currentChild() != nullptr; }));
        frontEnd->setNextMenu(FrontEndState::kMainMenu);
        frontEnd->setNextMenu(FrontEndState::kPlayerEditMenu);
        frontEnd->setNextMenu(FrontEndState::kNameEntryMenu);
        frontEnd->currentChild()->requestLeave();
        ASSERT_TRUE(tickUntil([&] { return entry() && entry()->flashMenu &&
                                           entry()->flashMenu->inputState() ==
                                               GsFlashMenu::kAcceptingInput; }));
    }
    // Null while another menu or none is the front end's child, which is what the waits for
    // opening and leaving test.
    NameEntryMenuState* entry() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(NameEntryMenuState::staticClassId())
                   ? static_cast<NameEntryMenuState*>(child)
                   : nullptr;
    }
    // One frame with the pad keys and the menu keys held.
    void step(uint32_t pad, uint32_t menu = 0)
    {
        // The pad keys are set before tick(), whose input update then picks them up with the menu
        // keys. A plain tick() releases the menu keys but leaves the pad keys as they were, so a
        // pad press is ended with step(0).
        for (const PadBinding& key : kPadKeys)
            application.keyboard().onKey(key.code, (pad & key.mask) ? 1 : 0);
        tick(menu);
    }
    // Highlights `key` and selects it.
    void press(int32_t key)
    {
        // Sets the key directly, without a move. The second frame releases select, so that the
        // next call is a new press.
        entry()->currentKey = key;
        step(0, kKeySelect);
        step(0);
    }
    // Selects the key of each character in turn (letters in either case).
    void type(const std::string& text)
    {
        for (char c : text)
        {
            int32_t found = -1;
            // The zero test matters for a space: ' ' is 0x20, and clearing that bit gives 0, which
            // would match the function keys. For letters the mask turns 'a' into 'A'. The case of
            // `text` has no effect on what is typed; the screen's caps state decides that.
            for (const NameEntryMenuState::Key& k : NameEntryMenuState::keys())
                if (k.character != 0 && (k.character == c || k.character == (c & ~0x20)))
                    found = k.index;
            ASSERT_GE(found, 0) << c;
            press(found);
        }
    }

    FrontEndState* frontEnd = nullptr;
};

TEST_F(NameEntryTest, EveryKeyMovesToItsFourNeighbours)
{
    // Per key: left, right, up, down.
    struct Moves
    {
        int32_t left, right, up, down;
    };
    std::vector<Moves> table(NameEntryMenuState::kKeyCount);
    // Up from the digits wraps to the bottom row, keys 39 to 41; down from there returns to the
    // digits at 1, 5 and 8.
    const int digitUp[10] = {39, 39, 39, 40, 40, 40, 40, 40, 41, 41};
    // Down and up are not inverses: 11 and 12 both go down to 22, while 22 goes up to 12.
    const int topDown[10] = {22, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    const int bottomDown[8] = {39, 39, 40, 40, 40, 40, 41, 41};
    for (int i = 0; i <= 9; ++i)
        table[i] = {i == 0 ? 10 : i - 1, i + 1, digitUp[i], 11 + i};
    table[10] = {9, 0, 41, 21};
    for (int i = 11; i <= 20; ++i)
        table[i] = {i == 11 ? 21 : i - 1, i + 1, i - 11, topDown[i - 11]};
    // Key 21 ends its column: down stays on it. It is also where both ends of the row 22 to 30
    // lead.
    table[21] = {20, 11, 10, 21};
    for (int i = 22; i <= 30; ++i)
        table[i] = {i == 22 ? 21 : i - 1, i == 30 ? 21 : i + 1, i - 10, i == 30 ? 38 : i + 9};
    for (int i = 31; i <= 38; ++i)
        table[i] = {i == 31 ? 38 : i - 1, i == 38 ? 31 : i + 1, i - 9, bottomDown[i - 31]};
    table[39] = {41, 40, 31, 1};
    table[40] = {39, 41, 34, 5};
    table[41] = {40, 39, 37, 8};

    open();
    const std::string before = entry()->name.c_str();
    for (int32_t key = 0; key < NameEntryMenuState::kKeyCount; ++key)
    {
        const int32_t expected[4] = {table[key].left, table[key].right, table[key].up,
                                     table[key].down};
        const uint32_t pads[4] = {kPadLeft, kPadRight, kPadUp, kPadDown};
        // Each step holds one direction and releases the one before, so four different presses
        // follow each other without an empty frame between them. Resetting currentKey makes every
        // direction start from the key under test.
        for (int d = 0; d < 4; ++d)
        {
            SCOPED_TRACE(testing::Message() << "key " << key << " direction " << d);
            entry()->currentKey = key;
            step(pads[d]);
            EXPECT_EQ(entry()->currentKey, expected[d]);
            EXPECT_EQ(entry()->highlightDirty, 0);
        }
        step(0);
    }
    // Moving alone must not type or delete anything.
    EXPECT_STREQ(entry()->name.c_str(), before.c_str());
}

TEST_F(NameEntryTest, KeysSitInRowsAndTheHighlightFollowsWithTheKeysClip)
{
    const auto& keys = NameEntryMenuState::keys();
    struct Row
    {
        int32_t first, last;
        float x0, y;
        const char* characters;
    };
    const Row rows[] = {{0, 9, 0.0f, 0.0f, "1234567890"},
                        {11, 20, 0.08f, -0.16f, "QWERTYUIOP"},
                        {22, 30, 0.14f, -0.33f, "ASDFGHJKL"},
                        {31, 38, 0.21f, -0.5f, "ZXCVBNM-"}};
    for (const Row& row : rows)
        for (int32_t i = row.first; i <= row.last; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(keys[i].index, i);
            EXPECT_EQ(keys[i].character, row.characters[i - row.first]);
            // Keys in a row are 0.125 apart: key 13 is the third of its row, at 0.08 + 2 * 0.125 =
            // 0.33.
            EXPECT_NEAR(keys[i].position.x, row.x0 + 0.125f * static_cast<float>(i - row.first), 1e-6f);
            EXPECT_FLOAT_EQ(keys[i].position.y, row.y);
            EXPECT_FLOAT_EQ(keys[i].position.z, 0.0f);
        }
    // These keys share the origin as their position, so the highlight's clip is what tells them
    // apart. Of the five, just the space key, 40, has a character.
    for (int32_t i : {10, 21, 39, 40, 41})
    {
        EXPECT_EQ(keys[i].character, i == 40 ? ' ' : 0) << i;
        EXPECT_FLOAT_EQ(keys[i].position.x, 0.0f);
        EXPECT_FLOAT_EQ(keys[i].position.y, 0.0f);
    }

    open();
    GsFlashMovie* highlight = frontEnd->keyboardHighlight;
    ASSERT_NE(highlight, nullptr);
    // Opening places it on "Q".
    EXPECT_EQ(entry()->currentKey, 11);
    EXPECT_NEAR(highlight->position.x, 0.08f, 1e-6f);
    EXPECT_EQ(highlight->playing, 1);
    EXPECT_EQ(highlight->playFromTime, highlight->findLabel("hl_1")->time);
    struct Case
    {
        int32_t from;
        uint32_t pad;
        const char* clip;
    };
    // One move onto each of the five special keys, 21, 39, 40, 41 and 10 in that order, then one
    // back to a letter (21 to 11), which must restore the common clip.
    const Case cases[] = {{20, kPadRight, "hl_2"}, {31, kPadDown, "hl_3"}, {34, kPadDown, "hl_4"},
                          {37, kPadDown, "hl_5"}, {9, kPadRight, "hl_6"}, {21, kPadRight, "hl_1"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clip);
        entry()->currentKey = c.from;
        step(c.pad);
        const NameEntryMenuState::Key& now = keys[entry()->currentKey];
        EXPECT_FLOAT_EQ(highlight->position.x, now.position.x);
        EXPECT_FLOAT_EQ(highlight->position.y, now.position.y);
        EXPECT_EQ(highlight->playFromTime, highlight->findLabel(c.clip)->time);
        EXPECT_EQ(highlight->loopTime, highlight->findLabel(std::string(c.clip).append("_loop").c_str())->time);
        EXPECT_EQ(highlight->playing, 1);
        step(0);
    }

    // Characters print at their keys, the name above them letter by letter.
    step(0);
    // Every glyph of the test font is the same block, so the checks below prove that a character
    // is drawn at a place, not which one. The expected places are rounded because glyphsOf()
    // rounds.
    const auto glyphs = glyphsOf(kWhite);
    const auto has = [&](float x, float y)
    { return std::find(glyphs.begin(), glyphs.end(), std::make_pair(x, y)) != glyphs.end(); };
    for (int32_t i : {0, 9, 11, 20, 22, 30, 31, 38})
        EXPECT_TRUE(has(std::round(NameEntryMenuState::keyScreenX(keys[i])),
                        std::round(NameEntryMenuState::keyScreenY(keys[i]))))
            << i;
    for (int i = 0; i < 5; ++i) // "Robin"
        EXPECT_TRUE(has(178.0f + 39.0f * static_cast<float>(i), 112.0f)) << i;
    // Letters are 39 apart from 178, so a sixth one would start at 373; the five of "Robin" end
    // with the one at 334.
    EXPECT_FALSE(has(178.0f + 39.0f * 5.0f, 112.0f));
    EXPECT_TRUE(has(161.0f, 320.0f)); // "Caps"
    EXPECT_TRUE(has(505.0f, 160.0f)); // "Del"
    EXPECT_TRUE(has(431.0f, 320.0f)); // "Clear"
}

TEST_F(NameEntryTest, TypingReplacesFirstUnlessDelOrClearCameFirstAndStopsAtEight)
{
    struct Case
    {
        const char* title;
        const char* start;
        // Before typing: a function key pressed (-1 none), or the delete action.
        int32_t firstKey;
        bool deleteAction;
        const char* typed;
        const char* result;
    };
    // The limit is tested before the replacing: a ten-letter name refuses "Q" even though a first
    // character would normally replace it. After one Del it has nine letters, still over eight,
    // and refuses again.
    const std::vector<Case> cases{
        {"the first character replaces the name", "Robin", -1, false, "AB", "AB"},
        {"Del keeps editing the name", "Robin", NameEntryMenuState::kDelKey, false, "A", "RobiA"},
        {"Clear empties it and typing appends", "Robin", NameEntryMenuState::kClearKey, false, "AB",
         "AB"},
        {"the delete action rubs out but the next character still replaces", "Robin", -1, true,
         "A", "A"},
        {"Del on one character leaves none", "R", NameEntryMenuState::kDelKey, false, "", ""},
        {"Del on none leaves none", "", NameEntryMenuState::kDelKey, false, "", ""},
        {"typing stops at eight", "Robin", -1, false, "QWERTYUIOP", "QWERTYUI"},
        {"digits, hyphen and space type as they are", "Robin", -1, false, "1-0 ", "1-0 "},
        {"a longer name is kept until edited", "ABCDEFGHIJ", -1, false, "Q", "ABCDEFGHIJ"},
        {"and Del shortens it", "ABCDEFGHIJ", NameEntryMenuState::kDelKey, false, "Q",
         "ABCDEFGHI"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        open(c.start);
        EXPECT_STREQ(entry()->name.c_str(), c.start);
        if (c.firstKey >= 0)
            press(c.firstKey);
        if (c.deleteAction)
        {
            step(kPadDelete);
            step(0);
            // The delete action shortens "Robin" but leaves the replace flag set, unlike the Del
            // key, so the "A" typed next becomes the whole name instead of giving "RobiA".
            EXPECT_EQ(entry()->replaceName, 1);
        }
        type(c.typed);
        EXPECT_STREQ(entry()->name.c_str(), c.result);
    }
}

TEST_F(NameEntryTest, CapsChangesWhatIsTypedAndAMoveBeatsSelect)
{
    open();
    type("A");
    EXPECT_STREQ(entry()->name.c_str(), "A");
    press(NameEntryMenuState::kCapsKey);
    // The screen opens with caps on, so the first press turns it off. Then "B1-" adds "b1-": the
    // digit and the hyphen do not change.
    EXPECT_EQ(entry()->capsOn, 0);
    type("B1-");
    EXPECT_STREQ(entry()->name.c_str(), "Ab1-");
    press(NameEntryMenuState::kCapsKey);
    type("C");
    EXPECT_STREQ(entry()->name.c_str(), "Ab1-C");

    // Select held with a direction: the highlight moves, nothing is typed.
    entry()->currentKey = 12;
    step(kPadRight, kKeySelect);
    EXPECT_EQ(entry()->currentKey, 13);
    EXPECT_STREQ(entry()->name.c_str(), "Ab1-C");
    step(0);
}

TEST_F(NameEntryTest, DoneWritesTheNameIntoThreeFieldsAndCancelWritesNothing)
{
    struct Case
    {
        bool done;
        const char* name;
        const char* second;
        const char* third;
    };
    for (const Case& c : {Case{false, "Robin", "second", "third"}, Case{true, "AB", "AB", "AB"}})
    {
        SCOPED_TRACE(c.done ? "done" : "cancel");
        open();
        // The count includes the name entry itself; one less is what the editor had when it was
        // the current menu.
        const int32_t historyBefore = frontEnd->historyCount - 1;
        type("AB");
        if (c.done)
            press(NameEntryMenuState::kDoneKey);
        else
            step(0, kKeyCancel);
        // The profile is read after the screen has gone, so a write made while leaving would be
        // caught in the cancel case too.
        ASSERT_TRUE(tickUntil([&] { return entry() == nullptr; }));
        EXPECT_EQ(frontEnd->currentMenu, FrontEndState::kPlayerEditMenu);
        // Back at the editor with the history the editor had.
        EXPECT_EQ(frontEnd->historyCount, historyBefore);
        EXPECT_STREQ(top->profiles[0]->name().c_str(), c.name);
        EXPECT_STREQ(top->profiles[0]->secondName().c_str(), c.second);
        EXPECT_STREQ(top->profiles[0]->thirdName().c_str(), c.third);
        // The highlight stops when the screen goes.
        EXPECT_EQ(frontEnd->keyboardHighlight->playing, 0);
    }
}

TEST_F(NameEntryTest, TextsComeFromTheMenuTable)
{
    open();
    // The test tables name each item by language and number, so "L1-28" proves item 28 of the
    // language 1 table. The description joins items 89 and 102 with a line break.
    EXPECT_STREQ(entry()->title.c_str(), "L1-28");
    ASSERT_EQ(entry()->descriptions.size(), 1u);
    EXPECT_STREQ(entry()->descriptions[0].c_str(), "L1-89\nL1-102");
    EXPECT_STREQ(entry()->extraLine.c_str(), "L1-183");
    EXPECT_EQ(entry()->showExtraLine, 1);
}

} // namespace
