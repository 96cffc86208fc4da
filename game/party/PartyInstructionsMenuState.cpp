/*
 * Runs a scrollable text page as a child of the pause state. The first update loads the strings,
 * picks the rules by the party game's mode and borrows a panel from the pause state. After that,
 * run moves m_scroll from the two actions and render prints the text shifted by it. Both clamp the
 * scroll against a height measured with m_printState, which render refills from the top state's
 * print state. The page names its successor by storing a choice in the pause state before it
 * finishes.
 */
#include "game/party/PartyInstructionsMenuState.h"

#include "game/frontend/StringTable.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPauseState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"
#include "scene/GsFont.h"

#include <algorithm>

namespace
{

constexpr uint32_t kTitleItem = 41;
constexpr uint32_t kOptionItem = 42;
constexpr uint32_t kFirstDescriptionItem = 43;
constexpr uint32_t kSecondDescriptionItem = 44;
constexpr uint32_t kFirstHelpItem = 94;
constexpr uint32_t kSecondHelpItem = 95;

GsFont* menuFont()
{
    ZezovTopState* top = ZezovTopState::game();
    return top ? top->menuFont : nullptr;
}

} // namespace

PartyInstructionsMenuState::PartyInstructionsMenuState()
{
    setName("PartyInstructionsMenuState");
}

uint32_t PartyInstructionsMenuState::rulesItem(int32_t mode)
{
    if (mode >= 0 && mode <= 2)
        return static_cast<uint32_t>(2 - mode);
    // A negative mode becomes item 0; cast directly, -1 would turn into 4294967295.
    return static_cast<uint32_t>(std::max(mode, 0));
}

PartyPauseState* PartyInstructionsMenuState::pauseState() const
{
    return dynamic_cast<PartyPauseState*>(parent());
}

void PartyInstructionsMenuState::onFirstUpdate()
{
    StringTableManager* tables = StringTableManager::instance();
    m_menuTable = tables->findOrLoad("Menu");
    title = m_menuTable->get(kTitleItem);
    itemTexts.assign(1, BcString(m_menuTable->get(kOptionItem)));
    descriptions.assign(1, BcString().format("%s\n%s", m_menuTable->get(kFirstDescriptionItem),
                                             m_menuTable->get(kSecondDescriptionItem)));
    showExtraLine = 1;
    OsActionMap* actions = OsActionMap::instance();
    m_upAction = actions->intern("PartyGameUp");
    m_downAction = actions->intern("PartyGameDown");
    PartyPauseState* pause = pauseState();
    if (pause)
        flashMenu = pause->rulesPanel();
    m_partyTable = tables->findOrLoad("PartyGame");
    const PartyGameState* game = pause ? pause->partyGame() : nullptr;
    // Without a party game the mode counts as 0, which rulesItem turns into item 2.
    m_rulesText = m_partyTable->get(rulesItem(game ? game->mode() : 0));
    // The upper-case copy is the one both measured and printed, so the scroll range fits what is
    // on screen; m_rulesText keeps the table's own case.
    m_shownText = m_rulesText;
    upperCaseLatin1(m_shownText);
    m_scroll = 0.0f;
}

void PartyInstructionsMenuState::onFirstRunningUpdate()
{
    ZezovMenuState::onFirstRunningUpdate();
    if (PartyPauseState* pause = pauseState())
        pause->holdBackgroundAt(PartyPauseState::kRulesHoldLabel);
}

void PartyInstructionsMenuState::onLeaveStart()
{
    ZezovMenuState::onLeaveStart();
    if (PartyPauseState* pause = pauseState())
        pause->holdBackgroundAt(PartyPauseState::kMenuHoldLabel);
}

// Reads m_menuTable, so it must not run before onFirstUpdate has loaded the table.
void PartyInstructionsMenuState::setupTexts()
{
    title = m_menuTable->get(kTitleItem);
    descriptions.assign(1, BcString().format("%s\n%s", m_menuTable->get(kFirstHelpItem),
                                             m_menuTable->get(kSecondHelpItem)));
    showExtraLine = 1;
}

float PartyInstructionsMenuState::rulesHeight()
{
    GsFont* font = menuFont();
    if (!font)
        return 0.0f;
    // The font is shared, so its current print state is remembered before this page's own is set
    // for the measurement, and put back afterwards.
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&m_printState);
    const float height = font->textHeight(kTextWidth, "%s", m_shownText.c_str());
    font->setPrintState(previous);
    return height;
}

float PartyInstructionsMenuState::lineHeight()
{
    GsFont* font = menuFont();
    return font ? static_cast<float>(font->maxHeight()) : 0.0f;
}

float PartyInstructionsMenuState::clampedScroll(float scroll, float textHeight, float lineHeight)
{
    // With a text height of 500 and a line height of 20 the range is -480 to 0, so -490 becomes
    // -480. The outer max keeps the lower bound from rising above 0, which std::clamp requires; a
    // text no taller than one line therefore stays at 0.
    return std::clamp(scroll, -std::max(textHeight - std::max(lineHeight, 0.0f), 0.0f), 0.0f);
}

int32_t PartyInstructionsMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    OsActionMap* actions = OsActionMap::instance();
    // The step is added once per call without any time factor, so the speed follows the frame
    // rate. With both actions held the two steps cancel out.
    if (actions->value(m_upAction) > 0.0f)
        m_scroll += kScrollStep;
    if (actions->value(m_downAction) > 0.0f)
        m_scroll -= kScrollStep;
    m_scroll = clampedScroll(m_scroll, rulesHeight(), lineHeight());
    if (flags & (GsFlashMenu::kSelect | GsFlashMenu::kCancel))
    {
        // The choice has to be stored before the 1 is returned, because the pause state reads it
        // when this child finishes.
        if (PartyPauseState* pause = pauseState())
            pause->setMenuChoice(PartyPauseState::kReopenMenu);
        return 1;
    }
    return 0;
}

void PartyInstructionsMenuState::render()
{
    ZezovMenuState::render();
    GsFont* font = menuFont();
    if (!font)
        return;
    if (ZezovTopState* top = ZezovTopState::game())
        m_printState = top->menuPrintState;
    // These settings come after the copy above, which replaces the whole print state and would
    // overwrite them.
    m_printState.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    m_printState.clipEnabled = 1;
    m_printState.clipX = kClipX;
    m_printState.clipY = kClipY;
    m_printState.clipWidth = kClipWidth;
    m_printState.clipHeight = kClipHeight;
    // Clamped again because the print state has just been refilled, and the height may differ from
    // the one run measured.
    m_scroll = clampedScroll(m_scroll, rulesHeight(), lineHeight());
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&m_printState);
    // A scroll of -32 starts the text at y = 64, above the clip's top edge at 96, so the part that
    // has moved out of the box is cut off.
    font->printText(kTextX, kTextY + m_scroll, kTextWidth, kTextHeight, kTextDepth,
                    m_shownText.c_str());
    font->setPrintState(previous);
}
