#pragma once

#include "base/BcObject.h"

#include <cstdint>

// One of the two players of a match. So far only the x01 bookkeeping the throwers read;
// the character, its darts and its animations join it later.
class ZezovPlayer : public BcObject
{
    BC_DECLARE_CLASS(ZezovPlayer, BcObject)

public:
    ZezovPlayer() = default;

    // Score still needed in this leg.
    int32_t remaining = 501;
    // Points scored by the darts thrown so far in this visit.
    int32_t visitTotal = 0;
};
