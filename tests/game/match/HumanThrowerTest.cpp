#include "tests/game/match/MatchSceneSupport.h"

#include "game/match/HumanThrower.h"

namespace
{

using HumanThrowerTest = MatchSceneTest;

TEST_F(HumanThrowerTest, ANewVisitAimsAtDoubleOrTreble20AndTheAimIsTheLaunchPoint)
{
    HumanThrower& thrower = *m_top->humanThrower;
    const BcVector3 start{1.0f, 2.0f, 3.0f};
    thrower.aimPoint = start;
    thrower.resetAim(1); // without a match there is no board to aim at
    EXPECT_EQ(thrower.aimPoint.x, start.x);
    EXPECT_EQ(thrower.aimPoint.y, start.y);

    thrower.owner = m_match.get();
    struct Case
    {
        int32_t needsDouble;
        int32_t multiplier;
    };
    for (const Case& c : {Case{1, 2}, Case{0, 3}})
    {
        thrower.resetAim(c.needsDouble);
        int32_t number = 0, multiplier = 0;
        m_match->board->scoreAt(thrower.aimPoint.x, thrower.aimPoint.y, thrower.aimPoint.z,
                                number, multiplier);
        EXPECT_EQ(number, 20);
        EXPECT_EQ(multiplier, c.multiplier);
        const BcVector3 target = thrower.launchTarget();
        EXPECT_EQ(target.x, thrower.aimPoint.x);
        EXPECT_EQ(target.y, thrower.aimPoint.y);
    }
}

} // namespace
