#pragma once

#include "world/GsObjectDescription.h"

class Offset;

// An "Offset" record: makes the offset and, once every object exists, attaches it to the
// named object at the record's position.
class GsObjectDescription_Offset : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Offset, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 48;

    GsObjectDescription_Offset(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
    void postLoad() override;

private:
    Offset* m_offset = nullptr;
};
