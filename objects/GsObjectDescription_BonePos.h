#pragma once

#include "world/GsObjectDescription.h"

// A "BonePos" record: a marker following one bone of a named model object.
class GsObjectDescription_BonePos : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_BonePos, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 52;

    GsObjectDescription_BonePos(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
