#include "game/match/GameOverState.h"

#include "base/BcFrameClock.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "platform/BcInputEvent.h"
#include "platform/OsActionMap.h"
#include "platform/OsInputManager.h"
#include "scene/GsFlashMovie.h"
#include "scene/GsSprite.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/game/match/MatchSceneSupport.h"
#include "tools/FlashWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A visit: three darts, or fewer for a finish.
struct Visit
{
    uint32_t s1, s2, s3;
    int32_t darts = 3;
    int32_t won = 0;
    int32_t broke = 0;
};

void play(PlayerProfile& profile, const std::vector<Visit>& visits)
{
    for (const Visit& v : visits)
        profile.addMatchStatistics(v.s1, v.s2, v.s3, v.darts, v.won, v.broke, v.won);
}

// The result screen on its own (no match around it) on a virtual clock stepped by hand.
class GameOverTest : public MatchTest
{
protected:
    GameOverTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcFrameClock::destroyInstance();
        BcFrameClock::instance()->setMaxDeltaMs(0.0f);
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        OsActionMap* actions = OsActionMap::instance();
        actions->bindKey(actions->intern("Action"), "return", OsActionMap::kPlain, 1.0f);
        m_top = std::make_unique<ZezovTopState>();
    }
    ~GameOverTest() override
    {
        BcState::destroy(m_over.release());
        m_top.reset();
        OsActionMap::destroyInstance();
        OsInputManager::destroyInstance();
        BcFrameClock::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void pressAction(bool down)
    {
        OsActionMap* actions = OsActionMap::instance();
        actions->beginInput();
        // The key's event, with the code the binding resolved the key's name to.
        const OsActionMap::Binding binding = actions->bindings().front();
        actions->handleEvent(
            BcInputEvent(0.0f, binding.device, binding.code, down ? 1.0f : 0.0f, 0));
        actions->endInput();
    }

    // One frame of `seconds`: the clock, then the state's update; what update returned.
    int32_t frame(float seconds)
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            static_cast<double>(sys::HighResolutionClock::frequency()) * seconds));
        BcFrameClock::instance()->step();
        return m_over->update();
    }

    void makeScreen() { m_over = std::make_unique<GameOverState>(); }

    std::unique_ptr<ZezovTopState> m_top;
    std::unique_ptr<GameOverState> m_over;
};

TEST_F(GameOverTest, TheFifteenTextsComeFromBothProfiles)
{
    PlayerProfile first;
    PlayerProfile second;
    // 180, 100, 140 and a two-dart checkout of 40 that broke the throw.
    play(first, {{60, 60, 60}, {20, 20, 60}, {60, 60, 20}, {20, 20, 0, 2, 1, 1}});
    // 26 and 139 (the top of its band), then a three-dart checkout of 81.
    play(second, {{5, 1, 20}, {60, 19, 60}, {19, 20, 42, 3, 1, 0}});

    const auto texts = GameOverState::formatTexts(first, second);
    const std::vector<std::string> expected{
        "1 - 1",
        // Profile 0: 100+, 140+, 180, per dart (460 / 11), per visit (420 / 3), checkout, breaks.
        "1", "1", "1", "41.82", "140.00", "40", "1",
        // Profile 1: 246 / 9 per dart and per visit 246 / 3.
        "1", "0", "0", "27.33", "82.00", "81", "0"};
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_STREQ(texts[i].c_str(), expected[i].c_str()) << i;
}

TEST_F(GameOverTest, CareerFlagsFollowProfileZerosAverageAndMaximums)
{
    struct Row
    {
        const char* name;
        int32_t gameType;
        std::vector<Visit> visits;
        int32_t flags[4]; // 6, 7, 8, 9
    };
    const std::vector<Visit> five180(5, Visit{60, 60, 60});
    const std::vector<Visit> ten180(10, Visit{60, 60, 60});
    const std::vector<Row> rows{
        {"average 100.0 exactly", ZezovTopState::kCareerGame, {{40, 40, 20}}, {0, 0, 1, 0}},
        {"average just below 100", ZezovTopState::kCareerGame, {{40, 40, 19}}, {0, 0, 0, 0}},
        {"average 120", ZezovTopState::kCareerGame, {{40, 40, 40}}, {0, 0, 1, 1}},
        {"five maximums", ZezovTopState::kCareerGame, five180, {1, 0, 1, 1}},
        {"ten maximums", ZezovTopState::kCareerGame, ten180, {1, 1, 1, 1}},
        {"four maximums",
         ZezovTopState::kCareerGame,
         std::vector<Visit>(4, Visit{60, 60, 60}),
         {0, 0, 1, 1}},
        {"quick game", ZezovTopState::kQuickGame, ten180, {0, 0, 0, 0}},
        {"tournament", ZezovTopState::kTournamentGame, ten180, {0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        m_top->career = CareerData();
        m_top->gameType = row.gameType;
        *m_top->profiles[0] = PlayerProfile();
        play(*m_top->profiles[0], row.visits);
        makeScreen();
        EXPECT_EQ(frame(0.1f), 0) << row.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m_top->career.flag(GameOverState::kFiveMaximumsFlag + i), row.flags[i])
                << row.name << " flag " << 6 + i;
        BcState::destroy(m_over.release());
    }
}

TEST_F(GameOverTest, ActionCountsAfterOneSecondAndTheScreenFadesFromTwoToSixSeconds)
{
    m_top->profiles[0]->setMatchScore(3);
    m_top->profiles[1]->setMatchScore(2);
    makeScreen();
    pressAction(true); // held all along: only the run's second second lets it through

    // Four seconds of the winner and loser, then the table starts.
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(frame(0.5f), 0) << i;
    EXPECT_EQ(m_over->statsStarted, 0);
    // The table starts, and its run takes the rest of that frame.
    ASSERT_EQ(frame(0.5f), 0);
    EXPECT_EQ(m_over->statsStarted, 1);
    EXPECT_FLOAT_EQ(m_over->runTimer, 0.5f);
    EXPECT_STREQ(m_over->texts[GameOverState::kScore].c_str(), "3 - 2");

    pressAction(false);
    // Run time and the fade's alpha after each half-second frame of the table.
    const std::vector<std::pair<float, float>> frames{
        {1.0f, 0.0f},   {1.5f, 0.0f}, {2.0f, 0.0f},   {2.5f, 0.125f}, {3.0f, 0.25f},
        {3.5f, 0.375f}, {4.0f, 0.5f}, {4.5f, 0.625f}, {5.0f, 0.75f},  {5.5f, 0.875f},
        {6.0f, 1.0f},   {6.0f, 1.0f}, {6.0f, 1.0f}};
    for (const auto& [at, alpha] : frames)
    {
        ASSERT_EQ(frame(0.5f), 0) << at;
        EXPECT_FLOAT_EQ(m_over->runTimer, at);
        ASSERT_TRUE(m_over->fadeSprite);
        EXPECT_FLOAT_EQ(m_over->fadeSprite->alpha(), alpha) << at;
    }

    // The counters stay as the match left them.
    EXPECT_EQ(m_top->profiles[0]->matchScore(), 3u);
    EXPECT_EQ(m_top->profiles[1]->matchScore(), 2u);

    pressAction(true);
    int32_t left = 0;
    for (int i = 0; i < 4 && !left; ++i)
        left = frame(0.5f);
    EXPECT_EQ(left, 1);
}

TEST_F(GameOverTest, ActionPressedInTheFirstSecondOfTheTableIsIgnored)
{
    makeScreen();
    for (int i = 0; i < 9; ++i)
        frame(0.5f);
    ASSERT_EQ(m_over->statsStarted, 1);
    ASSERT_FLOAT_EQ(m_over->runTimer, 0.5f);
    pressAction(true);
    EXPECT_EQ(frame(0.5f), 0); // exactly 1 s: not yet
    int32_t left = 0;
    for (int i = 0; i < 3 && !left; ++i)
        left = frame(0.5f);
    EXPECT_EQ(left, 1);
    EXPECT_GT(m_over->runTimer, 1.0f);
}

TEST_F(GameOverTest, TheTableWaitsForTheStatisticsMovieToReachItsStopSection)
{
    // Key frames every 100 ms to 1 s; "stop" at 500 ms, its loop back from 900 ms.
    tools::FlashMovieText text;
    text.textures = {{"white", {"sort 20"}, {{{"map textures/white.tga"}, false}}}};
    text.labels = {{"stop", 500}, {"stop_loop", 900}};
    for (uint32_t t = 0; t <= 1000; t += 100)
        text.frames.push_back(
            {t, {tools::flashSetTexture(1), tools::flashRectangle(-1.0f, 1.0f, -0.9f, 0.9f)}});
    const std::string cache = tools::writeFlashCache(text);
    ASSERT_FALSE(cache.empty()) << tools::flashMovieProblem(text);
    m_dir.write(tools::flashCachePath("stats"), cache);
    m_dir.write(tools::flashDefaultShaderPath("stats"), tools::writeFlashShader(text));
    GsFlashMovie movie("stats");

    for (bool withMovie : {false, true})
    {
        SCOPED_TRACE(withMovie);
        makeScreen();
        m_over->statsMovie = withMovie ? &movie : nullptr;
        for (int i = 0; i < 9; ++i)
            frame(0.5f);
        ASSERT_EQ(m_over->statsStarted, 1);
        EXPECT_FALSE(m_over->tableShown());
        bool shown = false;
        for (int i = 0; i < 30; ++i)
        {
            frame(0.1f);
            movie.update();
            shown = m_over->tableShown();
            if (shown)
            {
                EXPECT_GE(movie.elapsedMs, 500u);
                break;
            }
        }
        EXPECT_EQ(shown, withMovie);
        BcState::destroy(m_over.release());
    }
}

// In a match: the winner (whose visit it was) celebrates in the result view, the loser
// takes the defeat, each once.
class GameOverSceneTest : public MatchSceneTest
{
};

TEST_F(GameOverSceneTest, TheWinnerCelebratesInTheResultViewAndTheLoserTakesTheDefeat)
{
    for (int32_t winner : {0, 1})
    {
        SCOPED_TRACE(winner);
        for (ZezovPlayer* player : m_match->players)
            player->victory = player->defeat = 0;
        m_match->currentPlayer = winner;
        m_match->cameras->currentView = 1;
        auto over = std::make_unique<GameOverState>();
        over->match = m_match.get();
        stepClock(100.0);
        EXPECT_EQ(over->update(), 0);
        EXPECT_EQ(m_match->cameras->currentView, 2);
        EXPECT_EQ(m_match->players[winner]->victory, 1);
        EXPECT_EQ(m_match->players[winner]->defeat, 0);
        EXPECT_EQ(m_match->players[1 - winner]->victory, 0);
        EXPECT_EQ(m_match->players[1 - winner]->defeat, 1);
        BcState::destroy(over.release());
    }
}

} // namespace
