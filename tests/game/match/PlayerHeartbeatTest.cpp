/*
 * Finds out when a player's heart beats by listening to the mixed sound rather than by reading a
 * timer. The fixture puts a four-sample tone in a sound bank and sets up a match with a board.
 * beats() then steps clock, player and mixer together and returns the times at which the tone
 * began. The test runs a table of situations through it and compares both the tension and the
 * spacing of the beats.
 */
#include "base/BcTimer.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/ComputerThrower.h"
#include "game/match/Dartboard.h"
#include "game/match/HumanThrower.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "tests/sound/SoundTestSupport.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <memory>
#include <vector>

namespace
{

// One simulated frame in milliseconds, which is also the finest spacing at which a beat can be
// timed.
constexpr double kFrameMs = 5.0;

// A player aiming in a match whose "Other.audio" bank has a short "heartbeat" tone; the
// capture tells in which frames a beat started.
class PlayerHeartbeatTest : public BankTest
{
protected:
    PlayerHeartbeatTest()
    {
        // These singletons outlive a test, so they are dropped before the top state is built and
        // once more after it is gone.
        resetWorld();
        BcTimer::destroyInstance();
        device->setCategoryVolume("full", 1.0f);
        writeMono16("Sounds/Beat.wav", {1000, 1000, 1000, 1000});
        tools::AudioLayerText layer;
        layer.sample = "Sounds/Beat.wav";
        layer.mixGroup = "full";
        EXPECT_NE(loadBank("Other.audio", {{"heartbeat", "", {layer}, {}}}), nullptr);
        m_top = std::make_unique<ZezovTopState>();
        m_match.board = new Dartboard();
    }
    ~PlayerHeartbeatTest() override
    {
        // Objects are released while the top state and the registries still exist; the registries
        // go last.
        GsObjectRegistry::instance()->releaseObjects();
        m_top.reset();
        resetWorld();
        BcTimer::destroyInstance();
    }

    static void resetWorld()
    {
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsValueSamplerManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    // Seconds at which a beat started over `seconds` of frames.
    std::vector<double> beats(ZezovPlayer& p, double seconds)
    {
        std::vector<double> at;
        for (double now = 0.0; now < seconds; now += kFrameMs / 1000.0)
        {
            // The clock moves first, so the player sees 5 ms elapsed even in the pass recorded as
            // time 0.
            advanceClock(kFrameMs);
            p.updateHeartbeat();
            // The tone is positive from its first sample, so a positive first sample here means
            // that a beat started in this frame.
            const std::vector<int16_t> left = mixLeft(4);
            if (!left.empty() && left[0] > 0)
                at.push_back(now);
            // Runs past the end of the four-sample tone, so that one beat isn't counted again in
            // the next frame.
            mix(64);
            device->update(0.0f);
        }
        return at;
    }

    std::unique_ptr<ZezovTopState> m_top;
    ZezovGameState m_match;
};

TEST_F(PlayerHeartbeatTest, OnlyATenseHumanHearsItsHeartAtTwoLessAQuarterOfTheTension)
{
    struct Row
    {
        const char* what;
        int32_t human;
        int32_t aiming;
        int32_t remaining;
        int32_t visitTotal;
        int32_t number; // aimed bed; 0 aims off the board
        int32_t multiplier;
        float tension;
    };
    // The rows vary one condition at a time: the computer row has the tension of the single 20 row
    // but must stay silent.
    const Row rows[] = {
        {"calm: far from a finish", 1, 1, 501, 0, 20, 3, 0.05f},
        {"near a finish at single 20", 1, 1, 100, 0, 20, 1, 160.0f / 360.0f},
        {"near a finish at the bull", 1, 1, 170, 0, 50, 1, 130.0f / 360.0f},
        {"aiming off the board", 1, 1, 60, 0, 0, 0, 0.5f},
        {"a maximum on", 1, 1, 501, 120, 20, 3, 0.5f},
        {"a computer near a finish", 0, 1, 100, 0, 20, 1, 160.0f / 360.0f},
        {"a human not aiming", 1, 0, 100, 0, 20, 1, 0.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        auto* p = new ZezovPlayer(BcString("pellow"), &m_match, 0, row.human);
        m_match.players[0] = p;
        p->remaining = row.remaining;
        p->visitTotal = row.visitTotal;
        p->aiming = row.aiming;
        // An aim 300 units to the side of the face centre stands for a miss; rows with a bed
        // replace it.
        BcVector3 aim = m_match.board->faceCentre() + BcVector3(300.0f, 0.0f, 0.0f);
        if (row.number > 0)
            aim = m_match.board->aimPoint(row.number, row.multiplier, 0);
        p->thrower->aimPoint = aim;

        // Eight seconds hold five beats at these tensions: at 0.5 the period is 1.875 s, giving
        // beats near 0, 1.875, 3.75, 5.625 and 7.5.
        const std::vector<double> at = beats(*p, 8.0);
        EXPECT_NEAR(p->tension(), row.tension, 1e-6f);
        if (row.aiming)
        {
            EXPECT_NEAR(p->thrower->tension, row.tension, 1e-6f) << "the thrower is told";
        }
        // Silent rows have tension 0 or 0.05 or belong to the computer; the lowest one that must
        // sound is 130/360, about 0.36.
        if (!row.human || row.tension <= 0.1f)
        {
            EXPECT_TRUE(at.empty()) << at.size() << " beats";
            continue;
        }
        ASSERT_GE(at.size(), 4u);
        EXPECT_LE(at[0], 2 * kFrameMs / 1000.0) << "the first beat comes at once";
        // More tension shortens the period slightly: 160/360 gives 2 - 0.111, about 1.889 s.
        const double period = 2.0 - row.tension * 0.25;
        // Beats start on frame boundaries, so a gap may be off by up to one frame.
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - at[i - 1], period, kFrameMs / 1000.0 + 1e-6) << "beat " << i;
    }
}

} // namespace
