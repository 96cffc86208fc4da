/*
 * Opens a party game with a sound and an optional logo movie, driven by a step counter that run
 * advances by at most one transition per call. It follows the logo through the movie's held and
 * playing fields and releases it by clearing held and stopTime. The logo is fetched anew on each
 * call, and the waiting steps also go on when there is none.
 */
#include "game/party/PartyIntroState.h"

#include "base/BcLog.h"
#include "game/party/PartyGameState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMovie.h"
#include "sound/SndSFXManager.h"

namespace
{

constexpr const char* kAudioBank = "PartyGames.audio";
constexpr const char* kStopLabel = "stop";

} // namespace

PartyIntroState::PartyIntroState()
{
    setName("PartyIntroState");
}

void PartyIntroState::onFirstUpdate()
{
    // Stays null under any other parent; run then treats the logo as absent.
    m_partyGame = dynamic_cast<PartyGameState*>(parent());
    m_actionHandle = OsActionMap::instance()->intern("Action");
    SndSFXManager::instance()->prepareAllSounds(kAudioBank);
}

int32_t PartyIntroState::enter()
{
    SndSFXManager::instance()->playSound(kAudioBank, "party_start", nullptr);
    return 1;
}

int32_t PartyIntroState::run()
{
    GsFlashMovie* logo = m_partyGame ? m_partyGame->hudItem(PartyGameState::kHudLogo) : nullptr;
    switch (m_step)
    {
    case kStartLogo:
        if (!logo)
        {
            m_step = kDone;
            break;
        }
        m_partyGame->showHud(PartyGameState::kHudLogo, 0);
        logo->gotoLabel(kStopLabel);
        m_step = kWaitForHold;
        break;
    case kWaitForHold:
        if (!logo || logo->held)
            m_step = kWaitForAction;
        else if (!logo->findLabel(kStopLabel) || logo->frames().empty() || !logo->playing)
        {
            // A logo that has no stop frame, or has stopped before it, will never hold:
            // waiting for it would keep the game on its title for ever.
            logMessage("PartyIntroState: the logo \"%s\" does not hold on \"%s\"; going on",
                       logo->name().c_str(), kStopLabel);
            m_step = kWaitForAction;
        }
        break;
    case kWaitForAction:
        if (OsActionMap::instance()->isPressed(m_actionHandle))
        {
            // The step advances even without a logo; kWaitForEnd then finishes on the next call.
            m_step = kWaitForEnd;
            if (logo)
            {
                logo->stopTime = 0;
                logo->held = 0;
            }
        }
        break;
    case kWaitForEnd:
        if (!logo || !logo->playing)
            m_step = kDone;
        break;
    // kDone ends the state one call after it was set: without a logo the first call returns 0 and
    // the second returns 1.
    default:
        return 1;
    }
    return 0;
}
