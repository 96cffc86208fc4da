#pragma once

#include "world/GsObjectDescription.h"

class DynamicOmniLight;

// A "DynamicOmniLight" record: makes the light and, once every object exists, puts it in
// its start state.
class GsObjectDescription_DynamicOmniLight : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_DynamicOmniLight, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 136;

    GsObjectDescription_DynamicOmniLight(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
    void postLoad() override;

private:
    DynamicOmniLight* m_light = nullptr;
};
