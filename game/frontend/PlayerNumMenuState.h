#pragma once

#include "game/frontend/FrontEndState.h"
#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

// One or two human players for a quick game (menu id 17, panel "Menu_2"). The choice goes to
// the top state's humanPlayers and the quick-game settings (id 2) follow. While the menu
// runs, the game pad takes part and the second player's device (6) is held back.
class PlayerNumMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(PlayerNumMenuState, ZezovMenuState)

public:
    static constexpr int32_t kNextMenu = FrontEndState::kQuickGameMenu;
    static constexpr uint32_t kTitleItem = 33;

    PlayerNumMenuState();
    ~PlayerNumMenuState() override;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    void setupTexts() override;
    int32_t run() override;
};
