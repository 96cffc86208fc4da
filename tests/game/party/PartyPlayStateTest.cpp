#include "game/party/PartyPlayState.h"
#include "game/match/Dartboard.h"
#include "game/party/PartyBoardDisplay.h"
#include "game/party/PartyPauseState.h"
#include "tests/game/party/PartyGameTable.h"
#include "tests/game/party/PartyHudSupport.h"
#include "tests/game/party/PartyRuleSounds.h"
#include "tests/game/party/PartyTestSupport.h"
#include "tests/game/party/SweepThrower.h"
#include "tests/game/party/TableStateCheck.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace
{

using namespace party_table;

constexpr double kFrameMs = 10.0;
// A dart is aimed and thrown well within one sweep round and one radius swing.
constexpr int32_t kMaxDartFrames = 3000;
// Popups, the end-of-visit pause and the change of innings settle well within this.
constexpr int32_t kMaxSettleFrames = 500;
constexpr int32_t kPauseFrames = 60;

using party_test::expectTableState;
using party_test::SweepThrower;
using Aim = SweepThrower::Aim;

// The whole party games of the rules' table, played through the play state by a scripted
// thrower on the sweep aim: it presses "PartyThrow" on the frame after the crosshair's
// looked-up bed was the wanted one. Between the darts the checks of the table are made on
// what the play state did (turns, sides, copies, lives, eliminations, the winner), and the
// HUD items it showed and queued, and the rules' sounds it played. "Pause" is pressed once in
// every phase of every game.
class PartyPlayStateTest : public party_test::PartyHudFixture
{
protected:
    PartyPlayStateTest()
    {
        OsActionMap* actions = OsActionMap::instance();
        // Each press counts in the frame of its event only. Without an application no button
        // name has a code, so the two actions are told apart by their devices.
        actions->bindKey(actions->intern("PartyThrow"), "space", OsActionMap::kAtOrAbove, 1.0f);
        actions->bindMouseButton(actions->intern("Pause"), "left", OsActionMap::kAtOrAbove, 1.0f);
        tools::FlashMovieText dart = party_test::hudMovieText();
        dart.labels = {{"end", 100}};
        const std::string cache = tools::writeFlashCache(dart);
        for (int32_t p = 1; p <= 4; ++p)
        {
            std::string name = "dart_throw_p";
            name += std::to_string(p);
            write(tools::flashCachePath(name), cache);
            write(tools::flashDefaultShaderPath(name), tools::writeFlashShader(dart));
        }
    }
    // The game goes before the sounds it played.
    ~PartyPlayStateTest() override
    {
        BcState::destroy(m_game);
        m_game = nullptr;
    }

    // ---- Frames

    void press(const char* action)
    {
        OsActionMap* actions = OsActionMap::instance();
        const BcPooledString handle = actions->intern(action);
        for (const OsActionMap::Binding& binding : actions->bindings())
            if (binding.action == handle)
                actions->handleEvent(BcInputEvent(0.0f, binding.device, binding.code, 1.0f, 0));
    }

    // One frame: the input (a throw press), the clock, the party game's update and the
    // drawing of its movies, with the checks every frame must pass. On the first frame of each
    // phase that no pause has held yet in this game, "Pause" is pressed instead.
    void tick(bool throwPress = false)
    {
        if (!throwPress && m_play && !m_play->currentChild() && !m_pausedPhases.count(nextPhase()))
        {
            pauseHere();
            return;
        }
        const bool waiting = m_play && m_play->phase() == PartyPlayState::kPopups &&
                             !m_play->currentChild() && anyQueuedPopupPlays();
        const int32_t phase = m_play ? m_play->phase() : 0;
        tickRaw(throwPress, false);
        ++m_frames;
        if (waiting && m_play)
        {
            EXPECT_EQ(m_play->phase(), PartyPlayState::kPopups) << "left while a popup played";
        }
        if (m_play && m_play->phase() == PartyPlayState::kPopups && m_queueSeen.empty())
            for (int32_t slot = 0; slot < PartyGameState::kPopupQueueSize; ++slot)
                if (m_game->queuedPopup(slot) != -1)
                    m_queueSeen.insert(m_game->queuedPopup(slot));
        if (m_play)
            expectBoardRows();
        // Every phase of the game proper ends its frame with the side panel up to date.
        if (m_play && phase >= PartyPlayState::kAim)
            expectBoardUpToDate();
    }

    void expectBoardUpToDate()
    {
        const PartyBoardDisplay& board = *m_game->boardDisplay();
        EXPECT_EQ(board.currentRow(), m_game->currentPlayer());
        for (int32_t row = 0; row < m_game->playerCount(); ++row)
        {
            SCOPED_TRACE(testing::Message() << "row " << row);
            const PartyPlayer& p = player(row);
            EXPECT_EQ(board.field(row, PartyBoardDisplay::kValueKey), p.displayValue());
            EXPECT_EQ(board.field(row, PartyBoardDisplay::kDartsKey), p.zezovThrown());
            // The next number (killer's own number); 0 with no target left, as the clock
            // games' finisher has.
            uint32_t flags = 0, rings = 0;
            p.currentTarget(flags, rings);
            const int32_t target = m_game->mode() == PartyPlayer::kKiller ? p.progress()
                                   : flags == PartyPlayer::kEveryBed      ? 0
                                                                     : Dartboard::flagNumber(flags);
            EXPECT_EQ(board.field(row, PartyBoardDisplay::kTargetKey), target);
            const uint32_t status = board.rowStatus(row);
            EXPECT_EQ(status & 0x10f, m_play->displayBits() & 0x10f);
            const std::pair<uint32_t, bool> bits[] = {
                {PartyBoardDisplay::kCurrent, row == m_game->currentPlayer()},
                {PartyBoardDisplay::kBatting, p.isBatting() != 0},
                {PartyBoardDisplay::kBowling, p.isBowling() != 0},
                {PartyBoardDisplay::kKiller, p.isKiller() != 0},
                {PartyBoardDisplay::kOut, p.isOut() != 0},
                {PartyBoardDisplay::kOddManOut, p.oddManShown() != 0},
            };
            for (const auto& [bit, set] : bits)
                EXPECT_EQ((status & bit) != 0, set) << "status bit " << bit;
        }
    }

    // The phase the next frame's work leaves the play state in where it can be told: the one
    // after the popups once none plays.
    int32_t nextPhase() const
    {
        if (m_play->phase() == PartyPlayState::kPopups && !anyQueuedPopupPlays())
            return m_play->phaseAfterPopups();
        return m_play->phase();
    }

    bool anyQueuedPopupPlays() const
    {
        for (int32_t slot = 0; slot < PartyGameState::kPopupQueueSize; ++slot)
        {
            const GsFlashMovie* movie = m_game->hudItem(m_game->queuedPopup(slot));
            if (movie && movie->playing && !movie->held)
                return true;
        }
        return false;
    }

    // The side panel never shows negative lives, and rows past the players stay empty.
    void expectBoardRows()
    {
        PartyBoardDisplay* board = m_game->boardDisplay();
        ASSERT_NE(board, nullptr);
        for (int32_t row = 0; row < 4; ++row)
        {
            if (row < m_game->playerCount())
            {
                EXPECT_GE(board->field(row, PartyBoardDisplay::kLivesKey), 0) << "row " << row;
            }
            else
            {
                EXPECT_EQ(board->rowStatus(row), 0u) << "row " << row;
            }
        }
    }

    // ---- The pause, once in every phase of a game

    void pauseHere()
    {
        m_pausedPhases.insert(nextPhase());
        PartyPlayState* play = m_play;
        // The press opens the pause after this frame's work: the phase it holds is the one the
        // game resumes in.
        tickRaw(false, true);
        ASSERT_NE(m_play, nullptr);
        ASSERT_NE(play->currentChild(), nullptr) << "Pause opens the pause";
        EXPECT_EQ(play->currentChild()->name(), BcString("PartyPauseState"));
        const int32_t pausedPhase = play->phase();
        m_pausedPhases.insert(pausedPhase);
        m_everyPausedPhase.insert(pausedPhase);
        // The pause stops game time in its first update: from the next frame on nothing moves.
        tickRaw(false, false);
        std::map<const GsFlashMovie*, uint32_t> times;
        for (GsCullable* cullable : GsVisManager::instance()->alwaysVisible)
            if (const auto* movie = dynamic_cast<const GsFlashMovie*>(cullable))
                times[movie] = movie->elapsedMs;
        for (int32_t i = 0; i < kPauseFrames; ++i)
            tickRaw(false, false);
        EXPECT_EQ(play->phase(), pausedPhase) << "the game waits in its phase";
        EXPECT_EQ(BcFrameClock::instance()->deltaMs(), 0.0f);
        for (const auto& [movie, elapsed] : times)
            EXPECT_EQ(movie->elapsedMs, elapsed) << movie->name().c_str() << " moved while paused";
        // Resume as the pause menu does it: the choice named, the menu closed.
        auto* pause = dynamic_cast<PartyPauseState*>(play->currentChild());
        ASSERT_NE(pause, nullptr);
        pause->setMenuChoice(PartyPauseState::kResume);
        pause->changeState(nullptr, 0);
        tickRaw(false, false);
        ASSERT_NE(m_play, nullptr);
        EXPECT_EQ(play->currentChild(), nullptr) << "resuming ends the pause";
        EXPECT_EQ(BcFrameClock::instance()->timeScale(), 1.0f);
    }

    // A frame without the checks that run the pause.
    void tickRaw(bool throwPress, bool pausePress)
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        if (throwPress)
            press("PartyThrow");
        if (pausePress)
            press("Pause");
        actions->endInput();
        stepClock(kFrameMs);
        m_game->update();
        m_sounds.collect();
        if (m_game->currentChild() != m_play)
            m_play = nullptr;
        drawHud();
    }

    // ---- The game

    void startParty(int32_t mode, int32_t players)
    {
        m_play = nullptr;
        makeGame(mode, players);
        giveWholeHud();
        m_play = new PartyPlayState();
        m_game->changeState(m_play, 0);
        m_pausedPhases.clear();
        m_queueSeen.clear();
        m_frames = 0;
    }

    PartyPlayer& player(int32_t index)
    {
        PartyPlayer* found = m_game->player(index);
        EXPECT_NE(found, nullptr) << "player index " << index;
        return *found;
    }
    PartyPlayer& current() { return player(m_game->currentPlayer()); }

    // True while the play state waits for the current player's throw.
    bool waitsForThrow() { return SweepThrower::waitsForThrow(m_play, *m_game); }

    // Frames until a player aims, or the game is over.
    void settle()
    {
        for (int32_t i = 0; i < kMaxSettleFrames && m_play && !waitsForThrow(); ++i)
            tick();
        if (m_play)
        {
            ASSERT_TRUE(waitsForThrow()) << "the game does not come back to a throw";
        }
    }

    // Aims and throws one dart of player `index` and runs on until the play state has
    // scored it (or, in the first round, landed it).
    void throwDart(int32_t index, const Aim& aim)
    {
        settle();
        ASSERT_NE(m_play, nullptr) << "the game is over";
        ASSERT_EQ(m_game->currentPlayer(), index) << "not this player's turn";
        const bool firstRound = m_play->phase() == PartyPlayState::kFirstRound;
        PartyPlayer& thrower = current();
        SweepThrower sweep(aim, 0.006f);
        int32_t frames = 0;
        for (; frames < kMaxDartFrames && waitsForThrow(); ++frames)
            tick(sweep.pressNow(thrower, m_game->lastDistance()));
        ASSERT_LT(frames, kMaxDartFrames) << "the dart was never thrown";
        // The flight: the dart movie plays to its "end" and the dart lands.
        for (frames = 0; frames < kMaxSettleFrames && m_play && inFlight(firstRound); ++frames)
            tick();
        ASSERT_LT(frames, kMaxSettleFrames) << "the dart never landed";
    }

    bool inFlight(bool firstRound) const { return SweepThrower::inFlight(m_play, firstRound); }

    // ---- The table's steps

    void replay(const Game& game)
    {
        startParty(game.mode, game.players);
        ASSERT_EQ(m_game->playerCount(), game.players);
        if (game.mode == PartyPlayer::kKiller && game.steps[0].kind != StepKind::kOrder)
            chooseKillerNumbers(game);
        for (size_t i = 0; i < game.steps.size(); ++i)
        {
            SCOPED_TRACE(std::string(game.title) + ", step " + std::to_string(i));
            const Step* next = i + 1 < game.steps.size() ? &game.steps[i + 1] : nullptr;
            replayStep(game, game.steps[i], next);
            if (HasFatalFailure())
                return;
        }
        // The game was paused while aiming and while a dart flew.
        for (int32_t phase : {PartyPlayState::kAim, PartyPlayState::kFlight})
            EXPECT_TRUE(m_pausedPhases.count(phase)) << "phase " << phase;
        EXPECT_EQ(m_sounds.take(), "") << game.title << ": rule sounds the table does not name";
    }

    void replayStep(const Game& game, const Step& step, const Step* next)
    {
        switch (step.kind)
        {
        case StepKind::kOrder:
            replayOrderDart(game, step);
            break;
        case StepKind::kStart:
            settle();
            expectStart(game, step.value - 1);
            break;
        case StepKind::kSides:
            for (int32_t i = 0; i < m_game->playerCount(); ++i)
            {
                const bool bats = (i & 1) == step.value - 1;
                EXPECT_EQ(player(i).isBatting(), bats ? 1 : 0) << "player " << i + 1;
                EXPECT_EQ(player(i).isBowling(), bats ? 0 : 1) << "player " << i + 1;
            }
            break;
        case StepKind::kNumber:
            settle();
            EXPECT_EQ(player(step.player - 1).progress(), step.value);
            EXPECT_EQ(m_play ? m_play->killerNumber(step.player - 1) : -2, step.value);
            break;
        case StepKind::kDart:
            replayDart(game, step, next);
            break;
        case StepKind::kMissVisit:
            for (int32_t dart = 0; dart < 3; ++dart)
            {
                throwDart(step.player - 1, SweepThrower::aimAt("m"));
                ASSERT_NE(m_play, nullptr);
                EXPECT_EQ(m_play->lastResult(), PartyPlayer::kResultNothing);
            }
            break;
        case StepKind::kLoseLife:
            expectLifeLost(game, step);
            break;
        case StepKind::kNext:
            settle();
            EXPECT_EQ(m_game->currentPlayer(), step.value - 1);
            EXPECT_EQ(current().zezovThrown(), 0);
            break;
        case StepKind::kTarget:
            if (step.player - 1 == m_game->currentPlayer())
                settle(); // a killer's victims are refilled while it aims
            expectTableState(*m_game, step);
            break;
        case StepKind::kWinner:
            expectWinner(game, step.value - 1);
            break;
        case StepKind::kSounds:
            EXPECT_EQ(m_sounds.take(), step.bed);
            break;
        default:
            // The steps the game only has to show.
            EXPECT_TRUE(expectTableState(*m_game, step)) << "a step the replay does not know";
            break;
        }
    }

    // A killer game written without its first round: every player throws its number.
    void chooseKillerNumbers(const Game& game)
    {
        for (const Step& step : game.steps)
        {
            if (step.kind != StepKind::kNumber)
                continue;
            // Appended: GCC's optimised build misreads the concatenation.
            std::string bed = "s";
            bed += std::to_string(step.value);
            throwDart(step.player - 1, SweepThrower::aimAt(bed.c_str()));
            ASSERT_NE(m_play, nullptr);
            EXPECT_EQ(m_play->killerNumber(step.player - 1), step.value);
        }
    }

    void replayOrderDart(const Game& game, const Step& step)
    {
        Aim aim = SweepThrower::aimAt(step.bed);
        if (game.mode != PartyPlayer::kKiller && SweepThrower::reaches(aim.ring, step.distance))
            aim.distance = step.distance;
        throwDart(step.player - 1, aim);
        ASSERT_NE(m_play, nullptr);
        const int32_t index = step.player - 1;
        EXPECT_FLOAT_EQ(m_play->orderDistance(index), m_game->lastDistance());
        if (aim.distance >= 0.0f)
        {
            EXPECT_NEAR(m_play->orderDistance(index), aim.distance, 0.006f);
        }
    }

    void expectStart(const Game& game, int32_t index)
    {
        ASSERT_NE(m_play, nullptr);
        EXPECT_EQ(m_play->phase(), PartyPlayState::kAim);
        EXPECT_EQ(m_game->currentPlayer(), index);
        const bool cricket =
            game.mode == PartyPlayer::kCricketUs || game.mode == PartyPlayer::kCricketUk;
        if (cricket && m_play->inningsLeft() == 1)
        {
            EXPECT_EQ(index, 1) << "player 2 begins the second innings";
            EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudInningsOver), 1);
            return;
        }
        if (cricket)
        {
            EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudToBat), 1);
        }
        // The first round ended by showing who starts and waiting for it.
        const bool firstRound = game.steps[0].kind == StepKind::kOrder;
        if (firstRound && game.mode != PartyPlayer::kKiller)
        {
            const int32_t item = cricket ? PartyGameState::kHudSide + (index & 1)
                                         : PartyGameState::kHudPlayer + index;
            EXPECT_TRUE(m_queueSeen.count(PartyGameState::kHudStarts));
            EXPECT_TRUE(m_queueSeen.count(item)) << "item " << item;
        }
    }

    void replayDart(const Game& game, const Step& step, const Step* next)
    {
        const int32_t index = step.player - 1;
        const bool wasKiller = player(index).isKiller() != 0;
        throwDart(index, SweepThrower::aimAt(step.bed));
        if (HasFatalFailure())
            return;
        const bool over = m_play == nullptr;
        if (!over)
        {
            EXPECT_EQ(m_play->lastResult(), step.value) << step.bed;
        }
        PartyPlayer& thrower = player(index);
        // Lives and darts that the play state changes itself in the same frame are checked
        // by the steps that follow.
        const bool lifeFollows =
            next && next->kind == StepKind::kLoseLife && next->player == step.player;
        const bool visitEnds =
            next && next->kind == StepKind::kEndVisit && next->player == step.player;
        const bool bust = step.value == PartyPlayer::kResultBust;
        expectField(thrower.score(), step.score, "score");
        expectField(thrower.progress(), step.progress, "progress");
        if (!lifeFollows)
            expectField(thrower.lives(), step.lives, "lives");
        if (!visitEnds && !bust && !over)
            expectField(thrower.zezovThrown(), step.thrown, "darts thrown");
        if (!over)
            expectDartItems(game, step, index, wasKiller);
    }

    static void expectField(int32_t actual, int32_t expected, const char* field)
    {
        if (expected != kAny)
        {
            EXPECT_EQ(actual, expected) << field;
        }
    }

    // What the HUD shows for the dart just scored.
    void expectDartItems(const Game& game, const Step& step, int32_t index, bool wasKiller)
    {
        const int32_t now = m_game->currentPlayer();
        // The thrower's used-dart item, whether or not the dart passed the turn.
        EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudUsedDart + index), 1);
        if (step.value == PartyPlayer::kResultBust)
        {
            // The turn passed once, at once, without the end-of-visit pause; the next player
            // has thrown nothing yet, and its item stays still.
            EXPECT_EQ(now, (index + 1) % m_game->playerCount());
            EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudUsedDart + now), 0);
            EXPECT_EQ(m_play->phase(), PartyPlayState::kAim);
            EXPECT_EQ(current().zezovThrown(), 0);
            EXPECT_EQ(player(index).zezovThrown(), 0);
        }
        // A bonus dart shows its item, unless the dart closed the innings.
        if (game.mode == PartyPlayer::kCricketUs && player(index).bonusDart() &&
            player(index).progress() < 10)
        {
            EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudBonusDart), 1);
        }
        if (game.mode == PartyPlayer::kKiller && step.value == PartyPlayer::kResultBecameKiller)
        {
            const GsFlashMovie* movie = m_game->hudItem(PartyGameState::kHudNewKiller + index);
            EXPECT_EQ(movie->playing, 1);
            EXPECT_EQ(movie->stopTime, party_test::kHudStopMs) << "held at its stop label";
            EXPECT_EQ(m_play->phase(), PartyPlayState::kPopups);
        }
        else if (game.mode == PartyPlayer::kKiller && step.value != PartyPlayer::kResultNothing &&
                 !wasKiller && step.lives != kAny && step.lives > 0)
        {
            EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudLifeGained), 1);
            const int32_t icon = PartyGameState::kHudLifeIconBase + 3 * index + step.lives;
            EXPECT_EQ(m_game->isHudPlaying(icon), 1);
            // The new life counts on the panel once its icon has played.
            EXPECT_EQ(m_game->boardDisplay()->field(index, 0x2), step.lives - 1);
            EXPECT_EQ(m_play->phase(), PartyPlayState::kPopups);
        }
        if (game.mode == PartyPlayer::kOddManIn && player(index).isOut())
        {
            EXPECT_EQ(player(index).oddManShown(), 1);
            EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudEliminated), 1);
            EXPECT_EQ(m_play->phase(), PartyPlayState::kPopups);
        }
    }

    void expectLifeLost(const Game& game, const Step& step)
    {
        const PartyPlayer& p = player(step.player - 1);
        EXPECT_EQ(p.lives(), step.lives);
        EXPECT_EQ(p.isOut(), step.value);
        EXPECT_EQ(p.isKiller(), 0);
        if (!m_play || m_game->playersIn() < 2)
            return; // the game is over: no popup
        const int32_t outItem = game.mode == PartyPlayer::kKiller
                                    ? PartyGameState::kHudKillerEliminated
                                    : PartyGameState::kHudEliminated;
        EXPECT_EQ(m_game->isHudPlaying(step.value ? outItem : PartyGameState::kHudLifeLost), 1);
        EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudPlayer + step.player - 1), 1);
        EXPECT_EQ(m_play->phase(), PartyPlayState::kPopups);
    }

    void expectWinner(const Game& game, int32_t index)
    {
        for (int32_t i = 0; i < kMaxSettleFrames && m_play; ++i)
            tick();
        ASSERT_EQ(m_play, nullptr) << "the play state ends with the winner";
        const bool cricket =
            game.mode == PartyPlayer::kCricketUs || game.mode == PartyPlayer::kCricketUk;
        EXPECT_EQ(m_game->winner(), cricket ? (index & 1) : index);
        EXPECT_EQ(m_game->isHudPlaying(PartyGameState::kHudWinner), 1);
        EXPECT_EQ(
            m_game->isHudPlaying((cricket ? PartyGameState::kHudSide : PartyGameState::kHudPlayer) +
                                 m_game->winner()),
            1);
        // The side panel marks the winner's corner, not the last thrower's (a side: its first
        // player's), and outside cricket names the winner over the winner item.
        const int32_t marked = m_game->winner();
        const PartyBoardDisplay& board = *m_game->boardDisplay();
        EXPECT_EQ(m_game->currentPlayer(), marked);
        EXPECT_EQ(board.currentRow(), marked);
        for (int32_t row = 0; row < m_game->playerCount(); ++row)
            EXPECT_EQ((board.rowStatus(row) & PartyBoardDisplay::kCurrent) != 0, row == marked)
                << "row " << row;
        EXPECT_EQ(board.winnerRow(), cricket ? -1 : marked);
        EXPECT_EQ(m_game->quit(), 0);
    }

    party_test::PartyRuleSounds m_sounds{[this](const std::string& path, const std::string& bytes)
                                         { write(path, bytes); }};
    PartyPlayState* m_play = nullptr;
    std::set<int32_t> m_pausedPhases;
    std::set<int32_t> m_everyPausedPhase;
    std::set<int32_t> m_queueSeen;
    int32_t m_frames = 0;
};

TEST_F(PartyPlayStateTest, TheGamesOfTheRulesTablePlayThroughThePlayState)
{
    int32_t modesSeen = 0;
    for (const Game& game : kGames)
    {
        replay(game);
        modesSeen |= 1 << game.mode;
    }
    EXPECT_EQ(modesSeen, 0x7fff);
    for (int32_t phase : {PartyPlayState::kFirstRound, PartyPlayState::kStartGame,
                          PartyPlayState::kAim, PartyPlayState::kFlight, PartyPlayState::kVisitWait,
                          PartyPlayState::kInningsChange, PartyPlayState::kPopups})
        EXPECT_TRUE(m_everyPausedPhase.count(phase)) << "never paused in phase " << phase;
}

TEST_F(PartyPlayStateTest, QuittingEndsThePlayAndThePartyGame)
{
    startParty(PartyPlayer::kFives, 2);
    settle();
    ASSERT_NE(m_play, nullptr);
    m_play->quitGame();
    EXPECT_EQ(m_play->phase(), PartyPlayState::kQuit);
    EXPECT_EQ(m_game->quit(), 1);
    tickRaw(false, false);
    EXPECT_EQ(m_play, nullptr) << "the play state ends";
    // And with it the party game, without a game over or a question, after its 13 leaving
    // frames.
    int32_t frames = 1;
    while (!m_game->isFinished() && frames < 40)
    {
        EXPECT_EQ(m_game->currentChild(), nullptr);
        tickRaw(false, false);
        ++frames;
    }
    EXPECT_TRUE(m_game->isFinished());
    EXPECT_EQ(frames, 13);
    EXPECT_EQ(m_game->winner(), -1);
}

} // namespace
