/*
 * Stands between a 112-byte record and the object made from it: create() wraps the record, and
 * createInstance() later builds the object.
 */
#pragma once

#include "world/GsObjectDescription.h"

// An "Atmosphere" record: makes the zone's atmosphere settings object.
class GsObjectDescription_Atmosphere : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Atmosphere, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 112;

    GsObjectDescription_Atmosphere(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
