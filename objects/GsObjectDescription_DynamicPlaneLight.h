/*
 * Describes a plane light record that declares no data members of its own.
 */
#pragma once

#include "world/GsObjectDescription.h"

// A "DynamicPlaneLight" record: makes the plane light.
class GsObjectDescription_DynamicPlaneLight : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_DynamicPlaneLight, GsObjectDescription)

public:
    // The last field createInstance reads is the word at 120, which ends at 124.
    static constexpr uint32_t kRecordSize = 124;

    GsObjectDescription_DynamicPlaneLight(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
