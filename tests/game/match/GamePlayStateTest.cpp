#include "tests/game/match/MatchSceneSupport.h"

#include "base/BcResourceManager.h"
#include "game/match/Announcer.h"
#include "game/match/Commentator.h"
#include "game/match/CrowdAmbience.h"
#include "game/match/Dart.h"
#include "game/match/GameFrameTimer.h"
#include "game/match/GameIntroState.h"
#include "game/match/GameOverState.h"
#include "game/match/GamePlayState.h"
#include "game/match/HumanThrower.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/MusicPlayer.h"
#include "game/match/PlayerProfile.h"
#include "platform/BcInputEvent.h"
#include "platform/OsInputManager.h"
#include "sound/SndDevice.h"
#include "sound/SndSample.h"
#include "sys/audio/AudioDevice.h"
#include "sys/audio/CaptureAudioOutput.h"
#include "tests/support/GameProgram.h"
#include "tools/AudioScriptWriter.h"
#include "tools/WavWriter.h"

#include <deque>
#include <string>
#include <vector>

namespace
{

struct Bed
{
    int32_t number;     // 1..20 or 50; 0 for a dart off the board
    int32_t multiplier; // 1..3
};

constexpr Bed kOff{0, 0};
constexpr Bed kT20{20, 3};
constexpr Bed kD20{20, 2};
constexpr Bed kBull{50, 1};

// Throws at once, each dart at the next bed of its script (off the board once it runs out).
class ScriptedThrower : public HumanThrower
{
public:
    int32_t update() override { return holding ? 0 : 1; }
    BcVector3 launchTarget() override
    {
        ++launched;
        if (beds.empty())
            return offBoard;
        const BcVector3 at = beds.front();
        beds.pop_front();
        return at;
    }

    std::deque<BcVector3> beds;
    BcVector3 offBoard;
    int32_t launched = 0;
    // Aims for ever without throwing.
    int32_t holding = 0;
};

// Notes every call as a line of text (kept by the test: the match deletes its caller when
// it ends) instead of queueing cues.
class RecordingAnnouncer : public Announcer
{
public:
    void callScore(int32_t total) override { note("score %d", total); }
    void callRemaining(int32_t remaining, const BcString& name, const BcString&) override
    {
        note("remaining %d %s", remaining, name.c_str());
    }
    void callFirstThrower(const BcString& name, const BcString&) override
    {
        note("first %s", name.c_str());
    }
    void callLegWon(int32_t leg, const BcString& surname, const BcString&) override
    {
        note("leg %d %s", leg, surname.c_str());
    }
    void callSetWon(int32_t set, const BcString& surname, const BcString&) override
    {
        note("set %d %s", set, surname.c_str());
    }
    void callMatchWon(const BcString& surname, const BcString&) override
    {
        note("match %s", surname.c_str());
    }

    explicit RecordingAnnouncer(std::vector<std::string>& calls) : m_calls(calls) {}

private:
    template <typename... Args> void note(const char* format, Args... args)
    {
        m_calls.emplace_back(BcString().format(format, args...).c_str());
    }

    std::vector<std::string>& m_calls;
};

// The format of the match and where each side stands when the visits begin.
struct MatchFormat
{
    int32_t doubleIn = 0;
    int32_t legsToWinSet = 3;
    int32_t setsToWin = 1;
    int32_t remaining[2] = {501, 501};
    int32_t legsInSet[2] = {0, 0};
    int32_t setsWon[2] = {0, 0};
    int32_t secondHuman = 0;
};

class GamePlayStateTest : public MatchSceneTest
{
protected:
    // A fresh match of the human (side 0) against Kieran Stroud, or a second human.
    void newMatch(const MatchFormat& s)
    {
        GsObjectRegistry::instance()->releaseObjects();
        m_match = std::make_unique<ZezovGameState>();
        // Put together here: the first update does not build it again, and the play
        // starts at once.
        m_match->built = 1;
        m_match->startIntro = 0;
        m_top->currentMatch.setRound(0, "round", 1, 0.0f, s.doubleIn, s.legsToWinSet, s.setsToWin,
                                     501);
        m_match->board = new Dartboard();
        m_match->cameras = new MatchCameraSet(m_match.get());
        m_calls.clear();
        m_match->announcer = new RecordingAnnouncer(m_calls);
        for (int32_t i = 0; i < 2; ++i)
        {
            const int32_t human = i == 0 || s.secondHuman;
            auto* p =
                new ZezovPlayer(BcString(human ? "human" : "stroud"), m_match.get(), i, human);
            m_match->players[i] = p;
            p->ownTransform().position = {5.0f, 160.0f, 230.0f};
            p->remaining = s.remaining[i];
            p->legsInSet = s.legsInSet[i];
            p->setsWon = s.setsWon[i];
            m_throwers[i].beds.clear();
            m_throwers[i].launched = 0;
            m_throwers[i].holding = 0;
            m_throwers[i].offBoard = m_match->board->faceCentre() + BcVector3(400.0f, 0.0f, 0.0f);
            p->thrower = &m_throwers[i];
            m_profiles[i] = PlayerProfile();
            m_match->profiles[i] = &m_profiles[i];
            m_match->hud.setScore(i, p->remaining);
        }
    }

    // Darts of a visit that share a bed land side by side (a dart meets those already in
    // the board): the bed's aim point moved 1 cm left, kept, 1 cm right. The bull is small
    // enough to take them all at its middle.
    void script(int32_t side, const std::vector<Bed>& beds)
    {
        ScriptedThrower& t = m_throwers[side];
        for (size_t i = 0; i < beds.size(); ++i)
        {
            const Bed& b = beds[i];
            if (b.number == 0)
            {
                t.beds.push_back(t.offBoard);
                continue;
            }
            BcVector3 at = m_match->board->aimPoint(b.number, b.multiplier, 0);
            if (b.number != 50)
                at.x += static_cast<float>(static_cast<int>(i % 3) - 1);
            t.beds.push_back(at);
        }
    }

    GamePlayState* play() const { return dynamic_cast<GamePlayState*>(m_match->currentChild()); }
    GameOverState* resultScreen() const
    {
        return dynamic_cast<GameOverState*>(m_match->currentChild());
    }

    // One frame of 1/60 s: the darts fly (as the level would move them), then the match runs.
    void frame(double ms = 1000.0 / 60.0)
    {
        stepClock(ms);
        for (ZezovPlayer* p : m_match->players)
            if (p)
                for (Dart* d : p->darts)
                    d->update();
        m_match->update();
    }

    // Runs the match until `darts` darts have been thrown in all and the last of them has
    // been dealt with (the next dart is being aimed), or the play has ended. Returns the
    // phases the play went through from the frame the last dart left, each run once.
    std::vector<int32_t> playDarts(int32_t darts)
    {
        std::vector<int32_t> trail;
        bool playing = false;
        for (int32_t f = 0; f < 20000; ++f)
        {
            frame();
            GamePlayState* state = play();
            const int32_t launched = m_throwers[0].launched + m_throwers[1].launched;
            if (!state)
            {
                // The play has finished: the result screen follows at the next frame.
                if (playing)
                {
                    frame();
                    return trail;
                }
                continue;
            }
            playing = true;
            if (launched < darts)
                continue;
            if (trail.empty() || trail.back() != state->phase)
                trail.push_back(state->phase);
            if (state->phase == GamePlayState::kAim && trail.size() > 1)
            {
                // The next aiming frame: the throws-first call of a new leg comes here.
                frame();
                return trail;
            }
        }
        ADD_FAILURE() << "the darts did not come to an end";
        return trail;
    }

    std::string hudScore(int32_t side) const { return m_match->hud.scoreTextOf(side).c_str(); }

    ScriptedThrower m_throwers[2];
    PlayerProfile m_profiles[2];
    std::vector<std::string> m_calls;
};

struct Expected
{
    std::vector<int32_t> trail;
    int32_t nextPlayer;
    int32_t remaining[2];
    // The HUD's scores: the remaining after the darts so far in the visit.
    int32_t hud[2];
    int32_t legsInSet[2];
    int32_t setsWon[2];
    std::vector<std::string> calls;
};

struct ProfileExpected
{
    float darts;
    float visits;
    float visitTotal;
    uint32_t over100, over140, maximums;
    uint32_t checkout, breaks, matchScore;
};

struct Row
{
    const char* what;
    MatchFormat setup;
    std::vector<Bed> beds[2];
    int32_t darts;
    Expected expect;
    ProfileExpected profile[2];
    int32_t zoom[2];
    int32_t result;
    int32_t legStarter;
};

TEST_F(GamePlayStateTest, ScriptedVisitsDecideLegsSetsAndTheMatch)
{
    const ProfileExpected none{};
    const std::vector<Row> rows = {
        {"a bust after the second dart keeps the visit's start score",
         {0, 3, 1, {40, 501}},
         {{{20, 1}, {19, 1}}, {}},
         2,
         {{2, 4, 3, 0},
          1,
          {40, 501},
          {40, 501},
          {0, 0},
          {0, 0},
          {"first player1", "score 0", "remaining 501 Kieran"}},
         {none, none},
         {0, 0},
         0,
         0},
        {"a maximum is called, replayed and counted",
         {0, 3, 1, {501, 501}},
         {{kT20, kT20, kT20}, {}},
         3,
         {{2, 6, 3, 0},
          1,
          {321, 501},
          {321, 501},
          {0, 0},
          {0, 0},
          {"first player1", "score 180", "remaining 501 Kieran"}},
         {{3, 1, 180, 0, 0, 1, 0, 0, 0}, none},
         {0, 0},
         0,
         0},
        {"double in: voided darts feed no statistics",
         {1, 3, 1, {501, 501}},
         {{kT20, kT20, kD20}, {}},
         3,
         {{2, 3, 0},
          1,
          {461, 501},
          {461, 501},
          {0, 0},
          {0, 0},
          {"first player1", "score 40", "remaining 501 Kieran"}},
         {{3, 1, 40, 0, 0, 0, 0, 0, 0}, none},
         {0, 0},
         0,
         0},
        {"the computer's 120 after two darts with 260 left zooms",
         {0, 3, 1, {501, 260}},
         {{kOff, kOff, kOff}, {kT20, kT20}},
         5,
         {{2, 0},
          1,
          {501, 260},
          {501, 140},
          {0, 0},
          {0, 0},
          {"first player1", "score 0", "remaining 260 Kieran"}},
         {{3, 1, 0, 0, 0, 0, 0, 0, 0}, none},
         {0, 1},
         0,
         0},
        {"120 after two darts with 259 left does not zoom",
         {0, 3, 1, {501, 259}},
         {{kOff, kOff, kOff}, {kT20, kT20}},
         5,
         {{2, 0},
          1,
          {501, 259},
          {501, 139},
          {0, 0},
          {0, 0},
          {"first player1", "score 0", "remaining 259 Kieran"}},
         {{3, 1, 0, 0, 0, 0, 0, 0, 0}, none},
         {0, 0},
         0,
         0},
        {"a human's 120 after two darts with 260 left does not zoom",
         {0, 3, 1, {501, 260}, {0, 0}, {0, 0}, 1},
         {{kOff, kOff, kOff}, {kT20, kT20}},
         5,
         {{2, 0},
          1,
          {501, 260},
          {501, 140},
          {0, 0},
          {0, 0},
          {"first player1", "score 0", "remaining 260 player2"}},
         {{3, 1, 0, 0, 0, 0, 0, 0, 0}, none},
         {0, 0},
         0,
         0},
        {"the starter wins the leg: the other side starts the next",
         {0, 3, 1, {40, 300}},
         {{kD20}, {}},
         1,
         {{2, 6, 3, 0},
          1,
          {501, 501},
          {501, 501},
          {1, 0},
          {0, 0},
          {"first player1", "leg 1 player1", "remaining 501 Kieran", "first Kieran"}},
         {{1, 0, 0, 0, 0, 0, 40, 0, 1}, none},
         {0, 0},
         0,
         1},
        {"a break: the winner starts the next leg too",
         {0, 3, 2, {100, 40}},
         {{kOff, kOff, kOff}, {kD20}},
         4,
         {{2, 6, 3, 0},
          1,
          {501, 501},
          {501, 501},
          {0, 1},
          {0, 0},
          {"first player1", "score 0", "remaining 40 Kieran", "leg 1 Stroud",
           "remaining 501 Kieran", "first Kieran"}},
         {{3, 1, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 40, 1, 0}},
         {0, 0},
         0,
         1},
        {"a leg that wins the set of a three-set match",
         {0, 2, 2, {40, 300}, {1, 1}, {0, 1}},
         {{kD20}, {}},
         1,
         {{2, 6, 3, 0},
          1,
          {501, 501},
          {501, 501},
          {0, 0},
          {1, 1},
          {"first player1", "set 2 player1", "remaining 501 Kieran", "first Kieran"}},
         {{1, 0, 0, 0, 0, 0, 40, 0, 1}, none},
         {0, 0},
         0,
         1},
        {"the winning visit ends the match without a replay or a collection",
         {0, 1, 1, {50, 300}},
         {{kBull}, {}},
         1,
         {{2, 7}, 0, {501, 501}, {501, 501}, {0, 0}, {1, 0}, {"first player1", "match player1"}},
         {{1, 0, 0, 0, 0, 0, 50, 0, 1}, none},
         {0, 0},
         TournamentRound::kWon,
         1},
        {"the computer's winning visit loses the match for the human side",
         {0, 1, 1, {501, 50}},
         {{kOff, kOff, kOff}, {kOff, kBull}},
         5,
         {{2, 7},
          1,
          {501, 501},
          {501, 501},
          {0, 0},
          {0, 1},
          {"first player1", "score 0", "remaining 50 Kieran", "match Stroud"}},
         {{3, 1, 0, 0, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0, 50, 1, 1}},
         {0, 0},
         TournamentRound::kLost,
         1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        newMatch(row.setup);
        script(0, row.beds[0]);
        script(1, row.beds[1]);
        // The play state keeps its fields after the match has finished with it.
        const std::vector<int32_t> trail = playDarts(row.darts);
        EXPECT_EQ(trail, row.expect.trail);
        EXPECT_EQ(m_calls, row.expect.calls);
        EXPECT_EQ(m_match->currentPlayer, row.expect.nextPlayer);
        for (int32_t i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            const ZezovPlayer& p = *m_match->players[i];
            EXPECT_EQ(p.remaining, row.expect.remaining[i]);
            EXPECT_EQ(hudScore(i), std::to_string(row.expect.hud[i]));
            EXPECT_EQ(p.legsInSet, row.expect.legsInSet[i]);
            EXPECT_EQ(p.setsWon, row.expect.setsWon[i]);
            EXPECT_EQ(p.cameraZoomOn, row.zoom[i]);
            const PlayerProfile& pr = m_profiles[i];
            const ProfileExpected& e = row.profile[i];
            EXPECT_FLOAT_EQ(pr.dartsThrown(), e.darts);
            EXPECT_FLOAT_EQ(pr.completeVisits(), e.visits);
            EXPECT_FLOAT_EQ(pr.completeVisitTotal(), e.visitTotal);
            EXPECT_EQ(pr.visits100To139(), e.over100);
            EXPECT_EQ(pr.visits140To179(), e.over140);
            EXPECT_EQ(pr.visits180(), e.maximums);
            EXPECT_EQ(pr.highestCheckout(), e.checkout);
            EXPECT_EQ(pr.breaks(), e.breaks);
            EXPECT_EQ(pr.matchScore(), e.matchScore);
        }
        EXPECT_EQ(m_top->currentMatch.round(0).result, row.result);
        const bool over = row.expect.trail.back() == GamePlayState::kMatchOver;
        EXPECT_EQ(resultScreen() != nullptr, over);
        if (!over)
        {
            ASSERT_NE(play(), nullptr);
            EXPECT_EQ(play()->legStarter, row.legStarter);
            EXPECT_EQ(m_match->hud.turn(), row.expect.nextPlayer);
        }
        else
            EXPECT_FALSE(m_match->hud.scorePanelShowing());
    }
}

// The printed result says what decided the match: the legs in a match of one set, else the
// sets.
TEST_F(GamePlayStateTest, TheResultSaysLegsOrSetsAsTheMatchWasPlayed)
{
    const struct
    {
        const char* what;
        MatchFormat setup;
        const char* score;
    } rows[] = {
        {"one leg", {0, 1, 1, {40, 300}}, "1 leg to 0"},
        {"first to three legs", {0, 3, 1, {40, 300}, {2, 1}}, "3 legs to 1"},
        {"first to two sets", {0, 2, 2, {40, 300}, {1, 0}, {1, 1}}, "2 sets to 1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        newMatch(row.setup);
        script(0, {kD20});
        script(1, {});
        testing::internal::CaptureStdout();
        const std::vector<int32_t> trail = playDarts(1);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(trail.back(), GamePlayState::kMatchOver);
        EXPECT_EQ(linesWith(printed, "Result: "),
                  std::vector<std::string>{"outputDebugString: Result: player 1 " +
                                           std::string(m_match->players[0]->key.c_str()) +
                                           " wins the match by " + row.score});
    }
}

// The split view's right half watches the thrower on the oche, and the stage from the moment
// the thrower leaves the oche to collect the darts (the last dart's release, or a bust) until
// the next visit is aimed: it never stands on the empty oche.
TEST_F(GamePlayStateTest, TheViewBesideTheBoardShowsTheStageWhileTheThrowerIsAwayFromTheOche)
{
    struct BesideRow
    {
        const char* what;
        std::vector<Bed> beds;
        int32_t remaining;
        int32_t darts; // thrown by the human before it leaves the oche
    };
    const std::vector<BesideRow> rows = {
        {"three darts", {kT20, kT20, kT20}, 501, 3},
        {"a bust with the first dart", {kT20}, 30, 1},
    };
    for (const BesideRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        MatchFormat format;
        format.remaining[0] = row.remaining;
        newMatch(format);
        script(0, row.beds);
        script(1, {kOff, kOff, kOff});
        const auto beside = [&]
        { return std::string(m_match->cameras->view(0)->pointNames[1].c_str()); };
        int32_t awayFrames = 0, opponentAims = 0;
        for (int32_t f = 0; f < 20000 && opponentAims < 5; ++f)
        {
            frame();
            GamePlayState* state = play();
            if (!state)
                continue;
            const bool aiming = state->phase == GamePlayState::kAim &&
                                m_match->players[m_match->currentPlayer]->aiming;
            if (aiming)
            {
                EXPECT_EQ(beside(), "PlayerCam@z1") << "frame " << f << ": a visit is aimed";
                opponentAims += m_match->currentPlayer == 1 ? 1 : 0;
            }
            // From the release of the human's last dart (or the collection after its bust) to
            // the opponent's aim.
            else if (m_match->currentPlayer == 0 && m_throwers[0].launched == row.darts &&
                     ((state->phase == GamePlayState::kCollect && m_match->players[0]->collected) ||
                      (row.darts == 3 && state->phase == GamePlayState::kScore)))
            {
                EXPECT_EQ(beside(), "StageCam@z1") << "frame " << f << ", phase " << state->phase;
                ++awayFrames;
            }
        }
        EXPECT_EQ(opponentAims, 5) << "the opponent's visit came";
        EXPECT_GT(awayFrames, 1);
    }
}

TEST_F(GamePlayStateTest, ForfeitLosesTheMatchForTheHumanSide)
{
    struct ForfeitRow
    {
        const char* what;
        std::vector<Bed> beds[2];
        int32_t darts; // thrown before the forfeit
        int32_t currentAtForfeit;
    };
    const std::vector<ForfeitRow> rows = {
        {"during the human's visit", {{kT20}, {}}, 1, 0},
        {"during the opponent's visit", {{kOff, kOff, kOff}, {kT20}}, 4, 1},
    };
    for (const ForfeitRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        MatchFormat format;
        format.setsToWin = 3;
        newMatch(format);
        script(0, row.beds[0]);
        script(1, row.beds[1]);
        m_profiles[0].setMatchScore(2);
        playDarts(row.darts);
        GamePlayState* state = play();
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(m_match->currentPlayer, row.currentAtForfeit);
        state->forfeit();
        EXPECT_EQ(state->phase, GamePlayState::kMatchOver);
        EXPECT_EQ(m_match->currentPlayer, 1);
        EXPECT_EQ(m_match->players[0]->dartsInVisit, 0u) << "the human's visit is cleared";
        EXPECT_EQ(m_top->currentMatch.round(0).result, TournamentRound::kLost);
        EXPECT_EQ(m_profiles[0].matchScore(), 0u);
        EXPECT_EQ(m_profiles[1].matchScore(), 3u);
        frame();
        EXPECT_EQ(play(), nullptr);
        frame();
        EXPECT_NE(resultScreen(), nullptr);
    }
}

TEST_F(GamePlayStateTest, StatisticsShowAfterThreeMinutesOfPlayForHalfAMinute)
{
    newMatch(MatchFormat());
    m_throwers[0].holding = 1;
    // Whole seconds of aiming: (seconds played, panel showing), two seconds clear of each
    // change (shown after 180 s, hidden 30 s later, shown again 180 s after that).
    const std::vector<std::pair<int32_t, int32_t>> marks = {{60, 0},  {178, 0}, {182, 1}, {209, 1},
                                                            {213, 0}, {387, 0}, {394, 1}};
    int32_t played = 0;
    frame();
    frame();
    for (const auto& [at, shown] : marks)
    {
        while (played < at)
        {
            // The frame clock takes at most 100 ms a frame.
            for (int32_t i = 0; i < 10; ++i)
                frame(100.0);
            ++played;
        }
        SCOPED_TRACE(at);
        ASSERT_NE(play(), nullptr);
        EXPECT_EQ(play()->statsShown, shown);
        EXPECT_EQ(m_match->hud.statisticsShown() != ZezovHud::kNoStatistics, shown == 1);
    }
}

using ZezovGameStateTest = GamePlayStateTest;

TEST_F(ZezovGameStateTest, TheBuildMakesBothSidesWithoutAnyFiles)
{
    struct BuildRow
    {
        int32_t humanPlayers;
        int32_t appearance;
        int32_t secondHuman;
        int32_t secondAppearance;
    };
    for (const BuildRow& row : {BuildRow{1, 3, 0, 0}, BuildRow{2, 1, 1, 2}})
    {
        SCOPED_TRACE(row.humanPlayers);
        GsObjectRegistry::instance()->releaseObjects();
        m_match = std::make_unique<ZezovGameState>();
        m_profiles[0] = PlayerProfile();
        m_profiles[1] = PlayerProfile();
        m_profiles[0].setName(BcString("hadley"));
        m_profiles[0].setSecondName(BcString());
        m_profiles[0].setOptionWord1(row.appearance);
        m_profiles[1].setName(BcString("stroud"));
        m_profiles[1].setSecondName(BcString("Kieran Stroud"));
        m_match->profiles[0] = &m_profiles[0];
        m_match->profiles[1] = &m_profiles[1];
        m_match->humanPlayers = row.humanPlayers;
        const std::size_t levels = BcResourceManager::instance()->levelCount();
        m_match->update();
        ASSERT_NE(m_match->players[0], nullptr);
        ASSERT_NE(m_match->players[1], nullptr);
        EXPECT_NE(m_match->board, nullptr);
        EXPECT_NE(m_match->cameras, nullptr);
        EXPECT_NE(m_match->announcer, nullptr);
        EXPECT_NE(m_match->statsMovie, nullptr);
        EXPECT_EQ(m_match->players[0]->isHuman, 1);
        EXPECT_EQ(m_match->players[1]->isHuman, row.secondHuman);
        EXPECT_EQ(m_match->players[0]->appearance, row.appearance);
        EXPECT_EQ(m_match->players[1]->appearance, row.secondAppearance);
        EXPECT_EQ(m_match->currentPlayer, 0);
        EXPECT_EQ(hudScore(0), "501");
        // The score panel names the players as the other screens do; a side without that
        // name keeps its key.
        EXPECT_STREQ(m_match->hud.nameOf(0).c_str(), "hadley");
        EXPECT_STREQ(m_match->hud.nameOf(1).c_str(), "Kieran Stroud");
        EXPECT_EQ(BcResourceManager::instance()->levelCount(), levels + 1);
        // The commentary judges finishes by the HUD's suggestions and follows both profiles.
        ASSERT_NE(m_match->commentator, nullptr);
        EXPECT_EQ(m_match->commentator->zezovNeeded(170), 3);
        EXPECT_EQ(m_match->commentator->zezovNeeded(40), 1);
        EXPECT_EQ(m_match->commentator->hasCheckout(169), 0);
        // The walk-ons come first.
        m_match->update();
        EXPECT_NE(dynamic_cast<GameIntroState*>(m_match->currentChild()), nullptr);
        GsObjectRegistry::instance()->releaseObjects();
        m_match.reset();
        EXPECT_EQ(BcResourceManager::instance()->levelCount(), levels);
    }
}

// A match built from its profiles runs its walk-ons, its play and its result screen in turn,
// with the commentary, the crowd, the music and the frame timer following each stage.
class MatchStagesTest : public ZezovGameStateTest
{
protected:
    MatchStagesTest()
    {
        // An open sound device, so that the music holds the stream channel.
        SndDevice::destroyInstance();
        sys::AudioDevice* audio = nullptr;
        sys::AudioDevice::createWithOutput(std::make_unique<sys::CaptureAudioOutput>(8000), &audio);
        SndDevice::instance()->openOn(audio);
        MusicPlayer::destroyInstance();
        GameFrameTimer::destroyInstance();
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(actions->intern("Action"), "return", OsActionMap::kPlain, 1.0f);
    }
    ~MatchStagesTest() override
    {
        GsObjectRegistry::instance()->releaseObjects();
        m_match.reset();
        MusicPlayer::destroyInstance();
        GameFrameTimer::destroyInstance();
        OsInputManager::destroyInstance();
        SndDevice::destroyInstance();
    }

    static void holdAction(bool down)
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        const OsActionMap::Binding binding = actions->bindings().front();
        actions->handleEvent(
            BcInputEvent(0.0f, binding.device, binding.code, down ? 1.0f : 0.0f, 0));
        actions->endInput();
    }

    // Runs frames until a child of the type is current, then one more for its first update.
    template <typename State> State* runUntil(int32_t frames)
    {
        for (int32_t f = 0; f < frames; ++f)
        {
            frame();
            if (dynamic_cast<State*>(m_match->currentChild()))
            {
                frame();
                return dynamic_cast<State*>(m_match->currentChild());
            }
        }
        return nullptr;
    }
};

TEST_F(MatchStagesTest, WalkOnsPlayAndResultFollowEachOtherWithCommentaryCrowdAndMusic)
{
    GsObjectRegistry::instance()->releaseObjects();
    m_match = std::make_unique<ZezovGameState>();
    // The match takes the top state's profiles and its number of human players.
    m_top->profiles[0]->setName(BcString("hadley"));
    m_top->profiles[0]->setOptionWord1(2);
    m_top->profiles[1]->setName(BcString("stroud"));
    m_top->humanPlayers = 1;
    m_top->loadingScreen = 1;
    m_match = std::make_unique<ZezovGameState>();
    EXPECT_EQ(m_match->profile(0), m_top->profiles[0].get());
    EXPECT_EQ(m_match->profile(1), m_top->profiles[1].get());
    MusicPlayer* music = MusicPlayer::instance();

    auto* intro = runUntil<GameIntroState>(3);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(m_top->loadingScreen, 0) << "the match's enter takes the loading screen away";
    Commentator* commentary = m_match->commentator;
    ASSERT_NE(commentary, nullptr);
    EXPECT_EQ(m_match->players[1]->isHuman, 0);
    // The walk-on: the introduction is due, the crowd claps, player 0's track (appearance
    // 2) plays at half volume.
    EXPECT_EQ(commentary->event, Commentator::kIntroEvent);
    EXPECT_EQ(commentary->crowd()->isApplauseOn(), 1);
    EXPECT_GE(music->channel, 0);
    EXPECT_EQ(music->pending, 3);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    // No entrance paths: both walk-ons end by themselves and the play follows.
    GamePlayState* play = runUntil<GamePlayState>(20);
    ASSERT_NE(play, nullptr);
    frame();
    EXPECT_EQ(commentary->crowd()->isApplauseOn(), 0);
    EXPECT_NE(commentary->event, Commentator::kIntroEvent);
    EXPECT_EQ(music->pending, MusicPlayer::kSilence) << "the walk-on music fades out";
    // The frame timer measures the play's frames.
    frame(50.0);
    EXPECT_NEAR(GameFrameTimer::instance()->delta, 0.05f, 0.002f);

    play->forfeit();
    GameOverState* result = runUntil<GameOverState>(3);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->statsMovie, m_match->statsMovie) << "the result shows the match's movie";
    EXPECT_EQ(commentary->event, Commentator::kOutroEvent);
    // The winner (player 1 after the forfeit) walks on to its own track.
    EXPECT_EQ(music->pending, m_match->players[1]->appearance + 1);

    // The table follows after 4 s; "Action" counts only 1 s into it, then ends the match.
    int32_t f = 0;
    for (; f < 60 && !result->statsStarted; ++f)
        frame(100.0);
    // The table starts in the first frame past 4 s.
    EXPECT_GT(result->enterTimer, GameOverState::kStatisticsDelay);
    EXPECT_LE(result->enterTimer, GameOverState::kStatisticsDelay + 0.1001f);
    holdAction(true);
    for (f = 0; f < 30 && !m_match->finished; ++f)
        frame(100.0);
    EXPECT_EQ(m_match->finished, 1);
    // Ten runs of 100 ms, the first in the frame the table started.
    EXPECT_GE(f, 9) << "Action is taken only after 1 s";
    EXPECT_LE(f, 10);

    // Leaving frees the match's objects; the destructor gives the music channel back.
    int32_t left = 0;
    for (f = 0; f < 5 && !left; ++f)
        left = m_match->update();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(m_match->commentator, nullptr);
    GsObjectRegistry::instance()->releaseObjects();
    m_match.reset();
    EXPECT_EQ(music->channel, -1);
}

// The crowd's bed plays for the whole match: when every channel is busy, new sounds take the
// channels of the oldest one-shots, never the bed's (the oldest sound, but a loop).
TEST_F(MatchStagesTest, TheCrowdBedKeepsItsChannelWhenEveryChannelIsBusy)
{
    // The crowd's bank: the bed looping for ever and the good-shot reactions, a second each.
    std::vector<tools::AudioSoundText> sounds;
    for (const char* cue : {"crowd_1", "goodshot011", "goodshot012", "goodshot013"})
    {
        tools::AudioLayerText layer;
        layer.sample = std::string("Resources/Sounds/Crowd/") + cue + ".wav";
        layer.mixGroup = "crowd";
        if (std::string(cue) == "crowd_1")
            layer.loop = "forever";
        tools::WavFile wav;
        wav.samplesPerSecond = 8000;
        wav.data = tools::pcm16(std::vector<int16_t>(8000, 1000));
        m_dir.write(layer.sample, tools::writeWav(wav));
        sounds.push_back({cue, "2d", {layer}, {}});
    }
    m_dir.write("Scripts/AudioScripts/Crowd.audio", tools::writeAudioScript(sounds));

    GsObjectRegistry::instance()->releaseObjects();
    m_top->profiles[0]->setName(BcString("hadley"));
    m_top->profiles[1]->setName(BcString("stroud"));
    m_top->humanPlayers = 1;
    m_match = std::make_unique<ZezovGameState>();
    ASSERT_NE(runUntil<GamePlayState>(40), nullptr);
    CrowdAmbience* crowd = m_match->commentator->crowd();
    SndDevice* device = SndDevice::instance();
    const auto bedChannel = [&]
    {
        for (int i = 1; i < device->channelCount(); ++i)
        {
            const SndChannel& ch = device->channel(i);
            if (ch.playing && ch.listener == &crowd->loops[0] && ch.sample &&
                ch.sample->fileName() == "resources/sounds/crowd/crowd_1.wav")
                return i;
        }
        return -1;
    };
    ASSERT_GT(bedChannel(), 0) << "the bed plays from the walk-on on";
    // Frames with the device's update, which swells the bed (the output never plays on, so
    // no sound ends).
    const auto step = [&]
    {
        frame();
        device->update(static_cast<float>(BcFrameClock::instance()->gameTime()));
    };
    for (int f = 0; f < 120; ++f)
        step();
    ASSERT_GT(crowd->loops[0].level, 50.0f);

    // One good-shot reaction for every effect channel, and as many again: with every channel
    // busy the oldest reaction gives way, never the bed, which plays on without a break.
    const int channel = bedChannel();
    for (int i = 1; i < 2 * device->channelCount(); ++i)
    {
        crowd->reactGoodShot();
        ASSERT_EQ(bedChannel(), channel) << i;
    }
    step();
    ASSERT_EQ(bedChannel(), channel) << "the bed plays on";
    // At the level it had reached.
    const auto levelVolume = [&]
    {
        return static_cast<uint32_t>(
            device->categoryVolume(BcString("crowd")) *
            static_cast<float>(static_cast<uint32_t>(crowd->loops[0].level)));
    };
    EXPECT_EQ(device->channel(channel).volume, levelVolume());
    for (int f = 0; f < 120; ++f)
        step();
    EXPECT_EQ(bedChannel(), channel) << "and goes on playing";
    EXPECT_EQ(device->channel(channel).volume, levelVolume());
}

} // namespace
