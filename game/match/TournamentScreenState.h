#pragma once

#include "game/frontend/ZezovMenuState.h"

class GsFlashMovie;
class Tournament;

// What the tournament's round and result screens share: a menu shown over one of the top
// state's information panels, about one tournament record. The panel's label playback stops
// when the screen starts leaving. Main thread only.
class TournamentScreenState : public ZezovMenuState
{
    BC_DECLARE_CLASS(TournamentScreenState, ZezovMenuState)

public:
    // `record` (not owned) must outlive the screen.
    explicit TournamentScreenState(Tournament* record);
    ~TournamentScreenState() override;

    // The top state's information panel the screen is shown over.
    GsFlashMovie* infoMovie = nullptr;
    Tournament* record;

protected:
    // Takes the top state's panel `name` as infoMovie, set to play from "stop" and then loop
    // at "stop_loop".
    void openPanel(const char* name);
    // Stops the panel's label playback, then closes the flash menu.
    void onLeaveStart() override;
};
