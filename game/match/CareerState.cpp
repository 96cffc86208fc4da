/*
 * Drives a career as a loop of stages, opening one child screen or match at a time from run. The
 * stage to follow is stored before a child is opened, so a child that says nothing lets the career
 * go on and the ranking table can override it with a setter. A match works on the top state's copy
 * of the event; onChildFinished brings the result back, and the next run sees whether the event is
 * decided.
 */
#include "game/match/CareerState.h"

#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "game/frontend/TrophyState.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/CareerDisplayState.h"
#include "game/match/MatchFactory.h"
#include "game/match/Tournament.h"
#include "game/match/TournamentDisplayState.h"
#include "game/match/TournamentState.h"
#include "objects/GsCameraManager.h"
#include "scene/GsFlashMovie.h"
#include "world/GsLevel.h"

CareerState::CareerState()
{
    setName("CareerState");
}

CareerState::~CareerState() = default;

void CareerState::onFirstUpdate()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return;
    TournamentState::prepareHuman(*top);
    background = TournamentState::panel(*top, "Menu_Tournament_BG");
    if (background)
        background->playLabels(BcString("bg_loop"), BcString("base_stop"));
}

int32_t CareerState::enter()
{
    if (background)
        background->startPlaying();
    if (ZezovTopState* top = ZezovTopState::game())
        top->loadingScreen = 0;
    return 1;
}

int32_t CareerState::run()
{
    // From here on render may draw the level, which has its update in this same call.
    levelShown = 1;
    if (GsLevel* level = GsLevel::current())
        level->update();
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
    {
        logError("CareerState: there is no career to play\n");
        return 1;
    }
    Tournament& event = top->career.currentEventRecord();
    // A decided event (its last round won, or a round lost) closes it and shows the table.
    if (event.current().result != TournamentRound::kNotPlayed)
    {
        // Closing the event may move the career to another one, so the stages below fetch the
        // current event again instead of using the reference taken above. The table opens in this
        // same call.
        top->career.advance();
        stage = kTableDue;
    }
    switch (stage)
    {
    case kTableDue:
        // Set before the table opens: continue leaves it alone, while trophies and quit replace it
        // from within the table.
        stage = kRoundScreenDue;
        top->currentMatch = top->career.currentEventRecord();
        changeState(new CareerDisplayState(), 0);
        return 0;
    case kRoundScreenDue:
    {
        stage = kRoundScreenDone;
        Tournament& current = top->career.currentEventRecord();
        TournamentState::prepareOpponent(*top, current.current().opponent);
        changeState(new TournamentDisplayState(&current), 0);
        return 0;
    }
    case kRoundScreenDone:
        // The loading screen is switched on one call ahead of the match, because loading the venue
        // happens in a later stage.
        stage = kStartingMatch;
        top->loadingScreen = 1;
        return 0;
    case kStartingMatch:
        // The background is stopped before the match starts.
        if (background && background->playing)
        {
            background->resetPlayback();
            return 0;
        }
        // After the match the round screen of the next round is due, unless the result decided the
        // event, in which case the check at the top of run turns to the table.
        stage = kRoundScreenDue;
        startEventMatch();
        return 0;
    case kTrophiesDue:
        // The table comes back once the trophies are closed.
        stage = kTableDue;
        changeState(new TrophyState(), 0);
        return 0;
    case kQuit:
    default:
        if (background)
        {
            background->labelMode = 0;
            background->playFromReached = 0;
        }
        return 1;
    }
}

void CareerState::startEventMatch()
{
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return;
    TournamentState::clearStatistics(*top);
    Tournament& event = top->career.currentEventRecord();
    // Each match of a type-1 event may be in a different venue.
    const int32_t draw = static_cast<int32_t>(randomIntRange(1, 3));
    TournamentState::loadVenue(*top, TournamentState::venueFor(event.type(), draw));
    // The copy is made before the match so that it plays the current round, and the event itself
    // stays untouched until the match has finished.
    top->currentMatch = event;
    changeState(MatchFactory::instance()->makeMatch(), 0);
}

void CareerState::render()
{
    if (levelShown == 1)
        if (GsLevel* level = GsLevel::current())
            level->render();
    GsCameraManager::instance()->update();
}

void CareerState::renderLeaving()
{
    if (levelShown == 1)
        if (GsLevel* level = GsLevel::current())
            level->render();
}

void CareerState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    // The table, round screen and trophies end here too, but only a match has a result to copy
    // back and a stopped background to restart.
    if (!child || child->name() != BcString("ZezovGameState"))
        return;
    // The match reported its result on the current match.
    if (ZezovTopState* top = ZezovTopState::game())
        top->career.currentEventRecord() = top->currentMatch;
    if (background)
    {
        background->playLabels(BcString("bg_loop"), BcString("base_stop"));
        background->startPlaying();
    }
}

void CareerState::onLeaveStart()
{
    countdown = kLeaveFrames;
    if (ZezovTopState* top = ZezovTopState::game())
        top->loadingScreen = 1;
}

int32_t CareerState::leaveStep()
{
    // The value is tested before it is lowered, so a countdown of 12 ends the leaving on the
    // thirteenth call.
    return countdown-- == 0 ? 1 : 0;
}
