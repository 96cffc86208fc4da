/*
 * Drives one party darts game from the first throw to the winner as a phase machine. run() fetches
 * the current player and lets runPhase() do one step, which waits, moves m_phase on, or returns 1
 * to end the state. A dart passes through aiming and flight to scoreDart(), where the player's
 * rule gives a result code and the mode's handler turns it into lives, popups, a side change or a
 * winner. Handlers share m_popupPending with endOfDart(), which puts a popup phase in front of the
 * next step when it is set. Player, turn and HUD data live in the parent party game, so its
 * current player must be read before a step passes the turn.
 */
#include "game/party/PartyPlayState.h"

#include "base/BcLog.h"
#include "game/frontend/StringTableManager.h"
#include "game/match/Dartboard.h"
#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPauseState.h"
#include "game/party/PartyPlayer.h"
#include "platform/OsActionMap.h"
#include "scene/GsFlashMovie.h"
#include "sound/SndSFXManager.h"

namespace
{

constexpr const char* kPartySounds = "PartyGames.audio";

// Side-panel keys and status bits.
constexpr uint32_t kFieldValue = 0x1;
constexpr uint32_t kFieldLives = 0x2;
constexpr uint32_t kFieldTarget = 0x4;
// This key doubles as a bit of ModeSettings::displayBits, where each row of the table sets it.
constexpr uint32_t kFieldDarts = 0x100;
// The status bits are ORed into one word with the mode's display bits, so they must stay clear of
// 0x1 to 0x8 and 0x100.
constexpr uint32_t kStatusCurrent = 0x80;
constexpr uint32_t kStatusBatting = 0x10;
constexpr uint32_t kStatusBowling = 0x20;
constexpr uint32_t kStatusKiller = 0x40;
constexpr uint32_t kStatusOddManShown = 0x400;
constexpr uint32_t kStatusOut = 0x800;

// What a mode fixes for the whole game; onFirstUpdate() copies the row into members.
struct ModeSettings
{
    // Only a starting value in cricket, where render() changes it as the player bats or bowls.
    int32_t highlightTargets;
    // The low bits match the field keys: killer's 0x106 is 0x100 for darts, 0x4 for target and 0x2
    // for lives.
    uint32_t displayBits;
};

// Indexed directly by the mode value, so the rows must stay in the order of PartyPlayer's modes,
// with one row for each.
constexpr ModeSettings kModeSettings[PartyPlayer::kModeCount] = {
    {0, 0x101}, {0, 0x101}, {0, 0x101}, // standard 701, 501, 301
    {1, 0x104}, {1, 0x104}, {1, 0x10c}, // clock, backwards, doubles and trebles
    {1, 0x101},                         // black and white
    {1, 0x101}, {1, 0x101},             // cricket US, UK
    {0, 0x101},                         // fives
    {1, 0x101},                         // 21
    {1, 0x106},                         // killer
    {0, 0x103},                         // knockout
    {0, 0x101},                         // odd man in
    {1, 0x108},                         // shanghai
};

// Modes not listed here skip the first round and go straight to startGame() with whoever is the
// current player. Killer is listed because its numbers are chosen then, not to find a starter.
bool hasFirstRound(int32_t mode)
{
    switch (mode)
    {
    case PartyPlayer::kClock:
    case PartyPlayer::kClockReverse:
    case PartyPlayer::kClockDoublesTrebles:
    case PartyPlayer::kCricketUs:
    case PartyPlayer::kCricketUk:
    case PartyPlayer::kTwentyOne:
    case PartyPlayer::kKiller:
        return true;
    default:
        return false;
    }
}

} // namespace

PartyPlayState::PartyPlayState()
{
    setName("PartyPlayState");
}

float PartyPlayState::orderDistance(int32_t index) const
{
    return index >= 0 && index < kMaxPlayers ? m_orderDistance[index] : 0.0f;
}

int32_t PartyPlayState::killerNumber(int32_t index) const
{
    return index >= 0 && index < kMaxPlayers ? m_killerNumbers[index] : -1;
}

// Falls back to 0 while there is no party game, which is the case until onFirstUpdate() has run.
int32_t PartyPlayState::mode() const
{
    return m_partyGame ? m_partyGame->mode() : 0;
}

bool PartyPlayState::isCricket() const
{
    return mode() == PartyPlayer::kCricketUs || mode() == PartyPlayer::kCricketUk;
}

void PartyPlayState::onFirstUpdate()
{
    // The cast gives null under any other kind of parent, and run() then logs an error and ends
    // the state.
    m_partyGame = dynamic_cast<PartyGameState*>(parent());
    m_pauseAction = OsActionMap::instance()->intern("Pause");
    // A mode outside the table leaves both settings at their defaults of 0 rather than reading
    // past its end.
    if (m_partyGame && m_partyGame->mode() >= 0 && m_partyGame->mode() < PartyPlayer::kModeCount)
    {
        const ModeSettings& settings = kModeSettings[m_partyGame->mode()];
        m_highlightTargets = settings.highlightTargets;
        m_displayBits = settings.displayBits;
    }
    StringTableManager::instance()->findOrLoad("ZezovGame");
}

// Only marks the quit: the state itself ends at the next run(), when runPhase() finds kQuit and
// returns 1.
void PartyPlayState::quitGame()
{
    if (m_partyGame)
        m_partyGame->setQuit();
    m_phase = kQuit;
}

// One frame: the phase's step, then the side panel, then the pause. A return of 1 ends the state.
int32_t PartyPlayState::run()
{
    PartyPlayer* player = m_partyGame ? m_partyGame->player(m_partyGame->currentPlayer()) : nullptr;
    if (!player)
    {
        logError("PartyPlayState: no party game with players to play\n");
        return 1;
    }
    // Kept from before the step, which may change m_phase. The frame in which startGame() moves on
    // to kAim therefore still counts as a start phase and leaves the panel alone.
    const int32_t phase = m_phase;
    // The player may have changed by the time this returns, so the reference must not be used
    // below. A finished game needs no panel update here, as finishGame() has already made one.
    if (runPhase(*player))
        return 1;
    if (phase != kBeginGame && phase != kFirstRound && phase != kStartGame)
        updateBoardDisplay();
    if (OsActionMap::instance()->value(m_pauseAction) > 0.0f)
        changeState(new PartyPauseState(), 0);
    return 0;
}

// The steps that can end the game return their own result; the others go on with 0. The side panel
// is optional, hence the null checks.
int32_t PartyPlayState::runPhase(PartyPlayer& player)
{
    PartyBoardDisplay* board = m_partyGame->boardDisplay();
    switch (m_phase)
    {
    case kBeginGame:
        beginGame();
        return 0;
    case kFirstRound:
        if (board)
            board->setCurrentRow(m_partyGame->currentPlayer());
        orderRoundStep(player);
        return 0;
    case kStartGame:
        startGame();
        return 0;
    case kAim:
        if (board)
            board->setCurrentRow(m_partyGame->currentPlayer());
        aimStep(player, true);
        return 0;
    case kFlight:
        return flightStep(player);
    case kVisitWait:
        return visitWaitStep(player);
    case kInningsChange:
        inningsChangeStep();
        return 0;
    case kPopups:
        popupsStep();
        return 0;
    case kQuit:
        return 1;
    // A phase without a step idles: the state stays alive but does nothing until m_phase is
    // changed.
    default:
        return 0;
    }
}

// ---- The start

void PartyPlayState::beginGame()
{
    resetAll();
    m_phase = hasFirstRound(mode()) ? kFirstRound : kStartGame;
    // Set even when the first round is skipped, so the step is in a known state either way.
    m_orderStep = kOrderAim;
    if (m_phase == kFirstRound)
        m_partyGame->showHud(PartyGameState::kHudPlayer, 0);
}

// Wipes the players and the first round's results. startGame() resets the players alone, because
// by then the distances and killer numbers have been earned and must survive.
void PartyPlayState::resetAll()
{
    for (int32_t i = 0; i < m_partyGame->playerCount(); ++i)
        if (PartyPlayer* p = m_partyGame->player(i))
            p->resetForMode();
    for (int32_t i = 0; i < kMaxPlayers; ++i)
    {
        m_orderDistance[i] = 0.0f;
        // -1 matches no number on the board, so a player who has not chosen yet cannot block
        // another's choice.
        m_killerNumbers[i] = -1;
    }
    // Must follow the player resets, which clear the out flags that decide who is in.
    m_partyGame->countPlayersIn();
    m_knockoutBar = 0;
}

// One dart for each player in turn, spread over frames by m_orderStep: aim, flight, then the
// end-of-visit wait before the next player.
void PartyPlayState::orderRoundStep(PartyPlayer& player)
{
    const int32_t current = m_partyGame->currentPlayer();
    switch (m_orderStep)
    {
    case kOrderAim:
        // The first frame of a throw only starts the turn; later frames steer the aim until
        // aimAndThrow() reports the throw.
        if (!player.aiming())
            player.startTurn();
        else if (player.aimAndThrow())
            m_orderStep = kOrderFlight;
        break;
    case kOrderFlight:
        if (!player.dartInFlight())
        {
            player.playThrowSound();
            break;
        }
        // The landing is handled once this returns non-zero; until then the step is simply tried
        // again next frame.
        if (!player.playHitSound())
            break;
        // Stored under the thrower's index, for finishOrderRound() to compare once the last player
        // has thrown.
        m_orderDistance[current] = m_partyGame->lastDistance();
        if (mode() == PartyPlayer::kKiller)
        {
            int32_t number = 0;
            int32_t multiplier = 0;
            uint32_t flags = 0;
            uint32_t ring = 0;
            player.lastDart(number, multiplier, flags, ring);
            // Numbers outside 1 to 20 count as taken, so a 25 is refused just like a number
            // another player holds. If player 0 owns 14 and player 1 hits 14, player 1 throws
            // again.
            bool taken = number < 1 || number > 20;
            for (int32_t i = 0; i < kMaxPlayers; ++i)
                taken = taken || (i != current && m_killerNumbers[i] == number);
            if (taken)
            {
                // Drops the refused dart from the player's slots and count, so the repeat throw
                // starts a clean visit. The turn is not passed on.
                player.resetForMode();
                m_orderStep = kOrderAim;
                break;
            }
            m_killerNumbers[current] = number;
        }
        m_orderStep = kOrderWait;
        player.beginVisitWait();
        break;
    case kOrderWait:
        if (!player.updateVisitWait())
            break;
        // With three players, indexes 0 and 1 pass the turn on, and index 2 ends the round.
        if (current < m_partyGame->playerCount() - 1)
        {
            m_partyGame->nextPlayer(0);
            m_orderStep = kOrderAim;
            break;
        }
        finishOrderRound();
        break;
    default:
        break;
    }
}

// Turns the round's results into a starting player, or in killer just hands over to startGame(),
// as the numbers are already in m_killerNumbers.
void PartyPlayState::finishOrderRound()
{
    m_orderStep = kOrderAim;
    if (mode() == PartyPlayer::kKiller)
    {
        m_partyGame->setCurrentPlayer(0);
        m_phase = kStartGame;
        return;
    }
    // The nearest starts; the earlier player wins a tie.
    float nearest = 1000.0f;
    // The strict comparison below keeps the earlier index: distances 0.4, 0.2 and 0.2 give starter
    // 1, not 2.
    int32_t starter = 0;
    for (int32_t i = 0; i < m_partyGame->playerCount(); ++i)
    {
        if (m_orderDistance[i] < nearest)
        {
            nearest = m_orderDistance[i];
            starter = i;
        }
    }
    // Cricket announces a side, not a player. The low bit of the index is the side, so starter 2
    // belongs to side 0 along with player 0.
    showAndQueue(isCricket() ? PartyGameState::kHudSide + (starter & 1)
                             : PartyGameState::kHudPlayer + starter,
                 0);
    showAndQueue(PartyGameState::kHudStarts, 0);
    m_partyGame->setCurrentPlayer(starter);
    // The popups must be queued before this, since popupsStep() moves on as soon as none is
    // playing.
    showPopupsThen(kStartGame);
}

// Sets up play proper once no popup is running. It is reached both from the first round and
// directly from beginGame().
void PartyPlayState::startGame()
{
    if (m_partyGame->popupsPlaying())
        return;
    // Removes the first round's darts from the players; the current player, chosen by that round,
    // is kept.
    for (int32_t i = 0; i < m_partyGame->playerCount(); ++i)
        if (PartyPlayer* p = m_partyGame->player(i))
            p->resetForMode();
    if (isCricket())
    {
        m_inningsLeft = kInnings;
        // The side's first player opens: starter 3 gives side 1, so player 1 begins and players 1
        // and 3 bat.
        const int32_t side = m_partyGame->currentPlayer() & 1;
        m_partyGame->setCurrentPlayer(side);
        setSides(side);
        showAndQueue(PartyGameState::kHudToBat, 0);
    }
    // Has to come after the reset above, which zeroes progress. In killer, progress holds the
    // player's own number, which killerDart() compares with the number hit.
    if (mode() == PartyPlayer::kKiller)
    {
        for (int32_t i = 0; i < m_partyGame->playerCount(); ++i)
            if (PartyPlayer* p = m_partyGame->player(i))
                p->setProgress(m_killerNumbers[i]);
    }
    m_partyGame->showHud(PartyGameState::kHudPlayer + m_partyGame->currentPlayer(), 1);
    m_phase = kAim;
}

// ---- A dart

void PartyPlayState::aimStep(PartyPlayer& player, bool refill)
{
    // Refreshed on each aiming frame because clearing the dart slots also wipes the victim numbers
    // to -1.
    if (refill && mode() == PartyPlayer::kKiller && player.isKiller())
        refillVictims(player);
    if (!player.aiming())
        player.startTurn();
    else if (player.aimAndThrow())
        m_phase = kFlight;
}

// Gives the killer the other players' numbers, in player order with itself left out. A player who
// is out still uses up a slot, filled with -1, so the rest keep their places. For killer 1 of
// four, slots 0, 1 and 2 stand for players 0, 2 and 3; with player 2 out, slot 1 is -1.
void PartyPlayState::refillVictims(PartyPlayer& killer)
{
    int32_t slot = 0;
    for (int32_t i = 0; i < m_partyGame->playerCount(); ++i)
    {
        const PartyPlayer* other = m_partyGame->player(i);
        if (!other || other == &killer)
            continue;
        killer.setVictimNumber(slot++, other->isOut() ? -1 : other->progress());
    }
}

// Waits through the flight and scores the dart in the frame playHitSound() reports the landing.
// scoreDart() also picks the next phase, so this step sets none.
int32_t PartyPlayState::flightStep(PartyPlayer& player)
{
    if (!player.dartInFlight())
    {
        player.playThrowSound();
        return 0;
    }
    if (!player.playHitSound())
        return 0;
    // The thrower's item, taken before the scoring: a bust passes the turn at once.
    const int32_t thrower = m_partyGame->currentPlayer();
    // May pass the turn or finish the game, so the result is held until the used-dart item has
    // been shown.
    const int32_t over = scoreDart(player);
    m_partyGame->showHud(PartyGameState::kHudUsedDart + thrower, 1);
    return over;
}

// Runs once the visit's darts are thrown, and passes the turn when the player's 500 ms pause is
// over.
int32_t PartyPlayState::visitWaitStep(PartyPlayer& player)
{
    if (!player.updateVisitWait())
        return 0;
    const int32_t m = mode();
    // The range test relies on killer, knockout and odd man in having neighbouring mode values.
    if (m >= PartyPlayer::kKiller && m <= PartyPlayer::kOddManIn && m_partyGame->playersIn() == 1)
        return finishGame(m_partyGame->currentPlayer());
    if (isCricket())
    {
        // Still asks the player whose visit is ending: after a batter the next player bowls, and
        // after a bowler the next one bats.
        m_partyGame->showHud(
            player.isBatting() ? PartyGameState::kHudToBowl : PartyGameState::kHudToBat, 0);
        m_partyGame->queuePopup(PartyGameState::kHudToBat);
    }
    // The tests above depend on the old current player, so the turn is passed only after them.
    m_partyGame->nextPlayer(0);
    if (PartyBoardDisplay* board = m_partyGame->boardDisplay())
        board->setCurrentRow(m_partyGame->currentPlayer());
    m_phase = kAim;
    return 0;
}

void PartyPlayState::inningsChangeStep()
{
    // The side item of players 2 and 4 is the one waited for, whichever side was shown.
    if (m_partyGame->isHudPlaying(PartyGameState::kHudSide + 1))
        return;
    playPartySound("party_innings");
    showAndQueue(PartyGameState::kHudInningsOver, 0);
    // Player index 1 opens the second innings; setSides() has already swapped the roles in
    // cricketDart().
    m_partyGame->setCurrentPlayer(1);
    m_phase = kAim;
}

// Holds the game until the queued popups have played, then resumes the phase saved by
// showPopupsThen().
void PartyPlayState::popupsStep()
{
    if (m_partyGame->popupsPlaying())
        return;
    m_phase = m_phaseAfterPopups;
    m_phaseAfterPopups = 0;
    // Empties the queue so that the next dart's popups are not waited for together with these.
    m_partyGame->clearPopups();
}

// Parks the wanted phase behind the popups; there is one slot only, so a second call replaces the
// first.
void PartyPlayState::showPopupsThen(int32_t phase)
{
    m_phase = kPopups;
    m_phaseAfterPopups = phase;
}

// ---- Scoring

int32_t PartyPlayState::scoreDart(PartyPlayer& player)
{
    int32_t number = 0;
    int32_t multiplier = 0;
    uint32_t flags = 0;
    uint32_t ring = 0;
    player.lastDart(number, multiplier, flags, ring);
    // The code's meaning depends on the mode: a kResult value, a bed's flags for a killer's hit,
    // or the figure to beat in knockout.
    const int32_t result = player.evaluateHit(number, multiplier, flags, ring);
    m_lastResult = result;
    // Cleared for each dart before the handlers run, or an earlier dart's popups would be waited
    // for again.
    m_popupPending = false;
    // Read before the bust case below can pass the turn.
    const int32_t current = m_partyGame->currentPlayer();
    switch (mode())
    {
    case PartyPlayer::kStandard701:
    case PartyPlayer::kStandard501:
    case PartyPlayer::kStandard301:
        if (result == PartyPlayer::kResultBust)
        {
            // The visit ends at once, without the end-of-visit pause.
            m_partyGame->nextPlayer(0);
            m_phase = kAim;
            return 0;
        }
        if (result == PartyPlayer::kResultFinished)
            return finishGame(current);
        break;
    case PartyPlayer::kClock:
    case PartyPlayer::kClockReverse:
    case PartyPlayer::kClockDoublesTrebles:
    case PartyPlayer::kFives:
    case PartyPlayer::kTwentyOne:
    case PartyPlayer::kShanghai:
        if (result == PartyPlayer::kResultFinished)
            return finishGame(current);
        break;
    case PartyPlayer::kBlackAndWhite:
        // The dart that ends this mode does not settle who won, so the party game names the
        // winner.
        if (result == PartyPlayer::kResultFinished)
            return finishGame(m_partyGame->blackAndWhiteWinner(current));
        break;
    case PartyPlayer::kCricketUs:
    case PartyPlayer::kCricketUk:
        // Returns directly because cricket calls endOfDart() itself, and must not do so when the
        // innings changes.
        return cricketDart(player);
    case PartyPlayer::kKiller:
        // A handler returns 1 only after finishGame(); otherwise the dart goes on to endOfDart()
        // below.
        if (killerDart(player, result))
            return 1;
        break;
    case PartyPlayer::kKnockout:
        if (knockoutDart(player, result))
            return 1;
        break;
    case PartyPlayer::kOddManIn:
        if (oddManInDart(player))
            return 1;
        break;
    default:
        break;
    }
    endOfDart(player);
    return 0;
}

// A batter's runs are shared with the partner after each dart. A bowler's progress counts towards
// ten, which closes the innings or, the second time, the game.
int32_t PartyPlayState::cricketDart(PartyPlayer& player)
{
    const int32_t current = m_partyGame->currentPlayer();
    if (player.isBatting())
    {
        m_partyGame->shareRunsWithPartner(current);
        endOfDart(player);
        return 0;
    }
    if (player.progress() >= 10)
    {
        // Starts at 2: the first close leaves 1 and swaps the sides, the second leaves 0 and ends
        // the game.
        --m_inningsLeft;
        if (m_inningsLeft <= 0)
            return finishGame(m_partyGame->cricketWinningSide());
        // The bowling side bats in the second innings, which player 2 begins.
        const int32_t side = current & 1;
        m_partyGame->showHud(PartyGameState::kHudSide + side, 0);
        // The bowler's own side becomes the batting one. If player 3 closes the innings, side 1
        // bats and side 0 bowls.
        setSides(side);
        // The innings can close in mid-visit; this drops the darts thrown so far but keeps score
        // and progress.
        player.resetVisit();
        m_phase = kInningsChange;
        return 0;
    }
    if (player.bonusDart())
    {
        playPartySound("party_bonus");
        m_partyGame->showHud(PartyGameState::kHudBonusDart, 1);
    }
    // Wickets are shared once, at the end of the visit, unlike the runs above.
    if (player.zezovThrown() >= PartyPlayer::kVisitDarts)
        m_partyGame->shareWicketsWithPartner(current);
    endOfDart(player);
    return 0;
}

// Handles three kinds of hit: the one that makes a killer, an own-number hit that adds a life, and
// a killer's hit. For the last, result holds bed flags, from which the number is worked out.
int32_t PartyPlayState::killerDart(PartyPlayer& player, int32_t result)
{
    const int32_t current = m_partyGame->currentPlayer();
    if (result == PartyPlayer::kResultBecameKiller)
    {
        const int32_t newKiller = PartyGameState::kHudNewKiller + current;
        m_partyGame->showHud(PartyGameState::kHudPlayer + current, 1);
        m_partyGame->showHud(newKiller, 0);
        // Each player has a block of three life icons, picked by the lives held: player 1 with 2
        // lives gets base + 5.
        m_partyGame->showHud(PartyGameState::kHudLifeIconBase + 3 * current + player.lives(), 0);
        m_partyGame->queuePopup(PartyGameState::kHudPlayer + current);
        m_partyGame->queuePopup(newKiller);
        // Sends the new-killer movie to its stop label; releaseHud() lets it go when this player
        // loses a life.
        if (GsFlashMovie* movie = m_partyGame->hudItem(newKiller))
            movie->gotoLabel(BcString("stop"));
        m_popupPending = true;
        return 0;
    }
    if (result == PartyPlayer::kResultNothing)
        return 0;
    if (!player.isKiller())
    {
        // An own-number hit: a life gained.
        m_partyGame->showHud(PartyGameState::kHudPlayer + current, 1);
        m_partyGame->showHud(PartyGameState::kHudLifeGained, 0);
        m_partyGame->showHud(PartyGameState::kHudLifeIconBase + 3 * current + player.lives(), 0);
        m_partyGame->queuePopup(PartyGameState::kHudPlayer + current);
        m_partyGame->queuePopup(PartyGameState::kHudLifeGained);
        m_popupPending = true;
        return 0;
    }
    // A killer's hit takes a life from everyone whose number it is, itself included.
    const int32_t hitNumber = Dartboard::flagNumber(static_cast<uint32_t>(result));
    for (int32_t i = 0; i < m_partyGame->playerCount(); ++i)
    {
        PartyPlayer* victim = m_partyGame->player(i);
        if (!victim || victim->progress() != hitNumber)
            continue;
        // A killer who hits its own number pays too, and loseLife() also takes away its killer
        // status.
        if (i == current)
        {
            victim->loseLife();
            m_partyGame->showHud(PartyGameState::kHudPlayer + i, 1);
            m_partyGame->showHud(PartyGameState::kHudLifeLost, 0);
            m_partyGame->queuePopup(PartyGameState::kHudPlayer + i);
            m_partyGame->queuePopup(PartyGameState::kHudLifeLost);
            releaseHud(PartyGameState::kHudNewKiller + i);
            m_popupPending = true;
        }
        else if (!victim->isOut())
        {
            // An elimination recounts the players, which is why playersIn() can be tested right
            // after it.
            const int32_t eliminated = victim->loseLife();
            releaseHud(PartyGameState::kHudNewKiller + i);
            // With one player left the game is about to end, so there is no next step to hold back
            // for popups.
            if (m_partyGame->playersIn() > 1)
            {
                showAndQueue(PartyGameState::kHudPlayer + i, 0);
                showAndQueue(eliminated ? PartyGameState::kHudKillerEliminated
                                        : PartyGameState::kHudLifeLost,
                             0);
                m_popupPending = true;
            }
        }
    }
    if (m_partyGame->playersIn() == 1)
    {
        releaseHud(PartyGameState::kHudNewKiller + current);
        return finishGame(current);
    }
    return 0;
}

// Each scored result must beat the one before it, held in m_knockoutBar. Against a bar of 45, a 60
// is good, while 45 or 30 costs a life.
int32_t PartyPlayState::knockoutDart(PartyPlayer& player, int32_t result)
{
    if (result == PartyPlayer::kResultNothing)
        return 0;
    const int32_t current = m_partyGame->currentPlayer();
    // Unsigned, as the bar starts at 0: a first visit of 0 does not beat it.
    if (static_cast<uint32_t>(result) <= m_knockoutBar)
    {
        const int32_t eliminated = player.loseLife();
        if (m_partyGame->playersIn() > 1)
        {
            showAndQueue(PartyGameState::kHudPlayer + current, 0);
            showAndQueue(eliminated ? PartyGameState::kHudEliminated : PartyGameState::kHudLifeLost,
                         0);
            m_popupPending = true;
        }
    }
    // The thrower may be the one just knocked out, so the winner is looked up among those still
    // in.
    if (m_partyGame->playersIn() == 1)
        return finishGame(m_partyGame->firstPlayerIn());
    // Replaced even by a result that failed: after 30 against 45, the next player has only 30 to
    // beat.
    m_knockoutBar = static_cast<uint32_t>(result);
    return 0;
}

// Reads the outcome from the player's out flag rather than from the result code.
int32_t PartyPlayState::oddManInDart(PartyPlayer& player)
{
    // Recounted first, so that the tests below see who is still in after the dart just scored.
    m_partyGame->countPlayersIn();
    if (player.isOut())
    {
        // Turns on this player's odd-man bit in the side panel.
        player.setOddManShown();
        if (m_partyGame->playersIn() == 1)
            return finishGame(m_partyGame->firstPlayerIn());
        const int32_t current = m_partyGame->currentPlayer();
        showAndQueue(PartyGameState::kHudPlayer + current, 0);
        showAndQueue(PartyGameState::kHudEliminated, 0);
        m_popupPending = true;
        return 0;
    }
    if (m_partyGame->playersIn() == 1)
        return finishGame(m_partyGame->firstPlayerIn());
    return 0;
}

// Chooses between another aim and the end-of-visit wait, then puts the popups in front if there
// are any. After a third dart with popups, the phase is kPopups and kVisitWait follows; the 500 ms
// are counted only in that later phase.
void PartyPlayState::endOfDart(PartyPlayer& player)
{
    int32_t next = kAim;
    if (player.zezovThrown() >= PartyPlayer::kVisitDarts)
    {
        next = kVisitWait;
        player.beginVisitWait();
    }
    if (m_popupPending)
        showPopupsThen(next);
    else
        m_phase = next;
}

// Returns 1 so that callers can pass the end of the game straight up to run().
int32_t PartyPlayState::finishGame(int32_t winner)
{
    m_partyGame->declareWinner(winner);
    // Needed here because run() leaves before its own panel update when the game ends.
    updateBoardDisplay();
    return 1;
}

// ---- Helpers

void PartyPlayState::setSides(int32_t battingSide)
{
    // With two players or fewer in, only indexes 0 and 1 get a role.
    const int32_t count = m_partyGame->playersIn() > 2 ? m_partyGame->playerCount() : 2;
    for (int32_t i = 0; i < count; ++i)
    {
        PartyPlayer* p = m_partyGame->player(i);
        if (!p)
            continue;
        // Even indexes are side 0 and odd ones side 1, the same split as the & 1 used for the
        // starter.
        if ((i & 1) == battingSide)
            p->setBatting();
        else
            p->setBowling();
    }
}

void PartyPlayState::releaseHud(int32_t item)
{
    // The item may have no movie, in which case there is nothing to release.
    if (GsFlashMovie* movie = m_partyGame->hudItem(item))
    {
        movie->held = 0;
        movie->stopTime = 0;
    }
}

// Showing alone would not delay the game; queueing is what makes popupsStep() wait for the item.
void PartyPlayState::showAndQueue(int32_t item, int32_t onlyIfIdle)
{
    m_partyGame->showHud(item, onlyIfIdle);
    m_partyGame->queuePopup(item);
}

void PartyPlayState::playPartySound(const char* sound)
{
    SndSFXManager::instance()->playSound(BcString(kPartySounds), BcString(sound), nullptr);
}

// ---- The side panel

void PartyPlayState::updateBoardDisplay()
{
    // Public, so it may be called before the party game is known; without a game or a panel it
    // does nothing.
    PartyBoardDisplay* board = m_partyGame ? m_partyGame->boardDisplay() : nullptr;
    if (!board)
        return;
    const int32_t current = m_partyGame->currentPlayer();
    const bool killer = mode() == PartyPlayer::kKiller;
    board->setCurrentRow(current);
    for (int32_t i = 0; i < m_partyGame->playerCount(); ++i)
    {
        const PartyPlayer* p = m_partyGame->player(i);
        if (!p)
            continue;
        board->setField(i, kFieldValue, p->displayValue());
        board->setField(i, kFieldDarts, p->zezovThrown());
        // A life gained counts on the panel once its icon has played. With no lives there is
        // no icon of this player's to wait for (the item below is another player's).
        int32_t lives = p->lives();
        // When player 1 goes from 1 life to 2, icon base + 5 plays and the panel stays at 1 until
        // it stops.
        if (killer && lives >= 1 &&
            m_partyGame->isHudPlaying(PartyGameState::kHudLifeIconBase + 3 * i + lives))
            --lives;
        board->setField(i, kFieldLives, lives);
        uint32_t flags = 0;
        uint32_t rings = 0;
        p->currentTarget(flags, rings);
        // No target left (a clock player who has done its numbers) is no number, where the
        // first number of every bed would read as the outer bull's 25.
        const int32_t target = flags == PartyPlayer::kEveryBed ? 0 : Dartboard::flagNumber(flags);
        // In killer the target column shows the player's own number, kept in progress.
        board->setField(i, kFieldTarget, killer ? p->progress() : target);
        // Rebuilt from the mode's bits for each row, so a status that has ended drops out by
        // itself.
        uint32_t status = m_displayBits;
        status |= i == current ? kStatusCurrent : 0;
        status |= p->isBowling() ? kStatusBowling : 0;
        status |= p->isBatting() ? kStatusBatting : 0;
        status |= p->isOut() ? kStatusOut : 0;
        status |= p->isKiller() ? kStatusKiller : 0;
        status |= p->oddManShown() ? kStatusOddManShown : 0;
        board->setRowStatus(i, status);
    }
}

// ---- Drawing

void PartyPlayState::render()
{
    PartyPlayer* player = m_partyGame ? m_partyGame->player(m_partyGame->currentPlayer()) : nullptr;
    // Under the pause's panels the board shows without its aiming aids: no target highlight
    // and no crosshair (nor its shadow) until play goes on.
    if (!player || m_partyGame->paused())
        return;
    if (isCricket())
    {
        // A batter has no target; a UK bowler aims at the bulls, a US bowler at its number.
        if (player->isBatting())
            m_highlightTargets = 0;
        else if (player->isBowling() && mode() == PartyPlayer::kCricketUk)
            m_partyGame->drawBullHighlights();
        else if (player->isBowling())
            m_highlightTargets = 1;
    }
    // Limited to active aiming, so the highlight disappears once the dart has been thrown.
    if (m_phase == kAim && m_highlightTargets && player->aiming())
    {
        uint32_t flags = 0;
        uint32_t rings = 0;
        player->currentTarget(flags, rings);
        m_partyGame->drawTargetHighlight(flags, rings);
    }
    // The first round is thrown at the bull.
    if (m_phase == kFirstRound && mode() != PartyPlayer::kKiller)
        m_partyGame->drawBullHighlights();
    player->drawCrosshair();
}
