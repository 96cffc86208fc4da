#pragma once

#include "world/GsObjectDescription.h"

class Path;

// A "Path" record: makes the path (holding one reference) and, once every object exists,
// gives it a point on each named object and its lookup mode.
class GsObjectDescription_Path : public GsObjectDescription
{
    BC_DECLARE_CLASS(GsObjectDescription_Path, GsObjectDescription)

public:
    static constexpr uint32_t kRecordSize = 52;

    GsObjectDescription_Path(int32_t zoneIndex, const uint8_t* record);
    static GsObjectDescription* create(const uint8_t* record, int32_t zoneIndex);

    void createInstance() override;
    void postLoad() override;

private:
    Path* m_path = nullptr;
};
