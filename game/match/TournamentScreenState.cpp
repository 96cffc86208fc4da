/*
 * Manages the information panel behind a tournament screen: openPanel borrows the movie from the
 * top state and sets its labels, and onLeaveStart ends label playback before the base class
 * handles the leave.
 */
#include "game/match/TournamentScreenState.h"

#include "game/frontend/ZezovTopState.h"
#include "game/match/TournamentState.h"
#include "scene/GsFlashMovie.h"

TournamentScreenState::TournamentScreenState(Tournament* shown) : record(shown) {}

TournamentScreenState::~TournamentScreenState() = default;

void TournamentScreenState::openPanel(const char* name)
{
    if (ZezovTopState* top = ZezovTopState::game())
        infoMovie = TournamentState::panel(*top, name);
    // This sets the labels without starting the movie; TournamentDisplayState does that in enter.
    if (infoMovie)
        infoMovie->playLabels(BcString("stop"), BcString("stop_loop"));
}

void TournamentScreenState::onLeaveStart()
{
    if (infoMovie)
        infoMovie->labelMode = 0;
    ZezovMenuState::onLeaveStart();
}
