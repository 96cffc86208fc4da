#include "base/BcRandom.h"
#include "game/frontend/ConfirmState.h"
#include "game/frontend/SaveLoadState.h"
#include "game/match/CareerDisplayState.h"
#include "game/match/CareerState.h"
#include "game/match/MatchFactory.h"
#include "game/match/PlayerProfile.h"
#include "game/match/TournamentDisplayState.h"
#include "game/match/TournamentState.h"
#include "game/match/TournamentWinLoseState.h"
#include "tests/game/frontend/MenuTestSupport.h"
#include "world/GsLevel.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

namespace
{

// What the recording match saw and did, one entry per match.
struct PlayedMatch
{
    int32_t opponent = 0;
    int32_t round = 0;
    int32_t loadingScreen = 0;
    uint32_t scoresBefore = 0; // both profiles' match scores as the match started
    std::string venue;
    int64_t frame = 0;
};

struct MatchRecorder
{
    // The result of match n (1 won, 2 lost); won once the list is used up.
    std::vector<int32_t> results;
    // The match scores the match leaves on profiles 0 and 1.
    uint32_t humanScore = 3;
    uint32_t opponentScore = 1;
    std::vector<PlayedMatch> played;
    int64_t frame = 0;
};

// Stands in for the match: records what it was started with, reports the chosen result on
// the current match as the play state does, leaves match scores and finishes.
class RecordingMatch : public BcState
{
public:
    explicit RecordingMatch(MatchRecorder& recorder) : m_recorder(recorder)
    {
        setName("ZezovGameState");
    }

protected:
    void onFirstUpdate() override
    {
        ZezovTopState* top = ZezovTopState::game();
        PlayedMatch match;
        match.opponent = top->currentMatch.current().opponent;
        match.round = top->currentMatch.currentRound();
        match.loadingScreen = top->loadingScreen;
        match.scoresBefore = top->profiles[0]->matchScore() + top->profiles[1]->matchScore() +
                             top->profiles[0]->visits180();
        match.venue = top->level->name().c_str();
        match.frame = m_recorder.frame;
        m_recorder.played.push_back(match);
    }
    int32_t run() override
    {
        ZezovTopState* top = ZezovTopState::game();
        const std::size_t n = m_recorder.played.size() - 1;
        const int32_t result =
            n < m_recorder.results.size() ? m_recorder.results[n] : TournamentRound::kWon;
        top->profiles[0]->setMatchScore(m_recorder.humanScore);
        top->profiles[1]->setMatchScore(m_recorder.opponentScore);
        top->profiles[0]->addMatchStatistics(60, 60, 60, 3, 0, 0, 0);
        top->currentMatch.recordResult(result);
        return 1;
    }

private:
    MatchRecorder& m_recorder;
};

// The tournament and career flows under the loaded top state with every panel they show
// written by the tools; matches come from the recording match.
class ModeFlowTest : public MenuTest
{
protected:
    ModeFlowTest()
    {
        write("Strings/ZezovGame_eng.str", table("G", 60));
        writeMovie("Menu_Tournament_BG", labelledMovie({"bg"}, {{"base_stop", 400}}));
        for (const char* info :
             {"menu_tournament_imformation", "menu_career_imformation", "TOURNAMENT_RESULTS_main"})
            writeMovie(info, labelledMovie({"stop"}, {}));
        loadTop();
        // The texts the language menu would add: "<list>:<entry>".
        for (int list = 1; list < ZezovTopState::kRosterListCount; ++list)
            for (int entry = 0; entry < ZezovTopState::kRosterSize; ++entry)
                top->playerRoster[static_cast<std::size_t>(list)].emplace_back(
                    (std::to_string(list) + ":" + std::to_string(entry)).c_str());
        top->profiles[0]->setSecondName("Typed");
        MatchFactory::instance()->setMaker([this] { return new RecordingMatch(recorder); });
    }
    ~ModeFlowTest() override
    {
        BcState::destroy(root);
        root = nullptr;
        MatchFactory::destroyInstance();
    }

    int32_t step(uint32_t keys = 0)
    {
        ++recorder.frame;
        const int32_t result = tick(keys);
        finished = finished || result == 1;
        return result;
    }

    template <class T> T* screen() const
    {
        BcState* child = root ? root->currentChild() : nullptr;
        return child && child->isKindOf(T::staticClassId()) ? static_cast<T*>(child) : nullptr;
    }
    template <class T> bool screenOpen() const
    {
        T* menu = screen<T>();
        return menu && menu->flashMenu &&
               menu->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    // Waits for screen T to take input, moves down `option` times and selects.
    template <class T> void choose(uint32_t option)
    {
        for (int i = 0; i < 60 && !screenOpen<T>(); ++i)
            step();
        ASSERT_TRUE(screenOpen<T>()) << "frame " << recorder.frame;
        for (uint32_t i = 0; i < option; ++i)
            step(kKeyDown);
        step(kKeySelect);
    }
    // Frames until `done` holds (at most `limit`); whether it did.
    bool stepUntil(const std::function<bool()>& done, int limit = 40)
    {
        for (int i = 0; i < limit && !done(); ++i)
            step();
        return done();
    }
    // Frames until the root has finished (at most `limit`).
    bool runOut(int limit = 80)
    {
        for (int i = 0; i < limit && !finished; ++i)
            step();
        return finished;
    }

    void startTournament(int32_t type)
    {
        top->gameType = ZezovTopState::kTournamentGame;
        top->tournamentRecord->buildRounds(type, 1);
        top->currentMatch = *top->tournamentRecord;
        root = new TournamentState();
    }
    // Plays rounds with play on the round screen until the result screen shows.
    void playTournament()
    {
        for (int i = 0; i < 12 && !screen<TournamentWinLoseState>(); ++i)
        {
            choose<TournamentDisplayState>(0);
            for (int f = 0; f < 60 && !screen<TournamentWinLoseState>() &&
                            !screenOpen<TournamentDisplayState>();
                 ++f)
                step();
        }
    }

    void startCareer()
    {
        top->gameType = ZezovTopState::kCareerGame;
        root = new CareerState();
    }
    // From the table: continue, then play every round of the current event until the table
    // shows again.
    void playEvent()
    {
        choose<CareerDisplayState>(0);
        for (int i = 0; i < 12; ++i)
        {
            choose<TournamentDisplayState>(0);
            for (int f = 0; f < 80 && !screen<CareerDisplayState>() &&
                            !screenOpen<TournamentDisplayState>();
                 ++f)
                step();
            if (screen<CareerDisplayState>())
                return;
        }
    }

    // White glyphs of the last frame with their top at `y` and their left in [x0, x1).
    int glyphsInRow(float y, float x0, float x1) const
    {
        int count = 0;
        for (const auto& [x, top] : glyphsOf(kWhite))
            if (std::fabs(top - y) < 1.0f && x >= x0 && x < x1)
                ++count;
        return count;
    }

    MatchRecorder recorder;
    bool finished = false;
};

TEST_F(ModeFlowTest, TheResultScreenFollowsTheDecidingRound)
{
    struct Case
    {
        const char* name;
        int32_t type;
        std::vector<int32_t> results;
        std::size_t matches;
        const char* title; // the title's texts around the tournament's name
        int32_t moviePlays;
    };
    const std::vector<Case> cases{
        {"lost first round", 0, {2}, 1, "G2 L1-2 G3", 0},
        {"lost third round", 4, {1, 1, 2}, 3, "G2 L1-6 G3", 0},
        {"every round won", 2, {}, 5, "G0 L1-4 G1", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder = MatchRecorder();
        recorder.results = c.results;
        finished = false;
        startTournament(c.type);
        playTournament();
        TournamentWinLoseState* result = screen<TournamentWinLoseState>();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(recorder.played.size(), c.matches);
        // The deciding round keeps its result; a won last round stays current.
        const Tournament& record = *top->tournamentRecord;
        EXPECT_EQ(record.currentRound(), static_cast<int32_t>(c.matches) - 1);
        EXPECT_EQ(record.current().result, c.results.empty() ? 1 : c.results.back());
        ASSERT_TRUE(stepUntil([&] { return screenOpen<TournamentWinLoseState>(); }));
        EXPECT_STREQ(result->title.c_str(), c.title);
        EXPECT_EQ(result->infoMovie->playing, c.moviePlays);
        step(kKeySelect);
        EXPECT_TRUE(runOut());
        BcState::destroy(root);
        root = nullptr;
    }
}

TEST_F(ModeFlowTest, EachRoundIsPlayedAgainstItsOpponentAfterTwelveFramesOfLoadingScreen)
{
    startTournament(3);
    const Tournament& record = *top->tournamentRecord;
    for (int32_t round = 0; round < 3; ++round)
    {
        choose<TournamentDisplayState>(0);
        // The round screen closes its panels before it has finished.
        ASSERT_TRUE(stepUntil([&] { return screen<TournamentDisplayState>() == nullptr; }, 60));
        const int64_t chosen = recorder.frame;
        // The opponent is the profile the round screen showed.
        EXPECT_STREQ(top->profiles[1]->secondName().c_str(),
                     ("1:" + std::to_string(record.round(round).opponent)).c_str());
        while (recorder.played.size() < static_cast<std::size_t>(round + 1) &&
               recorder.frame < chosen + 100)
        {
            step();
            if (recorder.played.size() <= static_cast<std::size_t>(round))
            {
                EXPECT_TRUE(screen<TournamentDisplayState>() || top->loadingScreen == 1);
            }
        }
        ASSERT_EQ(recorder.played.size(), static_cast<std::size_t>(round + 1));
        const PlayedMatch& match = recorder.played.back();
        EXPECT_EQ(match.opponent, record.round(round).opponent);
        EXPECT_EQ(match.round, round);
        EXPECT_EQ(match.loadingScreen, 1);
        // Statistics start from zero for every match.
        EXPECT_EQ(match.scoresBefore, 0u);
        // The countdown starts in the frame after the round screen has gone and runs
        // 12 frames before the match starts.
        EXPECT_EQ(match.frame - chosen, TournamentState::kCountdownFrames + 1);
    }
    EXPECT_EQ(top->tournamentRecord->currentRound(), 3);
}

TEST_F(ModeFlowTest, TheResultScreenShowsTheScoresTheMatchLeft)
{
    struct Case
    {
        uint32_t human;
        uint32_t opponent;
    };
    for (const Case c : {Case{7, 2}, Case{12, 345}})
    {
        SCOPED_TRACE(c.human);
        recorder = MatchRecorder();
        recorder.results = {2};
        recorder.humanScore = c.human;
        recorder.opponentScore = c.opponent;
        finished = false;
        startTournament(0);
        playTournament();
        ASSERT_TRUE(stepUntil([&] { return screenOpen<TournamentWinLoseState>(); }));
        step();
        // "<Menu 173>: <score>" at (96, y + 24) of each player; "L1-173:" is seven glyphs.
        const auto digits = [](uint32_t v) { return static_cast<int>(std::to_string(v).size()); };
        EXPECT_EQ(glyphsInRow(176.0f, 96.0f, 300.0f), 7 + digits(c.human));
        EXPECT_EQ(glyphsInRow(296.0f, 96.0f, 300.0f), 7 + digits(c.opponent));
        // "L1-178:  1": the one 180 the match counted.
        EXPECT_EQ(glyphsInRow(224.0f, 308.0f, 640.0f), 8);
        BcState::destroy(root);
        root = nullptr;
    }
}

TEST_F(ModeFlowTest, TheRoundScreenOffersSaveAndQuitOnlyInATournament)
{
    startTournament(0);
    choose<TournamentDisplayState>(1);
    // Save opens the save box over the round screen, which stays.
    for (int i = 0; i < 3; ++i)
        step();
    TournamentDisplayState* round = screen<TournamentDisplayState>();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->itemTexts.size(), 3u);
    EXPECT_STREQ(round->title.c_str(), "L1-2 - L1-151");
    ASSERT_NE(round->currentChild(), nullptr);
    EXPECT_TRUE(round->currentChild()->isKindOf(SaveLoadState::staticClassId()));
    BcState::destroy(root);
    root = nullptr;

    // In a career: play and back to the table.
    finished = false;
    startCareer();
    choose<CareerDisplayState>(0);
    ASSERT_TRUE(stepUntil([&] { return screenOpen<TournamentDisplayState>(); }, 60));
    EXPECT_EQ(screen<TournamentDisplayState>()->itemTexts.size(), 2u);
    choose<TournamentDisplayState>(1);
    ASSERT_TRUE(stepUntil([&] { return screen<CareerDisplayState>() != nullptr; }, 60));
    EXPECT_TRUE(recorder.played.empty());
}

TEST_F(ModeFlowTest, AConfirmedQuitEndsTheTournamentWithoutItsResultScreen)
{
    startTournament(1);
    choose<TournamentDisplayState>(2);
    const auto question = [&]() -> BcState*
    {
        TournamentDisplayState* round = screen<TournamentDisplayState>();
        return round ? round->currentChild() : nullptr;
    };
    ASSERT_TRUE(stepUntil([&] { return question() && question()->stage() == BcState::kRunning; }));
    ASSERT_TRUE(question()->isKindOf(ConfirmState::staticClassId()));
    // The right-hand choice says yes.
    step(kKeyRight);
    step(kKeySelect);
    EXPECT_TRUE(runOut());
    EXPECT_TRUE(recorder.played.empty());
    EXPECT_EQ(screen<TournamentWinLoseState>(), nullptr);
}

TEST_F(ModeFlowTest, ATypeOneTournamentStaysInOneVenueWhileACareerEventDrawsPerMatch)
{
    const std::set<std::string> venues{"Environment1v2", "Environment2", "Environment3"};
    bool careerMoved = false;
    for (int32_t seed : {11, 12, 13})
    {
        SCOPED_TRACE(seed);
        recorder = MatchRecorder();
        finished = false;
        randomSeed(seed);
        startTournament(1);
        playTournament();
        ASSERT_EQ(recorder.played.size(), 5u);
        for (const PlayedMatch& match : recorder.played)
        {
            EXPECT_EQ(venues.count(match.venue), 1u);
            EXPECT_EQ(match.venue, recorder.played[0].venue);
        }
        BcState::destroy(root);
        root = nullptr;

        // Career event 1 is of type 1.
        recorder = MatchRecorder();
        top->career.startNew();
        top->career.advance();
        startCareer();
        playEvent();
        ASSERT_EQ(recorder.played.size(), 5u);
        std::set<std::string> seen;
        for (const PlayedMatch& match : recorder.played)
            seen.insert(match.venue);
        EXPECT_TRUE(std::includes(venues.begin(), venues.end(), seen.begin(), seen.end()));
        careerMoved = careerMoved || seen.size() > 1;
        BcState::destroy(root);
        root = nullptr;
    }
    EXPECT_TRUE(careerMoved);
}

TEST_F(ModeFlowTest, TheTableListsThePlacesInOrderWithTheHumansOwnName)
{
    // The name column in a language where the human's entry is not "Human".
    top->playerRoster[1][0] = "Mensch";
    for (int entry = 1; entry < ZezovTopState::kRosterSize; ++entry)
        top->playerRoster[1][static_cast<std::size_t>(entry)] = std::string(static_cast<std::size_t>(entry), 'x').c_str();
    EXPECT_STREQ(CareerDisplayState::rowName(*top, 0).c_str(), "Typed");
    EXPECT_STREQ(CareerDisplayState::rowName(*top, 4).c_str(), "xxxx");
    startCareer();
    ASSERT_TRUE(stepUntil([&] { return screenOpen<CareerDisplayState>(); }, 60));
    step();
    // Rows by the starting totals, best first; each row's name is as long as its number,
    // the human's is "Typed".
    const int order[] = {6, 7, 10, 9, 8, 2, 5, 3, 1, 4, 0};
    for (int place = 0; place < 11; ++place)
    {
        SCOPED_TRACE(place);
        EXPECT_EQ(top->career.entryAtPlace(place)->player, order[place]);
        const float y = std::round(CareerDisplayState::kFirstRowY +
                                   CareerDisplayState::kRowStep * static_cast<float>(place));
        EXPECT_EQ(glyphsInRow(y, 55.0f, 255.0f), order[place] == 0 ? 5 : order[place]);
    }
    EXPECT_STREQ(screen<CareerDisplayState>()->title.c_str(), "G18 1");
}

TEST_F(ModeFlowTest, TheFifthEventClosesTheSeasonAndTheTableShowsTheNext)
{
    top->career.startNew();
    for (int e = 0; e < 4; ++e)
        top->career.advance();
    ASSERT_EQ(top->career.currentEvent(), 4);
    startCareer();
    playEvent();
    CareerDisplayState* table = screen<CareerDisplayState>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(recorder.played.size(), 5u);
    EXPECT_EQ(top->career.seasonsCompleted(), 1);
    EXPECT_EQ(top->career.currentEvent(), 0);
    EXPECT_EQ(top->career.flag(4), 1);
    ASSERT_TRUE(stepUntil([&] { return screenOpen<CareerDisplayState>(); }, 60));
    EXPECT_STREQ(table->title.c_str(), "G18 2");
    // The next event is the current match.
    EXPECT_EQ(top->currentMatch.type(), 0);
}

TEST_F(ModeFlowTest, ACareerSavedMidEventThenLoadedAndWonEarnsTheEvent)
{
    top->career.startNew();
    startCareer();
    recorder.results = {1, 1};
    choose<CareerDisplayState>(0);
    for (int i = 0; i < 2; ++i)
    {
        choose<TournamentDisplayState>(0);
        ASSERT_TRUE(stepUntil([&] { return screenOpen<TournamentDisplayState>(); }, 60));
    }
    ASSERT_EQ(top->career.event(0).currentRound(), 2);
    std::vector<uint8_t> saved(SaveLoadState::kCareerRecordSize);
    SaveLoadState::fillRecord(SaveLoadState::kCareer, saved, *top);
    BcState::destroy(root);
    root = nullptr;

    // Another career in between; the load puts the saved one back at its event and round.
    top->career.startNew();
    top->career.advance();
    ASSERT_TRUE(SaveLoadState::applyRecord(SaveLoadState::kCareer, saved, *top, nullptr));
    ASSERT_EQ(top->career.currentEvent(), 0);
    ASSERT_EQ(top->career.event(0).currentRound(), 2);
    recorder = MatchRecorder();
    finished = false;
    startCareer();
    playEvent();
    ASSERT_NE(screen<CareerDisplayState>(), nullptr);
    // Rounds 2 to 5 of the six of event 0.
    EXPECT_EQ(recorder.played.size(), 4u);
    EXPECT_EQ(top->career.row(0).points[0], 50);
    EXPECT_EQ(top->career.prizeMoney(), 20000);
    EXPECT_EQ(top->career.flag(0), 1);
    EXPECT_EQ(top->career.currentEvent(), 1);
}

} // namespace
