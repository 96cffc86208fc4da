/*
 * Checks the party set-up values: their defaults, the limits their setters hold them to, and that
 * each instance() call reaches the same object. The fixture destroys that object before and after
 * each test, so a test starts from the defaults and leaves nothing for the next.
 */
#include "game/frontend/PartySettings.h"

#include <gtest/gtest.h>

namespace
{

class PartySettingsTest : public ::testing::Test
{
protected:
    PartySettingsTest() { PartySettings::destroyInstance(); }
    ~PartySettingsTest() override { PartySettings::destroyInstance(); }
};

TEST_F(PartySettingsTest, StartsAsTheSetUpMenuOpens)
{
    const PartySettings* settings = PartySettings::instance();
    EXPECT_EQ(settings->partyMode(), 0);
    EXPECT_EQ(settings->difficulty(), 2);
    EXPECT_EQ(settings->controlScheme(), 0);
    EXPECT_EQ(settings->playerCount(), 2);
}

TEST_F(PartySettingsTest, EachValueStaysInTheRangeTheGamesPlay)
{
    struct Case
    {
        int32_t given;
        int32_t mode;
        int32_t difficulty;
        int32_t scheme;
        int32_t players;
    };
    // One number goes to all four setters, so a row shows the ranges side by side: mode 0 to 14,
    // difficulty 0 to 4, scheme 0 to 2, players 2 to 4. Given 3, the scheme stops at 2 while the
    // others take 3.
    const Case cases[] = {
        {-1, 0, 0, 0, 2},  {0, 0, 0, 0, 2},         {1, 1, 1, 1, 2},          {2, 2, 2, 2, 2},
        {3, 3, 3, 2, 3},   {4, 4, 4, 2, 4},         {5, 5, 4, 2, 4},          {14, 14, 4, 2, 4},
        {15, 14, 4, 2, 4}, {INT32_MIN, 0, 0, 0, 2}, {INT32_MAX, 14, 4, 2, 4},
    };
    PartySettings* settings = PartySettings::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        settings->setPartyMode(c.given);
        settings->setDifficulty(c.given);
        settings->setControlScheme(c.given);
        settings->setPlayerCount(c.given);
        EXPECT_EQ(settings->partyMode(), c.mode);
        EXPECT_EQ(settings->difficulty(), c.difficulty);
        EXPECT_EQ(settings->controlScheme(), c.scheme);
        EXPECT_EQ(settings->playerCount(), c.players);
    }
}

TEST_F(PartySettingsTest, IsOneSetUpSharedByEveryReader)
{
    PartySettings::instance()->setPartyMode(11);
    EXPECT_EQ(PartySettings::instance()->partyMode(), 11);
    EXPECT_TRUE(PartySettings::instance()->isKindOf(PartySettings::staticClassId()));
}

} // namespace
