#pragma once

#include "game/frontend/FrontEndState.h"
#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

// The front end's hub: quick game, party games, tournament, career, options and credits, and
// a yes/no question on cancel that quits the game when answered with yes. Its flash menu is
// "Menu_6"; it plays the front-end music and holds the front end's logo clip while it runs.
class MainMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(MainMenuState, ZezovMenuState)

public:
    // The next menu id chosen by each of the six options.
    static constexpr int32_t kOptionMenus[6] = {
        FrontEndState::kPlayerNumberMenu, FrontEndState::kPartyMenu,
        FrontEndState::kNewOrLoadMenu,    FrontEndState::kNewOrLoadMenu,
        FrontEndState::kOptionsMenu,      FrontEndState::kCreditsMenu,
    };
    static constexpr int32_t kQuitMenu = FrontEndState::kQuit;
    static constexpr uint32_t kTitleItem = 27;
    static constexpr uint32_t kQuitQuestionItem = 184;

    MainMenuState();
    ~MainMenuState() override;

    // 1 once the quit question was answered with yes.
    int32_t quitAnswer = 0;

protected:
    void onFirstUpdate() override;
    // Front-end music at full volume.
    int32_t enter() override;
    void onFirstRunningUpdate() override;
    int32_t run() override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
    void setupTexts() override;
};
