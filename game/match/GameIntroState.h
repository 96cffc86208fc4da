#pragma once

#include "base/BcPooledString.h"
#include "base/BcState.h"

#include <cstdint>

class ZezovGameState;

// The two walk-ons before the first dart: player 0 walks on, then player 1 while player 0
// steps up to the oche. "Action" skips the rest of the walk-on in progress; each walk-on is
// skipped on its own. A player without an entrance animation or camera path finishes its
// walk-on at once. Main thread only.
class GameIntroState : public BcState
{
public:
    enum Stage : int32_t
    {
        kFirstWalkOn = 0,
        kSecondWalkOn = 1,
        kDone = 3,
    };

    GameIntroState();

    // The match (the parent unless set before the first update).
    ZezovGameState* match = nullptr;
    int32_t stage = kFirstWalkOn;

protected:
    void onFirstUpdate() override;
    int32_t run() override;
    // Gives the controller and the second player's device their input back.
    int32_t leaveStep() override;

private:
    BcPooledString m_action;
};
