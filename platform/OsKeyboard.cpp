/*
 * Turns key messages into keyboard events and translates between key codes, names and typed
 * characters. initialise() fills two maps and two character arrays from one constant table, and
 * the lookups read those. onKey() keeps the state of each key and posts an event just when that
 * state changes, stamped with the time and the held modifiers.
 */
#include "platform/OsKeyboard.h"

#include "base/BcLog.h"
#include "base/BcTimer.h"
#include "platform/BcInputEvent.h"
#include "platform/OsInputManager.h"

#include <cstring>

namespace
{

constexpr unsigned char kPound = 0xA3;   // shift with the 3 key
constexpr unsigned char kNotSign = 0xAC; // shift with the grave key

// clang-format off
constexpr OsKeyboard::KeyInfo kKeys[OsKeyboard::kNamedKeyCount] = {
    {"1", 49, '1', '!'}, {"2", 50, '2', '"'}, {"3", 51, '3', kPound}, {"4", 52, '4', '$'},
    {"5", 53, '5', '%'}, {"6", 54, '6', '^'}, {"7", 55, '7', '&'}, {"8", 56, '8', '*'},
    {"9", 57, '9', '('}, {"0", 48, '0', ')'},
    {"a", 65, 'a', 'A'}, {"b", 66, 'b', 'B'}, {"c", 67, 'c', 'C'}, {"d", 68, 'd', 'D'},
    {"e", 69, 'e', 'E'}, {"f", 70, 'f', 'F'}, {"g", 71, 'g', 'G'}, {"h", 72, 'h', 'H'},
    {"i", 73, 'i', 'I'}, {"j", 74, 'j', 'J'}, {"k", 75, 'k', 'K'}, {"l", 76, 'l', 'L'},
    {"m", 77, 'm', 'M'}, {"n", 78, 'n', 'N'}, {"o", 79, 'o', 'O'}, {"p", 80, 'p', 'P'},
    {"q", 81, 'q', 'Q'}, {"r", 82, 'r', 'R'}, {"s", 83, 's', 'S'}, {"t", 84, 't', 'T'},
    {"u", 85, 'u', 'U'}, {"v", 86, 'v', 'V'}, {"w", 87, 'w', 'W'}, {"x", 88, 'x', 'X'},
    {"y", 89, 'y', 'Y'}, {"z", 90, 'z', 'Z'},
    {"-", 189, '-', '_'}, {"=", 187, '=', '+'}, {"[", 219, '[', '{'}, {"]", 221, ']', '}'},
    {";", 186, ';', ':'}, {"'", 192, '\'', '@'}, {"grave", 223, '`', kNotSign},
    {"\\", 220, '\\', '|'}, {",", 188, ',', '<'}, {".", 190, '.', '>'}, {"/", 191, '/', '?'},
    {"escape", 27, 0, 0}, {"backspace", 8, 0, 0}, {"tab", 9, 9, 9}, {"return", 13, 13, 13},
    {"control", 17, 0, 0}, {"shift", 16, 0, 0}, {"alt", 18, 0, 0}, {"space", 32, ' ', ' '},
    {"capslock", 20, 0, 0},
    {"f1", 112, 0, 0}, {"f2", 113, 0, 0}, {"f3", 114, 0, 0}, {"f4", 115, 0, 0},
    {"f5", 116, 0, 0}, {"f6", 117, 0, 0}, {"f7", 118, 0, 0}, {"f8", 119, 0, 0},
    {"f9", 120, 0, 0}, {"10", 121, 0, 0}, {"f11", 122, 0, 0}, {"f12", 123, 0, 0},
    {"numlock", 144, 0, 0}, {"scrolllock", 145, 0, 0},
    {"up", 38, 0, 0}, {"down", 40, 0, 0}, {"left", 37, 0, 0}, {"right", 39, 0, 0},
    {"home", 36, 0, 0}, {"end", 35, 0, 0}, {"pgup", 33, 0, 0}, {"pgdn", 34, 0, 0},
    {"ins", 45, 0, 0}, {"del", 46, 0, 0},
    {"printscrn", 44, 0, 0}, {"lwindows", 91, 0, 0}, {"rwindows", 92, 0, 0},
    {"num_pad0", 96, 0, 0}, {"num_pad1", 97, 0, 0}, {"num_pad2", 98, 0, 0},
    {"num_pad3", 99, 0, 0}, {"num_pad4", 100, 0, 0}, {"num_pad5", 101, 0, 0},
    {"num_pad6", 102, 0, 0}, {"num_pad7", 103, 0, 0}, {"num_pad8", 104, 0, 0},
    {"num_pad9", 105, 0, 0},
    {"num_multiply", 106, 0, 0}, {"num_add", 107, 0, 0}, {"num_subtract", 109, 0, 0},
    {"num_del", 110, 0, 0}, {"num_divide", 111, 0, 0},
    {"pausekey", 19, 0, 0},
};
// clang-format on

} // namespace

const OsKeyboard::KeyInfo* OsKeyboard::keyTable()
{
    return kKeys;
}

OsKeyboard::OsKeyboard()
{
    clearState();
}

int32_t OsKeyboard::initialise()
{
    // Has to come before buildKeyTable, because it also zeroes the character arrays which that
    // fills.
    clearState();
    buildKeyTable();
    return 1;
}

void OsKeyboard::clearState()
{
    // Keys held at this moment are forgotten without a release event.
    m_shift = m_control = m_alt = 0;
    std::memset(m_keyState, 0, sizeof m_keyState);
    std::memset(m_unshifted, 0, sizeof m_unshifted);
    std::memset(m_shifted, 0, sizeof m_shifted);
}

void OsKeyboard::buildKeyTable()
{
    // Emptied first so that initialising again rebuilds the maps from the table alone.
    m_codeToName.clear();
    m_nameToCode.clear();
    for (const KeyInfo& key : kKeys)
    {
        const BcString name(key.name);
        m_codeToName.insert(key.code, name, 1);
        m_nameToCode.insert(name, key.code, 1);
        // Indexed directly by key code, so a new table entry needs a code within the arrays; the
        // highest at present is 223. Codes without an entry keep 0, meaning no character.
        m_unshifted[key.code] = key.unshifted;
        m_shifted[key.code] = key.shifted;
    }
}

void OsKeyboard::updateHeldFlags(int32_t virtualKey, int32_t down)
{
    if (virtualKey == kShiftKey)
        m_shift = down;
    else if (virtualKey == kControlKey)
        m_control = down;
    else if (virtualKey == kAltKey)
        m_alt = down;
}

void OsKeyboard::onKey(int32_t virtualKey, int32_t down)
{
    // Guards the array access below; a code out of range is dropped without an event.
    if (!isValidCode(virtualKey))
        return;
    // Reduced to 0 or 1 so that the comparison with the stored state holds for any non-zero value.
    down = down != 0 ? 1 : 0;
    // Done before the modifiers are built, so pressing shift posts an event that already carries
    // kShift, while its release posts one without it.
    updateHeldFlags(virtualKey, down);
    // Drops the repeats of a held key: three downs and one up give two events, a press and a
    // release.
    if (m_keyState[virtualKey] == down)
        return;
    m_keyState[virtualKey] = static_cast<uint8_t>(down);
    // Only shift and alt travel with the event; a held control key is tracked in m_control but not
    // added here.
    const int32_t modifiers =
        (m_shift ? BcInputEvent::kShift : 0) | (m_alt ? BcInputEvent::kAlt : 0);
    postInputEvent(BcInputEvent(static_cast<float>(BcTimer::instance()->seconds()),
                                BcInputEvent::kKeyboard, virtualKey, down ? 1.0f : 0.0f,
                                modifiers));
}

unsigned char OsKeyboard::character(int32_t code, int32_t modifiers) const
{
    if (!isValidCode(code))
        return 0;
    // Uses the modifiers passed in, not the keys held now, so an event can be translated later.
    // Code 51 gives '3', or the pound sign with kShift; a key such as f1 gives 0 either way. Caps
    // lock plays no part.
    return (modifiers & BcInputEvent::kShift) ? m_shifted[code] : m_unshifted[code];
}

BcString& OsKeyboard::keyName(BcString& name, int32_t code) const
{
    // Cleared first, so a code without a name gives an empty string and not the caller's old text.
    name.clear();
    BcString found;
    if (m_codeToName.find(code, &found))
        name = found;
    return name;
}

int32_t OsKeyboard::keyCode(const BcString& name) const
{
    int32_t code = -1;
    // The table's names are in lower case, and names that come through the application have been
    // lower-cased to match. "grave" gives 223; an unknown name is logged and gives -1, which
    // isValidCode-style lookups must not take for a key.
    if (!m_nameToCode.find(name, &code))
    {
        logMessage("OsKeyboard: unknown key name \"%s\"", name.c_str());
        return -1;
    }
    return code;
}
