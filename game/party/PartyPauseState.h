#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class PartyGameState;

// The pause of a running party game, a child of the play state: game time stands still
// while it runs, so the dart movies, the HUD and the end-of-visit pause wait. It leaves on
// the next press of "Pause" (a press that was already held when it opened counts only once
// released), and game time runs again as it goes.
class PartyPauseState : public BcState
{
    BC_DECLARE_CLASS(PartyPauseState, BcState)

public:
    PartyPauseState();

    // The party game the paused play state belongs to (the parent's parent); null before
    // the first update or outside a party game.
    PartyGameState* partyGame() const { return m_partyGame; }

protected:
    void onFirstUpdate() override;
    int32_t run() override;
    // Waits until "Pause" is let go, so that the press that ends the pause does not open
    // the next one.
    int32_t leaveStep() override;
    void onRelease() override;

private:
    BcPooledString m_pauseAction;
    PartyGameState* m_partyGame = nullptr;
    int32_t m_released = 0; // "Pause" has been let go since the pause opened
};
