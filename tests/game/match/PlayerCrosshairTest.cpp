/*
 * Draws one player in a frame of its own and inspects the vertices that reach the shared freeform
 * batcher. The fixture gives the crosshair a shader it can load, and drawnBy() returns what one
 * player's drawing added. The test takes a human through not aiming, aiming and aim ended, with a
 * computer player for contrast.
 */
#include "tests/game/match/PlayerCharacterSupport.h"

#include "game/match/AimOverlay.h"
#include "game/match/HumanThrower.h"
#include "render/RcFreeformState.h"

#include <vector>

namespace
{

using namespace charactertest;

// The player shows its thrower's crosshair when it is drawn, only while a human aims.
class PlayerCrosshairTest : public PlayerCharacterTest
{
protected:
    PlayerCrosshairTest()
    {
        // The script has to exist before the crosshair's load below asks for it.
        write("Shaders/Crosshair/Crosshair.shader",
              tools::writeShaderScript({{"crosshair", {"cull none"}, {{{"map textures/red.tga"}}}}}));
        m_top->humanThrower->crosshair->load();
        BcResourceManager::instance()->loadRequested();
    }

    // The vertices the player's drawing adds to the batcher in one frame after its update.
    std::vector<RcVertex> drawnBy(ZezovPlayer& p)
    {
        render();
        std::vector<RcVertex> added;
        renderer->beginFrame();
        const RcFreeformState& state = *RcFreeformBatcher::instance()->state();
        // The batcher is shared, so only vertices past this count belong to the player.
        const uint32_t before = state.vertexCount;
        p.onVisible();
        for (uint32_t i = before; i < state.vertexCount; ++i)
            added.push_back(state.vertices[i]);
        renderer->endFrame();
        return added;
    }
};

TEST_F(PlayerCrosshairTest, OnlyAnAimingHumanDrawsTheCrosshairAroundItsAim)
{
    writeCharacter(character("Zezov/Thrower", true));
    ZezovPlayer& human = makePlayer("human", "Zezov/Thrower", 0, 1);
    ZezovPlayer& computer = makePlayer("fairclough", "Zezov/Thrower", 1, 0);
    HumanThrower& thrower = *human.thrower;
    // The human uses the top state's own thrower, the one whose crosshair the fixture loaded.
    ASSERT_EQ(&thrower, m_top->humanThrower.get());
    ASSERT_NE(thrower.crosshair->bitmap(), nullptr);

    EXPECT_TRUE(drawnBy(human).empty()) << "not aiming yet";
    human.takeDart();
    thrower.aimPoint = {4.0f, 172.0f, 1.5f};
    advance(0.05);
    thrower.update();
    const std::vector<RcVertex> shown = drawnBy(human);
    // Two triangles make the square; the exact count also keeps the loop below from passing on
    // nothing.
    ASSERT_EQ(shown.size(), 6u);
    const AimOverlay& crosshair = *thrower.crosshair;
    for (const RcVertex& v : shown)
    {
        // Each corner lies exactly halfSize from the centre on both axes.
        EXPECT_NEAR(std::fabs(v.position.x - crosshair.centre.x), crosshair.halfSize, 1e-4);
        EXPECT_NEAR(std::fabs(v.position.y - crosshair.centre.y), crosshair.halfSize, 1e-4);
        EXPECT_EQ(v.position.z, 2.5f);
        // The wobble keeps the square over the aim.
        EXPECT_LT(std::fabs(crosshair.centre.x - 4.0f), crosshair.halfSize);
        EXPECT_LT(std::fabs(crosshair.centre.y - 172.0f), crosshair.halfSize);
    }

    computer.takeDart();
    EXPECT_TRUE(drawnBy(computer).empty()) << "a computer shows no crosshair";
    // Ending the aim is enough to hide the crosshair, with no further thrower update.
    human.endHumanAim();
    EXPECT_TRUE(drawnBy(human).empty()) << "the aim is over";
}

} // namespace
