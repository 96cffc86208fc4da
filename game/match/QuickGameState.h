#pragma once

#include "base/BcState.h"

#include <cstdint>

// One match with the rules and the venue chosen in the quick-game menu (the top state's
// quick-game record, made its current match). After one frame it loads the venue named by the
// record's second text, whatever level is loaded already; then a one-frame display state runs,
// then one ZezovGameState. Leaving unloads the level, shows the loading screen and waits 12
// more frames; the top state then brings the front end back. Main thread only.
class QuickGameState : public BcState
{
    BC_DECLARE_CLASS(QuickGameState, BcState)

public:
    static constexpr int32_t kLeaveFrames = 12;

    QuickGameState();

    // 1 once the match has finished; run returns it.
    int32_t finished = 0;
    // The display state is due (set at construction).
    int32_t startDisplay = 1;
    // The match is due (set when the display state finished).
    int32_t startMatch = 0;
    // 0 before the first enter call.
    int32_t entered = 0;
    // Frames still to wait while leaving.
    int32_t leaveCountdown = 0;

protected:
    void onFirstUpdate() override;
    // One frame passes (the loading screen shows), then the venue loads.
    int32_t enter() override;
    int32_t run() override;
    void render() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
};
