/*
 * Stops game time and runs the pause menus as child states. Setup saves the camera view, marks the
 * play state and the match as paused, sets the time scale to zero and puts the menu panels on the
 * wall clock. When a child finishes, choice either opens another menu or raises resume or quit,
 * which run turns into the end of the state. The leave step undoes the setup, so a change made in
 * one needs its counterpart in the other.
 */
#include "game/match/GamePauseState.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "game/frontend/SoundOptionsMenuState.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GamePlayState.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/PauseMenuState.h"
#include "game/match/ZezovGameState.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMenu.h"

#include <cstring>

// Returns a reference to the one static factory, so assigning to the result changes which state
// later opens as the sound options.
GamePauseState::MenuFactory& GamePauseState::soundOptionsFactory()
{
    static MenuFactory factory = []() -> BcState* { return new SoundOptionsMenuState(0); };
    return factory;
}

GamePauseState::GamePauseState()
{
    setName("GamePauseState");
}

GamePlayState* GamePauseState::play() const
{
    return dynamic_cast<GamePlayState*>(parent());
}

// Searches the panels by name on each call. The result is null when there is no top state, no
// panel of that name or an empty slot, so callers must check it.
GsFlashMovie* GamePauseState::background()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return nullptr;
    for (int i = 0; i < ZezovTopState::kPanelCount; ++i)
        if (std::strcmp(ZezovTopState::panelName(i), "PauseBG") == 0)
            return top->panels[static_cast<size_t>(i)].get();
    return nullptr;
}

// Covers the two menu panels only. The background movie gets its clock mode in
// onFirstRunningUpdate and loses it in leaveStep.
void GamePauseState::setRealTime(int32_t on)
{
    // The menus animate on the wall clock while game time stands still.
    for (GsFlashMenu* panel : {menuPanel, soundPanel})
        if (panel)
            panel->clockMode = on ? GsFlashMovie::kClockTimer : 0;
}

void GamePauseState::onFirstUpdate()
{
    pauseAction = OsActionMap::instance()->intern("Pause");
    GamePlayState* owner = play();
    // A match set beforehand comes first, then the play state's own, then the play state's parent.
    if (!match && owner)
        match = owner->match;
    if (!match)
        match = owner ? dynamic_cast<ZezovGameState*>(owner->parent()) : nullptr;
    if (match && match->cameras)
    {
        // Saved before the pause view replaces it, since leaveStep puts this value back.
        savedView = match->cameras->currentView;
        match->cameras->currentView = kPauseView;
        match->cameras->selectCamera(kPauseView, 0, kPauseCamera);
    }
    if (owner)
    {
        owner->paused = 1;
        owner->resumeGuard = 0;
    }
    // The play state, whose run would pass its flag on, does not run while the pause is its
    // child: the match is told here, so that it draws only the venue behind the pause panels
    // (no crosshair, no power meter).
    if (match)
        match->paused = 1;
    BcFrameClock* clock = BcFrameClock::instance();
    clock->setTimeScale(0.0f);
    logMessage("GamePauseState: paused on frame %llu at game time %.3f s, time scale %.1f",
               static_cast<unsigned long long>(clock->frameNumber()), clock->gameTime(),
               static_cast<double>(clock->timeScale()));
    if (ZezovTopState* top = ZezovTopState::game())
    {
        menuPanel = top->flashMenus[ZezovTopState::kMenu3].get();
        soundPanel = top->flashMenus[ZezovTopState::kSoundOptionsMenu].get();
    }
    // Must follow the panel lookup above, because it works through menuPanel and soundPanel.
    setRealTime(1);
    texts = StringTableManager::instance()->findOrLoad("Menu");
}

int32_t GamePauseState::enter()
{
    if (match)
        match->hud.hideAll();
    return 1;
}

void GamePauseState::onFirstRunningUpdate()
{
    if (GsFlashMovie* bg = background())
    {
        // Animates on the wall clock while game time stands still.
        bg->clockMode = GsFlashMovie::kClockTimer;
        bg->startPlaying();
        bg->playLabels("bg_loop", "base_stop");
    }
    changeState(new PauseMenuState(), 0);
}

void GamePauseState::onChildFinished(BcState* /*child*/, int32_t /*slotKind*/)
{
    switch (choice)
    {
    case kOpenPauseMenu:
        changeState(new PauseMenuState(), 0);
        break;
    case kOpenSoundOptions:
        // An empty factory or a null result falls back to the pause menu. Otherwise the pause
        // would have no child and neither flag set, and run would return 0 for good.
        if (BcState* options = soundOptionsFactory() ? soundOptionsFactory()() : nullptr)
            changeState(options, 0);
        else
            changeState(new PauseMenuState(), 0);
        break;
    case kQuit:
        quit = 1;
        break;
    default:
        // Any choice not listed above closes the pause.
        resume = 1;
        break;
    }
}

int32_t GamePauseState::run()
{
    if (resume == 1)
        return 1;
    if (quit == 1)
    {
        // Quitting forfeits through the play state and then ends the same way as resuming, so
        // leaveStep restores the clock and the view in both cases.
        if (GamePlayState* owner = play())
            owner->forfeit();
        return 1;
    }
    return 0;
}

void GamePauseState::onLeaveStart()
{
    if (GsFlashMovie* bg = background())
        bg->labelMode = 0;
}

int32_t GamePauseState::leaveStep()
{
    if (GsFlashMovie* bg = background())
    {
        bg->playing = 0;
        bg->labelMode = 0;
        bg->clockMode = 0;
    }
    if (match)
    {
        match->hud.showPanels(1);
        if (match->cameras)
            match->cameras->currentView = savedView;
    }
    if (GamePlayState* owner = play())
    {
        owner->paused = 0;
        owner->resumeGuard = 1;
    }
    if (match)
        match->paused = 0;
    BcFrameClock* clock = BcFrameClock::instance();
    // Goes to a fixed 1.0; the scale in force before the pause is not kept.
    clock->setTimeScale(1.0f);
    logMessage("GamePauseState: resumed on frame %llu at game time %.3f s, time scale %.1f",
               static_cast<unsigned long long>(clock->frameNumber()), clock->gameTime(),
               static_cast<double>(clock->timeScale()));
    setRealTime(0);
    return 1;
}
