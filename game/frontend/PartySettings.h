#pragma once

#include "base/BcSingletonObject.h"

#include <cstdint>

// The party set-up chosen in the party menus and read by the party games: the mode, the
// difficulty, the control scheme and the number of players. Every setter keeps its value in
// the range the games can play with, so a reader never has to check it again.
class PartySettings : public BcSingletonObject<PartySettings>
{
    BC_DECLARE_CLASS(PartySettings, BcSingletonObject<PartySettings>)

public:
    static constexpr int32_t kModeCount = 15;
    static constexpr int32_t kMaxDifficulty = 4;
    static constexpr int32_t kControlSchemeCount = 3;
    static constexpr int32_t kMinPlayers = 2;
    static constexpr int32_t kMaxPlayers = 4;

    PartySettings() = default;

    // The party mode, 0..14 (0 standard 701 ... 14 shanghai).
    int32_t partyMode() const { return m_partyMode; }
    // 0 (slowest aim) .. 4.
    int32_t difficulty() const { return m_difficulty; }
    // 0 sweep, 1 swing, 2 free aim.
    int32_t controlScheme() const { return m_controlScheme; }
    // 2..4.
    int32_t playerCount() const { return m_playerCount; }

    // Each setter clamps to the range above.
    void setPartyMode(int32_t mode);
    void setDifficulty(int32_t difficulty);
    void setControlScheme(int32_t scheme);
    void setPlayerCount(int32_t count);

private:
    int32_t m_partyMode = 0;
    int32_t m_difficulty = 2;
    int32_t m_controlScheme = 0;
    int32_t m_playerCount = kMinPlayers;
};
