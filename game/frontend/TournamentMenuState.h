#pragma once

#include "game/frontend/ZezovMenuState.h"

#include <cstdint>

// The tournament mode's choice of one of five tournaments: the chosen type's rounds are
// built with a fresh opponent order, the tournament record becomes the current match and
// the tournament starts. Cancel goes back.
class TournamentMenuState : public ZezovMenuState
{
    BC_DECLARE_CLASS(TournamentMenuState, ZezovMenuState)

public:
    static constexpr uint32_t kTypeCount = 5;
    static constexpr uint32_t kTitleItem = 34;

    TournamentMenuState();
    ~TournamentMenuState() override;

protected:
    void onFirstUpdate() override;
    int32_t enter() override { return 1; }
    int32_t run() override;
    void setupTexts() override;
};
