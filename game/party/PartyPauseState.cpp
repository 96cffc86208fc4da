/*
 * Freezes game time and runs the pause menus as children, one after another. A menu leaves its
 * pick through setMenuChoice; onChildFinished turns that into the next child or into a flag, and
 * run ends the state once a flag is set. The first update fetches the panels and the table that
 * the children take from here, so it has to come before them. Leaving resets the background, the
 * time scale and the panel clocks.
 */
#include "game/party/PartyPauseState.h"

#include "base/BcFrameClock.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyInstructionsMenuState.h"
#include "game/party/PartyPauseMenuState.h"
#include "game/party/PartyPlayState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"

namespace
{

constexpr const char* kBackgroundName = "PauseBG";

GsFlashMovie* topPanel(ZezovTopState* top, const char* name)
{
    if (!top)
        return nullptr;
    // Slots can be empty, so the pointer is tested first. Wrapping the name in a BcString compares
    // the text, not the pointers.
    for (int index = 0; index < ZezovTopState::kPanelCount; ++index)
        if (top->panels[static_cast<size_t>(index)] &&
            BcString(ZezovTopState::panelName(index)) == name)
            return top->panels[static_cast<size_t>(index)].get();
    return nullptr;
}

} // namespace

PartyPauseState::PartyPauseState()
{
    setName("PartyPauseState");
}

void PartyPauseState::setPanelsRealTime(bool realTime)
{
    const int32_t mode = realTime ? static_cast<int32_t>(GsFlashMovie::kClockTimer) : 0;
    for (GsFlashMenu* panel : {m_menuPanel, m_rulesPanel})
        if (panel)
            panel->clockMode = mode;
}

void PartyPauseState::onFirstUpdate()
{
    m_pauseAction = OsActionMap::instance()->intern("Pause");
    if (BcState* playState = parent())
        m_partyGame = dynamic_cast<PartyGameState*>(playState->parent());
    BcFrameClock::instance()->setTimeScale(0.0f);
    ZezovTopState* top = ZezovTopState::game();
    if (top)
    {
        m_menuPanel = top->flashMenus[ZezovTopState::kMenu3].get();
        m_rulesPanel = top->flashMenus[ZezovTopState::kMenu1].get();
    }
    m_background = topPanel(top, kBackgroundName);
    // Has to follow the panel lookup, since it works on the two members and skips null ones.
    setPanelsRealTime(true);
    m_menuTable = StringTableManager::instance()->findOrLoad("Menu");
}

void PartyPauseState::holdBackgroundAt(const char* label)
{
    if (m_background)
        m_background->playLabels(label, kIntroEndLabel);
}

void PartyPauseState::onFirstRunningUpdate()
{
    if (m_background)
    {
        m_background->startPlaying();
        holdBackgroundAt(kMenuHoldLabel);
    }
    changeState(new PartyPauseMenuState(), 0);
}

int32_t PartyPauseState::run()
{
    if (m_resumeChosen)
        return 1;
    if (m_quitChosen)
    {
        // The play state is asked first; the party game is told directly only when the parent is
        // something else.
        if (auto* play = dynamic_cast<PartyPlayState*>(parent()))
            play->quitGame();
        else if (m_partyGame)
            m_partyGame->setQuit();
        return 1;
    }
    return 0;
}

void PartyPauseState::onChildFinished(BcState* /*child*/, int32_t /*slotKind*/)
{
    // The choice is not cleared between children, so each menu has to set its own before it
    // finishes: the rules page writes kReopenMenu over the kShowRules that opened it.
    switch (m_menuChoice)
    {
    case kReopenMenu:
        changeState(new PartyPauseMenuState(), 0);
        break;
    case kShowRules:
        changeState(new PartyInstructionsMenuState(), 0);
        break;
    case kQuit:
        m_quitChosen = 1;
        break;
    // Takes kResume as well as unknown values, so an unexpected choice ends the pause.
    default:
        m_resumeChosen = 1;
        break;
    }
}

void PartyPauseState::onLeaveStart()
{
    if (m_background)
    {
        // Switched off only until leaveStep has reset the playback and enables it again for the
        // next pause.
        m_background->enabled = 0;
        m_background->playing = 0;
    }
}

int32_t PartyPauseState::leaveStep()
{
    if (m_background)
    {
        m_background->resetPlayback();
        m_background->labelMode = 0;
        m_background->enabled = 1;
    }
    BcFrameClock::instance()->setTimeScale(1.0f);
    setPanelsRealTime(false);
    return 1;
}

void PartyPauseState::onRelease()
{
    BcFrameClock::instance()->setTimeScale(1.0f);
}
