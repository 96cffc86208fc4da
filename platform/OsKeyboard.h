#pragma once

#include "base/BcHashTable.h"
#include "base/BcString.h"
#include "platform/OsInputDevice.h"

#include <cstdint>

// The keyboard: turns the window's key messages into key events and owns the table of the
// 99 key names of "Game.ini" bindings and the characters the keys type on a United Kingdom
// layout. Codes are Windows virtual-key codes 0-255; anything above is ignored.
class OsKeyboard : public OsInputDevice
{
public:
    static constexpr int32_t kKeyCount = 256;
    static constexpr int32_t kNamedKeyCount = 99;
    static constexpr int32_t kShiftKey = 16;
    static constexpr int32_t kControlKey = 17;
    static constexpr int32_t kAltKey = 18;

    // One row of the key table: name, virtual-key code, and the characters typed without
    // and with Shift (Windows-1252 bytes, 0 for none).
    struct KeyInfo
    {
        const char* name;
        int32_t code;
        unsigned char unshifted;
        unsigned char shifted;
    };
    // The key table in registration order.
    static const KeyInfo* keyTable();

    OsKeyboard();

    // Clears the key states, characters and held flags and builds the key table; 1.
    int32_t initialise() override;
    void shutdown() override {}
    BcString& buttonName(BcString& name, int32_t code) override { return keyName(name, code); }
    // Exact (case-sensitive) lookup; -1 and a log line for a name not in the table.
    int32_t buttonCode(const BcString& name) override { return keyCode(name); }

    // A key went down (down = 1) or up. A repeated key-down posts nothing.
    void onKey(int32_t virtualKey, int32_t down);
    // The shifted character when bit 0 of the modifiers is set, else the unshifted one.
    unsigned char character(int32_t code, int32_t modifiers) const;

    BcString& keyName(BcString& name, int32_t code) const;
    int32_t keyCode(const BcString& name) const;

    bool isShiftHeld() const { return m_shift != 0; }
    bool isControlHeld() const { return m_control != 0; }
    bool isAltHeld() const { return m_alt != 0; }

private:
    static bool isValidCode(int32_t code) { return code >= 0 && code < kKeyCount; }
    void clearState();
    void buildKeyTable();
    void updateHeldFlags(int32_t virtualKey, int32_t down);

    BcHashTable<int32_t, BcString> m_codeToName;
    BcHashTable<BcString, int32_t> m_nameToCode;
    int32_t m_shift = 0;
    int32_t m_control = 0;
    int32_t m_alt = 0;
    uint8_t m_keyState[kKeyCount] = {};
    unsigned char m_unshifted[kKeyCount] = {};
    unsigned char m_shifted[kKeyCount] = {};
};
