/*
 * Runs an on-screen keyboard for typing a player's name. The first update binds the actions and
 * loads the edited profile's name; each run then takes at most one move, select or delete, changes
 * currentKey or name, and places the highlight movie again if a move marked it dirty. Moves follow
 * a fixed table of linked keys, looked up by index. The profile is written only when the done key
 * is pressed, so leaving by cancel drops the edits. Drawing uses print states of the menu's own
 * and gives the font its earlier one back.
 */
#include "game/frontend/NameEntryMenuState.h"

#include "game/frontend/FrontEndState.h"
#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsFont.h"

#include <cctype>

namespace
{

using Key = NameEntryMenuState::Key;

constexpr const char kDigits[] = "1234567890";
constexpr const char kTopRow[] = "QWERTYUIOP";
constexpr const char kMiddleRow[] = "ASDFGHJKL";
constexpr const char kBottomRow[] = "ZXCVBNM-";

// Up from the digits and down from the middle and bottom rows, by column.
constexpr int32_t kDigitUp[10] = {39, 39, 39, 40, 40, 40, 40, 40, 41, 41};
// Rows differ in length, so neighbours share targets: Q and W both go down to 22, which is A, and
// P goes to 30, which is L.
constexpr int32_t kTopDown[10] = {22, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr int32_t kBottomDown[8] = {39, 39, 40, 40, 40, 40, 41, 41};

// After the character come the key's own index and then the indices reached by left, right, up and
// down. Character 0 marks a key that drawKeys does not print.
constexpr Key key(char character, int32_t index, int32_t left, int32_t right, int32_t up,
                  int32_t down, float x = 0.0f, float y = 0.0f)
{
    return {character, index, left, right, up, down, BcVector3(x, y, 0.0f)};
}

// Keys in rows: the x of column 0 and the y of each row, 0.125 between columns.
constexpr float kColumnStep = 0.125f;

// Each key sits at the slot equal to its index, as run and pressKey look keys up by currentKey:
// digits at 0 to 9, the letter rows from 11, 22 and 31, the rest at 10, 21 and 39 to 41.
std::array<Key, NameEntryMenuState::kKeyCount> makeKeys()
{
    std::array<Key, NameEntryMenuState::kKeyCount> keys{};
    for (int32_t c = 0; c < 10; ++c)
        keys[static_cast<size_t>(c)] = key(kDigits[c], c, c == 0 ? 10 : c - 1, c + 1, kDigitUp[c],
                                           11 + c, kColumnStep * static_cast<float>(c), 0.0f);
    // The digit row wraps through key 10: left of 1 leads here, and right from here goes back to
    // 1.
    keys[10] = key(0, 10, 9, 0, 41, 21);
    for (int32_t c = 0; c < 10; ++c)
    {
        const int32_t i = 11 + c;
        keys[static_cast<size_t>(i)] = key(kTopRow[c], i, c == 0 ? 21 : i - 1, i + 1, c,
                                           kTopDown[c], 0.08f + kColumnStep * static_cast<float>(c),
                                           -0.16f);
    }
    keys[21] = key(0, 21, 20, 11, 10, 21);
    // Both ends of this row lead to key 21, left of A and right of L. The row below has just eight
    // keys, so L goes down to 38; 31 + 8 would give 39, outside that row.
    for (int32_t c = 0; c < 9; ++c)
    {
        const int32_t i = 22 + c;
        keys[static_cast<size_t>(i)] =
            key(kMiddleRow[c], i, c == 0 ? 21 : i - 1, c == 8 ? 21 : i + 1, 12 + c,
                c == 8 ? 38 : 31 + c, 0.14f + kColumnStep * static_cast<float>(c), -0.33f);
    }
    // This row wraps onto itself: left of Z is 38, the hyphen, and right of the hyphen is 31.
    for (int32_t c = 0; c < 8; ++c)
    {
        const int32_t i = 31 + c;
        keys[static_cast<size_t>(i)] =
            key(kBottomRow[c], i, c == 0 ? 38 : i - 1, c == 7 ? 31 : i + 1, 22 + c,
                kBottomDown[c], 0.21f + kColumnStep * static_cast<float>(c), -0.5f);
    }
    // The last row closes the vertical loop: space at 40 goes up to 34, which is V, and down to 5,
    // which is the digit 6. These keys pass no position, so theirs stays at 0, 0.
    keys[39] = key(0, 39, 41, 40, 31, 1);
    keys[40] = key(' ', 40, 39, 41, 34, 5);
    keys[41] = key(0, 41, 40, 39, 37, 8);
    return keys;
}

const RcColour kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The typed name: character i at (178 + 39 i, 112).
constexpr float kNameX = 178.0f;
constexpr float kNameStep = 39.0f;
constexpr float kNameY = 112.0f;

char caseFor(char c, int32_t capsOn)
{
    // toupper and tolower are undefined for negative values other than EOF, which a plain char may
    // hold; digits and the hyphen come back unchanged.
    const auto u = static_cast<unsigned char>(c);
    return static_cast<char>(capsOn ? std::toupper(u) : std::tolower(u));
}

bool above(const BcPooledString& action)
{
    return OsActionMap::instance()->value(action) > 0.0f;
}

const StringTable* menuTable(FrontEndState* frontEnd)
{
    if (frontEnd && frontEnd->menuTable)
        return frontEnd->menuTable;
    return StringTableManager::instance()->findOrLoad("Menu");
}

} // namespace

const std::array<Key, NameEntryMenuState::kKeyCount>& NameEntryMenuState::keys()
{
    // Built on the first call and kept, so a reference to a key stays valid after currentKey
    // changes.
    static const std::array<Key, kKeyCount> table = makeKeys();
    return table;
}

const char* NameEntryMenuState::highlightClip(int32_t key)
{
    switch (key)
    {
    case kDelKey:
        return "hl_6";
    case kDoneKey:
        return "hl_2";
    case kCapsKey:
        return "hl_3";
    case kSpaceKey:
        return "hl_4";
    case kClearKey:
        return "hl_5";
    default:
        return "hl_1";
    }
}

NameEntryMenuState::NameEntryMenuState()
{
    setName("NameEntryMenuState");
}

NameEntryMenuState::~NameEntryMenuState() = default;

PlayerProfile* NameEntryMenuState::profile() const
{
    ZezovTopState* top = ZezovTopState::game();
    // Both bounds are checked before the index is cast, where a negative one would become huge.
    if (!top || editedPlayer < 0 || editedPlayer >= static_cast<int32_t>(top->profiles.size()))
        return nullptr;
    return top->profiles[static_cast<size_t>(editedPlayer)].get();
}

void NameEntryMenuState::onFirstUpdate()
{
    if (FrontEndState* frontEndState = frontEnd())
        flashMenu = frontEndState->flashMenuFor(FrontEndState::kNameEntryMenu);
    else if (ZezovTopState* top = ZezovTopState::game())
        flashMenu = top->flashMenus[ZezovTopState::kKeyboardMenu].get();
    // Set before profile() is called below, which reads it.
    editedPlayer = 0;
    OsActionMap* actions = OsActionMap::instance();
    upAction = actions->intern("PlayerSelectUp");
    downAction = actions->intern("PlayerSelectDown");
    leftAction = actions->intern("PlayerSelectLeft");
    rightAction = actions->intern("PlayerSelectRight");
    selectAction = actions->intern("menuselect");
    deleteAction = actions->intern("nameentrydelete");
    if (PlayerProfile* p = profile())
        name = p->name();
    currentKey = kFirstKey;
    highlightDirty = 1;
    capsOn = 1;
}

void NameEntryMenuState::setupTexts()
{
    const StringTable* table = menuTable(frontEnd());
    title = table->get(kTitleItem);
    descriptions.clear();
    descriptions.emplace_back(
        BcString().format("%s\n%s", table->get(kHelpItem), table->get(kConfirmItem)));
    extraLine = table->get(kExtraLineItem);
    showExtraLine = 1;
    for (std::size_t i = 0; i < captions.size(); ++i)
    {
        const uint32_t item = kCaptionItems[i];
        // An item past the end of the table or an empty text falls back to the default caption.
        const char* caption = item < table->count() ? table->get(item) : "";
        captions[i] = *caption ? caption : kDefaultCaptions[i];
    }
}

void NameEntryMenuState::rubOut()
{
    // Lengths 0 and 1 are handled apart because length() - 2 would go below zero.
    if (name.length() <= 1)
        name.clear();
    else
        name = name.substring(0, name.length() - 2);
}

bool NameEntryMenuState::pressKey()
{
    const Key& pressed = keys()[static_cast<size_t>(currentKey)];
    switch (currentKey)
    {
    case kDelKey:
        replaceName = 0;
        rubOut();
        return false;
    case kDoneKey:
        // With no profile the name is stored nowhere, but the menu still ends.
        if (PlayerProfile* p = profile())
        {
            p->setName(name);
            p->setSecondName(name);
            p->setThirdName(name);
        }
        if (FrontEndState* frontEndState = frontEnd())
        {
            frontEndState->setNextMenu(FrontEndState::kPlayerEditMenu);
            frontEndState->dropMenuHistory();
        }
        return true;
    case kCapsKey:
        capsOn = capsOn ? 0 : 1;
        return false;
    case kClearKey:
        name.clear();
        replaceName = 0;
        return false;
    default:
        // Characters and space; a full name takes no more.
        if (name.length() >= static_cast<uint32_t>(kMaxNameLength))
            return false;
        if (replaceName == 1)
        {
            name.clear();
            replaceName = 0;
        }
        name.appendChar(caseFor(pressed.character, capsOn));
        return false;
    }
}

void NameEntryMenuState::placeHighlight()
{
    FrontEndState* frontEndState = frontEnd();
    GsFlashMovie* highlight = frontEndState ? frontEndState->keyboardHighlight : nullptr;
    if (!highlight)
        return;
    const Key& current = keys()[static_cast<size_t>(currentKey)];
    highlight->setPosition(current.position.x, current.position.y, current.position.z);
    highlight->startPlaying();
    const BcString clip(highlightClip(currentKey));
    // A letter passes "hl_1" and "hl_1_loop" here; the frame is then set to the first label's
    // time, if the movie has that label.
    highlight->playLabels(clip, clip.concatCString("_loop"));
    if (const GsFlashLabel* label = highlight->findLabel(clip))
        highlight->setFrame(label->time);
}

int32_t NameEntryMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;

    // One move a tick, in this order; a move takes the tick's select.
    const Key& current = keys()[static_cast<size_t>(currentKey)];
    int32_t next = -1;
    if (above(leftAction))
        next = current.left;
    else if (above(rightAction))
        next = current.right;
    else if (above(upAction))
        next = current.up;
    else if (above(downAction))
        next = current.down;

    // A negative next means no direction is active. A key that leads to itself, such as 21 going
    // down, still marks the highlight dirty and so restarts it.
    if (next >= 0)
    {
        currentKey = next;
        highlightDirty = 1;
    }
    else if (OsActionMap::instance()->isPressed(selectAction))
    {
        if (pressKey())
            return 1;
    }
    else if (OsActionMap::instance()->isPressed(deleteAction))
        rubOut();

    if (highlightDirty == 1)
    {
        placeHighlight();
        highlightDirty = 0;
    }

    if (flags & GsFlashMenu::kCancel)
    {
        if (FrontEndState* frontEndState = frontEnd())
            frontEndState->previousMenu();
        return 1;
    }
    return 0;
}

void NameEntryMenuState::drawKeys()
{
    ZezovTopState* top = ZezovTopState::game();
    GsFont* font = top ? top->menuFont : nullptr;
    if (!font)
        return;
    // A copy is changed, so the shared menuPrintState keeps its own flags, shadow and colour.
    m_keyPrintState = top->menuPrintState;
    m_keyPrintState.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    m_keyPrintState.setShadow(9);
    m_keyPrintState.clipEnabled = 0;
    m_keyPrintState.setColour(kWhite);
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&m_keyPrintState);
    for (const Key& k : keys())
    {
        if (k.character == 0)
            continue;
        // Drawn in the current case, so the keyboard shows what a press would type.
        const char text[2] = {caseFor(k.character, capsOn), 0};
        font->printText(keyScreenX(k), keyScreenY(k), 0.0f, 0.0f, kTextDepth, text);
    }
    for (std::size_t i = 0; i < captions.size(); ++i)
        font->printText(kCaptionX[i], kCaptionY[i], 0.0f, 0.0f, kTextDepth, captions[i].c_str());
    font->setPrintState(previous);
}

void NameEntryMenuState::drawName()
{
    ZezovTopState* top = ZezovTopState::game();
    GsFont* font = top ? top->menuFont : nullptr;
    if (!font)
        return;
    m_namePrintState = top->menuPrintState;
    m_namePrintState.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    m_namePrintState.setShadow(1);
    m_namePrintState.clipEnabled = 0;
    m_namePrintState.setColour(kWhite);
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&m_namePrintState);
    // Characters advance by a fixed step, whatever their width: the third one lands at 178 + 78 =
    // 256.
    for (uint32_t i = 0; i < name.length(); ++i)
    {
        const char text[2] = {name.at(i), 0};
        font->printText(kNameX + kNameStep * static_cast<float>(i), kNameY, 0.0f, 0.0f,
                        kTextDepth, text);
    }
    font->setPrintState(previous);
}

void NameEntryMenuState::render()
{
    drawKeys();
    drawName();
    ZezovMenuState::render();
}

void NameEntryMenuState::onLeaveStart()
{
    FrontEndState* frontEndState = frontEnd();
    if (GsFlashMovie* highlight = frontEndState ? frontEndState->keyboardHighlight : nullptr)
    {
        // The movie is reached through the front end and is not this menu's own, so its label mode
        // and playback are reset before the base class handles the leave.
        highlight->labelMode = 0;
        highlight->resetPlayback();
    }
    ZezovMenuState::onLeaveStart();
}
