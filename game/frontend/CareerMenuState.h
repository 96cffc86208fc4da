#pragma once

#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

// A small menu on the quick-game panel that leads to the player editor (option 0) or into
// the career (option 2); cancel goes to the main menu. It prints no text, and no other menu
// of the front end opens it.
class CareerMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(CareerMenuState, ZezovMenuState)

public:
    static constexpr uint32_t kEditorOption = 0;
    static constexpr uint32_t kCareerOption = 2;

    CareerMenuState();
    ~CareerMenuState() override;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    int32_t run() override;
};
