#include "game/party/PartyPauseState.h"

#include "base/BcFrameClock.h"
#include "game/party/PartyGameState.h"
#include "platform/OsActionMap.h"

PartyPauseState::PartyPauseState()
{
    setName("PartyPauseState");
}

void PartyPauseState::onFirstUpdate()
{
    m_pauseAction = OsActionMap::instance()->intern("Pause");
    if (BcState* playState = parent())
        m_partyGame = dynamic_cast<PartyGameState*>(playState->parent());
    BcFrameClock::instance()->setTimeScale(0.0f);
}

int32_t PartyPauseState::run()
{
    const int32_t pressed = OsActionMap::instance()->isPressed(m_pauseAction);
    if (!m_released)
    {
        m_released = pressed ? 0 : 1;
        return 0;
    }
    return pressed;
}

int32_t PartyPauseState::leaveStep()
{
    return OsActionMap::instance()->isPressed(m_pauseAction) ? 0 : 1;
}

void PartyPauseState::onRelease()
{
    // Also when the pause is torn down with the game: game time must not stay frozen.
    BcFrameClock::instance()->setTimeScale(1.0f);
}
