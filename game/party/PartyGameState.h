#pragma once

#include "base/BcState.h"

#include <cstdint>

class PartyPlayer;

// The party-game mode: the state that owns the players of a party game and keeps the turn
// order among them.
class PartyGameState : public BcState
{
    BC_DECLARE_CLASS(PartyGameState, BcState)

public:
    static constexpr int32_t kMaxPlayers = 4;
    static constexpr int32_t kMinPlayers = 2;
    // The mode before the set-up is copied in: no party mode.
    static constexpr int32_t kNoMode = 15;

    // Four players (two for black and white) until the set-up is copied in.
    PartyGameState();
    ~PartyGameState() override;

    // The set-up chosen in the party menus, copied in before the first update. The count
    // is kept to 2..4 and sets both the player count and the players still in.
    void setMode(int32_t mode) { m_mode = mode; }
    void setPlayerCount(int32_t count);

    int32_t mode() const { return m_mode; }
    int32_t playerCount() const { return m_playerCount; }
    int32_t playersIn() const { return m_playersIn; }
    int32_t currentPlayer() const { return m_currentPlayer; }
    // Makes player `index` the one whose turn it is; an index outside the players is ignored.
    void setCurrentPlayer(int32_t index);
    // Player `index`, or null outside 0 .. playerCount - 1 and before the players are made.
    PartyPlayer* player(int32_t index) const;

    // Makes the players 1 .. playerCount, each reset for the mode, and gives player 1 the
    // turn. Players made before are replaced.
    void createPlayers();

    // Ends the current player's visit and passes the turn on to the next player still in:
    // 1 when one was found, 0 when every player is out (the turn then stays where the
    // search stopped).
    int32_t nextPlayer();
    // Counts the players still in, keeps the count and returns it.
    int32_t countPlayersIn();
    // The lowest index of a player still in, -1 when none.
    int32_t firstPlayerIn() const;
    // That player itself, or null.
    PartyPlayer* firstPlayerInPlayer() const;

protected:
    void onFirstUpdate() override;
    int32_t run() override;

private:
    void deletePlayers();

    PartyPlayer* m_players[kMaxPlayers] = {};
    int32_t m_currentPlayer = 0;
    int32_t m_mode = kNoMode;
    int32_t m_playerCount = kMaxPlayers;
    int32_t m_playersIn = kMaxPlayers;
};
