#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"
#include "game/frontend/OptionsMenuHost.h"

#include <cstdint>

class GamePlayState;
class GsFlashMenu;
class GsFlashMovie;
class StringTable;
class ZezovGameState;

// The match stands still under a dark background: game time stops, the HUD goes away and the
// view turns to the outside camera while the pause menu (resume, sound options, quit) runs as
// this state's child. The menus hand their choice back through setChoice; the state then opens
// the next menu, resumes or ends the match as a forfeit. Leaving puts the view, the HUD and
// the clock back. A child of the play state. Main thread only.
class GamePauseState : public BcState, public OptionsMenuHost
{
    BC_DECLARE_CLASS(GamePauseState, BcState)

public:
    // What the child menus ask for.
    enum Choice : int32_t
    {
        kOpenPauseMenu = 0,
        kOpenSoundOptions = 1,
        kResume = 2,
        kQuit = 3,
    };
    // The view shown while paused and the camera point it is placed at.
    static constexpr int32_t kPauseView = 3;
    static constexpr const char* kPauseCamera = "OutsideCam@z1";

    // Makes the sound options screen opened from the pause (the game's own at first); null
    // opens nothing (the pause menu returns).
    using MenuFactory = BcState* (*)();
    static MenuFactory& soundOptionsFactory();

    GamePauseState();

    // Called by the child menus before they finish.
    void setChoice(int32_t value) override { choice = value; }
    // What the sound options opened from here drive and print with.
    GsFlashMenu* soundOptionsPanel() const override { return soundPanel; }
    StringTable* optionsTexts() const override { return texts; }

    // The top state's "Menu_3" panel, which the pause menu drives.
    GsFlashMenu* menuPanel = nullptr;
    // The top state's "SOUND_OPTS_main" panel, which the sound options drive.
    GsFlashMenu* soundPanel = nullptr;
    int32_t choice = kOpenPauseMenu;
    BcPooledString pauseAction;
    ZezovGameState* match = nullptr;
    // 1: the match ends as a forfeit; 1: the pause closes.
    int32_t quit = 0;
    int32_t resume = 0;
    // The "Menu" table.
    StringTable* texts = nullptr;
    // The view before the pause.
    int32_t savedView = 0;

    // The play state this pause belongs to, or null.
    GamePlayState* play() const;
    // The top state's "PauseBG" movie, or null.
    static GsFlashMovie* background();

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    void onFirstRunningUpdate() override;
    int32_t run() override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;

private:
    void setRealTime(int32_t on);
};
