#pragma once

#include "world/GsObjectDescription.h"

// A "StaticCamera" record: one more view point of the static camera; no world object.
class GsObjectDescription_StaticCamera : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_StaticCamera, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 80;

    GsObjectDescription_StaticCamera(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
