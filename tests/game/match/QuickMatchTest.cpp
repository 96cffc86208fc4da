/*
 * Tests how a comma-separated quick match request is checked, started and repeated. The fixture
 * writes a strings table, clears the QuickMatch singleton and makes a new top state. A test stores
 * a text with request(), start() turns it into the round, profiles and flags of that state, and
 * matchEnded() tells whether another match of the same request is due. The order matters: start()
 * succeeds once a match and is refused again until matchEnded() has returned true.
 */
#include "game/match/QuickMatch.h"

#include "game/frontend/ZezovTopState.h"
#include "game/match/PlayerProfile.h"
#include "game/match/QuickMatchState.h"
#include "tests/game/match/MatchTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A "Players" table whose roster names (items 0-10) are "name0".."name10" and whose text
// column c (2-6) holds "c<c>-<i>" for roster index i.
class QuickMatchTest : public MatchTest
{
protected:
    QuickMatchTest()
    {
        // 71 entries are just enough: the last one written is 12 + 12 * 4 + 10 = 70, column 6 of
        // roster index 10.
        std::vector<std::string> players(71, "");
        for (int i = 0; i <= 10; ++i)
        {
            // Formatted, not concatenated: GCC's optimised build misreads the concatenation.
            players[static_cast<size_t>(i)] = BcString().format("name%d", i).c_str();
            // Column c + 2 begins at item 12 + 12 * c, so column 2 of index 6 is item 18. Eleven
            // of each twelve items are filled; 11, 23, 35, 47 and 59 stay empty.
            for (int c = 0; c < 5; ++c)
                players[static_cast<size_t>(12 + 12 * c + i)] =
                    BcString().format("c%d-%d", c + 2, i).c_str();
        }
        m_dir.write("Strings/Players_eng.str", tools::writeStr(tools::strTableOf(players)));
        // The singleton outlives a test object. It is dropped here and in the destructor so that a
        // request or match count from an earlier test does not reach this one.
        QuickMatch::destroyInstance();
        m_top = std::make_unique<ZezovTopState>();
    }
    ~QuickMatchTest() override
    {
        // Released from the unique_ptr first, so that the state is not deleted a second time when
        // the member goes.
        BcState::destroy(m_top.release());
        QuickMatch::destroyInstance();
    }

    std::unique_ptr<ZezovTopState> m_top;
};

TEST_F(QuickMatchTest, ParsesFiveOrSixValuesInTheirRangesAndSaysWhatIsWrong)
{
    struct Row
    {
        // expect is compared only when ok is true. why is used only when ok is false, as a
        // fragment to be found in the message, so the rest of the wording is free.
        const char* text;
        bool ok;
        QuickMatch::Settings expect;
        const char* why;
    };
    // Five values give one match. A comma at the end counts as an empty sixth value, while
    // semicolons leave one single value, which fails on the count. The twenty-digit number is too
    // big even for 64 bits and must be refused, not wrapped into the range.
    const std::vector<Row> rows = {
        {"301,1,1,0,6", true, {301, 1, 1, 0, 6, 1}, ""},
        {"701,9,9,1,10", true, {701, 9, 9, 1, 10, 1}, ""},
        {"501,3,2,1,1", true, {501, 3, 2, 1, 1, 1}, ""},
        {"301,1,1,0,6,10", true, {301, 1, 1, 0, 6, 10}, ""},
        {"301,1,1,0,6,1000", true, {301, 1, 1, 0, 6, 1000}, ""},
        {"", false, {}, "empty"},
        {"301,1,1,0", false, {}, "five values"},
        {"301,1,1,0,6,7,1", false, {}, "more than six"},
        {"301,1,1,0,6,", false, {}, "value 6 is not a whole number"},
        {"301,1,1,0,6,0", false, {}, "matches must be 1 to 1000"},
        {"301,1,1,0,6,1001", false, {}, "matches"},
        {"301;1;1;0;6", false, {}, "five values"},
        {"301,x,1,0,6", false, {}, "value 2 is not a whole number"},
        {"300,1,1,0,6", false, {}, "301, 501 or 701"},
        {"301,0,1,0,6", false, {}, "legs"},
        {"301,1,10,0,6", false, {}, "sets"},
        {"301,1,1,2,6", false, {}, "double in"},
        {"301,1,1,0,0", false, {}, "opponent"},
        {"301,1,1,0,11", false, {}, "opponent"},
        {"301,1,1,0,99999999999999999999", false, {}, "value 5"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        // New for each row, so values or a message left by an earlier row cannot make a later one
        // pass.
        QuickMatch::Settings s;
        BcString why;
        EXPECT_EQ(QuickMatch::parse(row.text, s, why), row.ok);
        if (row.ok)
        {
            EXPECT_EQ(s.startScore, row.expect.startScore);
            EXPECT_EQ(s.legsToWinSet, row.expect.legsToWinSet);
            EXPECT_EQ(s.setsToWin, row.expect.setsToWin);
            EXPECT_EQ(s.doubleIn, row.expect.doubleIn);
            EXPECT_EQ(s.opponent, row.expect.opponent);
            EXPECT_EQ(s.matches, row.expect.matches);
        }
        else
            EXPECT_NE(std::string(why.c_str()).find(row.why), std::string::npos) << why.c_str();
    }
}

TEST_F(QuickMatchTest, OpponentAccuracyFollowsTheRosterIndex)
{
    const float expect[11] = {0.0f, 0.7f, 0.3f, 0.7f, 0.2f, 0.5f, 0.0f, 0.0f, 0.5f, 0.3f, 0.2f};
    for (int32_t i = 0; i <= 10; ++i)
        EXPECT_FLOAT_EQ(QuickMatch::opponentAccuracy(i), expect[i]) << i;
}

TEST_F(QuickMatchTest, AGoodRequestSelectsTheQuickGameRecordAndStartsTheMatch)
{
    // The record of a previous match is replaced.
    m_top->currentMatch.setRound(0, "old", 2, 0.1f, 1, 5, 5, 701);
    // Two humans beforehand, so the 1 expected below shows that start() sets the count itself.
    m_top->humanPlayers = 2;
    QuickMatch::instance()->request("301,2,3,1,6");
    ASSERT_TRUE(QuickMatch::instance()->start(*m_top));

    const TournamentRound& round = m_top->currentMatch.round(0);
    EXPECT_EQ(m_top->currentMatch.currentRound(), 0);
    // The text "301,2,3,1,6" gives different numbers for legs and sets, so swapping the two would
    // show.
    EXPECT_EQ(round.startScore, 301);
    EXPECT_EQ(round.legsToWinSet, 2);
    EXPECT_EQ(round.setsToWinMatch, 3);
    EXPECT_EQ(round.doubleIn, 1);
    EXPECT_EQ(round.opponent, 6);
    EXPECT_FLOAT_EQ(round.opponentAccuracy, 0.0f);
    EXPECT_EQ(round.result, TournamentRound::kNotPlayed);
    EXPECT_EQ(m_top->currentMatch.secondName(), "Environment1v2");
    // The settings have to be in the quick game record as well as in the current match.
    EXPECT_EQ(m_top->quickGameRecord->round(0).startScore, 301);
    EXPECT_EQ(m_top->gameType, ZezovTopState::kQuickGame);
    EXPECT_EQ(m_top->humanPlayers, 1);

    // Roster name 1 plays the opponent number 6, with their text columns.
    const PlayerProfile& human = *m_top->profiles[0];
    const PlayerProfile& opponent = *m_top->profiles[1];
    EXPECT_EQ(human.name(), "name1");
    EXPECT_EQ(human.modelName(), "name1");
    EXPECT_EQ(human.secondName(), "c2-1");
    EXPECT_EQ(human.thirdName(), "c3-1");
    EXPECT_EQ(human.extraString(2), "c6-1");
    EXPECT_EQ(opponent.name(), "name6");
    EXPECT_EQ(opponent.secondName(), "c2-6");

    EXPECT_EQ(m_top->restartFrontEnd, 0);
    EXPECT_EQ(m_top->loadingScreen, 1);
    // The request is taken once.
    EXPECT_FALSE(QuickMatch::instance()->requested());
    EXPECT_FALSE(QuickMatch::instance()->start(*m_top));
}

// A request for three matches starts the match again as each ends, and after the third no
// more; a request without the count plays one.
TEST_F(QuickMatchTest, EachMatchOfTheRequestStartsAfterTheOneBefore)
{
    QuickMatch& quick = *QuickMatch::instance();
    quick.request("301,1,1,0,6,3");
    for (int match = 1; match <= 3; ++match)
    {
        SCOPED_TRACE(match);
        // The old 701 round is put back before each start, so finding 301 proves that every match
        // writes the round anew, not just the first.
        m_top->currentMatch.setRound(0, "old", 2, 0.1f, 1, 5, 5, 701);
        ASSERT_TRUE(quick.start(*m_top));
        EXPECT_EQ(m_top->currentMatch.round(0).startScore, 301);
        EXPECT_FALSE(quick.start(*m_top)) << "taken once a match";
        EXPECT_EQ(quick.matchEnded(), match < 3);
        EXPECT_EQ(quick.requested(), match < 3);
    }
    EXPECT_FALSE(quick.start(*m_top));
    EXPECT_FALSE(quick.matchEnded());
    // A used-up request does not block the singleton: a new text can be started at once.
    quick.request("301,1,1,0,6");
    ASSERT_TRUE(quick.start(*m_top));
    EXPECT_FALSE(quick.matchEnded());
    EXPECT_FALSE(quick.requested());
}

TEST_F(QuickMatchTest, ABadRequestIsLoggedAndTheGameStartsAsUsual)
{
    // One text has too few values, the other a start score out of range; both have to leave the
    // round at 701.
    for (const char* text : {"301,1,1,0", "901,1,1,0,6"})
    {
        SCOPED_TRACE(text);
        m_top->currentMatch.setRound(0, "old", 2, 0.1f, 1, 5, 5, 701);
        QuickMatch::instance()->request(text);
        EXPECT_FALSE(QuickMatch::instance()->start(*m_top));
        EXPECT_EQ(m_top->currentMatch.round(0).startScore, 701) << "nothing changed";
        // A refused request leaves this at 1, where a started match has 0.
        EXPECT_EQ(m_top->restartFrontEnd, 1);
        EXPECT_NE(errorLog().find(BcString().format("ZEZOV_QUICK_MATCH=\"%s\"", text).c_str()),
                  std::string::npos);
    }
    // No request at all: nothing to start.
    QuickMatch::instance()->request(nullptr);
    EXPECT_FALSE(QuickMatch::instance()->start(*m_top));
}

} // namespace
