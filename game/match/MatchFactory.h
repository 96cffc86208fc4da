#pragma once

#include "base/BcSingletonObject.h"

#include <functional>

class BcState;

// Where the tournament and career flows get the state that plays one match: a
// ZezovGameState unless a maker was set (tests set one that records a chosen result).
class MatchFactory : public BcSingletonObject<MatchFactory>
{
    BC_DECLARE_CLASS(MatchFactory, BcSingletonObject<MatchFactory>)

public:
    using Maker = std::function<BcState*()>;

    MatchFactory() = default;
    ~MatchFactory() override = default;

    // A new match state, owned by the caller; its state name is "ZezovGameState".
    BcState* makeMatch() const;
    // An empty maker goes back to the real match.
    void setMaker(Maker maker) { m_maker = std::move(maker); }

private:
    Maker m_maker;
};
