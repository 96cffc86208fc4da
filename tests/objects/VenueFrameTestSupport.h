#pragma once

#include "base/BcDisplaySystem.h"
#include "base/BcFrameClock.h"
#include "base/BcMatrix4.h"
#include "base/BcResourceManager.h"
#include "base/BcTimer.h"
#include "models/GsAnimLibrary.h"
#include "models/GsParticleGroupManager.h"
#include "objects/CoronaDefinition.h"
#include "objects/GsBrushManager.h"
#include "objects/GsCameraManager.h"
#include "objects/GsCameraPoint.h"
#include "objects/StaticCamera.h"
#include "scene/GsBrushCollisionTypes.h"
#include "scene/GsBrushRenderTypes.h"
#include "scene/GsScreenWobbleManager.h"
#include "scene/GsVisManager.h"
#include "scene/GsVisWorld.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/render/FrameTestSupport.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsProximitySet.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZoneTrackingManager.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

// A venue loaded from files with the game's level reader and drawn on the headless 64 x 48
// device through the level's own camera, which the camera manager places at the static
// camera's current point each frame, on a virtual clock of kFrameSeconds a frame.
class VenueFrameFixture : public FrameTest
{
protected:
    static constexpr double kFrameSeconds = 0.1;

    VenueFrameFixture()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcTimer::destroyInstance();
        BcFrameClock::destroyInstance();
        BcFrameClock::instance();
        resetWorld();
        GsCameraManager::lastCameraMatrix() = BcMatrix4::identity();
    }
    ~VenueFrameFixture() override
    {
        unloadVenue();
        BcDisplaySystem::instance()->setCamera(nullptr);
        resetWorld();
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
    }

    static void resetWorld()
    {
        GsCameraManager::destroyInstance();
        StaticCamera::destroyInstance();
        GsScreenWobbleManager::destroyInstance();
        GsBrushManager::destroyInstance();
        GsVisManager::destroyInstance();
        GsVisWorld::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsProximitySet::destroyInstance();
        GsBrushRenderTypes::destroyInstance();
        GsBrushCollisionTypes::destroyInstance();
        BcResourceManager::destroyInstance();
        GsParticleGroupManager::destroyInstance();
        GsAnimLibrary::destroyInstance();
        CoronaDefinitionTable::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsValueSamplerManager::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    // Loads the venue of that name (unloading what was loaded) and views it through the
    // static camera.
    void loadVenue(const std::string& name)
    {
        if (!level)
            level = std::make_unique<GsLevel>();
        level->setName(BcString(name.c_str()));
        level->load();
        GsCameraManager::instance()->selectController(1);
    }
    void unloadVenue()
    {
        if (level)
            level->unload();
        level.reset();
    }

    // One frame of the game: the clock steps, the level updates, the camera manager places
    // the view, the level is drawn.
    const sys::HeadlessPresenter& drawFrame()
    {
        sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
            kFrameSeconds * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
        BcFrameClock::instance()->step();
        level->update();
        GsCameraManager::instance()->update();
        return frame([&] { level->render(); });
    }

    // Where a world point lands on the frame, in pixels, seen from a camera point: its eye,
    // its euler angles (+z ahead, y up), a vertical view of its field of view x 60 degrees at
    // 4:3. The third component is the depth ahead of the eye.
    static BcVector3 project(const GsCameraPoint& point, const BcVector3& world)
    {
        BcMatrix4 axes = BcMatrix4::identity();
        axes.setEulerRotation(point.rotation);
        const BcVector3 d = world - point.position;
        const float x = d.dot({axes[0].x, axes[0].y, axes[0].z});
        const float y = d.dot({axes[1].x, axes[1].y, axes[1].z});
        const float z = d.dot({axes[2].x, axes[2].y, axes[2].z});
        const float halfHeight = std::tan(point.fieldOfView * 60.0f * 0.5f * 3.14159265f / 180.0f);
        const float ndcX = x / z / (halfHeight * 4.0f / 3.0f);
        const float ndcY = y / z / halfHeight;
        return {(ndcX + 1.0f) * 0.5f * kWidth, (1.0f - ndcY) * 0.5f * kHeight, z};
    }

    std::unique_ptr<GsLevel> level;
};
