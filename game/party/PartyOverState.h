#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class PartyGameState;

// The end of a party game: plays "party_over" and spins the single-ring highlight over the
// board, a segment (pi/10) a frame, until the player presses "Action". It draws with the
// party game's background sprite, which the party game sets back every frame. A child of
// the party game.
class PartyOverState : public BcState
{
    BC_DECLARE_CLASS(PartyOverState, BcState)

public:
    static constexpr float kSpinStep = 0.31415927f; // pi / 10

    PartyOverState();

    float spinAngle() const { return m_spinAngle; }
    PartyGameState* partyGame() const { return m_partyGame; }

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;
    void render() override;

private:
    BcPooledString m_actionHandle;
    PartyGameState* m_partyGame = nullptr;
    float m_spinAngle = 0.0f;
};
