#pragma once

#include "world/GsLevel.h"
#include "world/GsMessage.h"
#include "world/GsMessageDefinition.h"
#include "world/GsMessageQueue.h"
#include "world/GsMessageRegistry.h"
#include "world/GsMessageTarget.h"
#include "world/GsMessageTargetRegistry.h"
#include "world/GsObjectRegistry.h"
#include "world/GsValueSamplerManager.h"
#include "world/GsWorldObjectManager.h"
#include "world/GsZone.h"
#include "world/GsZoneTrackingManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// A level whose zone probe answers from a table of x ranges, standing in for the
// collision brushes: a position with x in [i * 100, i * 100 + 100) is over zone i.
class StripLevel : public GsLevel
{
public:
    int findZoneAt(const BcVector3& position, float, BcVector3& hit, int32_t& zoneIndex) override
    {
        if (!probes || position.x < 0.0f)
            return 0;
        zoneIndex = static_cast<int32_t>(position.x / 100.0f);
        hit = position;
        return 1;
    }

    bool probes = true;
};

// Every test starts from fresh registries and managers and unloads what it built.
class WorldTest : public testing::Test
{
protected:
    WorldTest() { resetSingletons(); }
    ~WorldTest() override
    {
        unload();
        resetSingletons();
    }

    // A level of `count` zones, current from now on.
    StripLevel& makeLevel(int count)
    {
        m_level = std::make_unique<StripLevel>();
        for (int i = 0; i < count; ++i)
            m_level->addZone(new GsZone(BcString().format("zone%d", i)));
        return *m_level;
    }

    // What a level unload does with the objects: empty the zones' lists, release the objects,
    // then the zones.
    void unload()
    {
        if (m_level)
            for (int32_t i = 0; i < m_level->zoneCount(); ++i)
                m_level->zoneAt(i)->clearTypedLists();
        GsObjectRegistry::instance()->releaseObjects();
        if (m_level)
            m_level->releaseZones();
        m_level.reset();
    }

    static void resetSingletons()
    {
        GsWorldObjectManager::destroyInstance();
        GsZoneTrackingManager::destroyInstance();
        GsValueSamplerManager::destroyInstance();
        GsMessageTargetRegistry::destroyInstance();
        GsMessageRegistry::destroyInstance();
        GsObjectRegistry::destroyInstance();
    }

    static BcPooledString objectId(const char* name)
    {
        return GsObjectRegistry::instance()->objectName(name);
    }

    // A definition owned by the test.
    GsMessageDefinition& definition(const char* name, std::vector<const char*> arguments = {},
                                    int32_t kind = GsMessageDefinition::kPlain)
    {
        auto made = std::make_unique<GsMessageDefinition>(
            GsMessageRegistry::instance()->messageName(name));
        for (const char* text : arguments)
        {
            BcVariant value;
            value.setText(text);
            made->arguments.push_back(value);
            if (GsMessageDefinition::isParameterReference(text))
                made->hasParameters = 1;
        }
        made->kind = kind;
        m_definitions.push_back(std::move(made));
        return *m_definitions.back();
    }

    // A message owned by the test, made without a runner unless one is given.
    GsMessage* message(GsMessageDefinition& def, GsMessageBatchRunner* runner = nullptr)
    {
        m_messages.emplace_back(def.createMessage(runner));
        return m_messages.back().get();
    }

    std::unique_ptr<StripLevel> m_level;
    std::vector<std::unique_ptr<GsMessageDefinition>> m_definitions;
    std::vector<std::unique_ptr<GsMessage>> m_messages;
};

// A target that logs its hooks and the messages it handles ("name arg0 ...").
class LoggingTarget : public GsMessageTarget
{
public:
    explicit LoggingTarget(const char* name, std::vector<std::string>* log)
        : GsMessageTarget(name), log(log)
    {
    }

    void handleMessage() override
    {
        GsMessage* head = queue()->head();
        if (head->isCommand())
        {
            GsMessageTarget::handleMessage();
            return;
        }
        std::string line = head->name().c_str();
        for (int32_t i = 0; i < head->argumentCount(); ++i)
            line += std::string(" ") + head->argumentText(i).text().c_str();
        log->push_back(line);
        if (holdName && head->name() == GsMessageRegistry::instance()->messageName(holdName))
            return;
        finishMessage();
    }
    int isFinished() override { return finished; }
    void postUpdate() override { log->push_back("postUpdate"); }
    void standardProcessing() override { log->push_back("standardProcessing"); }
    void beforeMessages() override { log->push_back("beforeMessages"); }
    void afterMessages() override { log->push_back("afterMessages"); }
    void onMessagesStart() override { log->push_back("onMessagesStart"); }
    void onMessagesDone() override { log->push_back("onMessagesDone"); }

    std::vector<std::string>* log;
    int finished = 0;
    // A message of this name stays at the head (a wait that has not completed).
    const char* holdName = nullptr;
};
