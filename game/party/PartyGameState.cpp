#include "game/party/PartyGameState.h"

#include "game/frontend/PartySettings.h"
#include "game/party/PartyPlayer.h"

#include <algorithm>

PartyGameState::PartyGameState()
{
    setName("PartyGameState");
    // Black and white is a game for two.
    if (PartySettings::instance()->partyMode() == PartyPlayer::kBlackAndWhite)
    {
        m_playerCount = kMinPlayers;
        m_playersIn = kMinPlayers;
    }
}

PartyGameState::~PartyGameState()
{
    deletePlayers();
}

void PartyGameState::deletePlayers()
{
    for (PartyPlayer*& player : m_players)
    {
        delete player;
        player = nullptr;
    }
}

void PartyGameState::setPlayerCount(int32_t count)
{
    m_playerCount = std::clamp(count, kMinPlayers, kMaxPlayers);
    m_playersIn = m_playerCount;
}

void PartyGameState::setCurrentPlayer(int32_t index)
{
    if (index >= 0 && index < m_playerCount)
        m_currentPlayer = index;
}

PartyPlayer* PartyGameState::player(int32_t index) const
{
    return index >= 0 && index < m_playerCount ? m_players[index] : nullptr;
}

void PartyGameState::createPlayers()
{
    deletePlayers();
    for (int32_t index = 0; index < m_playerCount; ++index)
        m_players[index] = new PartyPlayer(this, index + 1);
    m_currentPlayer = 0;
}

int32_t PartyGameState::nextPlayer()
{
    if (PartyPlayer* current = player(m_currentPlayer))
        current->resetVisit();
    for (int32_t step = 0; step < m_playerCount; ++step)
    {
        m_currentPlayer = (m_currentPlayer + 1) % m_playerCount;
        const PartyPlayer* next = m_players[m_currentPlayer];
        if (next && !next->isOut())
            return 1;
    }
    return 0;
}

int32_t PartyGameState::countPlayersIn()
{
    m_playersIn = 0;
    for (int32_t index = 0; index < m_playerCount; ++index)
        if (m_players[index] && !m_players[index]->isOut())
            ++m_playersIn;
    return m_playersIn;
}

int32_t PartyGameState::firstPlayerIn() const
{
    for (int32_t index = 0; index < m_playerCount; ++index)
        if (m_players[index] && !m_players[index]->isOut())
            return index;
    return -1;
}

PartyPlayer* PartyGameState::firstPlayerInPlayer() const
{
    return player(firstPlayerIn());
}

void PartyGameState::onFirstUpdate()
{
    createPlayers();
}

int32_t PartyGameState::run()
{
    // The party game carries on until the player leaves it.
    return 0;
}
