#pragma once

#include "world/GsObjectDescription.h"

#include "world/GsDispatchScript.h"

#include <memory>

// A "MessageDispatcher" record: loads the dispatch file its text names (the other words are
// the script's parameters) and makes the dispatcher, without an instance when the file
// does not load.
class GsObjectDescription_MessageDispatcher : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_MessageDispatcher, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 48;

    GsObjectDescription_MessageDispatcher(int32_t zoneIndex, const uint8_t* record);
    ~GsObjectDescription_MessageDispatcher() override;
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;

private:
    std::unique_ptr<GsDispatchScript> m_script;
    std::unique_ptr<GsDispatchScriptInstance> m_instance;
};
