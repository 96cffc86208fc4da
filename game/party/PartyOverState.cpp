/*
 * Plays a sound on entry, then lets render turn a highlight picture a step further on each call
 * while run polls the action that ends the state. The sprite belongs to the party game and is only
 * borrowed for the draw.
 */
#include "game/party/PartyOverState.h"

#include "game/party/PartyGameState.h"
#include "platform/OsActionMap.h"
#include "scene/GsSprite.h"
#include "sound/SndSFXManager.h"

namespace
{

constexpr float kFullTurn = 6.2831855f;

} // namespace

PartyOverState::PartyOverState()
{
    setName("PartyOverState");
}

void PartyOverState::onFirstUpdate()
{
    m_partyGame = dynamic_cast<PartyGameState*>(parent());
    m_actionHandle = OsActionMap::instance()->intern("Action");
}

int32_t PartyOverState::enter()
{
    SndSFXManager::instance()->playSound("PartyGames.audio", "party_over", nullptr);
    return 1;
}

int32_t PartyOverState::run()
{
    return OsActionMap::instance()->value(m_actionHandle) > 0.0f ? 1 : 0;
}

void PartyOverState::render()
{
    GsSprite* sprite = m_partyGame ? m_partyGame->backgroundSprite() : nullptr;
    if (sprite)
    {
        // The party game drew the board with this sprite just before: it is board-sized.
        sprite->setBitmap(m_partyGame->highlightBitmap(PartyGameState::kHighlightSingle));
        sprite->draw({0.0f, 0.0f, 0.0f}, m_spinAngle, 0, 1, 0);
    }
    m_spinAngle += kSpinStep;
    // Taking off a whole turn, not resetting to 0, keeps the rotation even: 6.5 becomes about
    // 0.217.
    if (m_spinAngle > kFullTurn)
        m_spinAngle -= kFullTurn;
}
