/*
 * Checks the two jobs of OsKeyboard: translating between key names, codes and characters through a
 * table of 99 keys, and turning raw key reports into queued input events. The table tests call the
 * lookups directly. The key tests feed onKey() and then drain the OsInputManager singleton through
 * a short-lived listener. The last test starts from a BcInputEvent instead, which finds its
 * keyboard through the application registered with OsCore and not through the fixture.
 */
#include "platform/OsKeyboard.h"
#include "base/BcInputListener.h"
#include "platform/BcInputEvent.h"
#include "platform/OsCore.h"
#include "platform/OsInputManager.h"
#include "tests/platform/EngineFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

class KeyboardTest : public EngineTest
{
protected:
    // gtest builds a new fixture for each test, so every test starts with a freshly initialised
    // keyboard and no key held over from the test before.
    KeyboardTest() { keyboard.initialise(); }

    // The events queued so far, taken off the queue.
    std::vector<BcInputEvent> takeEvents()
    {
        struct Collector : BcInputListener
        {
            std::vector<BcInputEvent> events;
            void handleEvent(const BcInputEvent& event) override { events.push_back(event); }
        } collector;
        OsInputManager* input = OsInputManager::instance();
        input->setListener(&collector);
        input->update();
        // The manager is a singleton and collector a local, so the listener must be taken off
        // before this function returns.
        input->setListener(nullptr);
        return collector.events;
    }

    // Returns a std::string so that the characters are copied out before text, which may own them,
    // is destroyed.
    std::string name(int32_t code)
    {
        BcString text;
        return keyboard.keyName(text, code).c_str();
    }

    OsKeyboard keyboard;
};

TEST_F(KeyboardTest, TableHas99KeysWithUniqueNamesAndCodesThatRoundTrip)
{
    const OsKeyboard::KeyInfo* table = OsKeyboard::keyTable();
    std::set<std::string> names;
    std::set<int32_t> codes;
    for (int i = 0; i < OsKeyboard::kNamedKeyCount; ++i)
    {
        names.insert(table[i].name);
        codes.insert(table[i].code);
        // Goes both ways, code to name and name to code. Two rows sharing a code or a name would
        // make one of these lookups land on the wrong row.
        EXPECT_EQ(name(table[i].code), table[i].name);
        EXPECT_EQ(keyboard.keyCode(table[i].name), table[i].code) << table[i].name;
    }
    // A set drops duplicates, so 99 entries left from 99 rows means that no name and no code
    // occurs twice.
    EXPECT_EQ(names.size(), 99u);
    EXPECT_EQ(codes.size(), 99u);
}

TEST_F(KeyboardTest, EveryRowOfTheKeyTable)
{
    // The 99 keys in registration order: name, virtual-key code, unshifted and shifted
    // character of a United Kingdom keyboard (0xA3 the pound sign, 0xAC the not sign).
    const OsKeyboard::KeyInfo rows[] = {
        {"1", 49, '1', '!'}, {"2", 50, '2', '"'}, {"3", 51, '3', 0xA3}, {"4", 52, '4', '$'},
        {"5", 53, '5', '%'}, {"6", 54, '6', '^'}, {"7", 55, '7', '&'}, {"8", 56, '8', '*'},
        {"9", 57, '9', '('}, {"0", 48, '0', ')'}, {"a", 65, 'a', 'A'}, {"b", 66, 'b', 'B'},
        {"c", 67, 'c', 'C'}, {"d", 68, 'd', 'D'}, {"e", 69, 'e', 'E'}, {"f", 70, 'f', 'F'},
        {"g", 71, 'g', 'G'}, {"h", 72, 'h', 'H'}, {"i", 73, 'i', 'I'}, {"j", 74, 'j', 'J'},
        {"k", 75, 'k', 'K'}, {"l", 76, 'l', 'L'}, {"m", 77, 'm', 'M'}, {"n", 78, 'n', 'N'},
        {"o", 79, 'o', 'O'}, {"p", 80, 'p', 'P'}, {"q", 81, 'q', 'Q'}, {"r", 82, 'r', 'R'},
        {"s", 83, 's', 'S'}, {"t", 84, 't', 'T'}, {"u", 85, 'u', 'U'}, {"v", 86, 'v', 'V'},
        {"w", 87, 'w', 'W'}, {"x", 88, 'x', 'X'}, {"y", 89, 'y', 'Y'}, {"z", 90, 'z', 'Z'},
        {"-", 189, '-', '_'}, {"=", 187, '=', '+'}, {"[", 219, '[', '{'}, {"]", 221, ']', '}'},
        {";", 186, ';', ':'}, {"'", 192, '\'', '@'}, {"grave", 223, '`', 0xAC},
        {"\\", 220, '\\', '|'}, {",", 188, ',', '<'}, {".", 190, '.', '>'}, {"/", 191, '/', '?'},
        {"escape", 27, 0, 0}, {"backspace", 8, 0, 0}, {"tab", 9, 9, 9}, {"return", 13, 13, 13},
        {"control", 17, 0, 0}, {"shift", 16, 0, 0}, {"alt", 18, 0, 0}, {"space", 32, ' ', ' '},
        {"capslock", 20, 0, 0}, {"f1", 112, 0, 0}, {"f2", 113, 0, 0}, {"f3", 114, 0, 0},
        {"f4", 115, 0, 0}, {"f5", 116, 0, 0}, {"f6", 117, 0, 0}, {"f7", 118, 0, 0},
        {"f8", 119, 0, 0}, {"f9", 120, 0, 0}, {"10", 121, 0, 0}, {"f11", 122, 0, 0},
        {"f12", 123, 0, 0}, {"numlock", 144, 0, 0}, {"scrolllock", 145, 0, 0}, {"up", 38, 0, 0},
        {"down", 40, 0, 0}, {"left", 37, 0, 0}, {"right", 39, 0, 0}, {"home", 36, 0, 0},
        {"end", 35, 0, 0}, {"pgup", 33, 0, 0}, {"pgdn", 34, 0, 0}, {"ins", 45, 0, 0},
        {"del", 46, 0, 0}, {"printscrn", 44, 0, 0}, {"lwindows", 91, 0, 0}, {"rwindows", 92, 0, 0},
        {"num_pad0", 96, 0, 0}, {"num_pad1", 97, 0, 0}, {"num_pad2", 98, 0, 0},
        {"num_pad3", 99, 0, 0}, {"num_pad4", 100, 0, 0}, {"num_pad5", 101, 0, 0},
        {"num_pad6", 102, 0, 0}, {"num_pad7", 103, 0, 0}, {"num_pad8", 104, 0, 0},
        {"num_pad9", 105, 0, 0}, {"num_multiply", 106, 0, 0}, {"num_add", 107, 0, 0},
        {"num_subtract", 109, 0, 0}, {"num_del", 110, 0, 0}, {"num_divide", 111, 0, 0},
        {"pausekey", 19, 0, 0},
    };
    // Counts the rows written above at compile time. The assertion after it stops the test if the
    // class has a different count, before the loop indexes both tables up to 99.
    static_assert(sizeof rows / sizeof rows[0] == 99);
    ASSERT_EQ(OsKeyboard::kNamedKeyCount, 99);
    const OsKeyboard::KeyInfo* table = OsKeyboard::keyTable();
    for (int i = 0; i < 99; ++i)
    {
        const OsKeyboard::KeyInfo& row = rows[i];
        // Adds the key's name to any failure message; without it a failure would not say which of
        // the 99 rows it came from.
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(table[i].name, row.name);
        EXPECT_EQ(table[i].code, row.code);
        EXPECT_EQ(keyboard.keyCode(row.name), row.code);
        EXPECT_EQ(name(row.code), row.name);
        // A 0 in the row means that the key types nothing, as for escape or f1. Tab and return do
        // have a character, 9 and 13, and it is the same with shift.
        EXPECT_EQ(keyboard.character(row.code, 0), row.unshifted);
        EXPECT_EQ(keyboard.character(row.code, BcInputEvent::kShift), row.shifted);
        // Alt alone does not shift.
        EXPECT_EQ(keyboard.character(row.code, BcInputEvent::kAlt), row.unshifted);
    }
}

TEST_F(KeyboardTest, KeysOutsideTheTableHaveNoNameOrCharacter)
{
    // 222 lies inside the 0 to 255 code range but has no row, so the result is an empty name, as
    // it is for a code outside the range.
    EXPECT_EQ(name(122 + 100), "");
    EXPECT_EQ(name(108), ""); // the numeric pad separator is not in the table
    EXPECT_EQ(keyboard.character(108, BcInputEvent::kShift), 0);
    EXPECT_EQ(name(-1), "");
    // 256 is the first code past the range and -5 lies below it; both give "no character".
    EXPECT_EQ(keyboard.character(256, 0), 0);
    EXPECT_EQ(keyboard.character(-5, 0), 0);
}

TEST_F(KeyboardTest, UnknownOrMisspelledNamesGiveMinusOne)
{
    // The key with code 121 is listed under the name "10", so "f10" matches no row.
    EXPECT_EQ(keyboard.keyCode("f10"), -1);
    EXPECT_EQ(keyboard.keyCode("Escape"), -1); // exact: the application lower-cases first
    EXPECT_EQ(keyboard.keyCode(""), -1);
}

TEST_F(KeyboardTest, HeldKeyPostsOnePressAndModifiersFollowShiftAndAlt)
{
    keyboard.onKey(65, 1);
    keyboard.onKey(65, 1); // auto-repeat
    keyboard.onKey(65, 1);
    keyboard.onKey(OsKeyboard::kShiftKey, 1);
    keyboard.onKey(OsKeyboard::kAltKey, 1);
    keyboard.onKey(OsKeyboard::kControlKey, 1);
    keyboard.onKey(66, 1);
    keyboard.onKey(65, 0);
    keyboard.onKey(65, 0);

    const std::vector<BcInputEvent> events = takeEvents();
    // Nine calls give six events: 65 down, shift, alt, control, 66 down, 65 up. The two repeats of
    // 65 and its second release change nothing and post nothing.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].code(), 65);
    EXPECT_EQ(events[0].value(), 1.0f);
    EXPECT_EQ(events[0].modifiers(), 0);
    EXPECT_EQ(events[1].code(), OsKeyboard::kShiftKey);
    // The press of shift already carries the shift modifier itself, so the held state is updated
    // before the event is built.
    EXPECT_EQ(events[1].modifiers(), BcInputEvent::kShift);
    EXPECT_EQ(events[4].code(), 66);
    // Control is not reported as a modifier.
    EXPECT_EQ(events[4].modifiers(), BcInputEvent::kShift | BcInputEvent::kAlt);
    EXPECT_EQ(events[5].code(), 65);
    EXPECT_EQ(events[5].value(), 0.0f);
    for (const BcInputEvent& event : events)
        EXPECT_EQ(event.device(), BcInputEvent::kKeyboard);
    // Control was pressed and never released; as it is missing from the modifiers, this query is
    // how its state is read.
    EXPECT_TRUE(keyboard.isControlHeld());
}

TEST_F(KeyboardTest, CodesOutsideTheVirtualKeyRangeAreIgnored)
{
    // 256 and -1 are the nearest codes on either side of the valid range, 1000 one far beyond it.
    keyboard.onKey(256, 1);
    keyboard.onKey(1000, 1);
    keyboard.onKey(-1, 1);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(KeyboardTest, EventsTypeTheirCharacterThroughTheApplication)
{
    FakeApplication application;
    // The application has a keyboard of its own, separate from the fixture's, and it needs its own
    // initialise() before events can look anything up in it.
    application.keyboard.initialise();
    OsCore::instance()->setApplication(&application);
    // The modifiers travel inside the event, so the shifted character is found although no key is
    // held: code 51 with shift gives 0xA3, the second character of the row for "3".
    const BcInputEvent shifted3(0.0f, BcInputEvent::kKeyboard, 51, 1.0f, BcInputEvent::kShift);
    const BcInputEvent shiftedQuote(0.0f, BcInputEvent::kKeyboard, 192, 1.0f, BcInputEvent::kShift);
    const BcInputEvent shiftedEscape(0.0f, BcInputEvent::kKeyboard, 27, 1.0f, BcInputEvent::kShift);
    // Uses the same code, 51, as the key "3" to show that the device counts: a mouse event types
    // no character, whatever its code.
    const BcInputEvent mouse(0.0f, BcInputEvent::kMouse, 51, 1.0f, 0);
    EXPECT_EQ(shifted3.character(), 0xA3);
    EXPECT_EQ(shiftedQuote.character(), '@');
    EXPECT_EQ(shiftedEscape.character(), 0);
    EXPECT_EQ(mouse.character(), 0);
    BcString name;
    // Having no character does not mean having no name: escape types 0 but is still named.
    EXPECT_STREQ(shiftedEscape.buttonName(name).c_str(), "escape");
    EXPECT_STREQ(mouse.buttonName(name).c_str(), "");
}

} // namespace
