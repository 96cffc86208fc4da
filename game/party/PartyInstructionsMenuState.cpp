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
#include <cmath>
#include <cstring>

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

GsFlashMovie* pauseInformationPanel()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return nullptr;
    for (int i = 0; i < ZezovTopState::kPanelCount; ++i)
        if (std::strcmp(ZezovTopState::panelName(i), "menu_pause_information") == 0)
            return top->panels[static_cast<size_t>(i)].get();
    return nullptr;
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
    m_rulesText = m_partyTable->get(rulesItem(game ? game->mode() : 0));
    m_scroll = 0.0f;
    // The panel opens to "stop" and holds in "stop_loop"; it runs on the wall clock, as the
    // top state made it, since game time stands still in the pause.
    m_infoPanel = pauseInformationPanel();
    if (m_infoPanel)
        m_infoPanel->playLabels("stop", "stop_loop");
}

int32_t PartyInstructionsMenuState::enter()
{
    if (m_infoPanel)
        m_infoPanel->startPlaying();
    return 1;
}

void PartyInstructionsMenuState::onLeaveStart()
{
    // Out of its loop, the panel plays on to its end and goes.
    if (m_infoPanel)
        m_infoPanel->labelMode = 0;
    ZezovMenuState::onLeaveStart();
}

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
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&m_printState);
    const float height = font->textHeight(kTextWidth, "%s", m_rulesText.c_str());
    font->setPrintState(previous);
    return height;
}

float PartyInstructionsMenuState::lineHeight() const
{
    GsFont* font = menuFont();
    return font ? static_cast<float>(font->maxHeight()) : 0.0f;
}

float PartyInstructionsMenuState::shownHeight(float lineHeight)
{
    if (lineHeight <= 0.0f)
        return kClipHeight;
    return std::max(std::floor(kClipHeight / lineHeight), 1.0f) * lineHeight;
}

float PartyInstructionsMenuState::scrollLimit(float textHeight, float lineHeight)
{
    return std::max(textHeight - shownHeight(lineHeight), 0.0f);
}

float PartyInstructionsMenuState::shownScroll(float scroll, float lineHeight)
{
    if (lineHeight <= 0.0f)
        return scroll;
    return std::round(scroll / lineHeight) * lineHeight;
}

// Scrolling goes no further than the text's last line at the bottom of the box: a short text,
// which fits, stays where it is instead of sliding up out of the box.
void PartyInstructionsMenuState::clampScroll()
{
    m_scroll = std::clamp(m_scroll, -scrollLimit(rulesHeight(), lineHeight()), 0.0f);
}

int32_t PartyInstructionsMenuState::run()
{
    playMenuSounds();
    const uint32_t flags = flashMenu ? flashMenu->update() : GsFlashMenu::kUpdated;
    OsActionMap* actions = OsActionMap::instance();
    if (actions->value(m_upAction) > 0.0f)
        m_scroll += kScrollStep;
    if (actions->value(m_downAction) > 0.0f)
        m_scroll -= kScrollStep;
    clampScroll();
    if (flags & (GsFlashMenu::kSelect | GsFlashMenu::kCancel))
    {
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
    m_printState.flags = GsFontPrintState::kLeft | GsFontPrintState::kTop;
    m_printState.clipEnabled = 1;
    m_printState.clipX = kClipX;
    m_printState.clipY = kClipY;
    m_printState.clipWidth = kClipWidth;
    m_printState.clipHeight = shownHeight(lineHeight());
    clampScroll();
    BcString shown = m_rulesText;
    upperCaseLatin1(shown);
    GsFontPrintState* previous = &font->printState();
    font->setPrintState(&m_printState);
    font->printText(kTextX, kTextY + shownScroll(m_scroll, lineHeight()), kTextWidth, kTextHeight,
                    kTextDepth, shown.c_str());
    font->setPrintState(previous);
}
