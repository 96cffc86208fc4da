/*
 * Runs a tournament as a cycle of child states: round screen, countdown, match, and finally a
 * result screen. The stage field tells run where to resume when a child finishes, and is set
 * before each changeState for that reason. The match works on a copy of the record in the top
 * state's currentMatch, and onChildFinished copies it back so that the next run sees the result.
 * Venue, profiles and panels belong to the top state and are prepared here before the children use
 * them.
 */
#include "game/match/TournamentState.h"

#include "base/BcLog.h"
#include "base/BcRandom.h"
#include "game/frontend/StringTableManager.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/MatchFactory.h"
#include "game/match/PlayerProfile.h"
#include "game/match/Tournament.h"
#include "game/match/TournamentDisplayState.h"
#include "game/match/TournamentWinLoseState.h"
#include "objects/GsCameraManager.h"
#include "scene/GsFlashMovie.h"
#include "world/GsLevel.h"

namespace
{

constexpr const char* kVenues[] = {"Environment1v2", "Environment2", "Environment3"};

} // namespace

TournamentState::TournamentState()
{
    setName("TournamentState");
}

TournamentState::~TournamentState()
{
    // The level belongs to the top state and outlives this one, so its contents are released
    // explicitly.
    if (ZezovTopState* top = ZezovTopState::game())
        if (top->level)
            top->level->unload();
}

const char* TournamentState::venueFor(int32_t type, int32_t draw)
{
    switch (type)
    {
    // The draw matters for type 1 alone: a draw of 3 picks index 2, "Environment3", and one
    // outside 1 to 3 falls back to the first venue.
    case 1:
        return kVenues[draw >= 1 && draw <= 3 ? draw - 1 : 0];
    case 2:
        return kVenues[1];
    case 4:
        return kVenues[2];
    default:
        return kVenues[0];
    }
}

void TournamentState::loadVenue(ZezovTopState& top, const char* venue)
{
    // Names are compared without regard to case, and a match skips the load altogether.
    if (!top.level || top.level->name().equalsNoCase(BcString(venue)))
        return;
    logMessage("%s: loading the venue \"%s\"", "TournamentState", venue);
    // The match views the venue through the static camera.
    GsCameraManager::instance()->defaultControllerIndex = 1;
    // The name has to be set before load, which takes no argument to say what to load.
    top.level->setName(BcString(venue));
    top.level->load();
}

const char* TournamentState::rosterText(const ZezovTopState& top, int32_t list, int32_t entry)
{
    // Bad indices give an empty string, so callers need no checks of their own. A valid result
    // points into the roster, and the callers here copy it into a BcString at once.
    if (list < 0 || list >= ZezovTopState::kRosterListCount || entry < 0)
        return "";
    const std::vector<BcString>& texts = top.playerRoster[static_cast<std::size_t>(list)];
    return static_cast<std::size_t>(entry) < texts.size()
               ? texts[static_cast<std::size_t>(entry)].c_str()
               : "";
}

void TournamentState::prepareHuman(ZezovTopState& top)
{
    top.humanPlayers = 1;
    PlayerProfile* human = top.profiles[0].get();
    if (!human)
        return;
    // Takes the model and extra strings from roster entry 0 and leaves the profile's name, second
    // name and third name untouched.
    human->setHumanWord(1);
    human->setModelName(BcString(rosterText(top, 0, 0)));
    for (int32_t i = 0; i < 3; ++i)
        human->setExtraString(i, BcString(rosterText(top, 3 + i, 0)));
}

void TournamentState::prepareOpponent(ZezovTopState& top, int32_t opponent)
{
    PlayerProfile* other = top.profiles[1].get();
    if (!other)
        return;
    // The roster is stored by column: list 0 gives the name and model, 1 the second name, 2 the
    // third, and 3 to 5 the extra strings. Opponent 4, for example, reads entry 4 of each list,
    // entry 0 being the human's.
    other->setHumanWord(0);
    other->setName(BcString(rosterText(top, 0, opponent)));
    other->setModelName(BcString(rosterText(top, 0, opponent)));
    other->setSecondName(BcString(rosterText(top, 1, opponent)));
    other->setThirdName(BcString(rosterText(top, 2, opponent)));
    for (int32_t i = 0; i < 3; ++i)
        other->setExtraString(i, BcString(rosterText(top, 3 + i, opponent)));
}

void TournamentState::clearStatistics(ZezovTopState& top)
{
    for (const auto& profile : top.profiles)
        if (profile)
            profile->clearStatistics();
}

// Returns the first panel whose name matches, ignoring case, or null. The movie remains owned by
// the top state, so the caller must not delete it.
GsFlashMovie* TournamentState::panel(const ZezovTopState& top, const char* name)
{
    for (const auto& movie : top.panels)
        if (movie && movie->name().equalsNoCase(BcString(name)))
            return movie.get();
    return nullptr;
}

Tournament* TournamentState::record()
{
    ZezovTopState* top = ZezovTopState::game();
    return top ? top->tournamentRecord.get() : nullptr;
}

void TournamentState::playBackground()
{
    if (!background)
        return;
    // The labels are set again on each start because stopBackground has cleared the label mode.
    background->playLabels(BcString("bg_loop"), BcString("base_stop"));
    background->startPlaying();
}

void TournamentState::stopBackground()
{
    if (!background)
        return;
    background->labelMode = 0;
    background->playFromReached = 0;
}

void TournamentState::onFirstUpdate()
{
    texts = StringTableManager::instance()->findOrLoad("ZezovGame");
    ZezovTopState* top = ZezovTopState::game();
    if (!top)
        return;
    // A type-1 tournament plays every round in the one venue drawn here.
    const int32_t draw = static_cast<int32_t>(randomIntRange(1, 3));
    const Tournament* tournament = record();
    // Without a record the type counts as 0, which still gives a venue; run is where a missing
    // record ends the state.
    loadVenue(*top, venueFor(tournament ? tournament->type() : 0, draw));
    prepareHuman(*top);
    background = panel(*top, "Menu_Tournament_BG");
    if (background)
        background->playLabels(BcString("bg_loop"), BcString("base_stop"));
}

int32_t TournamentState::enter()
{
    if (background)
        background->startPlaying();
    // The venue was loaded in onFirstUpdate, so the loading screen can go.
    if (ZezovTopState* top = ZezovTopState::game())
        top->loadingScreen = 0;
    return 1;
}

int32_t TournamentState::run()
{
    if (GsLevel* level = GsLevel::current())
        level->update();
    ZezovTopState* top = ZezovTopState::game();
    Tournament* tournament = record();
    if (!top || !tournament)
    {
        logError("TournamentState: there is no tournament record to play\n");
        return 1;
    }
    const TournamentRound& round = tournament->current();
    // A round with a result decides the tournament: the last round won, or any round lost.
    if (round.result != TournamentRound::kNotPlayed && stage != kResultScreenShown)
        stage = kResultScreenDue;
    switch (stage)
    {
    case kRoundScreenDue:
        // Must come before the round screen is created, since that screen prints the second name
        // of profile 1.
        prepareOpponent(*top, round.opponent);
        stage = kRoundScreenShown;
        changeState(new TournamentDisplayState(tournament), 0);
        return 0;
    // Statistics are cleared here, just before each match, so figures from the previous round do
    // not carry over. Falling through starts the countdown in the same update.
    case kRoundScreenShown:
        // The round screen finished with play.
        clearStatistics(*top);
        if (background)
        {
            background->playing = 0;
            stopBackground();
        }
        // Raised before the countdown so that the loading screen is up while the frames run down
        // to the creation of the match.
        top->loadingScreen = 1;
        countdown = kCountdownFrames;
        stage = kCountingDown;
        [[fallthrough]];
    case kCountingDown:
        // The test uses the value before the decrement, so a count of 2 sees 2, 1 and 0 and acts
        // on the third pass, leaving countdown at -1.
        if (countdown-- == 0)
        {
            // When the match ends, run goes on to the next round's screen unless the returned
            // record has a result, which diverts it to the result screen. Until then this stage
            // also keeps render from drawing the venue beneath the match.
            stage = kRoundScreenDue;
            // The match plays on the current match and reports its result there.
            top->currentMatch = *tournament;
            changeState(MatchFactory::instance()->makeMatch(), 0);
        }
        return 0;
    case kResultScreenDue:
        stage = kResultScreenShown;
        changeState(new TournamentWinLoseState(tournament), 0);
        return 0;
    // Reached once the result screen has finished; returning 1 ends the tournament.
    case kResultScreenShown:
    default:
        stopBackground();
        return 1;
    }
}

void TournamentState::render()
{
    if (stage != kRoundScreenDue)
        if (GsLevel* level = GsLevel::current())
            level->render();
    // The cameras are updated even in the stage where the level is not drawn.
    GsCameraManager::instance()->update();
}

void TournamentState::renderLeaving()
{
    if (stage != kRoundScreenDue)
        if (GsLevel* level = GsLevel::current())
            level->render();
}

void TournamentState::onChildFinished(BcState* child, int32_t /*slotKind*/)
{
    // Children are told apart by state name, and the copy must be limited to the match: after a
    // round or result screen, currentMatch may hold older data that would overwrite the record.
    if (!child || child->name() != BcString("ZezovGameState"))
        return;
    if (ZezovTopState* top = ZezovTopState::game())
        if (Tournament* tournament = record())
            *tournament = top->currentMatch;
    playBackground();
}

void TournamentState::onLeaveStart()
{
    // The counter is shared with the match launch, which leaves it at -1, so it must be refilled
    // or leaveStep would not meet 0.
    countdown = kCountdownFrames;
    if (ZezovTopState* top = ZezovTopState::game())
        top->loadingScreen = 1;
}

int32_t TournamentState::leaveStep()
{
    // Keeps the state alive for the countdown, with the loading screen up, and lets it go on the
    // pass that finds 0.
    return countdown-- == 0 ? 1 : 0;
}
