#pragma once

#include "world/GsObjectDescription.h"

// A "BoxMoveTest" record: kept for old levels; it builds nothing.
class GsObjectDescription_BoxMoveTest : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_BoxMoveTest, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 44;

    GsObjectDescription_BoxMoveTest(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
};
