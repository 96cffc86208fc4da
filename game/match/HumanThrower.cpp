#include "game/match/HumanThrower.h"

#include "game/match/Dartboard.h"
#include "game/match/ZezovGameState.h"

HumanThrower::HumanThrower() = default;

HumanThrower::~HumanThrower() = default;

int32_t HumanThrower::update()
{
    return 0;
}

void HumanThrower::draw() {}

BcVector3 HumanThrower::launchTarget()
{
    return aimPoint;
}

void HumanThrower::resetAim(int32_t needsDouble)
{
    if (!owner || !owner->board)
        return;
    aimPoint = owner->board->aimPoint(20, needsDouble ? 2 : 3, 1);
}
