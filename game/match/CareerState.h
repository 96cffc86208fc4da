#pragma once

#include "base/BcState.h"

#include <cstdint>

class GsFlashMovie;

// Runs a career on the top state's career record: the ranking table (continue, save,
// trophies, quit), then the round screen of the current event before each of its matches,
// and the match in a venue drawn anew by the event's type. When an event is decided the
// career moves on (points, prize money, trophy, next event or season) and the table shows
// again. The match plays on the top state's current match, a copy of the event made before
// it and copied back once it has finished. Finishing makes the top state start a fresh front
// end. Main thread only.
class CareerState : public BcState
{
    BC_DECLARE_CLASS(CareerState, BcState)

public:
    enum Stage : int32_t
    {
        kTableDue = 0,
        kRoundScreenDue = 1,
        kRoundScreenDone = 2,
        kStartingMatch = 4,
        kTrophiesDue = 5,
        kQuit = 6,
    };
    static constexpr int32_t kLeaveFrames = 12;

    CareerState();
    ~CareerState() override;

    // Stage setters of the screens.
    void backToTable() { stage = kTableDue; }
    void showTrophies() { stage = kTrophiesDue; }
    void quit() { stage = kQuit; }

    // Clears both profiles' statistics, loads the venue of the current event's type (drawn
    // anew for every match) and makes a new match the current child.
    void startEventMatch();

    // The top state's "Menu_Tournament_BG".
    GsFlashMovie* background = nullptr;
    int32_t stage = kTableDue;
    // 1 once run has run: only then does render draw the level.
    int32_t levelShown = 0;
    int32_t countdown = 0;

protected:
    void onFirstUpdate() override;
    int32_t enter() override;
    int32_t run() override;
    void render() override;
    // The level goes on being drawn while leaving: the panels of the screens that close
    // with it advance only when drawn, and those screens wait for them to end.
    void renderLeaving() override;
    void onChildFinished(BcState* child, int32_t slotKind) override;
    void onLeaveStart() override;
    int32_t leaveStep() override;
};
