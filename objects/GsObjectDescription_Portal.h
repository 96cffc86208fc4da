#pragma once

#include "world/GsObjectDescription.h"

// A "Portal" record: makes the opening into the zone it names, open or closed, in the
// clipped or the unclipped list.
class GsObjectDescription_Portal : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Portal, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 68;

    GsObjectDescription_Portal(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
