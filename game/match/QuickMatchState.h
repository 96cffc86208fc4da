#pragma once

#include "base/BcState.h"

#include <cstdint>

// Plays one match of a quick start: after a frame it loads the venue named by the current
// match record into the top state's level, runs one ZezovGameState, logs the result and
// finishes. Leaving unloads the level and shows the loading screen; after the quick start's
// last match it asks the top state to end the program. Main thread only.
class QuickMatchState : public BcState
{
public:
    QuickMatchState();

    // 1 once the match has finished; run then returns it.
    int32_t finished = 0;
    int32_t startMatch = 1;
    // 0 before the first enter call.
    int32_t entered = 0;

protected:
    int32_t enter() override;
    int32_t run() override;
    void render() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;
    void onLeaveStart() override;
};
