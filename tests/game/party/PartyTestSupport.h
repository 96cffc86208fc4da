#pragma once

#include "base/BcLog.h"
#include "base/BcResourceManager.h"
#include "base/BcState.h"
#include "game/frontend/PartySettings.h"
#include "game/frontend/StringTableManager.h"
#include "game/party/PartyGameState.h"
#include "game/party/PartyPlayer.h"
#include "tests/game/party/PartyChainStandIn.h"
#include "tests/support/TempDirectory.h"
#include "tools/StrWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace party_test
{

// A dart as the board lookup gives it.
struct Dart
{
    int32_t number;
    int32_t multiplier;
    uint32_t flags;
    uint32_t ring;
};

// "s20", "d3", "t7", "ob" (outer bull), "b" (bull), "m" (miss).
inline Dart parseBed(const char* bed)
{
    if (std::strcmp(bed, "m") == 0)
        return {-1, -1, 0, 0};
    if (std::strcmp(bed, "ob") == 0)
        return {25, 1, 0x100000, 8};
    if (std::strcmp(bed, "b") == 0)
        return {50, 1, 0x200000, 16};
    const int32_t number = std::atoi(bed + 1);
    EXPECT_TRUE(number >= 1 && number <= 20) << bed;
    const uint32_t flag = number >= 1 && number <= 20 ? 1u << (number - 1) : 0;
    switch (bed[0])
    {
    case 's':
        return {number, 1, flag, 1};
    case 'd':
        return {number, 2, flag, 2};
    case 't':
        return {number, 3, flag, 4};
    default:
        ADD_FAILURE() << "bad bed " << bed;
        return {-1, -1, 0, 0};
    }
}

// The dart lands for `player` and goes through its mode's rule, as the play state does it.
inline int32_t throwDart(PartyPlayer& player, const Dart& dart)
{
    player.setLastDart(dart.number, dart.multiplier, dart.flags, dart.ring);
    EXPECT_EQ(player.landDart(), 1);
    int32_t number = 0;
    int32_t multiplier = 0;
    uint32_t flags = 0;
    uint32_t ring = 0;
    player.lastDart(number, multiplier, flags, ring);
    return player.evaluateHit(number, multiplier, flags, ring);
}

inline int32_t throwDart(PartyPlayer& player, const char* bed)
{
    return throwDart(player, parseBed(bed));
}

// A party game of `mode` for `players` players, in a working folder that holds the
// "PartyGame" table (item 16 "Player"). The hit and miss lines of the clock rules are muted.
class PartyFixture : public ::testing::Test
{
protected:
    PartyFixture() : m_cwd(m_dir.path())
    {
        StringTableManager::destroyInstance();
        PartySettings::destroyInstance();
        std::vector<std::string> texts(20, "");
        texts[16] = "Player";
        m_dir.write("Strings/PartyGame_eng.str", tools::writeStr(tools::strTableOf(texts)));
        StringTableManager::instance()->setLanguage(1);
        m_wasSuppressed = logSuppressed();
        setLogSuppressed(1);
    }

    ~PartyFixture() override
    {
        BcState::destroy(m_game);
        // The players' bitmap requests go unanswered with them.
        BcResourceManager::destroyInstance();
        setLogSuppressed(m_wasSuppressed);
        StringTableManager::destroyInstance();
        PartySettings::destroyInstance();
    }

    // Builds the party game as the top state does and lets its first update make the
    // players.
    PartyGameState& makeGame(int32_t mode, int32_t players)
    {
        BcState::destroy(m_game);
        BcResourceManager::destroyInstance();
        PartySettings::instance()->setPartyMode(mode);
        PartySettings::instance()->setPlayerCount(players);
        m_game = new PartyGameState();
        m_game->setMode(mode);
        m_game->setPlayerCount(players);
        holdChain(*m_game);
        m_game->update();
        return *m_game;
    }

    PartyPlayer& player(int32_t index)
    {
        PartyPlayer* found = m_game ? m_game->player(index) : nullptr;
        EXPECT_NE(found, nullptr) << "player index " << index;
        return *found;
    }

    TempDirectory m_dir;
    ScopedWorkingDirectory m_cwd;
    PartyGameState* m_game = nullptr;
    int m_wasSuppressed = 0;
};

} // namespace party_test
