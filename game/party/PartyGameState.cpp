#include "game/party/PartyGameState.h"

#include "base/BcLog.h"
#include "game/frontend/PartySettings.h"
#include "game/party/PartyPlayer.h"
#include "scene/GsFlashMovie.h"

#include <algorithm>

PartyGameState::PartyGameState()
{
    setName("PartyGameState");
    m_popupQueue.fill(-1);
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

int32_t PartyGameState::nextPlayer(int32_t quiet)
{
    if (PartyPlayer* current = player(m_currentPlayer))
        current->resetVisit();
    for (int32_t step = 0; step < m_playerCount; ++step)
    {
        m_currentPlayer = (m_currentPlayer + 1) % m_playerCount;
        const PartyPlayer* next = m_players[m_currentPlayer];
        if (next && !next->isOut())
        {
            if (!quiet)
                showHud(kHudPlayer + m_currentPlayer, 1);
            return 1;
        }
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
    // The party game carries on until the player leaves it or quits from the pause.
    return m_quit ? 1 : 0;
}

// ---- HUD services

void PartyGameState::setHudItem(int32_t item, std::unique_ptr<GsFlashMovie> movie)
{
    if (item < 0 || item >= kHudItemCount)
    {
        logError("PartyGameState: no HUD item %d", item);
        return;
    }
    m_hud[static_cast<size_t>(item)] = std::move(movie);
}

GsFlashMovie* PartyGameState::hudItem(int32_t item) const
{
    return item >= 0 && item < kHudItemCount ? m_hud[static_cast<size_t>(item)].get() : nullptr;
}

void PartyGameState::showHud(int32_t item, int32_t onlyIfIdle)
{
    GsFlashMovie* movie = hudItem(item);
    if (movie && (!onlyIfIdle || !movie->playing))
        movie->startPlaying();
}

int32_t PartyGameState::isHudPlaying(int32_t item) const
{
    const GsFlashMovie* movie = hudItem(item);
    return movie ? movie->playing : 0;
}

void PartyGameState::queuePopup(int32_t item)
{
    if (!hudItem(item))
        return;
    for (int32_t& entry : m_popupQueue)
    {
        if (entry == -1)
        {
            entry = item;
            return;
        }
    }
}

int32_t PartyGameState::popupsPlaying()
{
    for (int32_t entry : m_popupQueue)
    {
        const GsFlashMovie* movie = hudItem(entry);
        if (movie && movie->playing && !movie->held)
            return 1;
    }
    clearPopups();
    return 0;
}

void PartyGameState::clearPopups()
{
    m_popupQueue.fill(-1);
}

int32_t PartyGameState::queuedPopup(int32_t slot) const
{
    return slot >= 0 && slot < kPopupQueueSize ? m_popupQueue[static_cast<size_t>(slot)] : -1;
}

void PartyGameState::declareWinner(int32_t index)
{
    m_winner = index;
    const bool cricket = m_mode == PartyPlayer::kCricketUs || m_mode == PartyPlayer::kCricketUk;
    showHud((cricket ? kHudSide : kHudPlayer) + index, 0);
    showHud(kHudWinner, 0);
}
