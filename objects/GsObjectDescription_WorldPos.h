/*
 * Declares the smallest kind of description: a version check, a factory and one creation step,
 * with no fields to carry between them.
 */
#pragma once

#include "world/GsObjectDescription.h"

// A "WorldPos" record: makes the named position marker.
class GsObjectDescription_WorldPos : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_WorldPos, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 44;

    GsObjectDescription_WorldPos(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
