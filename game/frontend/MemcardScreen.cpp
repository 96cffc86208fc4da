/*
 * Gives the dialogue's screens their shared parts: input actions, text lookup, the pair of
 * choices, the save file name and drawing. A derived screen sets text item numbers and its m_step,
 * and draw turns the numbers into strings through the "Memcard" table. The selection and print
 * state live in the MemcardSettings passed by reference, so they carry over from screen to screen
 * and the settings must outlive the screens.
 */
#include "game/frontend/MemcardScreen.h"

#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "platform/OsActionMap.h"
#include "platform/OsMemorycardPs2.h"
#include "scene/GsFont.h"

namespace
{

constexpr float kDepth = 0.1f;
constexpr int32_t kPrintFlags = GsFontPrintState::kCentre | GsFontPrintState::kTop;
constexpr int32_t kShadowKind = 1;
constexpr float kRightChoiceOffset = 80.0f;
const RcColour kSelectedColour{1.0f, 1.0f, 1.0f, 1.0f};
const RcColour kOtherColour{0.5f, 0.5f, 0.5f, 1.0f};

// Every save file's name starts with these two.
constexpr const char* kNameFirst = "KV";
constexpr const char* kNameSecond = "D";

} // namespace

MemcardScreen::MemcardScreen(int32_t id, MemcardSettings& settings) : m_settings(settings), m_id(id)
{
    OsActionMap* actions = OsActionMap::instance();
    m_select = actions->intern("menuselect");
    m_cancel = actions->intern("menucancel");
    m_left = actions->intern("left");
    m_right = actions->intern("right");
    m_memcardTable = StringTableManager::instance()->findOrLoad("Memcard");
    m_menuTable = StringTableManager::instance()->findOrLoad("Menu");
    // Building a screen hides the choices for the whole dialogue, as the selection is shared.
    m_settings.selection = MemcardSettings::kHidden;
}

MemcardScreen::~MemcardScreen() = default;

bool MemcardScreen::isWaiting(const OsMemorycardInfo& status, int32_t busy)
{
    // All three must be -1; a status with just one field at -1 counts as an answer.
    return busy != 0 || (status.type == -1 && status.freeSpace == -1 && status.formatted == -1);
}

bool MemcardScreen::hasNoCard(const OsMemorycardInfo& status)
{
    return status.type == 0 && status.freeSpace == 0 && status.formatted == 0;
}

void MemcardScreen::setTexts(int32_t first, int32_t second, int32_t third)
{
    // Omitted arguments arrive as kNoText, so lines from an earlier call do not linger.
    m_texts = {first, second, third};
}

const char* MemcardScreen::text(int i) const
{
    // kNoText must be caught before the cast below, which would turn -1 into 4294967295.
    if (i < 0 || i > 2 || m_texts[i] == kNoText || !m_memcardTable)
        return "";
    return m_memcardTable->get(static_cast<uint32_t>(m_texts[i]));
}

bool MemcardScreen::isActive(const BcPooledString& action) const
{
    return OsActionMap::instance()->value(action) > 0.0f;
}

void MemcardScreen::choiceInput()
{
    int32_t& selection = m_settings.selection;
    // Without this return a hidden selection of -1 would pass the left test and drop to -2.
    if (selection == MemcardSettings::kHidden)
        return;
    if (isActive(m_right) && selection == MemcardSettings::kLeft)
        selection = MemcardSettings::kRight;
    // With both directions active the selection goes from 0 to 1 and back to 0 in one call.
    if (isActive(m_left) && selection != MemcardSettings::kLeft)
        --selection;
}

void MemcardScreen::showChoices()
{
    m_settings.selection = MemcardSettings::kLeft;
    m_leftLabel.assign(m_menuTable ? m_menuTable->get(kLeftLabelItem) : "");
    m_rightLabel.assign(m_menuTable ? m_menuTable->get(kRightLabelItem) : "");
}

BcString MemcardScreen::saveFileName() const
{
    // A tag of "ABC" gives "KVDABC"; the tag needs its terminating zero, which leaves it at most 6
    // characters.
    return BcString().format("%s%s%s", kNameFirst, kNameSecond, m_settings.save.tag);
}

void MemcardScreen::draw() const
{
    const MemcardLayout& layout = m_settings.layout;
    GsFont* font = layout.font;
    if (!font)
        return;
    GsFontPrintState& state = m_settings.printState;
    state.flags = kPrintFlags;
    state.setShadow(kShadowKind);
    state.shadowColour.assign({0.0f, 0.0f, 0.0f, 1.0f});
    state.setColour(kSelectedColour);
    // The font is shared: its own print state is given back once the box is printed.
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&state);
    // The three lines are joined without a separator; passing them as arguments keeps a % in a
    // text literal.
    font->printInBox(layout.x, layout.y, layout.width, layout.height, kDepth, "%s%s%s", text(0),
                     text(1), text(2));
    const int32_t selection = m_settings.selection;
    if (selection != MemcardSettings::kHidden)
    {
        state.setColour(selection == MemcardSettings::kLeft ? kSelectedColour : kOtherColour);
        font->printInBox(layout.choicesX, layout.choicesY, layout.width, layout.height, kDepth,
                         "%s", m_leftLabel.c_str());
        state.setColour(selection == MemcardSettings::kRight ? kSelectedColour : kOtherColour);
        font->printInBox(layout.choicesX + kRightChoiceOffset, layout.choicesY, layout.width,
                         layout.height, kDepth, "%s", m_rightLabel.c_str());
    }
    font->setPrintState(previous);
}
