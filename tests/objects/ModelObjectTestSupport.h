#pragma once

#include "base/BcFrameClock.h"
#include "base/BcMemoryStream.h"
#include "base/BcTimer.h"
#include "objects/Brush.h"
#include "objects/GsBrushManager.h"
#include "objects/GsObjectCollisionShape.h"
#include "scene/GsMeshCollisionShape.h"
#include "scene/GsVisManager.h"
#include "sys/os/HighResolutionClock.h"
#include "tests/models/BonedModelTestSupport.h"
#include "tools/CollisionMeshBuilder.h"
#include "world/GsCollisionBroadPhase.h"
#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

#include <memory>
#include <string>
#include <vector>

// Model objects in a level of their own on the headless 64 x 48 frame, with the frame clock
// on the virtual clock, floors of collision brushes for the zone probe and scripted messages.
class ModelObjectTest : public BonedModelTest
{
protected:
    ModelObjectTest()
    {
        sys::HighResolutionClock::setVirtual(true);
        BcTimer::destroyInstance();
        BcFrameClock::destroyInstance();
        // The clock measures from here.
        BcFrameClock::instance();
        resetWorld();
        GsCollisionBroadPhase::destroyInstance();
        GsVisManager::destroyInstance();
    }
    ~ModelObjectTest() override
    {
        unload();
        GsBrushManager::destroyInstance();
        GsCollisionBroadPhase::destroyInstance();
        GsVisManager::destroyInstance();
        resetWorld();
        BcFrameClock::destroyInstance();
        BcTimer::destroyInstance();
        sys::HighResolutionClock::setVirtual(false);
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

    // A level of `count` zones named "zone0" ..., current from now on.
    GsLevel& makeLevel(int count)
    {
        m_level = std::make_unique<GsLevel>();
        for (int i = 0; i < count; ++i)
            m_level->addZone(new GsZone(BcString().format("zone%d", i)));
        return *m_level;
    }
    GsZone& zone(int i) { return *m_level->zoneAt(i); }

    // What a level unload does with the objects: the zones' lists, the objects, the zones.
    void unload()
    {
        if (m_level)
            for (int32_t i = 0; i < m_level->zoneCount(); ++i)
                m_level->zoneAt(i)->clearTypedLists();
        GsObjectRegistry::instance()->releaseObjects();
        m_floors.clear();
        if (m_level)
            m_level->releaseZones();
        m_level.reset();
    }

    // A floor brush of zone `zoneIndex` at height `y` over x in [x0, x1], z in [-100, 100],
    // that the zone probe lands on.
    Brush* floor(int32_t zoneIndex, float x0, float x1, float y = 0.0f)
    {
        std::vector<tools::CollisionTriangle> triangles(2);
        triangles[0].corners[0] = {x0, y, -100.0f};
        triangles[0].corners[1] = {x0, y, 100.0f};
        triangles[0].corners[2] = {x1, y, -100.0f};
        triangles[1].corners[0] = {x1, y, -100.0f};
        triangles[1].corners[1] = {x0, y, 100.0f};
        triangles[1].corners[2] = {x1, y, 100.0f};
        const std::string bytes = tools::writeCollisionMesh(*tools::buildCollisionMesh(triangles));
        BcMemoryStream stream(bytes.data(), bytes.size());
        m_floors.push_back(std::make_unique<GsObjectCollisionShape>());
        EXPECT_TRUE(m_floors.back()->read(stream, "Club\\"));
        auto* brush = new Brush(BcString().format("floor%zu", m_floors.size()), {0, 0, 0},
                                {0, 0, 0}, zoneIndex);
        m_floors.back()->attachToObject(GsObjectCollisionShape::kZoneTrace, brush);
        return brush;
    }

    // Advances the virtual clock and steps the frame clock, at most 0.1 s a step.
    static void advance(double seconds)
    {
        while (seconds > 1e-9)
        {
            const double step = seconds > 0.1 ? 0.1 : seconds;
            sys::HighResolutionClock::advanceVirtual(static_cast<int64_t>(
                step * static_cast<double>(sys::HighResolutionClock::frequency()) + 0.5));
            BcFrameClock::instance()->step();
            seconds -= step;
        }
    }

    // A message definition owned by the test.
    GsMessageDefinition& definition(const char* name, std::vector<const char*> arguments = {})
    {
        auto made =
            std::make_unique<GsMessageDefinition>(GsMessageRegistry::instance()->messageName(name));
        for (const char* text : arguments)
        {
            BcVariant value;
            value.setText(text);
            made->arguments.push_back(value);
        }
        m_definitions.push_back(std::move(made));
        return *m_definitions.back();
    }
    // Posts one message and works the target's queue; returns the messages left.
    int32_t send(GsMessageTarget* target, const char* name, std::vector<const char*> args = {})
    {
        m_messages.emplace_back(definition(name, std::move(args)).createMessage(nullptr));
        target->postMessage(m_messages.back().get());
        target->processMessages();
        return target->queue()->count();
    }

    std::unique_ptr<GsLevel> m_level;
    std::vector<std::unique_ptr<GsObjectCollisionShape>> m_floors;
    std::vector<std::unique_ptr<GsMessageDefinition>> m_definitions;
    std::vector<std::unique_ptr<GsMessage>> m_messages;
};
