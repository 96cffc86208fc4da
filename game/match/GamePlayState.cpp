#include "game/match/GamePlayState.h"

#include "base/BcFrameClock.h"
#include "base/BcLog.h"
#include "base/BcLogText.h"
#include "base/BcRandom.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/Announcer.h"
#include "game/match/Commentator.h"
#include "game/match/Dart.h"
#include "game/match/GameFrameTimer.h"
#include "game/match/GamePauseState.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/MusicPlayer.h"
#include "game/match/PlayerProfile.h"
#include "game/match/ReplayState.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "platform/OsActionMap.h"

#include <cstring>

namespace
{

// A visit of 120 with two darts leaves a maximum possible (and no finish) from here on.
constexpr int32_t kZoomVisit = 120;
constexpr int32_t kZoomLeastLeft = 140;
constexpr int32_t kMaximum = 180;
constexpr const char* kCollectCameras[] = {"CollectCam@z1", "CollectCam2@z1", "CollectCam3@z1"};
// The split aiming view's right half: the thrower at the oche, or the stage while the thrower
// is away from it.
constexpr int32_t kAimView = 0;
constexpr int32_t kBesideCamera = 1;
constexpr const char* kPlayerCamera = "PlayerCam@z1";
constexpr const char* kStageCamera = "StageCam@z1";

// The calls take a suffix for the names; the match's names are used as they are.
const BcString& noSuffix()
{
    static const BcString empty;
    return empty;
}

// The bed a dart landed in, as the log names it: "T20", "D16", "S5", "25", "BULL" or "miss".
BcString bedName(int32_t points, int32_t multiplier)
{
    if (multiplier <= 0)
        return BcString("miss");
    if (points == 50)
        return BcString("BULL");
    if (points == 25)
        return BcString("25");
    const char kind = multiplier == 3 ? 'T' : multiplier == 2 ? 'D' : 'S';
    return BcString().format("%c%d", kind, static_cast<int>(points / multiplier));
}

const TournamentRound* currentRound()
{
    ZezovTopState* top = ZezovTopState::game();
    return top ? &top->currentMatch.current() : nullptr;
}

} // namespace

GamePlayState::GamePlayState()
{
    setName("GamePlayState");
}

void GamePlayState::onFirstUpdate()
{
    match = dynamic_cast<ZezovGameState*>(parent());
    Dart::resetFlyingZezov();
    announceFirstThrower = 1;
    pauseAction = OsActionMap::instance()->intern(BcString("Pause"));
    if (match && match->commentator)
        match->commentator->beginPlay();
    // The walk-on music fades out.
    MusicPlayer::instance()->stop();
}

int32_t GamePlayState::leaveStep()
{
    GameFrameTimer::instance()->sync();
    return 1;
}

void GamePlayState::render()
{
    if (match)
        match->hud.update();
}

int32_t GamePlayState::run()
{
    if (!match)
        return 1;
    if (match->announcer)
        match->announcer->update();
    statsTimer += BcFrameClock::instance()->deltaSeconds();
    GameFrameTimer::instance()->update();
    if (paused)
    {
        match->paused = 1;
        return 0;
    }
    match->paused = 0;
    if (!resumeGuard && OsActionMap::instance()->value(pauseAction) > 0.0f)
    {
        // The play waits while the pause is its child.
        changeState(new GamePauseState(), 0);
        return 0;
    }
    resumeGuard = 0;
    if (match->commentator)
        match->commentator->onEvent();

    if (phase == kMatchOver)
    {
        match->hud.hideAll();
        return 1;
    }
    ZezovPlayer* p = match->current();
    if (!p)
        return 0;
    switch (phase)
    {
    case kAim:
        aim(*p);
        break;
    case kThrow:
        throwDart(*p);
        break;
    case kScore:
        score(*p);
        break;
    case kCollect:
        collect(*p);
        break;
    case kBust:
        phase = kCollect;
        break;
    case kReplay:
        replay(*p);
        break;
    default:
        break;
    }
    return 0;
}

void GamePlayState::aim(ZezovPlayer& p)
{
    ZezovTopState* top = ZezovTopState::game();
    if (top && top->humanThrower)
        top->humanThrower->loadBindings(match->currentPlayer, 0);
    if (statsShown && statsTimer > kStatisticsForSeconds)
    {
        statsShown = 0;
        statsTimer = 0.0f;
        match->hud.showStatistics(0);
    }
    else if (!statsShown && statsTimer > kStatisticsAfterSeconds)
    {
        statsShown = 1;
        statsTimer = 0.0f;
        match->hud.showStatistics(1);
    }
    if (announceFirstThrower)
    {
        if (match->announcer)
            match->announcer->callFirstThrower(p.firstName, noSuffix());
        announceFirstThrower = 0;
    }
    if (!p.aiming)
    {
        if (match->cameras)
            match->cameras->currentView = 0;
        watchFromBeside(kPlayerCamera);
        p.takeDart();
        match->hud.showPanels(1);
        return;
    }
    if (p.pollThrow())
        phase = kThrow;
}

void GamePlayState::throwDart(ZezovPlayer& p)
{
    if (!p.throwCommitted)
    {
        p.commitThrow();
        return;
    }
    if (p.releaseStep())
    {
        phase = kScore;
        // The last dart's release sends the thrower to the board.
        if (p.dartsInVisit >= ZezovPlayer::kDartsInVisit)
            watchFromBeside(kStageCamera);
    }
}

// The camera beside the board in the split view follows the thrower: on the oche while a visit
// is thrown, and on the stage once the thrower walks off to collect the darts, so that the
// half does not stand on the empty oche (the hall's bare back wall) until the collection's
// own view comes in.
void GamePlayState::watchFromBeside(const char* camera)
{
    if (!match || !match->cameras)
        return;
    const MatchCamera* view = match->cameras->view(kAimView);
    if (view && view->cameras.size() > static_cast<size_t>(kBesideCamera) &&
        std::strcmp(view->pointNames[kBesideCamera].c_str(), camera) != 0)
        match->cameras->selectCamera(kAimView, kBesideCamera, camera);
}

void GamePlayState::addStatistics(int32_t side, const ZezovPlayer& p, int32_t darts, int32_t legWon,
                                  int32_t brokeThrow, int32_t countsForMatch)
{
    PlayerProfile* profile = match->profile(side);
    if (!profile)
        return;
    // The darts as the visit counted them: a dart voided by the double-in rule scores
    // nothing for the averages and the visit counts either.
    auto counted = [&p](int32_t i) { return static_cast<uint32_t>(p.dartPoints[i]); };
    profile->addMatchStatistics(counted(0), counted(1), counted(2), darts, legWon, brokeThrow,
                                countsForMatch);
}

void GamePlayState::score(ZezovPlayer& p)
{
    if (p.dartsInVisit > 0)
    {
        const Dart* d = p.darts[p.dartsInVisit - 1 < ZezovPlayer::kDartsInVisit
                                    ? p.dartsInVisit - 1
                                    : ZezovPlayer::kDartsInVisit - 1];
        if (d && d->flightState == Dart::kFlying)
            return;
    }
    const int32_t side = match->currentPlayer;
    const int32_t left = p.visitScore();
    {
        const Dart* landed = p.lastThrownDart();
        const BcString bed = bedName(landed ? landed->score() : 0, p.lastMultiplier);
        // Each dart and the result are short notices for whoever runs the match: printed
        // even while the log is muted.
        BcLogText dart;
        if (left < 0)
            dart.format("Dart: player %d %s, dart %u: %s, bust", static_cast<int>(side + 1),
                        p.key.c_str(), p.dartsInVisit, bed.c_str());
        else
            dart.format("Dart: player %d %s, dart %u: %s, remaining %d", static_cast<int>(side + 1),
                        p.key.c_str(), p.dartsInVisit, bed.c_str(), static_cast<int>(left));
        outputDebugString(dart.c_str());
    }
    match->hud.setScore(side, left);
    if (match->commentator)
        match->commentator->noteVisit(&p);
    if (left < 0)
    {
        match->hud.setScore(side, p.remaining);
        if (match->announcer)
            match->announcer->callScore(0);
        phase = kBust;
        match->hud.checkoutText();
        return;
    }
    if (left == 0)
    {
        legWon(p);
        return;
    }
    if (p.dartsInVisit >= ZezovPlayer::kDartsInVisit)
    {
        if (match->announcer)
            match->announcer->callScore(p.lastVisit);
        p.remaining = left;
        phase = p.lastVisit == kMaximum ? kReplay : kCollect;
        addStatistics(side, p, ZezovPlayer::kDartsInVisit, 0, 0, 0);
        match->hud.checkoutText();
        return;
    }
    if (p.visitTotal == kZoomVisit && p.dartsInVisit == 2 &&
        p.remaining - kZoomVisit >= kZoomLeastLeft)
        p.armCameraZoom();
    phase = kAim;
    match->hud.checkoutText();
}

// The match's result for whoever runs the game: in a match of one set the legs decided it.
void GamePlayState::printResult(int32_t w, const ZezovPlayer& winner, int32_t winnerLegs,
                                int32_t loserLegs, int32_t loserSets) const
{
    const TournamentRound* rules = currentRound();
    const bool byLegs = rules && rules->setsToWinMatch == 1;
    const int32_t won = byLegs ? winnerLegs : winner.setsWon;
    const int32_t lost = byLegs ? loserLegs : loserSets;
    outputDebugString(BcLogText()
                          .format("Result: player %d %s wins the match by %d %s to %d",
                                  static_cast<int>(w + 1), winner.key.c_str(),
                                  static_cast<int>(won),
                                  byLegs ? (won == 1 ? "leg" : "legs") : "sets",
                                  static_cast<int>(lost))
                          .c_str());
}

void GamePlayState::legWon(ZezovPlayer& winner)
{
    const int32_t w = match->currentPlayer;
    const int32_t l = 1 - w;
    ZezovPlayer* loser = match->players[l];
    phase = kReplay;
    announceFirstThrower = 1;
    // A leg won that the opponent started is a break: the winner starts the next one too.
    const int32_t brokeThrow = l == legStarter ? 1 : 0;
    if (brokeThrow)
        switchAfterCollect = 0;
    legStarter = 1 - legStarter;
    const int32_t loserLegs = loser ? loser->legsInSet : 0;
    const int32_t loserSets = loser ? loser->setsWon : 0;
    const int32_t legNumber = winner.legsInSet + loserLegs + 1;
    const int32_t setNumber = winner.setsWon + loserSets + 1;
    if (loser)
        loser->startLeg();
    const int32_t darts = static_cast<int32_t>(winner.dartsInVisit);
    const int32_t winnerLegs = winner.legsInSet + 1;
    Announcer* caller = match->announcer;
    if (winner.winLeg())
    {
        if (loser)
            loser->clearLegsInSet();
        if (winner.winSet())
        {
            if (caller)
                caller->callMatchWon(winner.surname, noSuffix());
            if (match->commentator)
                match->commentator->setEvent(1, 1);
            printResult(w, winner, winnerLegs, loserLegs, loserSets);
            addStatistics(w, winner, darts, 1, brokeThrow, 1);
            if (ZezovTopState* top = ZezovTopState::game())
                top->currentMatch.recordResult(w == 0 ? TournamentRound::kWon
                                                      : TournamentRound::kLost);
            phase = kMatchOver;
        }
        else
        {
            if (caller)
                caller->callSetWon(setNumber, winner.surname, noSuffix());
            if (match->commentator)
                match->commentator->setEvent(1, 0);
            addStatistics(w, winner, darts, 1, brokeThrow, 1);
        }
    }
    else
    {
        if (match->commentator)
            match->commentator->setEvent(0, 0);
        if (caller)
            caller->callLegWon(legNumber, winner.surname, noSuffix());
        // In a one-set match every leg counts towards the match score.
        const TournamentRound* rules = currentRound();
        addStatistics(w, winner, darts, 1, brokeThrow, rules && rules->setsToWinMatch == 1 ? 1 : 0);
    }
    for (int32_t i = 0; i < 2; ++i)
        if (const ZezovPlayer* q = match->players[i])
        {
            match->hud.setLegs(i, q->legsInSet);
            match->hud.setSets(i, q->setsWon);
            match->hud.setScore(i, q->remaining);
        }
    match->hud.checkoutText();
}

void GamePlayState::replay(ZezovPlayer& p)
{
    if (!replayShown)
    {
        p.refreshCameraProjection();
        // The play waits while the replay is its child.
        changeState(new ReplayState(match), 0);
        replayShown = 1;
        if (ZezovPlayer* other = match->players[1 - match->currentPlayer])
            other->startReturnAnimation();
        return;
    }
    replayShown = 0;
    p.collectZezov();
    phase = kCollect;
}

void GamePlayState::collect(ZezovPlayer& p)
{
    if (!p.collected)
    {
        // After a bust the thrower leaves the oche now.
        watchFromBeside(kStageCamera);
        p.collectZezov();
        return;
    }
    ZezovPlayer* other = match->players[1 - match->currentPlayer];
    if (p.collectHalfway())
    {
        p.refreshCameraProjection();
        if (match->cameras)
        {
            match->cameras->currentView = 2;
            match->cameras->selectCamera(2, 0, kCollectCameras[randomIntRange(0, 2)]);
        }
        if (switchAfterCollect && other)
            other->startOckeyAnimation();
        return;
    }
    if (!p.collectFinished())
        return;
    p.startReturnFromBoard();
    if (switchAfterCollect)
        match->nextPlayer();
    else
        p.clearVisit();
    switchAfterCollect = 1;
    match->hud.setTurn(match->currentPlayer);
    if (ZezovPlayer* next = match->current())
        if (match->announcer)
            match->announcer->callRemaining(next->remaining, next->firstName, noSuffix());
    phase = kAim;
}

void GamePlayState::forfeit()
{
    if (!match)
        return;
    const int32_t h = match->players[0] && match->players[0]->isHuman ? 0 : 1;
    const int32_t o = 1 - h;
    if (match->currentPlayer == h)
    {
        if (ZezovPlayer* p = match->current())
            p->clearVisit();
        match->currentPlayer = 1 - match->currentPlayer;
    }
    outputDebugString(
        BcLogText().format("Result: player %d forfeits the match", static_cast<int>(h + 1)).c_str());
    ZezovTopState* top = ZezovTopState::game();
    if (top)
        top->currentMatch.recordResult(TournamentRound::kLost);
    if (PlayerProfile* profile = match->profile(h))
        profile->setMatchScore(0);
    if (PlayerProfile* profile = match->profile(o))
        if (const TournamentRound* rules = currentRound())
            profile->setMatchScore(static_cast<uint32_t>(rules->setsToWinMatch));
    phase = kMatchOver;
}
