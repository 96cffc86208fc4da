#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class PartyGameState;

// The opening of every party game: plays "party_start" and the mode's logo, which holds on
// its "stop" label until the player presses "Action", then plays on to its end. A mode
// without a logo opens at once. A child of the party game.
class PartyIntroState : public BcState
{
    BC_DECLARE_CLASS(PartyIntroState, BcState)

public:
    enum Step : int32_t
    {
        kStartLogo = 0,
        kWaitForHold = 1,
        kWaitForAction = 2,
        kWaitForEnd = 3,
        kDone = 4,
    };

    PartyIntroState();

    int32_t step() const { return m_step; }
    PartyGameState* partyGame() const { return m_partyGame; }

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;

private:
    BcPooledString m_actionHandle;
    int32_t m_step = kStartLogo;
    PartyGameState* m_partyGame = nullptr;
};
