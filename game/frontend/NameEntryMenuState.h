#pragma once

#include "base/BcPooledString.h"
#include "base/BcString.h"
#include "base/BcVector3.h"
#include "game/frontend/ZezovMenuState.h"
#include "scene/GsFontPrintState.h"

#include <array>
#include <cstdint>

class PlayerProfile;

// The on-screen keyboard that names the player: 42 keys in five rows (digits and Del,
// Q to P and done, A to L, Z to M and the hyphen, then Caps, space and Clear). The pad's
// player-select directions walk a fixed table of neighbours, select presses the highlighted
// key and "nameentrydelete" rubs out the last character. The name shows the profile's
// current name at first; the first character typed replaces it unless Del or Clear came
// first. Done writes the name into the profile and goes back to the player editor; cancel
// goes back without writing. Its flash menu is "Keyboard", and the front end's
// "keyboard_highlight" movie marks the current key.
class NameEntryMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(NameEntryMenuState, ZezovMenuState)

public:
    static constexpr int32_t kKeyCount = 42;
    static constexpr int32_t kMaxNameLength = 8;
    // Function keys.
    static constexpr int32_t kDelKey = 10;
    static constexpr int32_t kDoneKey = 21;
    static constexpr int32_t kCapsKey = 39;
    static constexpr int32_t kSpaceKey = 40;
    static constexpr int32_t kClearKey = 41;
    static constexpr int32_t kFirstKey = 11; // "Q"
    // "Menu" items.
    static constexpr uint32_t kTitleItem = 28;
    static constexpr uint32_t kHelpItem = 89;
    static constexpr uint32_t kConfirmItem = 102;
    static constexpr uint32_t kExtraLineItem = 183;
    // The function keys' captions, in the order Caps, Del, Clear; a table without them (or
    // with one empty) leaves that key its English caption.
    static constexpr uint32_t kCaptionItems[3] = {194, 195, 196};
    static constexpr const char* kDefaultCaptions[3] = {"Caps", "Del", "Clear"};
    // Where each caption is printed (virtual units, top left), in the same order.
    static constexpr float kCaptionX[3] = {161.0f, 505.0f, 431.0f};
    static constexpr float kCaptionY[3] = {320.0f, 160.0f, 320.0f};

    // One key: its character (0 for a function key), its neighbours and its place on the
    // keyboard in keyboard units (x right, y down as negative values; 320 x 240 virtual
    // units to one keyboard unit, as the highlight movie is moved in clip space).
    struct Key
    {
        char character;
        int32_t index;
        int32_t left;
        int32_t right;
        int32_t up;
        int32_t down;
        BcVector3 position;
    };
    static const std::array<Key, kKeyCount>& keys();
    // The highlight movie's section for a key: "hl_1" for character keys, "hl_2" done,
    // "hl_3" Caps, "hl_4" space, "hl_5" Clear, "hl_6" Del.
    static const char* highlightClip(int32_t key);
    // Where a key's character is printed (virtual units, top left).
    static float keyScreenX(const Key& key) { return key.position.x * 320.0f + 105.0f; }
    static float keyScreenY(const Key& key) { return 160.0f - key.position.y * 240.0f; }

    NameEntryMenuState();
    ~NameEntryMenuState() override;

    // Which profile is named; 0 (player 1).
    int32_t editedPlayer = 0;
    BcPooledString upAction;
    BcPooledString downAction;
    BcPooledString leftAction;
    BcPooledString rightAction;
    BcPooledString selectAction;
    BcPooledString deleteAction;
    // The name being typed.
    BcString name;
    int32_t currentKey = kFirstKey;
    // 1: the highlight is moved onto the current key and restarted this tick.
    int32_t highlightDirty = 0;
    // 1: letters are typed and shown in upper case.
    int32_t capsOn = 1;
    // 1: the next character typed first clears the name.
    int32_t replaceName = 1;
    // The function keys' captions in the language of the screen (Caps, Del, Clear).
    std::array<BcString, 3> captions{BcString(kDefaultCaptions[0]), BcString(kDefaultCaptions[1]),
                                     BcString(kDefaultCaptions[2])};

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
    // The keys, the name, then the menu's texts.
    void render() override;
    // Stops the highlight and closes the panel.
    void onLeaveStart() override;

private:
    PlayerProfile* profile() const;
    // The effect of select on the current key; true when the screen is done.
    bool pressKey();
    void rubOut();
    void placeHighlight();
    void drawKeys();
    void drawName();

    GsFontPrintState m_keyPrintState;
    GsFontPrintState m_namePrintState;
};
