/*
 * Makes match states, preferring a maker that was set.
 */
#include "game/match/MatchFactory.h"

#include "game/match/ZezovGameState.h"

BcState* MatchFactory::makeMatch() const
{
    if (m_maker)
        return m_maker();
    return new ZezovGameState();
}
