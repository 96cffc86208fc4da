/*
 * Stores the party set-up, pulling out-of-range values to the nearest bound: mode 15 is kept as
 * 14, and a player count of 1 as 2.
 */
#include "game/frontend/PartySettings.h"

#include <algorithm>

void PartySettings::setPartyMode(int32_t mode)
{
    m_partyMode = std::clamp(mode, 0, kModeCount - 1);
}

void PartySettings::setDifficulty(int32_t difficulty)
{
    m_difficulty = std::clamp(difficulty, 0, kMaxDifficulty);
}

void PartySettings::setControlScheme(int32_t scheme)
{
    m_controlScheme = std::clamp(scheme, 0, kControlSchemeCount - 1);
}

void PartySettings::setPlayerCount(int32_t count)
{
    m_playerCount = std::clamp(count, kMinPlayers, kMaxPlayers);
}
