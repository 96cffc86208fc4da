/*
 * Sets up a fixture for tests that need a whole match scene without running the game. The
 * constructor switches to a virtual clock, clears the shared singletons, fills the static camera
 * and then builds the top state and the match on it. Tests move time with stepClock, change the
 * round with setRound and compare a chosen camera with point. The destructor undoes this and
 * clears the singletons again, so that no state passes to the next test.
 */
#pragma once

#include "base/BcFrameClock.h"
#include "base/BcTimer.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/ComputerThrower.h"
#include "game/match/Dartboard.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "objects/GsCameraPoint.h"
#include "objects/StaticCamera.h"
#include "platform/OsActionMap.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/game/match/MatchTestSupport.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <memory>

// A match with a board, two players and its camera set, under a top state whose current
// match has one round. The static camera holds a point for every match camera name, each
// at its own place so that tests can tell which was chosen.
class MatchSceneTest : public MatchTest
{
protected:
    static constexpr const char* kNames[] = {
        "BoardCamHuman@z1", "BoardCamCPU@z1",    "BoardCamCPUHigh@z1", "PlayerCam@z1",
        "StageCam@z1",      "BoardCamDouble@z1", "CollectCam@z1",      "CollectCam2@z1",
        "CollectCam3@z1",   "ReplayCam1@z1",     "ReplayCam2@z1",      "ReplayCam3@z1",
        "GameOverCam@z1",   "OutsideCam@z1"};

    MatchSceneTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        resetWorld();
        // Made now, so that the first frame measures from here.
        BcFrameClock::instance();
        // The index alone sets a point apart: "StageCam@z1" is entry 4, so it gets x 40, field of
        // view 0.54 and range 1004.
        for (size_t i = 0; i < std::size(kNames); ++i)
        {
            GsCameraPoint p;
            p.name = GsObjectRegistry::instance()->objectName(kNames[i]);
            p.position = {10.0f * static_cast<float>(i), 150.0f, 300.0f};
            p.rotation = {0.1f, 0.2f * static_cast<float>(i), 0.0f};
            p.fieldOfView = 0.5f + 0.01f * static_cast<float>(i);
            p.range = 1000.0f + static_cast<float>(i);
            StaticCamera::instance()->setPoints(p);
        }
        m_top = std::make_unique<ZezovTopState>();
        m_match = std::make_unique<ZezovGameState>();
        m_match->board = new Dartboard();
        m_match->players[0] = new ZezovPlayer();
        m_match->players[1] = new ZezovPlayer();
        m_match->cameras = new MatchCameraSet(m_match.get());
        m_top->computerThrower->owner = m_match.get();
        setRound(0.0f, 0, 501);
    }
    ~MatchSceneTest() override
    {
        // The registries must still exist while the match and then the top state are destroyed, so
        // resetWorld follows them, and the real clock comes back last.
        GsObjectRegistry::instance()->releaseObjects();
        m_match.reset();
        m_top.reset();
        resetWorld();
        sys::HighResolutionClock::setVirtual(false);
    }

    // One frame of the frame clock, `ms` long.
    static void stepClock(double ms)
    {
        // The cast cuts off the fraction, so adding 0.5 rounds to the nearest tick: at 1000 ticks
        // a second, 16.6 ms becomes 17.1 and then 17.
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            ms / 1000.0 * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
    }

    static void resetWorld()
    {
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
        StaticCamera::destroyInstance();
        OsActionMap::destroyInstance();
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsValueSamplerManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    void setRound(float accuracy, int32_t doubleIn, int32_t startScore)
    {
        m_top->currentMatch.setRound(0, "round", 1, accuracy, doubleIn, 3, 1, startScore);
    }

    // The name must be one the static camera holds, as those in kNames are, because the lookup's
    // result is dereferenced directly.
    const GsCameraPoint& point(const char* name)
    {
        return *StaticCamera::instance()->findPoint(GsObjectRegistry::instance()->objectName(name));
    }

    std::unique_ptr<ZezovTopState> m_top;
    std::unique_ptr<ZezovGameState> m_match;
};
