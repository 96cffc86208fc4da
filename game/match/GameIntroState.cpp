/*
 * Plays the two walk-ons one after the other, moving at most one stage per run call. Setup clears
 * the throwers' aiming, opens the commentary and starts the first player's music. For each player,
 * one call starts the entrance and later calls wait until it finishes or "Action" is pressed,
 * which starts the return animation and advances the stage. Leaving the second walk-on also hands
 * the camera over to the play view.
 */
#include "game/match/GameIntroState.h"

#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/Commentator.h"
#include "game/match/ComputerThrower.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/MusicPlayer.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"

namespace
{

constexpr int32_t kControllerDevice = 2;
constexpr int32_t kSecondPlayerDevice = 6;
constexpr int32_t kPlayView = 2;
constexpr float kWalkOnVolume = 0.5f;

} // namespace

GameIntroState::GameIntroState()
{
    setName("GameIntroState");
}

void GameIntroState::onFirstUpdate()
{
    // A match set beforehand is kept. The cast gives null when the parent is of another type, so
    // match can stay null after this.
    if (!match)
        match = dynamic_cast<ZezovGameState*>(parent());
    if (ZezovTopState* top = ZezovTopState::game())
    {
        if (top->humanThrower)
            top->humanThrower->aiming = 0;
        if (top->computerThrower)
            top->computerThrower->aiming = 0;
    }
    m_action = OsActionMap::instance()->intern("Action");
    // The commentary box opens with the crowd's loop and the venue's introduction.
    if (match && match->commentator)
    {
        match->commentator->beginIntro();
        match->commentator->setVenue();
    }
    StringTableManager::instance()->findOrLoad("ZezovGame");
    // Each walk-on has the track of its player's appearance, at half volume.
    MusicPlayer::instance()->volume = kWalkOnVolume;
    if (match && match->players[0])
        MusicPlayer::instance()->play(match->players[0]->appearance + 1);
}

int32_t GameIntroState::run()
{
    const bool pressed = OsActionMap::instance()->value(m_action) > 0.0f;
    if (match && match->commentator)
        match->commentator->onEvent();
    ZezovPlayer* first = match ? match->players[0] : nullptr;
    ZezovPlayer* second = match ? match->players[1] : nullptr;
    switch (stage)
    {
    case kFirstWalkOn:
        if (!first)
            stage = kSecondWalkOn;
        else if (!first->entranceRunning)
        {
            // The entrance is only started here. Its end and the press are looked at on a later
            // call, once entranceRunning is non-zero.
            first->setUpAnimation();
            first->startEntrance();
        }
        else if (first->entranceFinished() || pressed)
        {
            first->startReturnAnimation();
            stage = kSecondWalkOn;
            if (second)
                MusicPlayer::instance()->play(second->appearance + 1);
        }
        break;
    case kSecondWalkOn:
        if (!second)
            stage = kDone;
        else if (!second->entranceRunning)
        {
            second->setUpAnimation();
            second->startEntrance();
            if (first)
                first->startOckeyAnimation();
        }
        else if (second->entranceFinished() || pressed)
        {
            // No null check on match is needed: second is non-null only when match is.
            if (match->cameras)
            {
                // The path is cleared on the view still current. After currentView changes, the
                // same lookup would give the play view instead.
                if (MatchCamera* view = match->cameras->view(match->cameras->currentView))
                    view->clearPathPlayer();
                match->cameras->currentView = kPlayView;
            }
            second->startReturnAnimation();
            stage = kDone;
        }
        break;
    default:
        break;
    }
    // A stage set above counts at once. With neither player present, the first call moves to the
    // second walk-on and the second call returns 1.
    return stage == kDone ? 1 : 0;
}

int32_t GameIntroState::leaveStep()
{
    OsInputManager::instance()->setDeviceEnabled(kControllerDevice, 1);
    OsInputManager::instance()->setDeviceEnabled(kSecondPlayerDevice, 1);
    return 1;
}
